/*
 * Tests the commands behind the chord input grid without showing the dialog. A selection is made
 * with press, drag and release; a numbered command then works on it and changes the song or the
 * style's progression, the global TotalBeats and ChordCells, and the saved file. Mode 2 edits a
 * song and mode 1 the style, and the same number can mean a different command in each. Open must
 * run before any selection or command, because it loads the beats. Scripted openers and a test
 * platform stand in for dialogs, messages, MIDI output and time.
 */
#include "editors/song/ChordInputModel.h"

#include "compose/chords/ChordInputProgression.h"
#include "compose/shared/ComposeWorkspace.h"
#include "convert/OutputType.h"
#include "editors/song/EditSong.h"
#include "music/common/Random.h"
#include "music/midi/MetaTypes.h"
#include "music/playback/MidiOutDevice.h"
#include "music/playback/MusicPlayer.h"
#include "music/theory/ChordRecord.h"
#include "tests/editors/song/ChordSongBytes.h"
#include "tests/editors/song/ScriptedSongOpeners.h"
#include "tests/editors/style/StyleEditorFixture.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace zep {
namespace {

// Beats of the song: C on beats 0..3, G 7 on 4..7, one note on every beat.
class ChordInputModelTest : public test::StyleEditorFixture {
protected:
    // The file has to be on disk before EditSong opens it. The path is already set here, because
    // member initialisers run before the constructor's body.
    ChordInputModelTest() {
        std::vector<test::NoteAt> notes;
        for (int beat = 0; beat < 8; ++beat)
            notes.push_back({beat * 96, 60 + beat, 90});
        test::WriteBytes(path, test::ChordSong({{0, "C "}, {384, "G 7"}}, notes));
        song = std::make_unique<EditSong>(path.string());
    }
    // The workspace and the beat count are global, so they are put back for the next test.
    ~ChordInputModelTest() override {
        Workspace.Reset();
        TotalBeats = 0;
    }

    // The chords of the working copy as it was written.
    std::vector<std::pair<int, std::string>> SavedChords() const {
        // The file is opened anew instead of looking at the song in memory, so an edit that was
        // never written shows up as a difference.
        EditSong saved(path.string());
        std::vector<std::pair<int, std::string>> out;
        for (int i = 0; i < saved.song->chordCount; ++i)
            out.emplace_back(saved.song->chordStart[static_cast<size_t>(i)],
                             std::string(saved.song->CodeOf(i).View()));
        // The entry after the last chord holds the tick where the song ends; it is added under the
        // name "end" so that the length is compared too.
        out.emplace_back(saved.song->chordStart[static_cast<size_t>(saved.song->chordCount)], "end");
        return out;
    }
    // Acts out a mouse drag in beats. -1 stands for a point outside the grid, and to may be less
    // than from.
    void Select(ChordInputModel& model, int from, int to) {
        model.Press(from);
        model.Drag(to);
        model.Release(to);
    }

