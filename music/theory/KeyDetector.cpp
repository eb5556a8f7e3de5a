/*
 * Tallies a track's sounding notes by pitch class in windows of equal length, then ranks the
 * twelve totals to name a scale and a key. CountNotes has to run first: it fills the table and
 * sets completedRows, which bounds the sum in EstimateKey, so notes in an unfinished last window
 * stay out.
 */
#include "music/theory/KeyDetector.h"

#include "music/midi/MidiTrackData.h"
#include "music/theory/ScaleString.h"

#include <algorithm>

namespace zep {

namespace {
constexpr int kScaleTones = 7;
constexpr int kScaleDigitsAt = 4;
} // namespace

KeyDetector::KeyDetector(int window, int capacity)
    : noteCount(static_cast<size_t>(std::max(capacity, 0))), windowTicks(window) {}

void KeyDetector::CountNotes(const MidiTrackData& track) {
    completedRows = 0;
    for (auto& row : noteCount)
        row.fill(0);
    if (windowTicks <= 0)
        return;
    const int rows = static_cast<int>(noteCount.size());
    int64_t position = 0;
    int row = 0;
    for (int i = 0; i < track.EventCount() && row < rows; ++i) {
        const MidiEvent& event = track.Event(i);
        position += std::max(event.delta, 0);
        // One long delta can end several windows: with 960 ticks each, position 2000 moves on two
        // rows and keeps 80.
        while (position >= windowTicks && row < rows) {
            position -= windowTicks;
            ++row;
        }
        if (row < rows && event.type == kEventNote && event.velocity > 0 && event.channel != kDrumChannel) {
            int32_t& count = noteCount[row][PitchClassOf(event.note)];
            // Capped one short of the maximum, so that the next addition cannot overflow.
            count = std::min(count + 1, INT32_MAX - 1);
        }
    }
    completedRows = row;
}

void KeyDetector::EstimateKey(std::array<uint8_t, 2>& key, ScaleString& scale) const {
    std::array<int64_t, kPitchClasses> total{};
    for (int r = 0; r < completedRows && r < static_cast<int>(noteCount.size()); ++r)
        for (int pc = 0; pc < kPitchClasses; ++pc)
            total[pc] += noteCount[r][pc];
    std::array<int, kPitchClasses> order{};
    for (int s = 0; s < kPitchClasses; ++s) {
        int candidate = s;
        for (int k = 0; k < kPitchClasses; ++k)
            if (total[k] > total[candidate])
                candidate = k;
        order[s] = candidate;
        // Totals are never negative, so -1 keeps a chosen class from being chosen again.
        total[candidate] = -1;
    }
    scale.Assign("xxxx000000000000");
    for (int s = 0; s < kScaleTones; ++s)
        scale.text[kScaleDigitsAt + order[s]] = '9';
    key = {static_cast<uint8_t>(order[0]), 0};
}

} // namespace zep
