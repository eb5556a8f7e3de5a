/*
 * Builds songs from rows of notes and programs, runs the channel role analyzer over them and
 * checks the role it gives to each channel. Small helpers write melodic lines and block chords,
 * and Analyze hands back the analyzer itself, so a test can read the roles as well as the
 * statistics behind them. The tests go from whole songs to single rules: competing melodies, note
 * counts, bar rounding, rhythm part messages and channels out of range. The last one checks the
 * program lists on their own.
 */
#include "music/theory/ChannelRoleAnalyzer.h"

#include "music/midi/MidiF0Data.h"
#include "music/midi/SysEx.h"
#include "support/SongRows.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace zep {
namespace {

using test::NoteRow;
using test::ProgramRow;
using test::TrackRow;

// The ticks in this file are built on this value: a quarter note is 96 and a bar of four quarters
// 384.
constexpr int kDivision = 96;

MidiF0Data Song(const std::vector<TrackRow>& rows) {
    return test::NotesSong(rows, kDivision);
}

// One note after the other on a channel, each `length` long.
void Line(std::vector<TrackRow>& rows, int channel, const std::vector<int>& notes, int length,
          int64_t from = 0) {
    // Note i starts at from + i * length, where the one before it ends, so a line never overlaps
    // itself. The cast makes the product 64 bits wide.
    for (size_t i = 0; i < notes.size(); ++i)
        rows.push_back(NoteRow(from + static_cast<int64_t>(i) * length, channel, notes[i], 100, length));
}

// Block chords of the notes, one after the other.
void Blocks(std::vector<TrackRow>& rows, int channel, const std::vector<int>& chord, int count, int length) {
    // The notes of a chord share their start tick and length, which is what makes them overlap on
    // their channel.
    for (int i = 0; i < count; ++i)
        for (int note : chord)
            rows.push_back(NoteRow(static_cast<int64_t>(i) * length, channel, note, 90, length));
}

std::vector<int> Repeat(const std::vector<int>& notes, int times) {
    std::vector<int> all;
    for (int i = 0; i < times; ++i)
        all.insert(all.end(), notes.begin(), notes.end());
    return all;
}

// The analyzer's role table is longer than the 16 channels, as a later test writes to index 20, so
// the part that counts is copied out for comparison.
std::array<int, 16> Roles(const ChannelRoleAnalyzer& analyzer) {
    std::array<int, 16> roles{};
    std::copy_n(analyzer.role.begin(), 16, roles.begin());
    return roles;
}

// Roles 0 everywhere but the listed channels.
std::array<int, 16> RolesWith(std::initializer_list<std::pair<int, int>> set, int rest = kRoleNone) {
    std::array<int, 16> roles{};
    roles.fill(rest);
    // Set after the fill and before the list, so the drum channel keeps its role whatever the rest
    // is, unless the list names it.
    roles[kDrumChannel] = kRoleDrums;
    for (auto [ch, r] : set)
        roles[ch] = r;
    return roles;
}

// Returned by value, so that its results can be read after a temporary song is gone.
ChannelRoleAnalyzer Analyze(const MidiF0Data& song) {
    ChannelRoleAnalyzer analyzer;
    analyzer.AnalyzeTrack(song, kDivision);
    return analyzer;
}

// Neighbouring notes lie one or two semitones apart, also where a repeat joins the end (74) to the
// start (72).
const std::vector<int> kFluteTune = {72, 74, 76, 77, 79, 77, 76, 74};
const std::vector<int> kBassLine = {36, 40, 43, 40};
const std::vector<int> kTriad = {60, 64, 67};

class ChannelRoleAnalyzerTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
};

