/*
 * Ties each operation button to a function that works on the whole style, and repaints the dialog
 * after it has run.
 */
#include "editors/style/StyleOperationDialog.h"

#include "editors/style/StyleOperations.h"

#include <QPushButton>
#include <functional>

namespace zep {

StyleOperationDialog::StyleOperationDialog(EditorOpeners& openers, QWidget* parent)
    : SkinDialog(723, parent), openers_(openers) {}

void StyleOperationDialog::OnInitDialog() {
    InitOkOnlySkin(394, 346, 144, 96, "OK");
    const std::pair<int, std::function<void()>> commands[] = {
        {2122, OnSaveParam}, {2123, OnLoadParam}, {2124, [this] { OnWizard(openers_); }},
        {2125, OnExtract},   {1474, OnMix},       {1472, OnCopy},
        {1473, OnPaste},
    };
    // The command is copied into the slot because the table is local and gone when a button is
    // clicked.
    for (const auto& entry : commands)
        connect(ControlAs<QPushButton>(entry.first), &QPushButton::clicked, this, [this, command = entry.second] {
            command();
            update();
        });
}

} // namespace zep
