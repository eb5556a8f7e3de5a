/*
 * Runs the composer in convert mode on a small song written to disk and reads back the tune it
 * leaves in the output folder. The fixture selects one built-in style, asks for the original
 * melody to be kept and installs a function that answers the channel role question.
 * RunComposerOnce takes its mode, stop flags and style choice from shared state, so the tests set
 * these before the call and the destructor puts the selection, source state and style table back.
 * Refused and stopped runs must return 0 and leave no tune.
 */
#include "compose/run/ConvertRun.h"

#include "compose/run/BatchComposer.h"
#include "compose/shared/StyleOptions.h"

#include "music/common/Messages.h"
#include "music/midi/MidiF1Data.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "style/ChannelRoleChoice.h"
#include "style/StyleSelection.h"
#include "style/StyleSourceLoading.h"
#include "style/StyleSources.h"
#include "style/builtin/BuiltinStyles.h"
#include "support/SongRows.h"
#include "tests/compose/TuneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zep {
namespace {

using test::NoteRow;
using test::ProgramRow;
using test::TrackRow;

constexpr int kDivision = 480;
constexpr int kBar = 4 * kDivision;
constexpr int kGroup = 0;
constexpr int kSlot = 8;

// Eight bars of melody on channel 1, block chords on 2, bass on 3 and drums on 10.
std::vector<TrackRow> SourceRows(std::vector<int>& melody) {
    // Rows count channels from 0, so the drums of channel 10 are written with 9.
    std::vector<TrackRow> rows = {ProgramRow(0, 0, 73), ProgramRow(0, 1, 0), ProgramRow(0, 2, 33)};
    const int roots[] = {60, 65, 67, 60, 57, 62, 67, 60};
    const int steps[] = {0, 2, 4, 7};
    for (int bar = 0; bar < 8; ++bar) {
        int64_t at = int64_t{bar} * kBar;
        for (int beat = 0; beat < 4; ++beat) {
            // Bar 1 has root 65 and starts one step further on, so its beats are 79, 81, 84 and
            // 77. The pitches are also appended to melody, for comparison with the composed tune.
            int note = roots[bar] + 12 + steps[(bar + beat) % 4];
            melody.push_back(note);
            rows.push_back(NoteRow(at + beat * kDivision, 0, note, 100, kDivision));
            rows.push_back(NoteRow(at + beat * kDivision, 9, beat % 2 == 0 ? 36 : 38, 100, kDivision / 4));
        }
        for (int tone : {0, 4, 7})
            rows.push_back(NoteRow(at, 1, roots[bar] + tone, 80, kBar));
        rows.push_back(NoteRow(at, 2, roots[bar] - 24, 90, kBar));
    }
    return rows;
}

class ConvertRunTest : public test::TuneFixture {
protected:
    // The selection is copied in the initializer, before the body overwrites it, so that the
    // destructor can restore it.
    ConvertRunTest() : savedSelection(ConvertStyleSelection) {
        AppSettings.MidiType = 2;
        StoreSetting(AppSettings.UseOriginalMelody, 1);
        InitStyleTable();
        ConvertStyleSelection.fill(0);
        // The selection is one flat array of groups and slots: group 0, slot 8 is element 8. With
        // the rest at 0, it is the sole style that can be picked.
        ConvertStyleSelection[kGroup * kStyleSlots + kSlot] = 1;
        ResetLastStylePick();
        ResetSourceState();
        AppMode = kModeConvert;
        SetOutputFilePath((output / "sty_conv.mid").string());
        // Gives the roles that match SourceRows and counts the questions. A result of 0 from
        // Accept becomes 1 for the caller.
        InstallChannelRoleAsker([this](const MidiF0Data&, ChannelRoleChoice& choice) {
            ++asked;
            choice.items = {};
            choice.items[0] = kRoleItemMelody;
            choice.items[1] = kRoleItemHarmony;
            choice.items[2] = kRoleItemBass;
            choice.items[9] = kRoleItemDrums;
            return choice.Accept() == 0 ? 1 : 0;
        });
    }
    ~ConvertRunTest() override {
        // The installed function holds a pointer to this fixture, so it is taken out before the
        // fixture is gone.
        InstallChannelRoleAsker({});
        ConvertStyleSelection = savedSelection;
        ResetSourceState();
        InitStyleTable();
        BatchTuneCount = 0;
    }

