/*
 * Builds the main and sub harmony tracks from the current style and chord list, then reads the
 * finished events back as rows to check channel, timing, pitch, pan and tuning. Style fields are
 * set before the track is added, because the result follows the style as it stands at that call. A
 * part with a delay yields two tracks, the copy ahead of the main one. The last tests cover type
 * codes without a figure of their own and the table that lists the types.
 */
#include "compose/harmony/HarmonyParts.h"
#include "music/common/AppSettings.h"
#include "style/HarmonyPatternTable.h"
#include "tests/compose/HarmonyFixture.h"

#include <gmock/gmock.h>

#include <set>

namespace zep {
namespace {

using test::CMaj7;
using test::G7;
using test::Notes;
using test::RowsOfType;
using test::TrackRow;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Field;

class HarmonyPartsTest : public test::HarmonyFixture {
protected:
    HarmonyPartsTest() {
        CurrentStyle.partVoice[kPartHarmonyMain] = 0;
        CurrentStyle.harmonyMainPattern = 1;
        SetChords({CMaj7(384), G7(384)});
    }

    // Values come back in track order with repeats kept, so matching a single element also proves
    // that the pan is sent only once.
    static std::vector<int> PanValues(const MidiTrackData& track) {
        std::vector<int> values;
        for (const TrackRow& row : RowsOfType(track, kEventControlChange))
            if (row.subType == kControlPan)
                values.push_back(row.value);
        return values;
    }
};

TEST_F(HarmonyPartsTest, APartThatIsOffAddsNoTrack) {
    CurrentStyle.partVoice[kPartHarmonyMain] = kVoiceOff;
    // A delay would normally bring a second track, so this shows that the voice being off wins
    // over it.
    CurrentStyle.partMixer[kPartHarmonyMain].delay = 5;
    PartTrackArray tracks;
    AddHarmonyMainTrack(tracks);
    AddHarmonySubTrack(tracks);
    EXPECT_TRUE(tracks.empty());
}

TEST_F(HarmonyPartsTest, MainTrackWithoutDelayHasNoCopy) {
    PartTrackArray tracks;
    AddHarmonyMainTrack(tracks);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0]->GetChannel(), kHarmonyMainChannel);
    // Four quarter strokes of three notes a chord, and the track closed 384 after its last note.
    EXPECT_EQ(Notes(*tracks[0]).size(), 24u);
    // Two chords of 384 give eight strokes, the last starting at 672, so the end stands at 1056,
    // counted from that note's start and not from its release.
    EXPECT_EQ(test::TrackRows(*tracks[0]).back(), test::EndRow(7 * 96 + 384));
    EXPECT_THAT(PanValues(*tracks[0]), ElementsAre(64));
}

TEST_F(HarmonyPartsTest, DelayedCopyStandsFirstDetunedLateAndPannedAway) {
    struct Case {
        int pan;
        int delay;
        int copyPan;
        int mainPan;
    };
    // With a copy, the set pan moves down 40 for the copy and up 40 for the main track, wrapping
    // at 128: 100 gives 60 and 140 - 128 = 12, while 10 gives -30 + 128 = 98 and 50.
    for (Case c : {Case{64, 1, 24, 104}, Case{100, 5, 60, 12}, Case{10, 3, 98, 50}}) {
        CurrentStyle.partMixer[kPartHarmonyMain].panpot = static_cast<uint8_t>(c.pan);
        CurrentStyle.partMixer[kPartHarmonyMain].delay = static_cast<uint8_t>(c.delay);
        PartTrackArray tracks;
        AddHarmonyMainTrack(tracks);
        ASSERT_EQ(tracks.size(), 2u);
        const MidiTrackData& copy = *tracks[0];
        const MidiTrackData& main = *tracks[1];
        std::vector<TrackRow> copyNotes = Notes(copy);
        std::vector<TrackRow> mainNotes = Notes(main);
        ASSERT_EQ(copyNotes.size(), mainNotes.size());
        for (size_t k = 0; k < mainNotes.size(); ++k) {
            EXPECT_EQ(copyNotes[k].tick, mainNotes[k].tick + c.delay);
            EXPECT_EQ(copyNotes[k].note, mainNotes[k].note);
            EXPECT_EQ(copyNotes[k].channel, kHarmonyCopyChannel);
        }
        EXPECT_THAT(PanValues(copy), ElementsAre(c.copyPan)) << c.pan;
        EXPECT_THAT(PanValues(main), ElementsAre(c.mainPan)) << c.pan;
        // The fine tuning stands right before the copy's first note.
        int first = copy.FirstNoteIndex();
        // Stops the test before first - 2 could index outside the track.
        ASSERT_GE(first, 4);
        EXPECT_TRUE(IsControlOf(copy.Event(first - 2), kControlDataEntry));
        // MIDI fine tuning is centred on 64, so 56 lowers the copy by about an eighth of a
        // semitone.
        EXPECT_EQ(copy.Event(first - 2).value, 56);
        EXPECT_EQ(main.FirstControllerValue(kControlDataEntry), 12);
    }
}

