/*
 * Converts between tempo, bpm and playing time in whole milliseconds per quarter note, dropping
 * remainders.
 */
#include "editors/style/TempoSteps.h"

#include "music/common/Messages.h"

#include <algorithm>

namespace zep {

void RepairTempo(int32_t& tempo) {
    if (tempo / 1000 > 0)
        return;
    ShowNumberedError(0);
    tempo = kRepairedTempo;
}

int32_t BpmOfTempo(int32_t tempo) {
    const int32_t milliseconds = tempo / 1000;
    return milliseconds > 0 ? 60000 / milliseconds : 0;
}

int32_t TempoOfBpm(int32_t bpm) {
    // Divides before multiplying, so a tempo is whole milliseconds: 70 bpm gives 857 and so
    // 857000.
    return 60000 / std::max(bpm, 1) * 1000;
}

int32_t PlayingSeconds(int32_t tempo, int32_t bars) {
    // At 750000, 16 bars last 750 * 16 * 4 / 1000 = 48 seconds.
    return static_cast<int32_t>(int64_t{tempo / 1000} * bars * 4 / 1000);
}

int PresetOfTempo(int32_t tempo) {
    for (int i = 0; i < kCustomTempoPreset; ++i)
        if (kTempoPresets[i].tempo == tempo || kTempoPresets[i].alsoTempo == tempo)
            return i;
    return kCustomTempoPreset;
}

} // namespace zep
