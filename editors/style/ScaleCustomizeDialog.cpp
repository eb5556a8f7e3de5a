/*
 * Lets the user choose the notes of the current style's scale on twelve keys. Opening reduces the
 * weight digits of the scale string to flags of 0 or 1, clicks change only those flags, and OK
 * writes them back as digits.
 */
#include "editors/style/ScaleCustomizeDialog.h"

#include "music/common/Messages.h"
#include "style/StyleTable.h"

#include <QPushButton>
#include <algorithm>

namespace zep {

namespace {
// Keys by pitch class, C to B.
constexpr int kKeys[12] = {1626, 1634, 1628, 1635, 1629, 1630, 1636, 1631, 1637, 1632, 1638, 1633};
// The weight digits follow the four letters of the scale string.
constexpr size_t kFirstDigit = 4;
constexpr int kTooFewNotes = 1065;
} // namespace

PitchClassFlags ScaleFlagsOf(const StyleData& style) {
    PitchClassFlags flags{};
    for (size_t i = 0; i < flags.size(); ++i) {
        // C is character 4 and B is character 15, so the string needs at least sixteen characters.
        const char digit = style.scaleString[kFirstDigit + i];
        flags[i] = digit != '0' ? 1 : 0;
    }
    return flags;
}

int WriteScaleFlags(StyleData& style, const PitchClassFlags& flags) {
    // Single weights are not kept: a digit "5" is read as flag 1 and written back as "9".
    for (size_t i = 0; i < flags.size(); ++i)
        style.scaleString[kFirstDigit + i] = flags[i] ? '9' : '0';
    return static_cast<int>(std::count_if(flags.begin(), flags.end(), [](int flag) { return flag != 0; }));
}

ScaleCustomizeDialog::ScaleCustomizeDialog(QWidget* parent) : SkinDialog(158, parent) {}

QWidget* ScaleCustomizeDialog::Key(int pitchClass) const {
    return pitchClass >= 0 && pitchClass < 12 ? Control(kKeys[pitchClass]) : nullptr;
}

void ScaleCustomizeDialog::OnInitDialog() {
    InitOkOnlySkin(708, 346, 288, 230, "OK");
    flags_ = ScaleFlagsOf(CurrentStyle);
    for (int pc = 0; pc < 12; ++pc) {
        auto* key = qobject_cast<QPushButton*>(Key(pc));
        key->setCheckable(true);
        key->setChecked(flags_[static_cast<size_t>(pc)] != 0);
        connect(key, &QPushButton::clicked, this, [this, pc] { ToggleNote(pc); });
    }
}

void ScaleCustomizeDialog::ToggleNote(int pitchClass) {
    if (pitchClass < 0 || pitchClass >= 12)
        return;
    int& flag = flags_[static_cast<size_t>(pitchClass)];
    // Works because ScaleFlagsOf yields only 0 and 1.
    flag = 1 - flag;
    // A click has already flipped the checkable button; setting it from the flag keeps the two
    // equal and also covers a direct call. setChecked does not emit clicked, so this does not come
    // back here.
    if (auto* key = qobject_cast<QPushButton*>(Key(pitchClass)))
        key->setChecked(flag != 0);
}

void ScaleCustomizeDialog::OnOK() {
    // With two notes set the count is 2, so the message appears and the dialog stays open.
    if (WriteScaleFlags(CurrentStyle, flags_) >= kFewestScaleNotes)
        SkinDialog::OnOK();
    else
        ShowNumberedError(kTooFewNotes);
}

} // namespace zep
