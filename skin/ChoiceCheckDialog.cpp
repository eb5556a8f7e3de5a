/*
 * Shows a list and a check box filled from the caller's pointers and writes the choices back on
 * OK; the fields must be set before OnInitDialog runs, and the ints they point to must live until
 * OnOK.
 */
#include "skin/ChoiceCheckDialog.h"

#include "skin/ChooserSupport.h"

#include <QCheckBox>
#include <QComboBox>

namespace zep {

ChoiceCheckDialog::ChoiceCheckDialog(QWidget* parent) : SkinDialog(710, parent) {}

void ChoiceCheckDialog::OnInitDialog() {
    setWindowTitle(QString::fromUtf8(caption ? caption : ""));
    auto* check = ControlAs<QCheckBox>(2101);
    check->setText(QString::fromUtf8(checkText ? checkText : ""));
    InitOkOnlySkin(394, 346, 144, 96, "OK");

    auto* list = ControlAs<QComboBox>(2064);
    FillChoiceList(list, entryTexts, entryCount);
    int selected = -1;
    // Among duplicate values the first match wins; with no match, -1 leaves the list without a
    // selection.
    for (int i = 0; entryValues && valuePtr && i < list->count() && selected < 0; ++i)
        if (entryValues[i] == *valuePtr)
            selected = i;
    SelectChoice(list, selected);
    // Just the value 1 ticks the box: a 2 shows unticked and, left alone, becomes 0 on OK.
    check->setChecked(checkPtr && *checkPtr == 1);
}

void ChoiceCheckDialog::OnOK() {
    const int selected = ControlAs<QComboBox>(2064)->currentIndex();
    // With no entry chosen the caller's value stays as it was: it is the caller's own field.
    if (valuePtr && entryValues && selected >= 0)
        *valuePtr = entryValues[selected];
    if (checkPtr)
        *checkPtr = ControlAs<QCheckBox>(2101)->isChecked() ? 1 : 0;
    SkinDialog::OnOK();
}

} // namespace zep
