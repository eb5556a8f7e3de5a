/*
 * Runs the loading of a MIDI file as a style source from start to end: choosing the file, parsing
 * it, checking its division, analyzing the channel roles, asking the user and storing a slot.
 * Songs are written as real files to the test platform's folder, and the role dialog is replaced
 * by a callback that accepts at once. The outcome is read from globals such as SourceSlots,
 * SourceDivision, SourceKeyMode and BatchRunFlag, which the fixture resets around each test.
 * Message boxes and file dialogs are recorded by the platform object.
 */
#include "style/StyleSourceLoading.h"

#include "convert/OutputType.h"
#include "music/common/AppFlags.h"
#include "music/common/Messages.h"
#include "music/common/WaitCursorScope.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "style/ChannelRoleChoice.h"
#include "style/StyleSources.h"
#include "support/SmfBytes.h"
#include "support/SongRows.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using test::Bytes;
using test::NoteRow;
using test::TrackRow;

// Ticks per quarter note, so a bar of four quarters is 384 ticks long.
constexpr int kDivision = 96;

class StyleSourceLoadingTest : public ::testing::Test {
protected:
    // Takes the place of the role dialog: it counts the calls, notes the start bar the dialog
    // would open with, and confirms. Accept returning 0 means the choice was taken, which the
    // asker reports as 1.
    StyleSourceLoadingTest() {
        ResetSourceState();
        InstallChannelRoleAsker([this](const MidiF0Data&, ChannelRoleChoice& choice) {
            ++asked;
            firstBar = choice.startBar;
            return choice.Accept() == 0 ? 1 : 0;
        });
    }
    // The asker holds a pointer to this fixture, so it is removed before the fixture goes away.
    // The output type and the batch flag are put back for the tests that follow.
    ~StyleSourceLoadingTest() override {
        InstallChannelRoleAsker({});
        ResetSourceState();
        BatchRunFlag = 0;
        OutputType = savedType;
    }

    std::filesystem::path WriteSong(const std::string& name, const std::vector<TrackRow>& rows) {
        std::filesystem::path path = platform.folder / name;
        MidiF1Data song = MidiF1Data::FromF0Data(test::NotesSong(rows, kDivision));
        // EXPECT is used because the fatal ASSERT macros need a function that returns void. A
        // failed save is reported and the path is still returned.
        EXPECT_EQ(song.SaveToFile(path.string()), 1);
        return path;
    }
    std::vector<std::string> Boxes() const { return platform.messages.Texts(); }

    test::TestPlatform platform;
    ScopedSourceAnalyzer analyzer;
    int asked = 0;
    int firstBar = 0;
    // Read while the fixture is being built, before a test can change OutputType, so the
    // destructor has the right value to restore.
    int32_t savedType = OutputType.load();
};

TEST_F(StyleSourceLoadingTest, AConfirmedSourceFillsSlotZeroAndStartsTheRun) {
    std::vector<TrackRow> rows;
    // Sixteen quarter notes fill four bars of four quarters, which gives the range 0 to 4 expected
    // below. The melody moves between keys 72 and 76, and the drum channel repeats a single key.
    for (int i = 0; i < 16; ++i) {
        rows.push_back(NoteRow(i * kDivision, 0, 72 + i % 5, 100, kDivision));
        rows.push_back(NoteRow(i * kDivision, kDrumChannel, 36, 100, kDivision / 2));
    }
    std::filesystem::path path = WriteSong("source.mid", rows);
    ASSERT_EQ(OpenStyleSourceMidi(path), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(BatchRunFlag.load(), 1);
    EXPECT_EQ(SourceDivision, kDivision);
    const SourceSlot& slot = SourceSlots[0];
    EXPECT_EQ(slot.path, path);
    EXPECT_EQ(slot.roles[0], kRoleMelody);
    EXPECT_EQ(slot.roles[kDrumChannel], kRoleDrums);
    EXPECT_EQ(slot.used[0], 1);
    EXPECT_EQ(slot.used[1], 0);
    EXPECT_EQ(slot.range, (SourceRange{0, 4}));
    EXPECT_TRUE(Boxes().empty());
}

// The refusal comes before the role dialog, so the asker is never called. It leaves one error box,
// an empty slot table and a batch flag still at 0.
TEST_F(StyleSourceLoadingTest, ASourceWithNotesOnlyOnChannelTenIsRefusedWithoutTheDialog) {
    std::filesystem::path path = WriteSong(
        "drums.mid", {NoteRow(0, kDrumChannel, 36, 100, 48), NoteRow(96, kDrumChannel, 38, 100, 48)});
    EXPECT_EQ(OpenStyleSourceMidi(path), 0);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{NumberedErrorText(1044)});
    EXPECT_EQ(BatchRunFlag.load(), 0);
    EXPECT_FALSE(AnySourceSlotFilled());
}

