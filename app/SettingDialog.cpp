/*
 * Builds and runs a settings dialog from its layout table, where OK is key 0 and table entry i - 1
 * is key i. Toggle dialogs load their flags into the keys, flip them there on clicks and write
 * them to the settings only in OnOK. The layout is held by reference, so it must outlive the
 * dialog.
 */
#include "app/SettingDialog.h"

#include "skin/NumberPairDialog.h"
#include "skin/SkinBitmaps.h"

#include <numeric>

namespace zep {

void PlaceSkinKey(SkinButton& button, const SettingSlot& slot, QWidget* placeholder, const char* caption) {
    button.left = slot.left;
    button.right = slot.right;
    button.top = slot.top;
    button.bottom = slot.bottom;
    button.placeholder = placeholder;
    button.normalBitmap = SkinBitmap(slot.normalBitmap);
    button.pressedBitmap = SkinBitmap(slot.pressedBitmap);
    SetSkinCaption(button, caption);
}

SettingDialog::SettingDialog(const SettingDialogLayout& layout, QWidget* parent)
    : SkinDialog(layout.templateId, parent), layout_(layout) {
    if (layout.title)
        setWindowTitle(QString::fromUtf8(layout.title));
}

void SettingDialog::OnInitDialog() {
    // The extra key is OK, so a table may hold at most kMaxButtons - 1 entries to fit the captions
    // array.
    const int count = static_cast<int>(layout_.buttons.size()) + 1;
    InitSkin(this, count);
    int captions[kMaxButtons];
    std::iota(captions, captions + count, 0);
    SetCaptionList(count, captions);
    SetBackground(SkinBitmap(394), Control(2066), 346, 144);
    InitOkSkinButton(buttons[0], "OK", Control(2067), 96);
    for (int i = 1; i < count; ++i) {
        const SettingButton& key = layout_.buttons[i - 1];
        PlaceSkinKey(buttons[i], key.slot, Control(key.placeholder), key.caption);
        // A key without a flag, or on a plain dialog, starts at 0.
        buttons[i].toggled = layout_.toggles && key.flag ? LoadSetting(AppSettings.*key.flag) : 0;
    }
    MoveSkinButtons(count, buttons.data());
}

void SettingDialog::OnPaint() {
    if (layout_.toggles) {
        PaintToggleButtons();
        DrawToggleCaptions();
    } else {
        PaintButtons();
        DrawCaptions();
    }
}

void SettingDialog::OnLButtonDown(int x, int y) {
    if (layout_.toggles)
        ToggleLButtonDown(x, y);
    else
        StandardLButtonDown(x, y);
}

void SettingDialog::OnLButtonUp(int x, int y) {
    if (!layout_.toggles)
        OnButtonUp(x, y);
    const int index = pressedIndex;
    if (index == 0) {
        OnOK();
        return;
    }
    if (index > 0 && index <= static_cast<int>(layout_.buttons.size())) {
        const SettingButton& key = layout_.buttons[index - 1];
        // Flipped before the action runs, so the action sees the new state and can overrule it
        // with SetToggled; the repaint at the end shows the outcome.
        if (layout_.toggles && key.flag)
            buttons[index].toggled = buttons[index].toggled == 1 ? 0 : 1;
        if (key.action)
            key.action(*this, index);
    }
    if (layout_.toggles)
        OnPaint();
}

void SettingDialog::OnOK() {
    if (layout_.toggles)
        for (size_t i = 0; i < layout_.buttons.size(); ++i)
            if (layout_.buttons[i].flag)
                StoreSetting(AppSettings.*layout_.buttons[i].flag, buttons[i + 1].toggled);
    SkinDialog::OnOK();
}

void AskNumberSetting(SettingDialog& dialog, const char* caption, int minValue, int maxValue,
                      int32_t& field) {
    NumberPairDialog ask(&dialog);
    ask.caption = caption;
    ask.twoNumbers = 0;
    // The order is maximum, minimum, current value.
    ask.first = {maxValue, minValue, LoadSetting(field)};
    ask.exec();
    // Stored however the chooser ends; it started from the current setting, so an untouched number
    // writes the same value back.
    StoreSetting(field, ask.first.value);
}

} // namespace zep
