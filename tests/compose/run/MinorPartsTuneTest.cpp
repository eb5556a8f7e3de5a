/*
 * Checks the parts that accompany a tune beside its main ones: obligato, sub drums, second voice
 * and environment sounds. Some tests compose a whole tune and read its tracks back from the file;
 * others fill the lists in Workspace by hand and call the function that builds a single track,
 * which shows exactly what becomes of each event. Both ways work on the shared CurrentStyle,
 * Workspace and TuneKeyChanges, so a test has to set these before it composes or builds a track.
 */
#include "compose/chords/ChordAssembly.h"
#include "compose/drums/DrumsSub.h"
#include "compose/melody/MelodyGenerator.h"
#include "compose/melody/MelodyPitches.h"
#include "compose/melody/Ornaments.h"
#include "compose/render/MinorPartTracks.h"
#include "compose/shared/ComposeWorkspace.h"
#include "music/midi/MidiF1Data.h"
#include "support/SongRows.h"
#include "support/TrackRows.h"
#include "tests/compose/TuneFixture.h"

#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace zep {
namespace {

using test::RowsOfType;
using test::TrackChannels;
using test::TrackRow;

// The closing waves of the sea may ring up to three bars past the last chord.
constexpr int64_t kRingOut = 1152;

// Starts each test from the 4/4 test style; a test then switches on just the parts it is about.
class MinorPartsTuneTest : public test::TuneFixture {
protected:
    MinorPartsTuneTest() { UseTestStyle(0); }

    MidiF1Data ReadTune() const { return MidiF1Data::FromFile(TunePath().string()); }

    // The tracks of the song that play on the channel.
    static std::vector<const MidiTrackData*> TracksOn(const MidiF1Data& song, int channel) {
        // The pointers belong to the song, which must outlive the result. Entry k of the channel
        // sets describes track k.
        std::vector<const MidiTrackData*> found;
        std::vector<std::set<int>> channels = TrackChannels(song);
        for (size_t k = 0; k < channels.size(); ++k)
            if (channels[k].count(channel) != 0)
                found.push_back(song.tracks[static_cast<int>(k)].get());
        return found;
    }

    // Goes by the first program change of the track; -1 stands for a track without one.
    static int ProgramOf(const MidiTrackData& track) {
        std::vector<TrackRow> programs = RowsOfType(track, kEventProgramChange);
        return programs.empty() ? -1 : programs[0].value;
    }

    int CountOf(const std::string& text) const {
        int count = 0;
        for (const std::string& shown : platform.messages.Texts())
            count += shown == text;
        return count;
    }
};

// The voice is not used for the second voice, which has no voice of its own to set.
struct PartCase {
    const char* name;
    int channel;
    int voice;
    int subDrumKind;
};

TEST_F(MinorPartsTuneTest, EachPartOnPlaysItsTrackAlongTheSongAndOffPlaysNone) {
    const PartCase cases[] = {
        {"Obligato", kPartObligato, 73, 0},
        {"Drums(Sub) from the melody generator", kPartDrumsSub, 116, 0},
        {"Drums(Sub) on the fixed rhythm", kPartDrumsSub, 115, 1},
        {"second voice", kPartSecondVoice, 0, 0},
        {"sea", kPartEnvironment, 122, 0},
        {"birds", kPartEnvironment, 123, 0},
        {"applause", kPartEnvironment, 126, 0},
    };
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the style back, so that the part switched on for the case before is off again.
        UseTestStyle(0);
        CurrentStyle.subDrumKind = c.subDrumKind;
        // The second voice is switched on by the melody's voicing, not by a part voice.
        if (c.channel == kPartSecondVoice)
            CurrentStyle.partParams[kPartMelody].voicing = 1;
        else
            CurrentStyle.partVoice[c.channel] = c.voice;
        ASSERT_EQ(Compose(5), 1);
        MidiF1Data song = ReadTune();
        ASSERT_EQ(song.state, kTrackStateNotes);
        // Just the part under test may have a track, which shows that a part that is off leaves
        // nothing behind, not even an empty track on its channel.
        for (int other : {kPartObligato, kPartDrumsSub, kPartSecondVoice, kPartEnvironment}) {
            if (other != c.channel) {
                EXPECT_TRUE(TracksOn(song, other).empty()) << "channel " << other;
            }
        }
        std::vector<const MidiTrackData*> tracks = TracksOn(song, c.channel);
        ASSERT_EQ(tracks.size(), 1u);
        const MidiTrackData& track = *tracks[0];
        EXPECT_EQ(track.GetChannel(), c.channel);

        // The length comes from the chord list that this Compose left in Workspace, so it has to
        // be read before the next case composes.
        int64_t tune = Workspace.ChordListTicks();
        std::vector<TrackRow> notes = RowsOfType(track, kEventNote);
        ASSERT_FALSE(notes.empty());
        for (const TrackRow& row : notes) {
            EXPECT_GE(row.note, 12);
            EXPECT_LE(row.note, 127);
            EXPECT_GE(row.value, 1);
            EXPECT_LE(row.tick + row.duration, tune + kRingOut);
        }
        // Along the whole tune, not bunched at its start.
        EXPECT_GE(notes.back().tick, tune / 2);

        if (c.channel == kPartSecondVoice) {
            // The second voice plays with the melody's program, whatever that is.
            EXPECT_EQ(ProgramOf(track), ProgramOf(*TracksOn(song, kPartMelody)[0]));
            for (const TrackRow& row : notes)
                EXPECT_LE(row.value, 64 - 25);
        } else {
            EXPECT_EQ(ProgramOf(track), c.voice);
        }
    }
}

