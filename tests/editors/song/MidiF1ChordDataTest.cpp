/*
 * Builds small MIDI songs in memory and checks the chord list read from their markers: codes,
 * start ticks and one extra chordStart entry for the end. Further tests move notes span by span,
 * look up tracks and programs, and write a song out to read it back. Where messages are expected,
 * a TestPlatform is created before the song so that it collects them. The scale string is global,
 * so the test that estimates it also sets it again.
 */
#include "editors/song/MidiF1ChordData.h"

#include "editors/song/EditSong.h"
#include "music/common/FileHelpers.h"
#include "music/midi/MetaTypes.h"
#include "music/theory/ChordRecord.h"
#include "music/theory/ChordTones.h"
#include "music/theory/ScaleString.h"
#include "support/TestPlatform.h"
#include "tests/editors/song/ChordSongBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using test::Bytes;
using test::ChordSong;

// Tests pass temporaries here, whose bytes are gone once the statement ends, while the song is
// used long after. A song must therefore not depend on the span after construction.
MidiF1ChordData SongOf(const Bytes& bytes) {
    return MidiF1ChordData(std::span<const uint8_t>(bytes));
}

// Looks through the tracks themselves and not the chord list, so it shows whether marker events
// were really removed when chordCount is 0.
int MarkerCount(const MidiF1ChordData& song) {
    int count = 0;
    for (int k = 0; k < song.trackCount; ++k)
        for (int i = 0; i < song.tracks[static_cast<size_t>(k)]->EventCount(); ++i) {
            const MidiEvent& e = song.tracks[static_cast<size_t>(k)]->Event(i);
            count += e.type == kEventMeta && e.subType == kMetaMarker;
        }
    return count;
}

TEST(ReadChordNameTest, ReadsTheMarkerTextsOfChords) {
    struct Case {
        std::string text;
        const char* code; // null: no chord
    };
    // The space counts: "C 7" gives CMPs but "C7" only CMPd, and "CM7" gives CMPs where "C M7"
    // gives CMPS. A bass after "on" leaves the code as it is, and "N/C" is a readable chord with
    // its own code, not a failure.
    const Case cases[] = {
        {"C ", "CMPd"},  {"C 7", "CMPs"},   {"C M7", "CMPS"},    {"Dbm 7", "dmPs"},
        {"Cm", "CmPd"},  {"Cdim ", "Cmdd"}, {"Cdim 7", "Cmds"},  {"F#m 7", "gmPs"},
        {"B#", "CMPd"},  {"C(9)", "CMPs"},  {"N/C", "NoCd"},     {"C7", "CMPd"},
        {"CM7", "CMPs"}, {"C onE", "CMPd"}, {"Am 7onG", "AmPs"}, {"Csus4", nullptr},
        {"Hm", nullptr}, {"", nullptr},     {"N/A", nullptr},    {"12345678901234567890", nullptr},
    };
    for (const Case& c : cases) {
        ChordCode code;
        const bool read = ReadChordName(c.text, code);
        ASSERT_EQ(read, c.code != nullptr) << c.text;
        if (c.code) {
            EXPECT_EQ(code.View(), c.code) << c.text;
        }
    }
}

TEST(MidiF1ChordDataTest, ListsTheMarkersOfTrackZeroWithTheirTicksAndTheEndOnAnEighth) {
    // At 480 ticks a quarter: the markers on beats 0, 4, 8 and 12; the last note ends at 1500/96.
    const Bytes bytes = ChordSong({{0, "C "}, {1920, "Am 7"}, {3840, "F"}, {5760, "G 7"}},
                                  {{0, 60, 480}, {5760, 67, 1742}}, 480);
    MidiF1ChordData song = SongOf(bytes);
    ASSERT_EQ(song.division, 96);
    ASSERT_EQ(song.chordCount, 4);
    const char* codes[] = {"CMPd", "AmPs", "FMPd", "GMPs"};
    // Starts are in the song's 96 ticks a quarter, not the file's 480: 1920 / 5 = 384.
    const int starts[] = {0, 384, 768, 1152};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(song.CodeOf(i).View(), codes[i]);
        EXPECT_EQ(song.chordStart[static_cast<size_t>(i)], starts[i]);
    }
    // 5760 + 1742 ticks at 480 are tick 1500.4 at 96: the end rounds up to 1536.
    EXPECT_EQ(song.chordStart[4], 1536);
    EXPECT_EQ(song.NameOf(1), "Am 7");
}