    std::filesystem::path path = platform.folder / "edit_temp.mid";
    std::unique_ptr<EditSong> song;
    test::ScriptedSongOpeners songOpeners;
};

using Chords = std::vector<std::pair<int, std::string>>;

TEST_F(ChordInputModelTest, ABackwardDragIsTurnedRoundAndOneReleasedOutsideEndsAtItsFirstBeat) {
    ChordInputModel model(2, song.get(), openers, songOpeners);
    model.Open();
    Select(model, 6, 2);
    EXPECT_EQ(model.SelectionFirst(), 2);
    EXPECT_EQ(model.SelectionLast(), 6);
    Select(model, 5, -1);
    EXPECT_EQ(model.SelectionFirst(), 5);
    EXPECT_EQ(model.SelectionLast(), 5);
    // A press outside the grid starts no selection, and dragging into the grid afterwards doesn't
    // either. It also drops the selection of beat 5 made before.
    Select(model, -1, 3);
    EXPECT_EQ(model.SelectionFirst(), -1);
    EXPECT_EQ(model.SelectionLast(), -1);
}

TEST_F(ChordInputModelTest, DelWithoutASelectionDeletesNothingAndWithAReversedOneItsBeats) {
    ChordInputModel model(2, song.get(), openers, songOpeners);
    model.Open();
    EXPECT_EQ(TotalBeats, 8);
    model.Command(2);
    EXPECT_EQ(TotalBeats, 8);
    EXPECT_EQ(song->song->tracks[1]->NoteCount(), 8);
    // Beats 3..4: the last beat of C and the first of G 7.
    Select(model, 4, 3);
    model.Command(2);
    EXPECT_EQ(TotalBeats, 6);
    // C shrinks from four beats to three, so G 7 starts at 3 * 96 = 288, and the end moves from
    // 768 to 576.
    EXPECT_EQ(SavedChords(), (Chords{{0, "CMPd"}, {288, "GMPs"}, {576, "end"}}));
    EXPECT_EQ(song->song->tracks[1]->NoteCount(), 6);
    // The deleted beats no longer exist, so the selection goes with them.
    EXPECT_EQ(model.SelectionFirst(), -1);
}

TEST_F(ChordInputModelTest, InsWithoutASelectionInsertsOneBeatAtTheStartAndWithOneItsLength) {
    ChordInputModel model(2, song.get(), openers, songOpeners);
    model.Open();
    model.Command(3);
    // Everything at the start moves, the first chord too: the beat before it is marked "N/C".
    EXPECT_EQ(SavedChords(), (Chords{{0, "NoCd"}, {96, "CMPd"}, {480, "GMPs"}, {864, "end"}}));
    // Turned round, this is beats 5..6, so two beats go in at tick 480, just where G 7 now starts.
    // G 7 moves to 672 and C grows to fill the gap, with no second "N/C".
    Select(model, 6, 5);
    model.Command(3);
    EXPECT_EQ(SavedChords(), (Chords{{0, "NoCd"}, {96, "CMPd"}, {672, "GMPs"}, {1056, "end"}}));
    EXPECT_EQ(TotalBeats, 11);
    // One cell per chord: "N/C", C and G 7.
    ASSERT_EQ(ChordCells.size(), 3u);
    EXPECT_STREQ(ChordCells[0].name, "N/C");
}

TEST_F(ChordInputModelTest, InsAtTheFirstBeatLeavesTheTempoAndSetUpAtTheStart) {
    // 100 bpm in the conductor track, the part's program at tick 0 before its first note.
    const test::Bytes tempo{0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0};
    test::WriteBytes(
        path, test::Join({test::SmfHeaderBytes(1, 2, 96),
                          test::TrackChunk(test::TimedEvents(
                              {{0, tempo}, {0, test::MarkerEvent("C ")}, {384, test::MarkerEvent("G 7")}})),
                          test::TrackChunk(test::TimedEvents(
                              {{0, {0xC1, 24}}, {0, {0x91, 60, 100}}, {90, {0x81, 60, 0}}}))}));
    // The fixture's song was read from the earlier bytes, so it is loaded again before the model
    // gets a pointer to it. A model made sooner would point to a deleted song.
    song = std::make_unique<EditSong>(path.string());
    ChordInputModel model(2, song.get(), openers, songOpeners);
    model.Open();
    model.Command(3);
    EditSong saved(path.string());
    // Tick of each event of a kind in a track.
    auto ticksOf = [&](int track, int type, int subType) {
        std::vector<int64_t> ticks;
        const MidiF1TrackData& t = *saved.song->tracks[static_cast<size_t>(track)];
        for (int i = 0; i < t.EventCount(); ++i)
            if (t.Event(i).type == type && (subType < 0 || t.Event(i).subType == subType))
                ticks.push_back(t.TickOf(i));
        return ticks;
    };
    EXPECT_EQ(ticksOf(0, kEventMeta, kMetaTempo), std::vector<int64_t>{0});
    EXPECT_EQ(ticksOf(1, kEventProgramChange, -1), std::vector<int64_t>{0});
    // The note was at tick 0 together with the program change, but only the note moves by the
    // inserted beat.
    EXPECT_EQ(ticksOf(1, kEventNote, -1), std::vector<int64_t>{96});
    // Nothing in this song comes later than the G 7 marker, so the end falls on the same tick as
    // the marker, before the insert at 384 and after it at 480.
    EXPECT_EQ(SavedChords(), (Chords{{0, "NoCd"}, {96, "CMPd"}, {480, "GMPs"}, {480, "end"}}));
}

TEST_F(ChordInputModelTest, PlayThenOkStopsThePlaybackAndWritesTheSong) {
    ChordInputModel model(2, song.get(), openers, songOpeners);
    model.Open();
    model.Command(1);
    // Without a selection there is nothing to play, so the command only tells the user to make
    // one.
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"Select area for edit with mouse drag!"});
    Select(model, 0, 3);
    model.Command(1);
    EXPECT_TRUE(model.Playing());
    EXPECT_STREQ(model.Caption(1), "STOP");
    // With the file removed, finding it again after OK proves that OK wrote it.
    std::filesystem::remove(path);
    EXPECT_TRUE(model.Command(0));
    EXPECT_FALSE(model.Playing());
    EXPECT_TRUE(std::filesystem::exists(path));
    // The end of the stopped playback may still arrive; it finds nothing to do.
    QCoreApplication::processEvents();
}