// The first note is at tick 4 * 4 * 96 = 1536, the start of the fifth bar. The dialog counts bars
// from one and opens at 5, while the stored range counts from zero and starts at 4.
TEST_F(StyleSourceLoadingTest, ARingtoneOutputOpensTheRangeAtTheFirstNote) {
    OutputType = 14;
    // Stops the test here if type 14 no longer counts as a mobile type, since the range expected
    // below depends on that.
    ASSERT_TRUE(IsMobileOutputType(OutputType.load()));
    std::vector<TrackRow> rows;
    for (int bar = 4; bar < 30; ++bar)
        rows.push_back(NoteRow(bar * 4 * kDivision, 0, 72, 100, kDivision));
    ASSERT_EQ(LoadStyleSourceMidi(WriteSong("late.mid", rows), 3), 1);
    EXPECT_EQ(firstBar, 5);
    EXPECT_EQ(SourceSlots[3].range, (SourceRange{4, 17}));
}

// Without a path, OpenStyleSourceMidi asks through the file dialog. A cancel returns 0 and fills
// no slot, though the request itself is still recorded with its filter and extension.
TEST_F(StyleSourceLoadingTest, TheFileDialogChoosesTheSourceAndCancelLoadsNothing) {
    platform.dialogs.ScriptCancel();
    EXPECT_EQ(OpenStyleSourceMidi(), 0);
    ASSERT_EQ(platform.dialogs.Requests().size(), 1u);
    EXPECT_EQ(platform.dialogs.Requests()[0].request.filter, "midi files|*.mid|");
    EXPECT_EQ(platform.dialogs.Requests()[0].request.defaultExtension, "mid");
    EXPECT_FALSE(AnySourceSlotFilled());

    std::filesystem::path path =
        WriteSong("chosen.mid", {NoteRow(0, 0, 72, 100, 96), NoteRow(96, 0, 74, 100, 96)});
    // The answer has to be scripted before the call, because the dialog is answered while
    // OpenStyleSourceMidi runs.
    platform.dialogs.ScriptChoice(path.string());
    EXPECT_EQ(OpenStyleSourceMidi(), 1);
    EXPECT_EQ(SourceSlots[0].path, path);
}

