/*
 * Runs a small skinned dialog whose commands are handed in as callbacks. Button 0 is OK and
 * command i sits at button i + 1, with its place and bitmaps taken from row i of the key table. A
 * release ends in Press, which runs the action and then asks for the captions again, since an
 * action may change what they say.
 */
#include "editors/song/SongToolDialog.h"

#include "skin/SkinBitmaps.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kBackground = 394;
constexpr int kWidth = 346;
constexpr int kHeight = 144;
constexpr int kOkTop = 96;

struct CommandKey {
    int left, right, top, bottom, normal, pressed;
};
constexpr CommandKey kKeys[SongToolDialog::kMaxCommands] = {
    {12, 157, 35, 76, 753, 755},
    {161, 306, 36, 77, 756, 757},
    {10, 156, 85, 126, 758, 759},
    {160, 306, 87, 127, 760, 761},
};

} // namespace

// The title is kept as a bare pointer and read at initialisation, so its text must live until
// then; a string literal does.
SongToolDialog::SongToolDialog(int templateId, const char* title, std::vector<ToolButton> commands,
                               QWidget* parent)
    : SkinDialog(templateId, parent), title_(title), commands_(std::move(commands)) {
    // The key table has a row for just this many commands; a longer list would index past its end.
    if (commands_.size() > kMaxCommands)
        commands_.resize(kMaxCommands);
    // Captions are set before the dialog is initialised, so CaptionOf answers on a dialog that was
    // not yet shown.
    UpdateCaptions();
}

void SongToolDialog::OnInitDialog() {
    setWindowTitle(QString::fromUtf8(title_));
    const int count = static_cast<int>(commands_.size()) + 1;
    InitSkin(this, count);
    std::vector<int> captions(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        captions[static_cast<size_t>(i)] = i;
    SetCaptionList(count, captions.data());
    SetBackground(SkinBitmap(kBackground), Control(2066), kWidth, kHeight);
    InitOkSkinButton(buttons[0], "OK", Control(2067), kOkTop);
    for (size_t i = 0; i < commands_.size(); ++i) {
        SkinButton& button = buttons[i + 1];
        const CommandKey& key = kKeys[i];
        button.left = key.left;
        button.right = key.right;
        button.top = key.top;
        button.bottom = key.bottom;
        button.placeholder = Control(commands_[i].placeholder);
        button.normalBitmap = SkinBitmap(key.normal);
        button.pressedBitmap = SkinBitmap(key.pressed);
    }
    UpdateCaptions();
    MoveSkinButtons(count, buttons.data());
}

void SongToolDialog::UpdateCaptions() {
    for (size_t i = 0; i < commands_.size(); ++i)
        SetSkinCaption(buttons[i + 1], commands_[i].caption().c_str());
}

void SongToolDialog::Press(int button) {
    if (button < 1 || button > static_cast<int>(commands_.size()))
        return;
    commands_[static_cast<size_t>(button) - 1].action();
    UpdateCaptions();
    // Press also works on a hidden dialog; there is then nothing to paint.
    if (isVisible())
        OnPaint();
}

void SongToolDialog::OnLButtonUp(int x, int y) {
    // The index is saved first because the press state is reset before the command runs. -1 (no
    // press) and 0 (OK) run no command.
    const int index = pressedIndex;
    StandardLButtonUp(x, y);
    pressedIndex = -1;
    hitControl = nullptr;
    if (index > 0)
        Press(index);
}

} // namespace zep
