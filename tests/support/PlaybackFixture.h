#pragma once

#include "music/midi/MidiF0Data.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace zep::test {

// A song of one track holding the rows.
MidiF0Data SongFromRows(int state, int division, const std::vector<TrackRow>& rows);

// Waits in real time, at most the limit, until the condition holds; false when it never did. For
// threads to finish, never for timing. Under a hold of the virtual clock the others' time passes
// meanwhile.
bool Eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds limit = std::chrono::milliseconds(20000));

// The recorded messages as (time after the first message, bytes), the GM System On left out.
struct TimedBytes {
    int64_t ms = 0;
    std::vector<uint8_t> bytes;
    bool operator==(const TimedBytes&) const = default;
};
std::vector<TimedBytes> PlayedAfterGmOn(const RecordingMidiOutFactory& port);
void PrintTo(const TimedBytes& message, std::ostream* out);

inline const std::vector<uint8_t> kGmOnWire{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};

// A test platform for playback: the once-per-run reports are fresh, and at the end every playback thread
// has ended and the program's player holds nothing, so that nothing outlives the fakes.
class PlaybackTest : public ::testing::Test {
protected:
    PlaybackTest();
    ~PlaybackTest() override;

    TestPlatform platform;
};

} // namespace zep::test