TEST_F(ChordInputModelTest, APlayThatCannotStartStaysPlayAndSaysWhyAtOnce) {
    platform.midiOut.SetOpenStatus(MidiOutOpenStatus::NoDevice);
    // Called at the start and again at the end, so that whether this message appears does not
    // depend on which tests ran before, and later tests aren't affected.
    MidiOutDevice::ForgetNoDeviceReported();
    ChordInputModel model(2, song.get(), openers, songOpeners);
    model.Open();
    Select(model, 0, 3);
    model.Command(1);
    EXPECT_FALSE(model.Playing());
    EXPECT_STREQ(model.Caption(1), "PLAY");
    // The player's box comes from its worker.
    TheMusicPlayer().JoinWorkers();
    // The player's own message, then the output that did not open.
    ASSERT_EQ(platform.messages.Count(), 1u);
    // Searching backwards from position 0 can only match at the very start, so this checks the
    // beginning of the message and leaves the rest open.
    EXPECT_EQ(platform.messages.Texts().front().rfind("Midiデバイスのオープンに失敗しました。\n", 0), 0u);
    // Nothing plays, so OK stops nothing: no wait for a player, no error of its own.
    const int64_t before = platform.clock.TotalSleptMs();
    EXPECT_TRUE(model.Command(0));
    // Time slept is read from the platform's clock, so a wait for the player would show here even
    // if it took no real time.
    EXPECT_LT(platform.clock.TotalSleptMs() - before, 1000);
    EXPECT_EQ(platform.messages.Count(), 1u);
    QCoreApplication::processEvents();
    MidiOutDevice::ForgetNoDeviceReported();
}

// The model is destroyed right after the play command, while the player may still hold an end to
// report. Nothing is compared afterwards: the test passes if handling a late report does not
// crash.
TEST_F(ChordInputModelTest, AnEndOfPlayAfterTheModelHasGoneIsHarmless) {
    {
        ChordInputModel model(2, song.get(), openers, songOpeners);
        model.Open();
        Select(model, 0, 0);
        model.Command(1);
    }
    // Moves the clock on by 10 seconds in all. The short real sleep gives other threads a chance
    // to post events, which the next turn then handles.
    for (int i = 0; i < 20; ++i) {
        platform.clock.Advance(500);
        QCoreApplication::processEvents();
        QTest::qSleep(5);
    }
}

TEST_F(ChordInputModelTest, TheDialogsOfLaterVersionsOpenOnTheSelection) {
    ChordInputModel model(2, song.get(), openers, songOpeners);
    model.Open();
    // All three commands need a selection, and the list below shows that 9 words its refusal
    // differently from 7 and 6.
    model.Command(7);
    model.Command(9);
    model.Command(6);
    EXPECT_EQ(platform.messages.Texts(),
              (std::vector<std::string>{"Select area for edit with mouse drag!", "Area is not specified!",
                                        "Select area for edit with mouse drag!"}));
    Select(model, 1, 2);
    model.Command(9);
    model.Command(7);
    Select(model, 1, 2);
    model.Command(6);
    model.Command(5);
    model.Command(4);
    // The ranges are in beats with both ends included. The last entry spans all eight beats of the
    // song and not the selection.
    EXPECT_EQ(songOpeners.opened,
              (std::vector<std::string>{"adjust 1..2", "chord span 1..2", "melody 1..2", "change 0..7"}));
}

TEST_F(ChordInputModelTest, ToneCopiesTheStylesVoicesIntoTheSong) {
    // Runs inside DefineStyle and plays the user who picks voice 40 in the dialog. The command
    // must therefore read the voice after the dialog returns.
    openers.whileDefining = [] { CurrentStyle.partVoice[kPartMelody] = 40; };
    ChordInputModel model(2, song.get(), openers, songOpeners);
    model.Open();
    model.Command(8);
    EXPECT_EQ(openers.definitions, std::vector<int>{1});
    EXPECT_EQ(song->song->GetChannelProgram(1), 40);
    CurrentStyle.partVoice[kPartMelody] = 300;
    model.Command(8);
    EXPECT_EQ(song->song->GetChannelProgram(1), 40);
}

