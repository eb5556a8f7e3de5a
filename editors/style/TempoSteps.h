#pragma once

#include <cstdint>

namespace zep {

inline constexpr int32_t kSlowestBpm = 30;
inline constexpr int32_t kFastestBpm = 240;
inline constexpr int32_t kFewestBars = 16;
inline constexpr int32_t kMostBars = 96;
// What a tempo that gives no speed becomes: 80 bpm.
inline constexpr int32_t kRepairedTempo = 750000;

// A tempo (microseconds per quarter note) whose milliseconds are not above zero gives no speed: it
// shows "undefined error!" and becomes 750000, so that nothing divides by it.
void RepairTempo(int32_t& tempo);
// Beats per minute of a repaired tempo, as the page counts them.
int32_t BpmOfTempo(int32_t tempo);
int32_t TempoOfBpm(int32_t bpm);

// Seconds a tune of the bars plays at the tempo, four quarter notes to a bar in every meter.
int32_t PlayingSeconds(int32_t tempo, int32_t bars);

// The tempo presets of the Tempo & Bars dialog; the last, "Custom", has no tempo of its own.
struct TempoPreset {
    const char* name;
    int32_t tempo;
    // A second tempo that also shows the preset: the one the page's steps store for its bpm.
    int32_t alsoTempo;
};
inline constexpr TempoPreset kTempoPresets[] = {
    {"Very slow", 1000000, 1000000}, {"Slow", 850000, 857000}, {"Normal", 750000, 750000},
    {"Fast", 650000, 652000},        {"Very fast", 500000, 500000}, {"Custom", 0, 0},
};
inline constexpr int kCustomTempoPreset = 5;
// The preset a tempo shows: "Custom" for any tempo of no preset.
int PresetOfTempo(int32_t tempo);

} // namespace zep
