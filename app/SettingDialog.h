#pragma once

#include "music/common/AppSettings.h"
#include "skin/SkinDialog.h"

#include <cstdint>
#include <span>

namespace zep {

// A key place on the small background of the settings dialogs, with its bitmaps.
struct SettingSlot {
    int left, right, top, bottom;
    int normalBitmap, pressedBitmap;
};
inline constexpr SettingSlot kSlotA{12, 157, 35, 76, 753, 755};
inline constexpr SettingSlot kSlotB{161, 306, 36, 77, 756, 757};
inline constexpr SettingSlot kSlotC{10, 156, 85, 126, 758, 759};
inline constexpr SettingSlot kSlotD{160, 306, 87, 127, 760, 761};

// Puts a key on a slot: its rectangle, its bitmaps, its placeholder and its caption.
void PlaceSkinKey(SkinButton& button, const SettingSlot& slot, QWidget* placeholder, const char* caption);

class SettingDialog;

// One key of a settings dialog besides OK.
struct SettingButton {
    const char* caption;
    int placeholder;
    SettingSlot slot;
    // Toggle dialogs: the flag the key shows; a click flips the key, OK writes it back.
    int32_t AppSettingsBlock::*flag = nullptr;
    // What a click does, after the flip; null for nothing.
    void (*action)(SettingDialog& dialog, int index) = nullptr;
};

struct SettingDialogLayout {
    int templateId;
    // Toggle dialogs show each key pressed while its flag is on; plain ones act on each click.
    bool toggles;
    const char* title;                      // replaces the template's caption when set
    std::span<const SettingButton> buttons; // keys 1..n
};

// A settings dialog made from its table: OK as key 0, the table's keys after it.
class SettingDialog : public SkinDialog {
    Q_OBJECT
public:
    SettingDialog(const SettingDialogLayout& layout, QWidget* parent);

    int Toggled(int index) const { return buttons[index].toggled; }
    void SetToggled(int index, int value) { buttons[index].toggled = value; }
    void Repaint() { OnPaint(); }

protected:
    void OnInitDialog() override;
    void OnPaint() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    // Toggle dialogs write their flags back: OK is the only way out, so they always are.
    void OnOK() override;

private:
    const SettingDialogLayout& layout_;
};

// Runs a dialog of the class modally over parent.
template <class Dialog> void RunSettingDialog(QWidget* parent) {
    Dialog dialog(parent);
    dialog.exec();
}

// A one-number chooser over the dialog whose value is stored in the field at once.
void AskNumberSetting(SettingDialog& dialog, const char* caption, int minValue, int maxValue, int32_t& field);

} // namespace zep
