/*
 * Checks that a text is hidden in the lowest bit of the note velocities, and what becomes of a
 * text that is too long or a song in the wrong form. The tests make tracks from lists of
 * velocities, apply the watermark and compare the result with Expected, which works out the same
 * rule on plain numbers. The bits are those of a 0xFF marker and the text after it; they repeat
 * while there are notes, and each track begins again at the first bit.
 */
#include "convert/Watermark.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using ::testing::ElementsAreArray;

// The bits of the bytes, each from its most significant bit.
std::vector<int> BitsOf(const std::vector<uint8_t>& bytes) {
    std::vector<int> bits;
    // For example 0x41 gives 0, 1, 0, 0, 0, 0, 0, 1.
    for (uint8_t byte : bytes)
        for (int shift = 7; shift >= 0; --shift)
            bits.push_back((byte >> shift) & 1);
    return bits;
}

// The velocities the notes of a track would have after the watermark of these bits.
std::vector<int> Expected(const std::vector<int>& velocities, const std::vector<int>& bits) {
    std::vector<int> out;
    size_t next = 0;
    for (int velocity : velocities) {
        // Clearing the low bit of a 1 would give velocity 0, which MIDI takes as a note-off. Such
        // a note is passed over and uses up no bit.
        if (velocity <= 1) {
            out.push_back(velocity);
            continue;
        }
        // A velocity moves by at most one: 100 with a 1 becomes 101, 101 with a 0 becomes 100.
        // From 2 to 127 it never leaves that range.
        out.push_back(bits[next % bits.size()] ? (velocity | 1) : (velocity & ~1));
        ++next;
    }
    return out;
}

MidiTrackData NotesTrack(int channel, const std::vector<int>& velocities) {
    std::vector<test::TrackRow> rows{test::ProgramRow(0, channel, 0)};
    int64_t tick = 0;
    for (int velocity : velocities) {
        rows.push_back(test::NoteRow(tick, channel, 60, velocity, 10));
        tick += 10;
    }
    rows.push_back(test::EndRow(tick));
    return test::MakeTrack(kTrackStateNotes, rows);
}

std::vector<int> Velocities(const MidiTrackData& track) {
    std::vector<int> out;
    for (const test::TrackRow& row : test::RowsOfType(track, kEventNote))
        out.push_back(row.value);
    return out;
}

TEST(WatermarkTest, TextGoesIntoBitZeroOfEveryTrack) {
    // Even and odd velocities, and 1s that take no bit, over more than one round of the rows.
    std::vector<int> velocities;
    // Nine of the 60 notes are 1s, so 51 take a bit. The 24 bits of "AB" go round twice and then 3
    // bits further.
    for (int i = 0; i < 60; ++i)
        velocities.push_back(i % 7 == 3 ? 1 : 100 + i % 2);
    struct Case {
        const char* name;
        std::string text;
        std::vector<uint8_t> rows;
        size_t messages;
    };
    // 255 characters are the most that are taken; with 256 the text is dropped, the marker stays
    // and a message comes.
    std::string longest(255, 'y');
    std::vector<uint8_t> longestRows{0xFF};
    longestRows.insert(longestRows.end(), longest.begin(), longest.end());
    const Case cases[] = {
        {"AB", "AB", {0xFF, 0x41, 0x42}, 0},
        {"empty", "", {0xFF}, 0},
        {"longest", longest, longestRows, 0},
        {"too long: the marker alone", std::string(256, 'x'), {0xFF}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new platform for each case, so its message count starts at zero.
        test::TestPlatform platform;
        MidiTrackData first = NotesTrack(0, velocities);
        MidiTrackData second = NotesTrack(1, velocities);
        const MidiTrackData* tracks[] = {&first, &second};
        MidiF1Data song = MidiF1Data::FromTracks(tracks, 48);
        Watermark(song, c.text).Apply();
        std::vector<int> expected = Expected(velocities, BitsOf(c.rows));
        ASSERT_EQ(song.trackCount, 2);
        EXPECT_THAT(Velocities(*song.tracks[0]), ElementsAreArray(expected));
        EXPECT_THAT(Velocities(*song.tracks[1]), ElementsAreArray(expected));
        EXPECT_EQ(platform.messages.Count(), c.messages);
    }
}

TEST(WatermarkTest, SongNotInNotesFormIsLeftAlone) {
    test::TestPlatform platform;
    MidiTrackData track = NotesTrack(0, {100, 100, 100});
    const MidiTrackData* tracks[] = {&track};
    MidiF1Data song = MidiF1Data::FromTracks(tracks, 48);
    // Turns the notes into separate on and off events, a form the watermark does not take.
    ASSERT_EQ(song.NotesToOnOff(), 1);
    std::vector<test::TrackRow> before = test::TrackRows(*song.tracks[0]);
    Watermark(song, "AB").Apply();
    // Whole rows are compared, not just velocities, so a change of any kind would show.
    EXPECT_EQ(test::TrackRows(*song.tracks[0]), before);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"Watermarkで内部エラーが発生しました。"});
}

} // namespace
} // namespace zep