// An eighth is 48 ticks, so 480 is already the tenth one and must not be pushed to 528.
TEST(MidiF1ChordDataTest, AnEndAlreadyOnAnEighthStaysAndASongWithoutTicksEndsAtZero) {
    MidiF1ChordData onEighth = SongOf(ChordSong({{0, "C "}}, {{0, 60, 480}}));
    EXPECT_EQ(onEighth.chordStart[1], 480);
    MidiF1ChordData empty = SongOf(ChordSong({{0, "C "}}, {}));
    EXPECT_EQ(empty.chordStart[1], 0);
}

// One bad text in the middle costs the readable "C " and "G 7" around it too, both in the list and
// in the tracks.
TEST(MidiF1ChordDataTest, AnUnreadableMarkerEmptiesTheListAndRemovesEveryMarker) {
    for (const char* bad : {"Csus4", "Hm", "12345678901234567890"}) {
        MidiF1ChordData song = SongOf(ChordSong({{0, "C "}, {384, bad}, {768, "G 7"}}, {{0, 60, 96}}));
        EXPECT_EQ(song.chordCount, 0) << bad;
        EXPECT_EQ(MarkerCount(song), 0) << bad;
    }
}

TEST(MidiF1ChordDataTest, TheFiveHundredAndTwelfthMarkerIsNotTaken) {
    test::TestPlatform platform;
    std::vector<test::MarkerAt> markers;
    for (int i = 0; i < 512; ++i)
        markers.push_back({i * 96, "C "});
    // The markers stand a quarter apart and the only note ends at tick 96, so the end checked
    // below can't come from the note. It is the tick of the last marker, 511 * 96 = 49056, which
    // closes the list and starts no chord.
    MidiF1ChordData song = SongOf(ChordSong(markers, {{0, 60, 96}}));
    EXPECT_EQ(song.chordCount, kMaxEditChords);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"undefined error!"});
    // The end still follows the last chord.
    EXPECT_EQ(song.chordStart[kMaxEditChords], 511 * 96);
}

TEST(MidiF1ChordDataTest, GetChannelProgramStopsAtABankSelectOrAnXgPartParameter) {
    struct Case {
        Bytes extra;
        int program;
    };
    // The melody is on channel 1 with program 24. The last two cases differ only in the part byte,
    // and just the part matching the channel asked for hides the program.
    const Case cases[] = {
        {{}, 24},
        {{0xB1, 0x00, 0x00}, 24},                                               // bank select 0
        {{0xB1, 0x00, 0x05}, 0xFFFF},                                           // bank select 5
        {{0xF0, 0x08, 0x43, 0x10, 0x4C, 0x08, 0x01, 0x03, 0x05, 0xF7}, 0xFFFF}, // XG part 1
        {{0xF0, 0x08, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x03, 0x05, 0xF7}, 24},     // another part
    };
    for (const Case& c : cases) {
        std::vector<Bytes> extra;
        if (!c.extra.empty())
            extra.push_back(c.extra);
        MidiF1ChordData song = SongOf(ChordSong({{0, "C "}}, {{0, 60, 96}}, 96, 1, extra));
        EXPECT_EQ(song.GetChannelProgram(1), c.program);
        // Narrowed to 16 signed bits, 0xFFFF reads as -1, while 24 stays 24.
        EXPECT_EQ(static_cast<int16_t>(song.GetChannelProgram(1)), c.program == 0xFFFF ? -1 : c.program);
    }
    MidiF1ChordData song = SongOf(ChordSong({{0, "C "}}, {{0, 60, 96}}));
    // Channel 5 does not occur in the song: 256 lies above the MIDI programs 0 to 127 and differs
    // from the 0xFFFF of a program that was hidden.
    EXPECT_EQ(song.GetChannelProgram(5), 256);
}

TEST(MidiF1ChordDataTest, FindTrackByChannelNeverAnswersTrackZero) {
    MidiF1ChordData song = SongOf(ChordSong({{0, "C "}}, {{0, 60, 96}}, 96, 1));
    // Gives track 0 a note on the melody's channel, so both tracks match and the search has to
    // pass over the first.
    song.tracks[0]->AppendNote(1, 0, 64, 100, 96);
    EXPECT_EQ(song.TrackChannel(0), 1);
    EXPECT_EQ(song.FindTrackByChannel(1), 1);
    MidiF1ChordData onlyZero = SongOf(ChordSong({{0, "C "}}, {{0, 60, 96}}, 96, 3));
    onlyZero.tracks[0]->AppendNote(2, 0, 64, 100, 96);
    EXPECT_EQ(onlyZero.FindTrackByChannel(2), -1);
}