TEST_F(HarmonyPartsTest, OctaveShiftMovesTheTrackAndItsCopy) {
    PartTrackArray plain;
    // Written before the octave and delay are set, so it holds one unshifted track to measure
    // against.
    AddHarmonyMainTrack(plain);
    CurrentStyle.partOctave[kPartHarmonyMain] = -2;
    CurrentStyle.partMixer[kPartHarmonyMain].delay = 2;
    PartTrackArray shifted;
    AddHarmonyMainTrack(shifted);
    ASSERT_EQ(shifted.size(), 2u);
    std::vector<TrackRow> before = Notes(*plain[0]);
    for (const auto& track : shifted) {
        std::vector<TrackRow> after = Notes(*track);
        ASSERT_EQ(after.size(), before.size());
        for (size_t k = 0; k < before.size(); ++k)
            EXPECT_EQ(after[k].note, before[k].note - 24);
    }
}

TEST_F(HarmonyPartsTest, SubTrackPlaysItsOwnTypeOnChannelSeven) {
    CurrentStyle.partVoice[kPartHarmonySub] = 48;
    CurrentStyle.harmonySubPattern = 12;
    PartTrackArray tracks;
    AddHarmonySubTrack(tracks);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0]->ChannelProgram(kHarmonySubChannel), 48);
    std::vector<TrackRow> notes = Notes(*tracks[0]);
    EXPECT_THAT(notes, Each(Field(&TrackRow::channel, kHarmonySubChannel)));
    // "Whole note": the chord held, then broken upwards, in each bar.
    EXPECT_EQ(notes.size(), 12u);
}

TEST_F(HarmonyPartsTest, SetUpBarDelaysTheFirstNote) {
    AppSettings.StartAtSecondBar = 1;
    CurrentStyle.meter = 1;
    // One bar of three 96-tick beats, so the expected shift of 288 shows that the set-up bar
    // follows the meter.
    SetChords({CMaj7(288)});
    PartTrackArray tracks;
    AddHarmonyMainTrack(tracks);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(Notes(*tracks[0]).front().tick, 288);
}

TEST_F(HarmonyPartsTest, TypesWithoutFigurePlayTheirNearestType) {
    for (auto [type, playsAs] : {std::pair{11, 10}, std::pair{28, 17}}) {
        SeedRandom(7);
        std::vector<TrackRow> stand = Notes(Write(type));
        // The same seed again gives both types the same random draws; otherwise their rows could
        // differ by chance.
        SeedRandom(7);
        std::vector<TrackRow> nearest = Notes(Write(playsAs));
        EXPECT_FALSE(stand.empty()) << type;
        EXPECT_EQ(stand, nearest) << type;
    }
    EXPECT_EQ(Boxes(), 0);
}

TEST_F(HarmonyPartsTest, UnknownTypesShowTheBackingPatternError) {
    // 48 is a gap inside the table's range, 57 lies just past its last code, and the other two lie
    // below its first.
    for (int type : {0, 48, 57, -3}) {
        // Drops the box left by the previous type, so the count of one belongs to this type alone.
        platform.messages.Clear();
        PartTrack track = Write(type);
        EXPECT_TRUE(Notes(track).empty()) << type;
        ASSERT_EQ(Boxes(), 1) << type;
        EXPECT_EQ(platform.messages.Shown()[0].code, 39);
    }
}

TEST(HarmonyPatternTableTest, RowsNameEveryTypeButFortyEight) {
    std::set<int> codes;
    for (const HarmonyPatternRow& row : HarmonyPatternTable)
        codes.insert(row.code);
    // 55 distinct codes between 1 and 56 with 48 absent means that each other code has a row.
    EXPECT_EQ(codes.size(), 55u);
    EXPECT_EQ(*codes.begin(), 1);
    EXPECT_EQ(*codes.rbegin(), 56);
    EXPECT_EQ(codes.count(48), 0u);
    EXPECT_EQ(FindHarmonyPattern(48), nullptr);

    // Rows are not in code order, so a code cannot serve as an index into the table.
    EXPECT_EQ(HarmonyPatternTable.front().code, 9);
    EXPECT_EQ(HarmonyPatternTable.back().name, "Custom");
    ASSERT_NE(FindHarmonyPattern(28), nullptr);
    EXPECT_EQ(FindHarmonyPattern(28)->name, " undefined ");
    // Two types can share a name, so only the code identifies a row.
    EXPECT_EQ(FindHarmonyPattern(21)->name, FindHarmonyPattern(23)->name);
    EXPECT_THAT(FindHarmonyPattern(5)->weights, ElementsAre(1, 3, 2, 0, -3, 2, 3, 3));
    EXPECT_EQ(FindHarmonyPattern(11)->weights, FindHarmonyPattern(10)->weights);
}

} // namespace
} // namespace zep
