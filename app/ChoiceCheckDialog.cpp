/*
 * Offers a list of values and a check box, and stores the result in the caller's own variables.
 * The caller sets the pointers before the dialog runs and keeps them valid until it closes:
 * OnInitDialog reads through them and OnOK writes through them.
 */
#include "app/ChoiceCheckDialog.h"

#include "app/ChooserSupport.h"
#include "app/SkinBitmaps.h"

#include <QCheckBox>
#include <QComboBox>

namespace zep {

ChoiceCheckDialog::ChoiceCheckDialog(QWidget* parent) : SkinDialog(710, parent) {}

void ChoiceCheckDialog::OnInitDialog() {
    setWindowTitle(QString::fromUtf8(caption ? caption : ""));
    auto* check = ControlAs<QCheckBox>(2101);
    check->setText(QString::fromUtf8(checkText ? checkText : ""));
    InitSkin(this, 1);
    const int captions[] = {0};
    SetCaptionList(1, captions);
    SetBackground(SkinBitmap(394), Control(2066), 346, 144);
    InitOkSkinButton(buttons[0], "OK", Control(2067), 96);
    MoveSkinButtons(1, buttons.data());

    auto* list = ControlAs<QComboBox>(2064);
    FillChoiceList(list, entryTexts, entryCount);
    int selected = -1;
    // The first match wins: with values 5, 7, 7 and a stored 7, row 1 is selected. Without a
    // match, -1 is passed on. entryValues needs a value for each row of the list.
    for (int i = 0; entryValues && valuePtr && i < list->count() && selected < 0; ++i)
        if (entryValues[i] == *valuePtr)
            selected = i;
    SelectChoice(list, selected);
    // Only exactly 1 ticks the box; a stored 2 shows as unticked and becomes 0 on OK if left so.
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
