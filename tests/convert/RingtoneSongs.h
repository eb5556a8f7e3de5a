#pragma once

#include "convert/mobile/MobileData.h"
#include "support/SmfBytes.h"

#include <filesystem>
#include <vector>

namespace zep::test {

// One track of a test song: on its channel and program, `steps` chords of `chord` notes a whole tone
// apart, rising by a semitone from `key` for two octaves and again, each 96 ticks long, after `restTicks` of
// silence.
struct ChordTrack {
    int channel = 0;
    int program = 0;
    int key = 60;
    int chord = 1;
    int steps = 4;
    int restTicks = 0;
};

// A format-1 file at 96 ticks a quarter of the tracks.
Bytes ChordSongBytes(const std::vector<ChordTrack>& tracks);
// The keys the tracks sound, sorted.
std::vector<int> ChordSongKeys(const std::vector<ChordTrack>& tracks);
// The keys of the used voices of a mobile song, sorted.
std::vector<int> SongKeys(const MobileData& song);

} // namespace zep::test
