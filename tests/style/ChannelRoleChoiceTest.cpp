/*
 * Checks how a role choice opens from an analysis, what accepting it answers and stores, and how
 * its listen buttons drive playback. Each test fills an analyzer by hand, builds a choice from it
 * and a small song, changes the choice's public fields and reads back the answer, the message
 * boxes and global state. Accepting is expected to write the roles to the analyzer even when it
 * refuses, but CurrentSourceRange only on success, so the tests clear that global beforehand.
 */
#include "style/ChannelRoleChoice.h"

#include "music/common/AppFlags.h"
#include "music/common/Messages.h"
#include "music/midi/MidiF0Data.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "support/PlaybackFixture.h"
#include "support/SongRows.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zep {
namespace {

using test::NoteRow;

constexpr int kDivision = 96;
constexpr int kBarTicks = 4 * kDivision;

// An analysis that found notes on the channels, each with its role.
ChannelRoleAnalyzer Analysis(const std::vector<std::pair<int, int>>& channelRoles, int bars = 8) {
    ChannelRoleAnalyzer analyzer;
    for (auto [channel, role] : channelRoles) {
        // The used mark is set apart from the role because a used channel may carry kRoleNone,
        // which the choice treats differently from a channel that was not found at all.
        analyzer.used[channel] = 1;
        analyzer.role[channel] = role;
    }
    analyzer.bars = bars;
    return analyzer;
}

// Accept changes the global CurrentSourceRange, so the fixture copies it before the test body runs
// and puts it back on destruction, also when an assertion has failed.
class ChannelRoleChoiceTest : public ::testing::Test {
protected:
    ~ChannelRoleChoiceTest() override { CurrentSourceRange = savedRange; }

    std::vector<std::string> Boxes() const { return platform.messages.Texts(); }

    test::TestPlatform platform;
    MidiF0Data song = test::NotesSong({NoteRow(0, 0, 60, 100, kDivision)}, kDivision);
    SourceRange savedRange = CurrentSourceRange;
};

// Index 9 is channel ten and opens as drums although its analysed role is a chord. Channel 4 is
// used but has no role, so it opens as undefined and stays enabled; channel 5 was not found, so it
// opens as none and disabled.
TEST_F(ChannelRoleChoiceTest, OpensOnTheAnalysedRolesWithChannelTenAsDrums) {
    ChannelRoleAnalyzer analyzer = Analysis({{0, kRoleMelody},
                                             {1, kRoleChord},
                                             {2, kRoleBass},
                                             {4, kRoleNone},
                                             {6, kRoleSubMelody},
                                             {9, kRoleChord}},
                                            12);
    ChannelRoleChoice choice(analyzer, song, kDivision, false);
    EXPECT_EQ(choice.items[0], kRoleItemMelody);
    EXPECT_EQ(choice.items[1], kRoleItemHarmony);
    EXPECT_EQ(choice.items[2], kRoleItemBass);
    EXPECT_EQ(choice.items[4], kRoleItemUndefined);
    EXPECT_EQ(choice.items[6], kRoleItemSubMelody);
    EXPECT_EQ(choice.items[9], kRoleItemDrums);
    EXPECT_EQ(choice.items[5], kRoleItemNone);
    EXPECT_FALSE(choice.enabled[5]);
    EXPECT_TRUE(choice.enabled[4]);
    EXPECT_EQ(choice.usedCount, 6);
    EXPECT_EQ((std::pair{choice.startBar, choice.endBar}), (std::pair{1, 12}));
}

TEST_F(ChannelRoleChoiceTest, RingtoneRangeStartsAtTheFirstNotesBarAndStaysInTheSong) {
    // The first note lies in bar 5, counted from 1.
    MidiF0Data late = test::NotesSong({NoteRow(4 * kBarTicks + 96, 0, 60, 100, kDivision)}, kDivision);
    struct Case {
        int bars;
        bool ringtone;
        int start, end;
    };
    // The note at tick 4 * 384 + 96 = 1632 lies in bar 1632 / 384 + 1 = 5. With 30 bars the
    // ringtone range ends at 5 + 16 = 21, with 12 bars it is cut at bar 12, and without the
    // ringtone flag it covers the whole song.
    for (Case c : {Case{30, true, 5, 21}, Case{12, true, 5, 12}, Case{30, false, 1, 30}}) {
        ChannelRoleAnalyzer analyzer = Analysis({{0, kRoleMelody}}, c.bars);
        ChannelRoleChoice choice(analyzer, late, kDivision, c.ringtone);
        EXPECT_EQ((std::pair{choice.startBar, choice.endBar}), (std::pair{c.start, c.end})) << c.bars;
        // The ringtone flag narrows only the proposed range; the outer limits remain those of the
        // whole song.
        EXPECT_EQ((std::pair{choice.firstBar, choice.lastBar}), (std::pair{1, c.bars}));
    }
}

// Answer 0 accepts, 77 means that no channel is the melody, 79 that more than one is, and 78 that
// there is one melody but a second used channel was left undefined or not used. A song with a
// single used channel passes with its melody alone.
TEST_F(ChannelRoleChoiceTest, OkChecksTheChosenRoles) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> found;  // channel, analysed role
        std::vector<std::pair<int, int>> chosen; // channel, item
        int answer;
    };
    const Case cases[] = {
        {"drums on 10 and a melody", {{0, kRoleMelody}, {9, kRoleDrums}}, {}, 0},
        {"10 not used and two channels", {{0, kRoleMelody}, {9, kRoleDrums}}, {{9, kRoleItemNotUsed}}, 78},
        {"melody alone", {{3, kRoleMelody}}, {}, 0},
        {"melody and bass", {{0, kRoleMelody}, {1, kRoleChord}}, {{1, kRoleItemBass}}, 0},
        {"melody and undefined", {{0, kRoleMelody}, {1, kRoleChord}}, {{1, kRoleItemUndefined}}, 78},
        {"no melody", {{0, kRoleMelody}, {1, kRoleBass}}, {{0, kRoleItemHarmony}}, 77},
        {"two melodies", {{0, kRoleMelody}, {1, kRoleBass}, {9, kRoleDrums}}, {{1, kRoleItemMelody}}, 79},
        {"sub melody is no melody", {{0, kRoleSubMelody}, {9, kRoleDrums}}, {}, 77},
    };
    for (const Case& c : cases) {
        // The fixture is shared by all cases, so boxes and range are cleared here; otherwise a
        // refused case would see what an earlier accepted one stored.
        platform.messages.Clear();
        CurrentSourceRange = {};
        ChannelRoleAnalyzer analyzer = Analysis(c.found);
        ChannelRoleChoice choice(analyzer, song, kDivision, false);
        for (auto [channel, item] : c.chosen)
            choice.items[channel] = item;
        EXPECT_EQ(choice.Accept(), c.answer) << c.name;
        if (c.answer == 0) {
            EXPECT_TRUE(Boxes().empty()) << c.name;
            // The stored range is a zero-based first bar and a number of bars: bars 1 to 8 become
            // 0 and 8.
            EXPECT_EQ(CurrentSourceRange, (SourceRange{0, 8})) << c.name;
        } else {
            EXPECT_EQ(Boxes(), std::vector<std::string>{NumberedErrorText(c.answer)}) << c.name;
            EXPECT_EQ(CurrentSourceRange, SourceRange{}) << c.name;
        }
        // Refused or not, the choice is in the analyzer.
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(analyzer.role[k], RoleOfItem(choice.items[k])) << c.name << " channel " << k;
    }
}