TEST_F(ChannelRoleAnalyzerTest, SongsGetTheirRoles) {
    struct Case {
        std::string name;
        std::vector<TrackRow> rows;
        std::array<int, 16> roles;
    };
    std::vector<Case> cases;
    {
        std::vector<TrackRow> rows = {ProgramRow(0, 0, 73), ProgramRow(0, 1, 33), ProgramRow(0, 2, 0)};
        // The three parts end together: 16 quarters on channels 0 and 1 and 8 half notes on
        // channel 2 each come to 1536 ticks.
        Line(rows, 0, Repeat(kFluteTune, 2), kDivision);
        Line(rows, 1, Repeat(kBassLine, 4), kDivision);
        Blocks(rows, 2, kTriad, 8, 2 * kDivision);
        cases.push_back(
            {"flute, bass and piano", rows, RolesWith({{0, kRoleMelody}, {1, kRoleBass}, {2, kRoleChord}})});
    }
    {
        std::vector<TrackRow> rows;
        Line(rows, kDrumChannel, Repeat({36, 38}, 8), kDivision);
        cases.push_back({"drums only: every other channel chords, the first the melody", rows,
                         RolesWith({{0, kRoleMelody}}, kRoleChord)});
    }
    {
        // Channel 0 gets no program event here, and its block chords still have to earn it the
        // chord role.
        std::vector<TrackRow> rows = {ProgramRow(0, 1, 33)};
        Blocks(rows, 0, kTriad, 8, 2 * kDivision);
        Line(rows, 1, Repeat(kBassLine, 4), kDivision);
        cases.push_back({"piano and bass: without a melody the bass becomes it", rows,
                         RolesWith({{0, kRoleChord}, {1, kRoleMelody}})});
    }
    {
        // Program 14 is in none of the three lists, so the role cannot come from the program.
        std::vector<TrackRow> rows = {ProgramRow(0, 0, 14)};
        Line(rows, 0, Repeat(kFluteTune, 2), kDivision);
        cases.push_back({"one channel in no program list: bass, then melody", rows,
                         RolesWith({{0, kRoleMelody}}, kRoleChord)});
    }
    cases.push_back({"no notes at all: chords everywhere, the first the melody",
                     {},
                     RolesWith({{0, kRoleMelody}}, kRoleChord)});
    // EXPECT lets the remaining cases run after a failure, and the name tells which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(Roles(Analyze(Song(c.rows))), c.roles) << c.name;
}

TEST_F(ChannelRoleAnalyzerTest, OfFourMelodiesOneStaysTheMelodyAndTheOtherCandidatesBecomeSubMelodies) {
    std::vector<TrackRow> rows;
    // Four channels share a melody program, while the analyzer keeps three candidates, so one has
    // to go.
    for (int ch = 0; ch < 4; ++ch)
        rows.push_back(ProgramRow(0, ch, 73));
    // Channel 0 only leaps; the others walk, so the fourth takes the place of the first.
    Line(rows, 0, Repeat({72, 79}, 8), kDivision);
    // Channel 1 plays 73, 75, 77, 75, moves of two semitones throughout, against the seven between
    // 72 and 79 on channel 0.
    for (int ch = 1; ch < 4; ++ch)
        Line(rows, ch, Repeat({72 + ch, 74 + ch, 76 + ch, 74 + ch}, 4), kDivision);
    ChannelRoleAnalyzer analyzer = Analyze(Song(rows));
    auto roles = Roles(analyzer);
    EXPECT_EQ(std::count(roles.begin(), roles.end(), kRoleMelody), 1);
    EXPECT_EQ(std::count(roles.begin(), roles.end(), kRoleSubMelody), 2);
    EXPECT_EQ(roles[1], kRoleMelody);
    EXPECT_EQ(roles[0], kRoleBass) << "the displaced candidate is free again, the bass pass takes it";
    // The first slot ends with channel 3, which took it from channel 0. The other two slots keep
    // their channels, and slot order is not channel order.
    EXPECT_EQ(analyzer.melodyCandidates, (std::array<int32_t, 3>{3, 1, 2}));
}

