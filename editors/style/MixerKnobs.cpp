#include "editors/style/MixerKnobs.h"

#include <cmath>
#include <cstdio>

namespace zep {

namespace {

constexpr int kColumnLeft[kMixerColumns] = {32, 135, 240, 343, 446, 548};
constexpr int kRowTop[kMixerRows] = {89, 128, 167, 206, 247, 288, 327, 366};
constexpr int kLowestAngle = -135;
constexpr int kDeadZoneFirst = 119;
constexpr int kDeadZoneLast = 225;
constexpr int kPointerRadius = 6;
// The knobs take pi as 3.14 both ways, so a pointer lands where a drag to it points and the values
// at the edges of the dead zone are the ones of the knob's own table.
constexpr double kKnobPi = 3.14;

} // namespace

int KnobAngleOfValue(int value) {
    return 2 * value + kLowestAngle;
}

int AngleFromPoint(int x, int y, int centreX, int centreY) {
    const int dx = x - centreX, dy = y - centreY;
    // Straight up or down has no slope; atan gives the quarter turn itself there.
    const int a = dx == 0 ? (dy < 0 ? -90 : 90)
                          : static_cast<int>(std::atan(static_cast<double>(dy) / dx) * 180.0 / kKnobPi);
    const int angle = dx >= 0 ? 90 + a : 270 + a;
    return ((angle % 360) + 360) % 360;
}

int KnobValueOfAngle(int angle) {
    return ((angle - kLowestAngle) % 360 + 360) % 360 / 2;
}

bool InKnobDeadZone(int angle) {
    return angle >= kDeadZoneFirst && angle <= kDeadZoneLast;
}

MixerKnobs::MixerKnobs() {
    for (int row = 0; row < kMixerRows; ++row)
        for (int column = 0; column < kMixerColumns; ++column) {
            MixerKnob& knob = knobs_[static_cast<size_t>(IndexOf(row, column))];
            knob.left = kColumnLeft[column];
            knob.top = kRowTop[row];
            knob.right = knob.left + kKnobSize;
            knob.bottom = knob.top + kKnobSize;
            knob.value = &MixerSpareByte;
        }
}

void MixerKnobs::BindKnobs() {
    for (int row = 0; row < kMixerRows; ++row)
        for (int column = 0; column < kMixerColumns; ++column)
            knobs_[static_cast<size_t>(IndexOf(row, column))].value = MixerByte(
                MixerColumnParts[static_cast<size_t>(column)], MixerRowItems[static_cast<size_t>(row)]);
    SetAnglesFromValues();
}

void MixerKnobs::SetAnglesFromValues() {
    for (MixerKnob& knob : knobs_)
        knob.angle = KnobAngleOfValue(*knob.value);
}

int MixerKnobs::Press(int x, int y) {
    dragged_ = -1;
    for (int i = 0; i < kMixerKnobs; ++i) {
        const MixerKnob& k = knobs_[static_cast<size_t>(i)];
        if (x > k.left && x < k.right && y > k.top && y < k.bottom)
            dragged_ = i;
    }
    return dragged_;
}

bool MixerKnobs::Drag(int x, int y) {
    if (dragged_ < 0)
        return false;
    MixerKnob& knob = knobs_[static_cast<size_t>(dragged_)];
    if (x == knob.CentreX() && y == knob.CentreY())
        return false;
    const int angle = AngleFromPoint(x, y, knob.CentreX(), knob.CentreY());
    if (InKnobDeadZone(angle))
        return false;
    knob.angle = angle;
    *knob.value = static_cast<uint8_t>(KnobValueOfAngle(angle));
    // The knobs of empty columns and rows keep nothing: they go back to 0 at once.
    MixerSpareByte = 0;
    if (knob.value == &MixerSpareByte)
        knob.angle = KnobAngleOfValue(0);
    return true;
}

std::string MixerKnobs::ValueText(int index) const {
    char text[8];
    std::snprintf(text, sizeof text, "%03d", static_cast<int>(*Knob(index).value));
    return text;
}

PointerDot MixerKnobs::Pointer(int index) const {
    const MixerKnob& knob = Knob(index);
    const double turn = (180 - knob.angle) * kKnobPi / 180;
    return {knob.CentreX() + static_cast<int>(kPointerRadius * std::sin(turn)),
            knob.CentreY() + static_cast<int>(kPointerRadius * std::cos(turn))};
}

} // namespace zep