TEST_F(StyleSourceLoadingTest, TheKeySignatureSetsTheModeAndOtherFilesAreRefused) {
    // Builds a whole file in memory: the events are joined into one track, the end event closes
    // it, and a header with the given format goes in front.
    auto file = [](std::initializer_list<Bytes> events, int format = 1) {
        Bytes track;
        for (const Bytes& e : events)
            track.insert(track.end(), e.begin(), e.end());
        track.insert(track.end(), test::kEndEvent.begin(), test::kEndEvent.end());
        return test::Join({test::SmfHeaderBytes(format, 1, kDivision), test::TrackChunk(track)});
    };
    // Note on at delta 0 and note off 0x60 = 96 ticks later, one quarter at this division.
    const Bytes note = {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0};
    // Key signature: no sharps or flats, and the mode byte.
    const Bytes minorKey = {0x00, 0xFF, 0x59, 0x02, 0x00, 0x01};
    const Bytes majorKey = {0x00, 0xFF, 0x59, 0x02, 0x00, 0x00};
    struct Case {
        const char* name;
        Bytes bytes;
        int result;
        int mode;
        int found;
    };
    // The order matters, since the mode and the found flag carry over from case to case. The
    // second case expects the minor mode left by the first, and the refused text expects the major
    // mode left by the third.
    const Case cases[] = {
        {"minor in format 1", file({minorKey, note}), 1, 0, 1},
        {"no key keeps the mode", file({note}), 1, 0, 1},
        {"major in format 0", file({majorKey, note}, 0), 1, 1, 1},
        {"not a MIDI file", test::TextBytes("RIFF and more bytes"), 0, 1, 1},
    };
    for (const Case& c : cases) {
        Bytes bytes = c.bytes;
        MidiF0Data song;
        EXPECT_EQ(ParseSmfForAnalysis(song, bytes, static_cast<int>(bytes.size())), c.result) << c.name;
        EXPECT_EQ(SourceKeyMode, c.mode) << c.name;
        EXPECT_EQ(SourceKeyFound, c.found) << c.name;
        if (c.result == 1) {
            EXPECT_EQ(song.track->NoteCount(), 1) << c.name;
        }
    }
    // Only the last case may show a box; the three readable files pass silently.
    EXPECT_EQ(Boxes(), std::vector<std::string>{ErrorCodeText(0)});
}

// A division is accepted from 1 to 32767. 32768 sets the top bit of the header's 16-bit field,
// which in Standard MIDI Files marks time-code timing instead of ticks per quarter. SourceDivision
// receives the value even when it is refused.
TEST_F(StyleSourceLoadingTest, DivisionsOutsideTheRangeAreNotSupported) {
    for (int division : {0, 1, 32767, 32768}) {
        MidiF0Data song = MidiF0Data::WithStateAndDivision(kTrackStateNotes, division);
        EXPECT_EQ(CheckSmfDivision(song), division >= 1 && division <= 32767 ? 1 : 0) << division;
        EXPECT_EQ(SourceDivision, division);
    }
    // Empties the record so that the comparison below sees only the box from AnalyzeAndAskRoles.
    platform.messages.Clear();
    MidiF0Data song = test::NotesSong({NoteRow(0, 0, 60, 100, 96)}, 0);
    EXPECT_EQ(AnalyzeAndAskRoles(song), 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{NumberedErrorText(1004)});
    EXPECT_EQ(asked, 0);
}

// Each entry holds the cursor event, the number of boxes shown and the number of dialogs asked at
// that moment. "end 0 0" proves that the cursor was gone before the dialog came up. "end 0 1"
// proves the same for the error box, the 1 being the dialog of the earlier load.
TEST_F(StyleSourceLoadingTest, TheWaitCursorShowsOverTheAnalysisOnlyNotOverTheBoxesOrTheDialog) {
    // What the cursor did, with the boxes shown and the dialogs asked by then.
    std::vector<std::string> seen;
    auto note = [&](const std::string& what) {
        seen.push_back(what + " " + std::to_string(platform.messages.Count()) + " " + std::to_string(asked));
    };
    InstallWaitCursorShower([&](bool shown) { note(shown ? "wait" : "end"); });
    // The shower refers to local variables of this test. A destructor removes it even when an
    // ASSERT returns early, and being declared after those locals it runs before they are
    // destroyed.
    struct Uninstall {
        ~Uninstall() { InstallWaitCursorShower({}); }
    } uninstall;
    std::vector<TrackRow> rows;
    for (int i = 0; i < 8; ++i)
        rows.push_back(NoteRow(i * kDivision, 0, 72 + i % 3, 100, kDivision));
    ASSERT_EQ(LoadStyleSourceMidi(WriteSong("source.mid", rows), 0), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"wait 0 0", "end 0 0"}));
    EXPECT_EQ(asked, 1);

    seen.clear();
    MidiF0Data song = test::NotesSong({NoteRow(0, 0, 60, 100, 96)}, 0);
    EXPECT_EQ(AnalyzeAndAskRoles(song), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"wait 0 1", "end 0 1"}));
    EXPECT_EQ(Boxes(), std::vector<std::string>{NumberedErrorText(1004)});
}

} // namespace
} // namespace zep