// The same choice object is accepted after its end bar is corrected, so a refusal must leave it
// usable.
TEST_F(ChannelRoleChoiceTest, AnEndBeforeTheStartIsRefusedUntilCorrected) {
    ChannelRoleAnalyzer analyzer = Analysis({{0, kRoleMelody}}, 10);
    ChannelRoleChoice choice(analyzer, song, kDivision, false);
    CurrentSourceRange = {};
    choice.startBar = 6;
    choice.endBar = 5;
    EXPECT_EQ(choice.Accept(), kRangeRefused);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(CurrentSourceRange, SourceRange{});
    choice.endBar = 9;
    EXPECT_EQ(choice.Accept(), 0);
    // Bars 6 to 9 are stored as start 6 - 1 = 5 and length 9 - 6 + 1 = 4.
    EXPECT_EQ(CurrentSourceRange, (SourceRange{5, 4}));
}

class ChannelRoleListenTest : public test::PlaybackTest {};

TEST_F(ChannelRoleListenTest, ListenTogglesItsChannelAndSwitchesToAnother) {
    // Long enough never to end during the test.
    MidiF0Data song = test::NotesSong(
        {NoteRow(0, 0, 60, 100, 96), NoteRow(0, 2, 64, 100, 96), NoteRow(int64_t{1} << 28, 0, 62, 100, 96)},
        kDivision);
    ChannelRoleAnalyzer analyzer = Analysis({{0, kRoleMelody}, {2, kRoleChord}});
    ChannelRoleChoice choice(analyzer, song, kDivision, false);
    using Captions = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(choice.PressListen(0), (Captions{{0, "STOP"}}));
    EXPECT_EQ(PlayingFlag.load(), 1);
    // PressListen returns just the captions that change. Switching channels gives two, the old
    // button back to Listen and then the new one to STOP, while playback goes on.
    EXPECT_EQ(choice.PressListen(2), (Captions{{0, "Listen"}, {2, "STOP"}}));
    EXPECT_EQ(PlayingFlag.load(), 1);
    EXPECT_EQ(choice.PressListen(2), (Captions{{2, "Listen"}}));
    EXPECT_EQ(PlayingFlag.load(), 0);
    // The last pressed channel is still remembered after its second press has stopped playback.
    EXPECT_EQ(choice.LastPressed(), 2);
    EXPECT_EQ(choice.PressListen(0), (Captions{{0, "STOP"}}));
    choice.StopListening();
    EXPECT_EQ(PlayingFlag.load(), 0);
}

} // namespace
} // namespace zep
