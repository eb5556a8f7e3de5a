#pragma once

#include "skin/SkinDialog.h"
#include "style/StyleData.h"

#include <array>

namespace zep {

using PitchClassFlags = std::array<int, 12>;

// The pitch classes the style's own scale string holds: any weight digit but "0".
PitchClassFlags ScaleFlagsOf(const StyleData& style);
// Writes "9" for each set flag and "0" for each clear one into the weight digits; the number set.
int WriteScaleFlags(StyleData& style, const PitchClassFlags& flags);
inline constexpr int kFewestScaleNotes = 3;

// One octave of keys that choose the notes of the style's own scale; OK keeps at least three.
class ScaleCustomizeDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit ScaleCustomizeDialog(QWidget* parent = nullptr);

    void ToggleNote(int pitchClass);
    // The key of a pitch class, C = 0.
    QWidget* Key(int pitchClass) const;
    void OnOK() override;
    // Esc does nothing here, not even a beep.
    void OnCancel() override {}

protected:
    void OnInitDialog() override;

private:
    PitchClassFlags flags_{};
};

} // namespace zep
