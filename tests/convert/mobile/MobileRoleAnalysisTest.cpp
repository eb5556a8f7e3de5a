#include "convert/mobile/MobileRoleAnalysis.h"

#include "convert/mobile/MobileData.h"
#include "music/common/Messages.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "support/TestPlatform.h"
#include "tests/convert/mobile/MobileRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace zep {
namespace {

using test::MobileMetaRow;
using test::MobileNoteRow;
using test::TrackRow;

constexpr int kQuarter = 96;

// A voice of one note after the other, each a quarter long, after its program.
MobileChanelData Line(int index, int program, const std::vector<int>& notes, int times = 2) {
    std::vector<TrackRow> rows = {MobileMetaRow(0, kMobileProgramChange, program)};
    int64_t tick = 0;
    for (int t = 0; t < times; ++t)
        for (int note : notes) {
            rows.push_back(MobileNoteRow(tick, note, 100, kQuarter));
            tick += kQuarter;
        }
    return test::VoiceOf(rows, index, kMobileChannelMelody);
}

// Block triads of a piano, two quarters each.
MobileChanelData Triads(int index, int count) {
    std::vector<TrackRow> rows = {MobileMetaRow(0, kMobileProgramChange, 0)};
    for (int i = 0; i < count; ++i)
        for (int note : {60, 64, 67})
            rows.push_back(MobileNoteRow(int64_t{i} * 2 * kQuarter, note, 90, 2 * kQuarter));
    return test::VoiceOf(rows, index, kMobileChannelMelody);
}

MobileData SongOf(std::vector<MobileChanelData> voices) {
    MobileData song;
    song.resolution = kQuarter;
    song.timeSignature = kMobileDefaultTimeSignature;
    for (MobileChanelData& voice : voices)
        *song.AddChannel(voice.index, voice.kind) = std::move(voice);
    return song;
}

class MobileRoleAnalysisTest : public ::testing::Test {
protected:
    test::TestPlatform platform;
    ChannelRoleAnalyzer analyzer;
};

TEST_F(MobileRoleAnalysisTest, TheVoicesOfAMobileSongGetTheRolesOfTheirChannels) {
    const std::vector<int> flute = {72, 74, 76, 77, 79, 77, 76, 74};
    std::vector<TrackRow> kick = {MobileMetaRow(0, kMobileProgramChange, 36)};
    std::vector<TrackRow> bareKick;
    for (int i = 0; i < 16; ++i) {
        kick.push_back(MobileNoteRow(i * kQuarter, 36, 100, 10));
        bareKick.push_back(MobileNoteRow(i * kQuarter, 36, 100, 10));
    }
    MobileData song =
        SongOf({Line(0, 73, flute), Line(1, 33, {36, 40, 43, 40}, 4), Triads(2, 8),
                test::VoiceOf(kick, 5, kMobileChannelDrum), test::VoiceOf(bareKick, 6, kMobileChannelDrum)});
    AnalyzeMobileData(analyzer, song);
    EXPECT_EQ(analyzer.role[0], kRoleMelody);
    EXPECT_EQ(analyzer.role[1], kRoleBass);
    EXPECT_EQ(analyzer.role[2], kRoleChord);
    // A drum voice is drums once it holds anything but sounding notes; one of bare notes is judged
    // by its notes like any other.
    EXPECT_EQ(analyzer.role[5], kRoleDrums);
    EXPECT_NE(analyzer.role[6], kRoleDrums);
    EXPECT_EQ(analyzer.program[1], 33);
    EXPECT_EQ(analyzer.bars, song.MeasureCount());
    EXPECT_EQ(analyzer.bars, 4);
    EXPECT_EQ(analyzer.usedCount, 5);
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST_F(MobileRoleAnalysisTest, OverlapsCountWithinEachVoiceAndOddChannelNumbersAreHandled) {
    // Two voices on channel 3 sound together: neither list overlaps itself.
    std::vector<MobileChanelData> voices = {
        test::VoiceOf({MobileNoteRow(0, 60, 100, 192)}, 3),
        test::VoiceOf({MobileNoteRow(0, 64, 100, 192)}, 3),
        // A channel number above 15 keeps counters of its own.
        test::VoiceOf({MobileNoteRow(0, 40, 100, 96), MobileNoteRow(96, 50, 100, 96)}, 20),
        // Outside 0..255 the voice is skipped after the general error.
        test::VoiceOf({MobileNoteRow(0, 60, 100, 96)}, 256)};
    MobileData song = SongOf(std::move(voices));
    CollectMobileStatistics(analyzer, song);
    EXPECT_EQ(analyzer.singleNotes[3], 2);
    EXPECT_EQ(analyzer.polyNotes[3], 0);
    // The previous note runs on from the first voice of the channel into the second.
    EXPECT_EQ(analyzer.steps[3], 1);
    EXPECT_EQ(analyzer.leaps[20], 1);
    EXPECT_EQ(analyzer.lowNotes[20], 1);
    EXPECT_EQ(analyzer.highNotes[20], 1);
    EXPECT_EQ(analyzer.used[20], 1);
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{ErrorCodeText(0)});
}

} // namespace
} // namespace zep
