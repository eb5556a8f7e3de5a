#pragma once

#include "compose/shared/HarmonyFrame.h"

#include <cstdint>
#include <initializer_list>

namespace zep {

// A note of a fixed figure: its time from the figure's start, its tone and its length.
struct HarmonyHit {
    int at;
    int pitch;
    int duration;
};

inline void PlayHits(HarmonyPen& pen, int64_t start, std::initializer_list<HarmonyHit> hits, int velocity) {
    for (const HarmonyHit& hit : hits)
        pen.Note(start + hit.at, hit.pitch, velocity, hit.duration);
}

// Notes together with the silent ones left out, so that a strum keeps its spacing.
inline void PlayTogether(HarmonyPen& pen, int64_t tick, std::initializer_list<int> pitches, int velocity,
                         int duration, int strum = 0) {
    int k = 0;
    for (int pitch : pitches) {
        if (pitch <= 0)
            continue;
        pen.Note(tick + int64_t{k} * strum, pitch, velocity, duration - k * strum);
        ++k;
    }
}

// Quarter by quarter the bass on the beat and the chord after it, on the off-beat eighth or the last
// triplet eighth; a last part of a quarter plays the bass alone.
void PlayBassThenChord(HarmonyPen& pen, const HarmonyChord& c, std::initializer_list<int> chord,
                       bool triplet);

} // namespace zep