ChordTones Tones(const char* code) {
    return ChordTones(MakeChordRecord(0, ChordCode(code)));
}

TEST(FitNoteToChordToneTest, RaisesANoteToTheNextToneOfTheChord) {
    struct Case {
        const char* chord;
        int note, fitted;
    };
    // Notes move up only, except at the top: 127 is a G, the next tone of D major is the A at 129,
    // beyond the MIDI range, so the result is 129 - 12 = 117.
    const Case cases[] = {
        {"CMPd", 60, 60},
        {"CMPd", 64, 64},
        {"CMPd", 62, 64},
        {"CMPd", 65, 67},
        // D minor has no seventh: the missing tone counts as C, which stays.
        {"DmPd", 60, 60},
        {"DmPd", 61, 62},
        {"DmPd", 63, 65},
        // The B of a C chord runs into the root; near the top it comes back an octave.
        {"CMPd", 71, 72},
        {"DMPd", 127, 117},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitNoteToChordTone(c.note, Tones(c.chord)), c.fitted) << c.chord << " " << c.note;
}

TEST(RemapNoteForChordChangeTest, MovesEachToneOfTheOldChordByItsShift) {
    // C major to A minor: root shift 9, third 8, fifth 9.
    ChordChangeShift shift;
    shift.rootShift = 9;
    shift.thirdShift = 8;
    shift.fifthShift = 9;
    shift.seventhShift = 9;
    shift.oldRoot = 0;
    shift.oldThird = 4;
    shift.oldFifth = 7;
    // The old chord has no seventh; 0 equals the root, and as both shift by 9, a C gets the same
    // result either way.
    shift.oldSeventh = 0;
    struct Case {
        int note, moved;
    };
    // 64 is the old third and moves by 8 to 72, while 62 is no chord tone and moves by 9. Past 127
    // an octave comes off: 124 + 8 = 132 becomes 120.
    const Case cases[] = {{64, 72}, {67, 76}, {62, 71}, {60, 69}, {124, 120}, {127, 124}};
    for (const Case& c : cases)
        EXPECT_EQ(RemapNoteForChordChange(c.note, shift), c.moved) << c.note;
}

TEST(MidiF1ChordDataTest, ARefreshThatCannotWriteKeepsTheSongAndWritesNoFile) {
    test::TestPlatform platform;
    MidiF1ChordData song = SongOf(ChordSong({{0, "C "}, {384, "G 7"}}, {{0, 60, 96}, {384, 67, 96}}));
    const auto missing = platform.folder.Path() / "no-such-folder" / "edit_temp.mid";
    EXPECT_EQ(song.Refresh(missing.string()), 0);
    EXPECT_FALSE(std::filesystem::exists(missing));
    // The song stays in use after the failure, so its events must still be in note form for the
    // second Refresh below.
    EXPECT_EQ(song.state, kTrackStateNotes);
    EXPECT_EQ(song.chordCount, 2);
    EXPECT_EQ(song.tracks[1]->NoteCount(), 2);
    // And one that can writes what it holds.
    const auto good = platform.folder / "edit_temp.mid";
    ASSERT_EQ(song.Refresh(good.string()), 1);
    EditSong again(good.string());
    EXPECT_EQ(again.song->chordCount, 2);
    EXPECT_EQ(again.song->tracks[1]->NoteCount(), 2);
}

TEST(EditSongTest, AFileThatCannotBeReadWholeGivesASongOfNoTracks) {
    test::TestPlatform platform;
    const auto big = platform.folder / "big.mid";
    test::WriteBytes(big, Bytes(kFileImageCapacity, 0x4D));
    EditSong song(big.string());
    // Failure shows as a track count of 0; the song object itself still exists and can be read.
    EXPECT_EQ(song.song->trackCount, 0);
    EditSong missing((platform.folder / "none.mid").string());
    EXPECT_EQ(missing.song->trackCount, 0);
}

} // namespace
} // namespace zep

