/*
 * Checks the environment part, whose voice chooses between applause (126), waves (122) and birds
 * (123) laid over the chords of the song. A test fills the global chord list, sets the voice and
 * the lead-in, seeds the random generator and then has the track composed. The order matters: the
 * track is built from whatever these globals hold at the call, and the draws begin at the last
 * seed. The last test also runs the Drums(Sub) part, because both parts turn voice groups into
 * programs.
 */
#include "compose/render/EnvironmentPart.h"
#include "compose/drums/DrumsSub.h"
#include "compose/render/MinorPartTracks.h"
#include "compose/shared/ComposeWorkspace.h"
#include "music/common/AppSettings.h"
#include "music/common/Random.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"
#include "tests/compose/MelodyFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zep {
namespace {

using test::NoteRow;
using test::RowsOfType;
using test::TrackRow;
using test::TrackRows;

struct Chord {
    int length;
    const char* code;
};

class EnvironmentPartTest : public ::testing::Test {
protected:
    // The workspace is global, so chords or notes left in it would reach the next test.
    ~EnvironmentPartTest() override {
        Workspace.ClearChordList();
        Workspace.melody.Clear();
    }

    static void UseChords(const std::vector<Chord>& chords) {
        Workspace.ClearChordList();
        for (const Chord& chord : chords)
            Workspace.AddChord(MakeChordRecord(static_cast<uint16_t>(chord.length), ChordCode(chord.code)),
                               0);
    }

    std::unique_ptr<PartTrack> EnvironmentTrack(int voice) {
        CurrentStyle.partVoice[kPartEnvironment] = voice;
        PartTrackArray tracks;
        AddEnvironmentTrack(tracks);
        EXPECT_EQ(tracks.size(), 1u);
        // A failed EXPECT does not end the function, so an empty array is caught here before its
        // first track is read. The caller owns the track it gets.
        return tracks.empty() ? nullptr : std::move(tracks[0]);
    }