    // The name is fixed, so a second call replaces the first source. The save is checked with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    std::filesystem::path WriteSource(const std::vector<TrackRow>& rows) {
        std::filesystem::path path = work / "source.mid";
        MidiF1Data song = MidiF1Data::FromF0Data(test::NotesSong(rows, kDivision));
        EXPECT_EQ(song.SaveToFile(path.string()), 1);
        return path;
    }

    StyleSelection savedSelection;
    int asked = 0;
};

TEST_F(ConvertRunTest, ASourceIsComposedAnewInABuiltinStyleKeepingItsMelody) {
    std::vector<int> melody;
    std::filesystem::path source = WriteSource(SourceRows(melody));
    ASSERT_EQ(RunComposerOnce(source, {.seed = 11}), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(SourceRoleAnalyzer, nullptr);
    EXPECT_EQ(BatchRunFlag.load(), 0);

    MidiF1Data tune = MidiF1Data::FromFile((output / "sty_conv.mid").string());
    ASSERT_EQ(tune.state, kTrackStateNotes);
    std::vector<int> composed;
    // Indexing a map adds an empty entry for a missing channel, so a tune without melody fails the
    // comparison instead of crashing. Pitches and their order are compared, not their times.
    std::map<int, std::vector<TrackRow>> byChannel = test::NotesByChannel(tune);
    for (const TrackRow& row : byChannel[kPartMelody])
        if (row.type == kEventNote)
            composed.push_back(row.note);
    EXPECT_EQ(composed, melody);
    EXPECT_EQ(CurrentStyle.progressionMethod, kChordMethodCustom);
}

// A stop left by an earlier run does not reach this one; one asked for as the program ends does.
TEST_F(ConvertRunTest, AStopLeftFromBeforeIsTakenBackUnlessTheProgramIsEnding) {
    std::vector<int> melody;
    std::filesystem::path source = WriteSource(SourceRows(melody));
    for (bool ending : {false, true}) {
        SCOPED_TRACE(ending);
        // Without this, the tune from the first pass would still be there when the second checks
        // that none was written.
        std::filesystem::remove(output / "sty_conv.mid");
        StopRequestFlag = 1;
        ProgramEndFlag = ending ? 1 : 0;
        EXPECT_EQ(RunComposerOnce(source, {.seed = 11}), ending ? 0 : 1);
        EXPECT_EQ(std::filesystem::exists(output / "sty_conv.mid"), !ending);
        EXPECT_EQ(StopRequestFlag.load(), ending ? 1 : 0);
    }
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(ConvertRunTest, NothingIsComposedOutsideConvertModeOrFromARefusedSource) {
    std::vector<int> melody;
    std::filesystem::path source = WriteSource(SourceRows(melody));
    AppMode = kModeCompose;
    EXPECT_EQ(RunComposerOnce(source), 0);
    EXPECT_EQ(asked, 0);

    AppMode = kModeConvert;
    std::filesystem::path drums =
        WriteSource({NoteRow(0, 9, 36, 100, 120), NoteRow(kDivision, 9, 38, 100, 120)});
    EXPECT_EQ(RunComposerOnce(drums), 0);
    // The single message belongs to the source with nothing but drums; the refusal outside convert
    // mode was silent.
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{NumberedErrorText(1044)});
    EXPECT_EQ(SourceRoleAnalyzer, nullptr);
    EXPECT_FALSE(std::filesystem::exists(output / "sty_conv.mid"));
}

} // namespace
} // namespace zep