TEST_F(ChordInputModelTest, ToneGivesTheExtraVoicesAndGroupsTheBankAndProgramTheComposerPlays) {
    // The output type is a global shared with other tests, so it is kept here and put back at the
    // end.
    const int32_t savedType = OutputType.load();
    // The piano group picks its program at random; a fixed seed makes the pick the same in each
    // run.
    SeedRandom(3);
    ChordInputModel model(2, song.get(), openers, songOpeners);
    model.Open();
    // Bank MSB, bank LSB and program change of channel 1, in the order of the track.
    using Selects = std::vector<std::pair<int, int>>;
    // Stands in the place of a controller number. Those are never negative, so a program change
    // can't be taken for a bank select.
    constexpr int kProgram = -1;
    auto selects = [&] {
        Selects out;
        const MidiF1TrackData& t = *song->song->tracks[1];
        for (int i = 0; i < t.EventCount(); ++i) {
            const MidiEvent& e = t.Event(i);
            if (e.type == kEventProgramChange)
                out.emplace_back(kProgram, e.value);
            else if (e.type == kEventControlChange && (e.subType == 0 || e.subType == 32))
                out.emplace_back(e.subType, e.value);
        }
        return out;
    };
    // The steps build on each other, because they all change the same song. The first writes no
    // bank, the second adds one, and the later ones replace its values without adding further
    // events. The last step is refused with a message, so it expects just what the step before it
    // left.
    const struct {
        int32_t type, voice;
        Selects expected;
        const char* message;
    } steps[] = {
        {kOutputSmfGm, 128, {{kProgram, 53}}, nullptr},
        {kOutputSmfXg, 128, {{0, 64}, {32, 0}, {kProgram, 48}}, nullptr},
        {kOutputSmfGs, 132, {{0, 8}, {32, 0}, {kProgram, 110}}, nullptr},
        // Back to a General MIDI program: the bank goes back to 0.
        {kOutputSmfXg, 40, {{0, 0}, {32, 0}, {kProgram, 40}}, nullptr},
        // A group without members plays program 0; a voice without a sound changes nothing.
        {kOutputSmfXg, 151, {{0, 0}, {32, 0}, {kProgram, 0}}, nullptr},
        {kOutputSmfXg, 129, {{0, 0}, {32, 0}, {kProgram, 0}}, "Errir of music instrument."},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.voice);
        // Removes the messages of earlier steps, so that each step is compared with its own
        // message or with none.
        platform.messages.Clear();
        OutputType = step.type;
        CurrentStyle.partVoice[kPartMelody] = step.voice;
        model.Command(8);
        EXPECT_EQ(selects(), step.expected);
        EXPECT_EQ(platform.messages.Texts(),
                  step.message ? std::vector<std::string>{step.message} : std::vector<std::string>{});
    }
    // The piano group draws one of its pianos.
    CurrentStyle.partVoice[kPartMelody] = 136;
    model.Command(8);
    const Selects drawn = selects();
    // The count is checked first because the lines below read the third entry, the program after
    // the two bank values.
    ASSERT_EQ(drawn.size(), 3u);
    // The draw may give any of the programs 0 to 7, so only the range is checked.
    EXPECT_GE(drawn[2].second, 0);
    EXPECT_LE(drawn[2].second, 7);
    OutputType = savedType;
}

// In this mode command 4 edits and command 5 deletes, while the song mode deletes with 2. No song
// is needed, so the model gets a null pointer and works on the style's list alone.
TEST_F(ChordInputModelTest, StyleModeEditsAndDeletesTheBeatsOfTheProgression) {
    std::fill(std::begin(CurrentStyle.chordList), std::end(CurrentStyle.chordList), uint8_t{0});
    WriteChordRecord(CurrentStyle.chordList, 0, MakeChordRecord(4 * 96, ChordCode("CMPd")));
    WriteChordRecord(CurrentStyle.chordList, 1, MakeChordRecord(4 * 96, ChordCode("FMPd")));
    ChordInputModel model(1, nullptr, openers, songOpeners);
    model.Open();
    EXPECT_STREQ(model.Caption(1), "LOAD");
    songOpeners.chordAnswer = ChordCode("AmPs");
    // The selection takes two beats of each chord. The border at beat 4 stays, so the result is C,
    // Am 7, Am 7 and F with two beats each, not one long Am 7.
    Select(model, 2, 5);
    model.Command(4);
    ASSERT_EQ(ChordCells.size(), 4u);
    EXPECT_STREQ(ChordCells[1].name, "Am 7");
    EXPECT_STREQ(ChordCells[2].name, "Am 7");
    // The edit used up the selection, so the delete that follows is refused.
    model.Command(5);
    EXPECT_EQ(platform.messages.Texts().back(), "Select area for edit with mouse drag!");
    Select(model, 0, 1);
    model.Command(5);
    EXPECT_EQ(TotalBeats, 6);
    // Beats 0..1 were the whole of the first chord, so its record goes too. The style's list
    // already shows this before OK.
    EXPECT_EQ(CountChordRecords(CurrentStyle.chordList), 3);
    // Only beats 0..5 are left, so beat 9 can be selected but holds nothing, which gives a
    // different message from having no selection.
    Select(model, 9, 9);
    model.Command(5);
    EXPECT_EQ(platform.messages.Texts().back(), "There are no data to delete!");
    EXPECT_TRUE(model.Command(0));
    // Six beats are one and a half bars of four, and the bar that was begun counts as a whole one.
    EXPECT_EQ(CurrentStyle.tuneBars, 2);
}

} // namespace
} // namespace zep
