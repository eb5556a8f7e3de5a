/*
 * Checks how the voices of a mobile song lose their used flag when there are too many: by notes
 * sounding together, by plain order, and by order with a room for drums and melodies. A test
 * builds a song from ChordVoice rows, runs a limiter on it in place and compares the flags that
 * UsedFlags reads back. Dropped voices stay in the song as channels, so an expected vector has one
 * entry per channel.
 */
#include "convert/VoiceLimits.h"

#include "convert/mobile/MultiMobileTrackData.h"
#include "support/TestPlatform.h"
#include "tests/convert/mfi/MFiSongs.h"
#include "tests/convert/mobile/MobileRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zep {
namespace {

using test::TrackRow;

// A voice of `chord` notes sounding together.
std::vector<TrackRow> ChordVoice(int chord) {
    std::vector<TrackRow> rows;
    // The notes share tick 0 and last to the end row at 96, so the voice's polyphony is exactly
    // chord.
    for (int n = 0; n < chord; ++n)
        rows.push_back(test::MobileNoteRow(0, 60 + n, 100, 96));
    rows.push_back(test::MobileMetaRow(96, kMobileEndOfTrack, 0));
    return rows;
}

std::vector<int> UsedFlags(const MobileData& song) {
    std::vector<int> used;
    for (int i = 0; i < song.ChannelCount(); ++i)
        used.push_back(song.Channel(i).used);
    return used;
}

TEST(VoiceLimitsTest, ByPolyphonyKeepsTheVoicesThatStillFit) {
    test::TestPlatform platform;
    // 10 + 8 is over 16; the later 4 still fits after the 8 was dropped.
    MultiMobileTrackData song = test::MultiSongOf({ChordVoice(10), ChordVoice(8), ChordVoice(4)}, {0, 1, 2});
    LimitVoicesByPolyphony(song, 3);
    EXPECT_EQ(UsedFlags(song), (std::vector<int>{1, 0, 1}));
    // Within the limit nothing changes.
    MultiMobileTrackData small = test::MultiSongOf({ChordVoice(10), ChordVoice(8)}, {0, 1});
    // Type 14 takes 10 + 8 = 18 notes, more than the 16 of type 3 above.
    LimitVoicesByPolyphony(small, 14);
    EXPECT_EQ(UsedFlags(small), (std::vector<int>{1, 1}));
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST(VoiceLimitsTest, ToFirstChangesNothingWithinTheLimitAndKeepsTheFirstUsedBeyond) {
    test::TestPlatform platform;
    MobileData twelve = test::MobileSongOf(std::vector<std::vector<TrackRow>>(12, ChordVoice(1)));
    twelve.Channel(3).used = 0;
    // The 3 is a type, not a count: eleven used voices are within its limit.
    LimitVoicesToFirst(twelve, 3);
    std::vector<int> expected(12, 1);
    expected[3] = 0;
    EXPECT_EQ(UsedFlags(twelve), expected);

    MobileData six = test::MobileSongOf(std::vector<std::vector<TrackRow>>(6, ChordVoice(1)));
    six.Channel(1).used = 0;
    LimitVoicesToFirst(six, 9);
    // The unused voice 1 takes up no place: 0, 2, 3 and 4 fill the four places of type 9, and
    // voice 5 goes.
    EXPECT_EQ(UsedFlags(six), (std::vector<int>{1, 0, 1, 1, 1, 0}));
    EXPECT_TRUE(platform.messages.Texts().empty());
}

TEST(VoiceLimitsTest, ToFirstKeepsOnlyTheVoicesTheRoomTakes) {
    // Melodies and drums: M D M D M M M M D.
    const std::vector<int> kinds = {kMobileChannelMelody, kMobileChannelDrum,   kMobileChannelMelody,
                                    kMobileChannelDrum,   kMobileChannelMelody, kMobileChannelMelody,
                                    kMobileChannelMelody, kMobileChannelMelody, kMobileChannelDrum};
    struct Case {
        const char* what;
        // Here the limit is the number of voices itself, not a type as for LimitVoicesToFirst.
        int limit;
        VoiceRoom room;
        std::vector<int> used;
    };
    const std::vector<Case> cases = {
        {"every voice fits the room", 4, {}, {1, 1, 1, 1, 0, 0, 0, 0, 0}},
        {"no drums: the next melodies take their places", 4, {.drums = false}, {1, 0, 1, 0, 1, 1, 0, 0, 0}},
        {"one melody at most: the later drum voices still come in",
         4,
         {.melodyVoices = 1},
         {1, 1, 0, 1, 0, 0, 0, 0, 1}},
        {"within the limit a voice the room does not take still goes",
         12,
         {.drums = false},
         {1, 0, 1, 0, 1, 1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MobileData song =
            test::MobileSongOf(std::vector<std::vector<TrackRow>>(kinds.size(), ChordVoice(1)), kinds);
        LimitVoicesToFirstTo(song, c.limit, c.room);
        EXPECT_EQ(UsedFlags(song), c.used);
    }
}

TEST(VoiceLimitsTest, ATypeWithoutALimitIsAGeneralErrorAndLeavesNoVoice) {
    test::TestPlatform platform;
    MobileData song = test::MobileSongOf({ChordVoice(1), ChordVoice(1)});
    LimitVoicesToFirst(song, 2);
    // Without a known limit the voices are switched off rather than left as they were.
    EXPECT_EQ(UsedFlags(song), (std::vector<int>{0, 0}));
    MultiMobileTrackData multi = test::MultiSongOf({ChordVoice(2)}, {0});
    LimitVoicesByPolyphony(multi, 20);
    EXPECT_EQ(UsedFlags(multi), (std::vector<int>{0}));
    // One message from each of the two limiters.
    EXPECT_EQ(platform.messages.Texts(), (std::vector<std::string>(2, "General Error")));
}

} // namespace
} // namespace zep
