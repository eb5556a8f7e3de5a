/*
 * Hands Standard MIDI File images built in memory to SmfPlayingSeconds and compares the returned
 * seconds with values worked out by hand. One table covers tempo changes, SMPTE timing, truncated
 * tracks and a time division of zero, and a last loop covers input that is no MIDI file. The
 * function returns an optional, so a song of no length and bytes that are no song stay distinct.
 */
#include "convert/audio/SmfPlayingTime.h"

#include "support/SmfBytes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zep {
namespace {

using test::Bytes;
using test::Join;
using test::SmfHeaderBytes;
using test::TrackChunk;

const Bytes kSlowTempo{0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}; // 1,000,000 us a quarter note

TEST(SmfPlayingTimeTest, TheLongestTrackAtTheTemposOfAllTracks) {
    struct Case {
        const char* name;
        Bytes file;
        double seconds;
    };
    // At 96 ticks and 500,000 us a quarter note, a second has 192 ticks. The first case's delta 86
    // 00 is 6 * 128 = 768 ticks, or 4 seconds. In the two-track case 192 ticks pass at 1,000,000
    // us and the other 192 at 250,000 us, which gives 2.0 + 0.5.
    const Case cases[] = {
        {"two bars at the default 120 a minute",
         Join({SmfHeaderBytes(0, 1, 96),
               TrackChunk({0x00, 0x90, 60, 100, 0x86, 0x00, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0})}),
         4.0},
        {"the end of track's own delta counts, running status and a sysex on the way",
         Join({SmfHeaderBytes(0, 1, 96),
               TrackChunk({0x00, 0x90, 60,   100,  0x60, 60,   0,    0x00, 0xF0, 0x02,
                           0x7E, 0xF7, 0x00, 0xC0, 5,    0x83, 0x00, 0xFF, 0x2F, 0})}),
         0.5 + 2.0},
        {"a tempo of the first track slows the second; the later tempo change speeds it up again",
         Join({SmfHeaderBytes(1, 2, 96),
               TrackChunk(
                   Join({kSlowTempo, {0x81, 0x40, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x00, 0xFF, 0x2F, 0}})),
               TrackChunk({0x00, 0x90, 60, 100, 0x83, 0x00, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0})}),
         2.0 + 0.5},
        {"one huge delta",
         Join({SmfHeaderBytes(0, 1, 96), TrackChunk({0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0})}),
         0x0FFFFFFF / 192.0},
        {"a track cut short counts to its last whole event",
         Join({SmfHeaderBytes(0, 1, 96),
               {'M', 'T', 'r', 'k', 0, 0, 1, 0, 0x60, 0x90, 60, 100, 0x60, 0x80, 60}}),
         0.5},
        {"a chunk that is no track is stepped over",
         Join({SmfHeaderBytes(0, 1, 96),
               {'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 1, 2},
               TrackChunk({0x83, 0x00, 0xFF, 0x2F, 0})}),
         2.0},
        {"SMPTE timing, 25 frames of 40 ticks",
         Join({SmfHeaderBytes(0, 1, 0xE728), TrackChunk({0x87, 0x68, 0xFF, 0x2F, 0})}), 1.0},
        {"no tracks", SmfHeaderBytes(0, 0, 96), 0.0},
        {"ticks of no length", Join({SmfHeaderBytes(0, 1, 0), TrackChunk({0x10, 0xFF, 0x2F, 0})}), INFINITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> seconds = SmfPlayingSeconds(c.file);
        ASSERT_TRUE(seconds.has_value());
        // Infinity minus infinity is not a number, so a tolerance cannot compare the two.
        if (std::isinf(c.seconds))
            EXPECT_TRUE(std::isinf(*seconds));
        else
            EXPECT_NEAR(*seconds, c.seconds, 1e-9);
    }
    for (const Bytes& notSmf : {Bytes{}, test::TextBytes("RIFF....WAVE"), test::TextBytes("MThd\0\0")})
        EXPECT_FALSE(SmfPlayingSeconds(notSmf).has_value());
}

} // namespace
} // namespace zep