TEST_F(ChannelRoleAnalyzerTest, NoteStatisticsCountOverlapsIntervalsLengthsAndRegisters) {
    std::vector<TrackRow> rows;
    // One chord of three notes that start together at tick 0.
    Blocks(rows, 0, kTriad, 1, kDivision);
    // 0 counts as no previous note: 0 to 2 is nothing, 2 to 10 a leap, 10 to 14 and 14 to 14 steps.
    Line(rows, 1, {0, 2, 10, 14, 14}, kDivision);
    // Lengths 0, 18 (short), 19 and 47 (medium), 48 (long) on notes 47 (low) and 48 (high).
    const int lengths[] = {0, 18, 19, 47, 48};
    // The comparison adds 1 for the last note only, so four notes are 47 and the fifth is 48.
    // Starts are 96 ticks apart and no length exceeds 48, so none overlap.
    for (int i = 0; i < 5; ++i)
        rows.push_back(NoteRow(i * kDivision, 2, 47 + (i == 4), 100, lengths[i]));
    // A held note overlaps the later notes of its channel that start before it ends, not one that
    // starts as it ends nor those of other channels.
    for (TrackRow row : {NoteRow(0, 3, 60, 100, 200), NoteRow(50, 4, 62, 100, 10),
                         NoteRow(100, 3, 64, 100, 96), NoteRow(200, 3, 67, 100, 10)})
        rows.push_back(row);
    ChannelRoleAnalyzer analyzer = Analyze(Song(rows));
    // The note at 0 lasts to 200 and overlaps the one at 100. The one at 200 starts just as it
    // ends, and the one at 50 is on another channel.
    EXPECT_EQ(analyzer.polyNotes[3], 1);
    EXPECT_EQ(analyzer.singleNotes[3], 2);
    EXPECT_EQ(analyzer.polyNotes[0], 3) << "2 for the first note of the triad, 1 for the second";
    // The third note of the triad has no later note left to overlap, so it counts as single.
    EXPECT_EQ(analyzer.singleNotes[0], 1);
    EXPECT_EQ(analyzer.leaps[1], 1);
    EXPECT_EQ(analyzer.steps[1], 2);
    // Of the five notes the one of length 0 falls in no length class: 1 short, 2 medium and 1 long
    // make 4. The registers below do count it.
    EXPECT_EQ(analyzer.shortNotes[2], 1);
    EXPECT_EQ(analyzer.mediumNotes[2], 2);
    EXPECT_EQ(analyzer.longNotes[2], 1);
    EXPECT_EQ(analyzer.lowNotes[2], 4);
    EXPECT_EQ(analyzer.highNotes[2], 1);
    // Channels 0 to 4 hold notes.
    EXPECT_EQ(analyzer.CountUsedChannels(), 5);
    EXPECT_EQ(analyzer.usedCount, 5);
}

TEST_F(ChannelRoleAnalyzerTest, BarsRoundUpPastABarLine) {
    // A bar is 4 * 96 = 384 ticks: 768 is exactly two, 769 begins a third.
    for (auto [end, bars] : {std::pair{768, 2}, {769, 3}, {0, 0}}) {
        std::vector<TrackRow> rows;
        // For an end of 0 the song stays without notes, instead of holding one of length 0.
        if (end > 0)
            rows.push_back(NoteRow(0, 0, 60, 100, end));
        EXPECT_EQ(Analyze(Song(rows)).bars, bars) << end;
    }
}