namespace zep {
namespace {

// Keeps event order without sorting, so comparing whole lists also reveals dropped, added or
// swapped notes.
std::vector<int> NotesOf(const MidiF1TrackData& track) {
    std::vector<int> notes;
    for (int i = 0; i < track.EventCount(); ++i)
        if (track.Event(i).type == kEventNote)
            notes.push_back(track.Event(i).note);
    return notes;
}

TEST(MidiF1ChordDataSpanTest, SpanOperationsTouchOnlyTheNotesThatStartInTheSpan) {
    // C on beats 0..3, 4..7 and 8..11, the last two with the same notes, then G 7 with two notes at once.
    const std::vector<test::NoteAt> notes = {{0, 60, 90},   {384, 62, 90},  {480, 65, 90}, {768, 62, 90},
                                             {864, 65, 90}, {1152, 62, 90}, {1152, 71, 90}};
    MidiF1ChordData song = MidiF1ChordData(
        std::span<const uint8_t>(ChordSong({{0, "C "}, {384, "C "}, {768, "C "}, {1152, "G 7"}}, notes)));
    ASSERT_EQ(song.chordCount, 4);
    std::vector<int> same;
    // The span asked about counts as one of the matches. Span 0 has the same chord but other
    // notes, so it is left out.
    EXPECT_EQ(song.FindSameSpans(1, 1, same), 2);
    EXPECT_EQ(same, (std::vector<int>{1, 2}));

    // The start tick belongs to the span and the end tick does not: 62 at 384 rises to 64, while
    // 62 at 768 stays. Spans 1 and 2 then differ, and the next search finds span 1 alone.
    song.FitSpanToChord(384, 768, ChordCode("CMPd"), 1);
    EXPECT_EQ(NotesOf(*song.tracks[1]), (std::vector<int>{60, 64, 67, 62, 65, 62, 71}));
    EXPECT_EQ(song.FindSameSpans(1, 1, same), 1);

    ChordChangeShift shift;
    // With four equal shifts, every note in the span moves by 2, whichever chord tone it is taken
    // for.
    shift.rootShift = shift.thirdShift = shift.fifthShift = shift.seventhShift = 2;
    shift.fromTick = 768;
    shift.toTick = 1152;
    song.RemapSpan(shift, 1);
    EXPECT_EQ(NotesOf(*song.tracks[1]), (std::vector<int>{60, 64, 67, 64, 67, 62, 71}));

    // The two lookups differ only for a note exactly on the tick: 480 itself is excluded here and
    // included below. Both return event indexes, so they are used before notes are removed.
    const int before = song.LastNoteBefore(1, 480);
    EXPECT_EQ(song.tracks[1]->Event(before).note, 64);
    EXPECT_EQ(song.tracks[1]->Event(song.LastNoteUpTo(1, 480)).note, 67);
    // Two notes start at 1152; the 62 comes first in the track and stays, the 71 goes.
    song.KeepFirstNoteAtEachTick(1);
    EXPECT_EQ(NotesOf(*song.tracks[1]), (std::vector<int>{60, 64, 67, 64, 67, 62}));

    // Of the six notes left, all 90 ticks long, 64 and 67 occur twice and the others once, so
    // these two share the top weight.
    song.EstimateScale();
    EXPECT_EQ(GlobalScaleString.View().substr(0, 4), "xxxx");
    EXPECT_EQ(GlobalScaleString.WeightChar(64), '9');
    EXPECT_EQ(GlobalScaleString.WeightChar(67), '9');
    // Later tests in the same process would otherwise see the estimated scale.
    GlobalScaleString.Assign(kCMajorScale);

    song.SetChordMarkerText("Am 7", 3);
    // Reads the markers again, so that chord 3 changes from G 7 to the text just set.
    song.BuildChordList();
    EXPECT_EQ(song.CodeOf(3).View(), "AmPs");
}

TEST(MidiF1ChordDataSpanTest, ValidateReportsNotesOfNoLengthAndTracksWithoutOneEnd) {
    test::TestPlatform platform;
    MidiF1ChordData song =
        MidiF1ChordData(std::span<const uint8_t>(ChordSong({{0, "C "}}, {{0, 60, 96}, {96, 62, 96}})));
    song.Validate();
    EXPECT_TRUE(platform.messages.Texts().empty());
    song.tracks[1]->Event(song.tracks[1]->FirstNoteIndex()).duration = 0;
    MidiEvent secondEnd;
    secondEnd.type = kEventMeta;
    secondEnd.subType = kMetaEndOfTrack;
    song.tracks[0]->Append(secondEnd);
    song.Validate();
    // The first call left no message, so these two come from the second: one for the note without
    // length, one for the extra end.
    EXPECT_EQ(platform.messages.Texts(), (std::vector<std::string>{"undefined error!", "undefined error!"}));
    // Validate only reports; the note of length 0 is still in the track.
    EXPECT_EQ(song.tracks[1]->NoteCount(), 2);
}

} // namespace
} // namespace zep
