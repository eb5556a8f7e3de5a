#pragma once

#include "editors/style/MixerGrid.h"

#include <array>
#include <cstdint>
#include <string>

namespace zep {

inline constexpr int kMixerKnobs = kMixerColumns * kMixerRows;
inline constexpr int kKnobSize = 32;

// One knob of the mixer: the square of its face, where its pointer points (degrees clockwise from
// straight up) and the byte it shows.
struct MixerKnob {
    int left = 0, top = 0, right = 0, bottom = 0;
    int angle = 0;
    uint8_t* value = nullptr;

    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (top + bottom) / 2; }
};

// The pointer angle of a value: 0 points down-left at -135 degrees, 127 at 119.
int KnobAngleOfValue(int value);
// The angle from the centre to the point, 0 straight up and growing clockwise, 0..359.
int AngleFromPoint(int x, int y, int centreX, int centreY);
// The value a pointer at the angle sets, 0..126; angles of the dead zone are never turned to.
int KnobValueOfAngle(int angle);
// The bottom of the knob, where dragging turns nothing.
bool InKnobDeadZone(int angle);

struct PointerDot {
    int x, y;
};

// The 48 knobs of the mixer, knob 6 x row + column, turned by dragging with the mouse. Every turn
// goes into the byte the knob is bound to at once.
class MixerKnobs {
public:
    MixerKnobs();

    // Binds each knob to the byte of its column's part and its row's item, then points it there.
    void BindKnobs();
    void SetAnglesFromValues();

    // A press strictly inside a knob's square starts dragging it; -1 when none was hit.
    int Press(int x, int y);
    // Turns the dragged knob towards the point; false when nothing moved (no drag, the dead zone,
    // the centre).
    bool Drag(int x, int y);
    void Release() { dragged_ = -1; }
    int Dragged() const { return dragged_; }

    const MixerKnob& Knob(int index) const { return knobs_[static_cast<size_t>(index)]; }
    static int IndexOf(int row, int column) { return kMixerColumns * row + column; }
    // The bound value as three digits, "064".
    std::string ValueText(int index) const;
    // Where the dot of the knob's pointer is drawn.
    PointerDot Pointer(int index) const;

private:
    std::array<MixerKnob, kMixerKnobs> knobs_{};
    int dragged_ = -1;
};

} // namespace zep
