/*
 * Accompanies one chord with a bass note and a chord in each step of 96 ticks.
 */
#include "compose/harmony/HarmonyFigures.h"

namespace zep {

void PlayBassThenChord(HarmonyPen& pen, const HarmonyChord& c, std::initializer_list<int> chord,
                       bool triplet) {
    constexpr int kVelocity = 64;
    HarmonyTones t(c.tones);
    int bassDuration = triplet ? 62 : 46;
    int chordAt = triplet ? 64 : 48;
    int chordDuration = triplet ? 17 : 33;
    ForEachStep(c, 96, [&](int, int64_t tick) {
        pen.Note(tick, t.Bass(), kVelocity, bassDuration);
        pen.Chord(tick + chordAt, chord, kVelocity, chordDuration);
    });
    // A length of 240 leaves 48, so the bass starts at 192 and lasts 46 ticks; a rest of 2 or less
    // would leave no duration.
    int rest = c.length % 96;
    if (rest > 2)
        pen.Note(c.start + c.length - rest, t.Bass(), kVelocity, rest - 2);
}

} // namespace zep