    test::ComposeStateGuard guard;
    test::TestPlatform platform;
};

struct EffectCase {
    const char* name;
    int voice;
    std::vector<Chord> chords;
    // Puts one bar of 384 ticks before the first chord.
    bool leadIn;
    // The RandomBetween(1, 2) draws the case needs, in order.
    std::vector<int> draws;
    std::vector<TrackRow> notes;
};

// Fixes the channel, which is the same for every expected note of this part.
TrackRow Effect(int64_t tick, int note, int velocity, int duration) {
    return NoteRow(tick, kPartEnvironment, note, velocity, duration);
}

TEST_F(EnvironmentPartTest, EachEffectFollowsTheChordsFromTheStartOfTheSong) {
    const std::vector<Chord> threeChords = {{384, "CMPS"}, {384, "GMPs"}, {768, "AmPs"}};
    // The closing clap comes 96 ticks into the last chord and stops 8 before its end: over two
    // chords of 384 that is 384 + 96 = 480 with 376 ticks. Waves come one every 384 ticks. In the
    // first wave case the one at 384 already plays the second chord, which starts at 768. After
    // the third short chord the waves have reached 1920, where the fourth ends, so that one gets
    // none. Two more waves on 72 follow the end of the song. The birds' last call starts where the
    // chords end, with the lead-in at 384 + 384 = 768.
    const EffectCase cases[] = {
        {"applause over one chord: no closing clap",
         126,
         {{384, "CMPS"}},
         false,
         {},
         {Effect(0, 71, 34, 96), Effect(96, 72, 74, 472)}},
        {"applause with the lead-in: the last clap 96 into the last chord",
         126,
         threeChords,
         true,
         {},
         {Effect(0, 71, 34, 96), Effect(96, 72, 74, 472), Effect(384 + 768 + 96, 81, 74, 760)}},
        {"applause over no chord plays on C",
         126,
         {{384, "NC"}, {384, "NC"}},
         false,
         {},
         {Effect(0, 71, 34, 96), Effect(96, 72, 74, 472), Effect(480, 72, 74, 376)}},
        {"waves fall behind long chords and catch up on short ones",
         122,
         {{768, "CMPS"},
          {768, "GMPs"},
          {96, "AmPs"},
          {96, "AmPs"},
          {96, "AmPs"},
          {96, "AmPs"},
          {384, "CMPS"}},
         false,
         {2, 2, 2, 2, 2, 2},
         {Effect(0, 72, 64, 383), Effect(384, 79, 64, 383), Effect(768, 81, 64, 383),
          Effect(1152, 81, 64, 383), Effect(1536, 81, 64, 383), Effect(1920, 72, 64, 383),
          Effect(2304, 72, 64, 383), Effect(2688, 72, 64, 383)}},
        {"a silent wave keeps its place",
         122,
         {{384, "CMPS"}, {384, "GMPs"}},
         false,
         {1, 2},
         {Effect(384, 79, 64, 383), Effect(768, 72, 64, 383), Effect(1152, 72, 64, 383)}},
        {"waves start inside the lead-in, which counts as time passed",
         122,
         {{192, "CMPS"}, {192, "GMPs"}, {384, "AmPs"}},
         true,
         {2, 2, 2},
         {Effect(0, 72, 64, 383), Effect(384, 79, 64, 383), Effect(768, 81, 64, 383),
          Effect(1152, 72, 64, 383), Effect(1536, 72, 64, 383)}},
        {"birds: a call, then by chance one or two octaves down, then the last call",
         123,
         {{384, "CMPS"}, {384, "GMPs"}, {192, "AmPs"}, {192, "AmPs"}},
         false,
         {1, 2, 1, 1, 1, 2},
         {Effect(0, 48, 54, 376), Effect(384, 43, 64, 376), Effect(768, 57, 64, 184),
          Effect(1152, 72, 64, 383)}},
        {"birds with the lead-in",
         123,
         {{384, "CMPS"}},
         true,
         {},
         {Effect(0, 48, 54, 376), Effect(768, 72, 64, 383)}},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings.StartAtSecondBar = c.leadIn ? 1 : 0;
        UseChords(c.chords);
        // Looks for a seed whose first draws match the list in order. An empty list accepts the
        // first seed tried.
        uint32_t seed = test::SeedWhere([&] {
            for (int draw : c.draws)
                if (RandomBetween(1, 2) != draw)
                    return false;
            return true;
        });
        ASSERT_NE(seed, 0u);
        // Starting the seed again makes the effect meet the draws just checked. A random draw
        // added before them would shift the whole list and change the expected notes.
        SeedRandom(seed);
        std::unique_ptr<PartTrack> track = EnvironmentTrack(c.voice);
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(RowsOfType(*track, kEventNote), c.notes);
        // The set-up stands at the start of the song, lead-in or not.
        for (const TrackRow& row : TrackRows(*track)) {
            // Meta events are left out because End of Track stands at the end of the song, not at
            // 0.
            if (row.type != kEventNote && row.type != kEventMeta) {
                EXPECT_EQ(row.tick, 0);
            }
        }
        EXPECT_THAT(RowsOfType(*track, kEventProgramChange),
                    ::testing::ElementsAre(test::ProgramRow(0, kPartEnvironment, c.voice)));
    }
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(EnvironmentPartTest, AVoiceWithoutAnEffectShowsMessage0AndPlaysNothing) {
    UseChords({{384, "CMPS"}});
    std::unique_ptr<PartTrack> track = EnvironmentTrack(0);
    ASSERT_NE(track, nullptr);
    // The track is still made and gets its program; only the notes are missing. With the voice
    // switched off, as below, there is no track at all.
    EXPECT_EQ(track->NoteCount(), 0);
    EXPECT_EQ(RowsOfType(*track, kEventProgramChange).size(), 1u);
    EXPECT_THAT(platform.messages.Texts(), ::testing::ElementsAre("undefined error!"));

    CurrentStyle.partVoice[kPartEnvironment] = kVoiceOff;
    PartTrackArray tracks;
    AddEnvironmentTrack(tracks);
    EXPECT_TRUE(tracks.empty());
}

struct VoiceCase {
    int voice;
    // The programs the part may be given; none at all for a voice that names no sound.
    int lowest;
    // Both ends are included. A lowest value of -1 means that no program change is expected.
    int highest;
};

TEST_F(EnvironmentPartTest, VoiceGroupsAndExtraVoicesBecomeProgramsBelow128) {
    // Voices below 128 are programs already and stay as they are, like 122. A group such as 136
    // gives one of several programs, here 0 to 7, while 128 always ends at 53. 200 still makes a
    // track, but one without a program.
    const VoiceCase cases[] = {
        {122, 122, 122}, {136, 0, 7}, {139, 21, 79}, {147, 0, 0}, {151, 0, 0}, {128, 53, 53}, {200, -1, -1},
    };
    UseChords({{384, "CMPS"}, {384, "FMPS"}});
    CurrentStyle.subDrumKind = 1;
    for (int part : {kPartEnvironment, kPartDrumsSub}) {
        for (const VoiceCase& c : cases) {
            // A group draws its program, so several seeds are tried against the range.
            for (uint32_t seed : {1u, 2u, 3u}) {
                SCOPED_TRACE(::testing::Message()
                             << "part " << part << " voice " << c.voice << " seed " << seed);
                SeedRandom(seed);
                CurrentStyle.partVoice[part] = c.voice;
                PartTrackArray tracks;
                // Made anew for each pass, so nothing the sub-drum part keeps in it reaches the
                // next voice.
                ComposerState state;
                if (part == kPartEnvironment)
                    AddEnvironmentTrack(tracks);
                else
                    AddSubDrumTrack(state, tracks);
                ASSERT_EQ(tracks.size(), 1u);
                std::vector<TrackRow> programs = RowsOfType(*tracks[0], kEventProgramChange);
                ASSERT_EQ(programs.size(), c.lowest < 0 ? 0u : 1u);
                for (const TrackRow& row : programs) {
                    EXPECT_EQ(row.channel, part);
                    EXPECT_GE(row.value, c.lowest);
                    EXPECT_LE(row.value, c.highest);
                }
            }
        }
        // Switches the part off again before the next one is tested.
        CurrentStyle.partVoice[part] = kVoiceOff;
    }
}

} // namespace
} // namespace zep