TEST_F(MinorPartsTuneTest, SecondVoiceNotesSoftenedToNothingBecomeRests) {
    // The percussive figures fall to velocities that the second voice's 25 softer takes to 0.
    CurrentStyle.partParams[kPartMelody].voicing = 1;
    CurrentStyle.partParams[kPartMelody].ornament = kOrnamentPercussive;
    PartEventList& list = Workspace.secondVoice;
    list.Clear();
    list.AddChord(ChordTones(MakeChordRecord(384, ChordCode("CMPS"))));
    // 160 notes of 96 ticks make 15360 ticks, far longer than the single chord of 384 ticks before
    // them.
    for (int i = 0; i < 160; ++i)
        list.AddNote(96, 67);
    // A fixed seed makes the ornament's figures the same on each run.
    SeedRandom(4);
    PartTrackArray tracks;
    AddSecondVoiceTrack(tracks);
    ASSERT_EQ(tracks.size(), 1u);
    // Building the track uses the list up.
    EXPECT_TRUE(list.Empty());
    std::vector<TrackRow> notes = RowsOfType(*tracks[0], kEventNote);
    // More rows than the 160 notes put in means that the ornament split notes into figures, so the
    // velocity checks do cover them.
    ASSERT_GT(notes.size(), 160u);
    for (const TrackRow& row : notes) {
        EXPECT_GE(row.value, 1);
        EXPECT_LE(row.value, 64 - 25);
    }
    // Notes that fall silent must still take up their time. The last of the 160 notes starts at
    // 159 * 96 = 15264; if the silent ones were dropped with their length, the track would end
    // sooner.
    EXPECT_GE(tracks[0]->EndTick(), 159 * 96);
}

TEST_F(MinorPartsTuneTest, TheSecondVoiceChangesKeyWhereThePlanSays) {
    CurrentStyle.partParams[kPartMelody].voicing = 1;
    CurrentStyle.enableTranspose = 1;
    PartEventList& list = Workspace.secondVoice;
    list.Clear();
    // The list becomes chord, note, chord, note: the second chord is number 1 among the chords and
    // event 2 of the list, the two indexes that the plan below names.
    for (const char* code : {"CMPS", "FMPS"}) {
        list.AddChord(ChordTones(MakeChordRecord(384, ChordCode(code))));
        list.AddNote(384, 64);
    }
    TuneKeyChanges = KeyChangePlan();
    TuneKeyChanges.firstChordIndex = 1;
    TuneKeyChanges.firstMelodyIndex = 2;
    // The shift is in semitones: the second note is written as 64 and must sound as 64 + 3 = 67,
    // while the first stays at 64.
    TuneKeyChanges.firstShift = 3;
    PartTrackArray tracks;
    AddSecondVoiceTrack(tracks);
    // The plan is global, so it is put back before an assertion can end the test.
    TuneKeyChanges = KeyChangePlan();
    ASSERT_EQ(tracks.size(), 1u);
    std::vector<TrackRow> notes = RowsOfType(*tracks[0], kEventNote);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].note, 64);
    EXPECT_EQ(notes[1].note, 67);
    EXPECT_EQ(notes[1].tick, 384);
}