TEST_F(ChannelRoleAnalyzerTest, AGsRhythmPartMessageMarksItsChannelAsDrumsUnlessItsValueIsZero) {
    // Part numbers do not run straight along the channels: 0x19 is channel 8 and 0x1A is channel
    // 10, so the drum channel 9 is passed over.
    for (auto [part, channel] : {std::pair{0x11, 0}, {0x1A, 10}, {0x19, 8}}) {
        auto message = kGsRhythmPartTemplate;
        message[7] = static_cast<uint8_t>(part);
        // Byte 7 names the part and byte 9 carries the value; a value other than 0 turns the part
        // into a rhythm part.
        message[9] = 2;
        MidiF0Data song = Song({NoteRow(0, channel, 60, 100, kDivision)});
        song.track->InsertEvent(0, kInsertInFront, MakeSysExEvent(message));
        EXPECT_EQ(Analyze(song).role[channel], kRoleDrums) << part;
    }
    // Value 0 makes the part a normal one: the bass line on channel 1 stays the bass.
    auto normal = kGsRhythmPartTemplate;
    // Only the part is set, 0x12 for channel 1, so byte 9 keeps the template's own value.
    normal[7] = 0x12;
    std::vector<TrackRow> rows = {ProgramRow(0, 0, 73), ProgramRow(0, 1, 33), ProgramRow(0, 2, 0)};
    Line(rows, 0, Repeat(kFluteTune, 2), kDivision);
    Line(rows, 1, Repeat(kBassLine, 4), kDivision);
    Blocks(rows, 2, kTriad, 8, 2 * kDivision);
    MidiF0Data song = Song(rows);
    song.track->InsertEvent(0, kInsertInFront, MakeSysExEvent(normal));
    // The same roles as this song gets without the message.
    EXPECT_EQ(Roles(Analyze(song)), RolesWith({{0, kRoleMelody}, {1, kRoleBass}, {2, kRoleChord}}));
}

TEST_F(ChannelRoleAnalyzerTest, NotesOffTheSixteenChannelsCountNowhere) {
    MidiF0Data song = Song({NoteRow(0, 16, 60, 100, kDivision), NoteRow(0, 255, 40, 100, kDivision),
                            NoteRow(0, -1, 40, 100, kDivision), ProgramRow(0, 300, 5)});
    ChannelRoleAnalyzer analyzer = Analyze(song);
    EXPECT_EQ(analyzer.CountUsedChannels(), 0);
    // The tables do have an entry 16, and a note on channel 16 must not land there either.
    EXPECT_EQ(analyzer.used[16], 0);
    EXPECT_EQ(analyzer.singleNotes[16], 0);
}

TEST_F(ChannelRoleAnalyzerTest, FindChannelWithRoleGivesTheLowestOr16) {
    ChannelRoleAnalyzer analyzer;
    // Holds before any analysis: a new analyzer already gives the drum channel its role.
    EXPECT_EQ(analyzer.FindChannelWithRole(kRoleDrums), kDrumChannel);
    // 16, one past the last channel, means that no channel has the role.
    EXPECT_EQ(analyzer.FindChannelWithRole(kRoleBass), 16);
    analyzer.role[12] = analyzer.role[5] = kRoleBass;
    analyzer.role[20] = kRoleChord;
    EXPECT_EQ(analyzer.FindChannelWithRole(kRoleBass), 5);
    EXPECT_EQ(analyzer.FindChannelWithRole(kRoleChord), 16) << "only channels 0..15 count";
}

TEST(ChannelProgramListsTest, ListsHoldTheirRanges) {
    // Counts from -1 to 128, one past each end of the MIDI programs, so a list that ran over its
    // range would show in the total. The three totals add up to more than 128, so the lists share
    // programs.
    auto count = [](bool (*inList)(int)) {
        int n = 0;
        for (int p = -1; p <= 128; ++p)
            n += inList(p) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count(IsChordProgram), 94);
    EXPECT_EQ(count(IsMelodyProgram), 91);
    EXPECT_EQ(count(IsBassProgram), 99);
    EXPECT_TRUE(IsBassProgram(33));
    EXPECT_FALSE(IsMelodyProgram(33));
    // The song with a single channel outside the program lists relies on this.
    EXPECT_FALSE(IsChordProgram(14));
    EXPECT_TRUE(IsMelodyProgram(73));
}

} // namespace
} // namespace zep
