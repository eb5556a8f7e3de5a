/*
 * Fills and reads a skinned chooser with up to three combo boxes, each paired with a captioned
 * plate. InitChoices has to run before ReadChoices, because it fills the lists that ReadChoices
 * later queries through the same control ids. The layout is held by reference, so it must outlive
 * the dialog.
 */
#include "skin/LabelledChoiceDialog.h"

#include "skin/ChooserSupport.h"
#include "skin/SkinBitmaps.h"

#include <QComboBox>

namespace zep {

LabelledChoiceDialog::LabelledChoiceDialog(const LabelledChoiceLayout& layout, int lists, QWidget* parent)
    : SkinDialog(layout.templateId, parent), layout_(layout), lists_(lists) {}

void LabelledChoiceDialog::InitChoices(const char* caption, const int* selections,
                                       const char* const* const* lists, const int* counts,
                                       const char* okCaption, const char* const* labels) {
    setWindowTitle(QString::fromUtf8(caption ? caption : ""));
    InitSkin(this, lists_ + 1);
    const int captions[] = {0, 1, 2, 3};
    SetCaptionList(lists_ + 1, captions);
    SetBackground(SkinBitmap(708), Control(2066), 346, 288);
    InitOkSkinButton(buttons[0], okCaption, Control(2067), 230);
    const auto* first = ControlAs<QComboBox>(layout_.listIds[0]);
    // lists_ may be at most 3, the size of the layout arrays. Null labels or lists become empty
    // ones, but selections must hold lists_ entries. Button 0 is OK, so plate i is button i + 1.
    for (int i = 0; i < lists_; ++i) {
        SkinButton& plate = buttons[i + 1];
        plate.left = 22;
        plate.right = 320;
        plate.top = layout_.plateTops[i];
        plate.bottom = plate.top + 38;
        plate.placeholder = Control(layout_.platePlaceholders[i]);
        plate.normalBitmap = plate.pressedBitmap = SkinBitmap(398);
        SetSkinCaption(plate, labels ? labels[i] : "");
        auto* list = ControlAs<QComboBox>(layout_.listIds[i]);
        FillChoiceList(list, lists ? lists[i] : nullptr, counts ? counts[i] : 0);
        SelectChoice(list, selections[i]);
        PlaceChoiceList(list, first, 45, layout_.listTops[i]);
    }
    MoveSkinButtons(lists_ + 1, buttons.data());
}

void LabelledChoiceDialog::ReadChoices(int* selections) const {
    for (int i = 0; i < lists_; ++i)
        selections[i] = ControlAs<QComboBox>(layout_.listIds[i])->currentIndex();
}

} // namespace zep