// Reduces events to kind, length and note, which can be compared with ==; the other fields of an
// event are not looked at.
std::vector<std::tuple<int32_t, int32_t, int32_t>> EventsOf(const PartEventList& list) {
    std::vector<std::tuple<int32_t, int32_t, int32_t>> events;
    for (const PartEvent& event : list)
        events.emplace_back(event.kind, event.length, event.note);
    return events;
}

TEST_F(MinorPartsTuneTest, TheObligatoLeavesTheMelodyListAndOrnamentAsItFoundThem) {
    // Composes a tune first so that Workspace holds one; the melody is then replaced by two known
    // events.
    ASSERT_EQ(Compose(9), 1);
    StyleData& style = CurrentStyle;
    style.partVoice[kPartObligato] = 73;
    style.obligatoKind = 6;
    style.partParams[kPartMelody].ornament = kOrnamentUnstable;
    // Makes the obligato's parameters differ from the melody's beforehand. Otherwise the
    // comparison at the end would pass even if nothing had been copied.
    style.partParams[kPartObligato].highestNote = 100;
    Workspace.melody.Clear();
    Workspace.melody.AddNote(96, 64);
    Workspace.melody.AddNote(48, 0);
    auto before = EventsOf(Workspace.melody);

    ComposerState state;
    PartTrackArray tracks;
    AddObligatoTrack(state, tracks);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0]->GetChannel(), kPartObligato);
    EXPECT_GT(tracks[0]->NoteCount(), 4);
    EXPECT_EQ(EventsOf(Workspace.melody), before);
    // The melody's own ornament must be in place again after the call, and the obligato's
    // parameters must be a byte for byte copy of the melody's, ornament included.
    EXPECT_EQ(style.partParams[kPartMelody].ornament, kOrnamentUnstable);
    EXPECT_EQ(
        std::memcmp(&style.partParams[kPartObligato], &style.partParams[kPartMelody], sizeof(PartParams)), 0);
}

TEST_F(MinorPartsTuneTest, AnObligatoOrDrumsSubLineThatNeverFitsItsRangeStillEnds) {
    StyleData& style = CurrentStyle;
    style.partVoice[kPartObligato] = 73;
    style.partVoice[kPartDrumsSub] = 116;
    style.obligatoKind = 7;
    style.subDrumKind = 0;
    for (int part : {kPartObligato, kPartDrumsSub}) {
        // The lowest note lies above the highest, so no note can satisfy both and each attempt at
        // a section fails.
        style.partParams[part].lowestNote = 70;
        style.partParams[part].highestNote = 60;
        style.partParams[part].algorithm = kAlgorithmMonoNote;
    }
    ASSERT_EQ(Compose(2), 1);
    // A part tries again up to a fixed number of attempts and gives a notice at intervals. The
    // division rounds down to the notices of one section; the factor 2 stands for the two parts.
    EXPECT_GE(CountOf("Loop error"), 2 * ((kMaxSectionAttempts - 1) / kLoopNoticeEvery));
    MidiF1Data song = ReadTune();
    EXPECT_EQ(TracksOn(song, kPartObligato).size(), 1u);
    EXPECT_EQ(TracksOn(song, kPartDrumsSub).size(), 1u);
    // The melody is not harmed by the two parts that could not fit.
    EXPECT_GT(TracksOn(song, kPartMelody)[0]->NoteCount(), 8);
}

} // namespace
} // namespace zep
