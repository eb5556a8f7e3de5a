/*
 * Checks the notes of the bass kinds over small chord lists built by hand. A test sets the current
 * style, adds chords to the shared workspace list and calls Play, which runs one kind and returns
 * its sounding notes in ticks from the first chord. Kinds that draw nothing are compared note for
 * note; those that draw are run over many seeds and held to a rule or to the full set of outcomes.
 * The last two tests go through the track builders instead, which take the kind from the style.
 * Style and chord list live in globals, so a loop has to clear the list and set the fields it
 * depends on for each case.
 */
#include "compose/bass/BassGenerator.h"
#include "music/common/AppSettings.h"
#include "music/midi/MetaTypes.h"
#include "tests/compose/ChordListFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>

namespace zep {
namespace {

using test::PitchesOf;
using test::PlayedNote;
using test::TicksOf;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class BassGeneratorTest : public test::ChordListTest {};

// The tick itself is excluded, so passing a chord's end leaves out the notes that open the next
// chord.
std::vector<PlayedNote> Before(const std::vector<PlayedNote>& notes, int64_t tick) {
    std::vector<PlayedNote> early;
    for (const PlayedNote& note : notes)
        if (note.tick < tick)
            early.push_back(note);
    return early;
}

// One kind in one meter and feel, with the notes expected over the first chord only, as tick,
// pitch, velocity and duration.
struct FirstChordCase {
    std::string name;
    int kind;
    int meter;
    int feel;
    std::vector<PlayedNote> notes;
};

// The notes over the first of three C7 chords (bass 36, third 64, fifth 67, seventh 70) of a
// bar each, for the kinds that draw nothing.
TEST_F(BassGeneratorTest, FixedKindsPlayTheirFigureOverAChord) {
    // Pitches are relative to the bass of 36: 48 is its octave, 43 its fifth, 40 its third and 34
    // its seventh, two or three octaves below the stored tones. Durations fall short of the step
    // to the next note in most figures. Bossanova steps by 72 and 24 ticks and sounds for 62 and
    // 14, Rocavilly in triplets steps by 64 and 32 and sounds for 54 and 22, so both leave 10
    // ticks free. A change of either the step or the gap shows up here.
    const std::vector<FirstChordCase> cases = {
        {"general: halves, each doubled",
         kBassGeneral,
         0,
         0,
         {{0, 36, 64, 188}, {0, 48, 64, 188}, {192, 36, 64, 188}, {192, 48, 64, 188}}},
        {"general in 3/4: quarters, every other doubled",
         kBassGeneral,
         1,
         0,
         {{0, 36, 64, 94}, {0, 48, 64, 94}, {96, 36, 64, 94}, {192, 36, 64, 94}, {192, 48, 64, 94}}},
        {"5th combination", kBassFifthCombination, 0, 0, {{0, 36, 64, 188}, {192, 43, 64, 188}}},
        {"mono tone", kBassMonoTone, 0, 0, {{0, 36, 64, 192}, {192, 36, 64, 189}}},
        {"Pops straight",
         kBassPops,
         0,
         0,
         {{0, 36, 64, 47},
          {48, 36, 64, 47},
          {96, 36, 64, 47},
          {144, 36, 64, 47},
          {192, 36, 64, 47},
          {240, 36, 64, 47},
          {288, 36, 64, 47},
          {336, 36, 64, 47}}},
        {"Pops triplet",
         kBassPops,
         0,
         3,
         {{0, 36, 64, 286}, {288, 36, 64, 30}, {320, 38, 64, 30}, {352, 40, 64, 30}}},
        {"Tango",
         kBassTango,
         0,
         0,
         {{0, 36, 64, 30}, {96, 40, 64, 30}, {192, 43, 64, 30}, {288, 40, 64, 15}, {336, 36, 64, 15}}},
        {"Tango triplet",
         kBassTango,
         0,
         3,
         {{0, 36, 64, 30}, {96, 40, 64, 30}, {192, 43, 64, 30}, {288, 40, 64, 20}, {352, 36, 64, 10}}},
        {"Rocavilly",
         kBassRocavilly,
         0,
         0,
         {{0, 36, 64, 38},
          {48, 36, 64, 38},
          {96, 34, 64, 38},
          {144, 34, 64, 38},
          {192, 33, 64, 38},
          {240, 33, 64, 38},
          {288, 31, 64, 38},
          {336, 31, 64, 38}}},
        {"Rocavilly triplet",
         kBassRocavilly,
         0,
         3,
         {{0, 36, 64, 54},
          {64, 36, 64, 22},
          {96, 34, 64, 54},
          {160, 34, 64, 22},
          {192, 33, 64, 54},
          {256, 33, 64, 22},
          {288, 31, 64, 54},
          {352, 31, 64, 22}}},
        {"Bossanova",
         kBassBossanova,
         0,
         0,
         {{0, 36, 64, 62},
          {72, 36, 64, 14},
          {96, 43, 64, 62},
          {168, 43, 64, 14},
          {192, 36, 64, 62},
          {264, 36, 64, 14},
          {288, 43, 64, 62},
          {360, 43, 64, 14}}},
        {"Latin",
         kBassLatin,
         0,
         0,
         {{0, 36, 64, 62},
          {72, 43, 64, 14},
          {96, 43, 64, 62},
          {168, 36, 64, 14},
          {192, 36, 64, 62},
          {264, 43, 64, 14},
          {288, 43, 64, 38},
          {336, 36, 64, 38}}},
        {"Drumn Bass",
         kBassDrumnBass,
         0,
         0,
         {{0, 36, 64, 182}, {240, 36, 64, 38}, {288, 36, 64, 38}, {336, 36, 64, 38}}},
        {"Drumn Bass triplet", kBassDrumnBass, 0, 3, {{0, 36, 64, 182}, {192, 48, 64, 182}}},
        {"Walking Bass in 7/8: one note", kBassWalking, 2, 0, {{0, 36, 64, 330}}},
        {"Classical in 7/8: one note", kBassClassical, 2, 0, {{0, 36, 64, 330}}},
        {"Latin in 7/8: one note", kBassLatin, 2, 0, {{0, 36, 64, 330}}},
        {"Bluse straight in 7/8: one note", kBassBluse, 2, 0, {{0, 36, 64, 330}}},
    };
    for (const FirstChordCase& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace.ClearChordList();
        CurrentStyle.meter = c.meter;
        CurrentStyle.tripletFeel = c.feel;
        int bar = TicksPerBarForMeter(c.meter);
        // The chord under test is followed by two more because the last chord of a list can get a
        // closing figure of its own. Before then cuts the result at the first bar line, so only
        // the plain figure is compared.
        AddChord(bar, "CMPs");
        AddChord(bar, "GMPs");
        AddChord(bar, "CMPs");
        EXPECT_THAT(Before(Play(c.kind), bar), ElementsAreArray(c.notes));
    }
}

// Harmony pattern 4 turns the general bass from halves into eighths: eight notes on 36, one every
// 48 ticks, with the octave 48 added on each full beat.
TEST_F(BassGeneratorTest, GeneralPlaysDoubledEighthsUnderPopsHarmony) {
    CurrentStyle.harmonyMainPattern = 4;
    AddChord(384, "CMPd");
    std::vector<PlayedNote> notes = Play(kBassGeneral);
    std::vector<int64_t> doubled;
    for (const PlayedNote& note : notes)
        if (note.pitch == 48)
            doubled.push_back(note.tick);
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(), [](const PlayedNote& n) { return n.pitch == 36; }),
              8);
    EXPECT_THAT(doubled, ElementsAre(0, 96, 192, 288));
    // With triplet beat the rule does not apply: halves again.
    CurrentStyle.tripletFeel = 3;
    // The same single chord is played again. Four notes are two halves, each with its octave.
    EXPECT_EQ(Play(kBassGeneral).size(), 4u);
}

// C followed by G, the walk rising towards G; a pitch class that the first chord's scale weighs
// weak moves on one more semitone.
TEST_F(BassGeneratorTest, WalkingBassWalksTowardsTheNextBass) {
    // `ownScale` goes with scale code 11 and gives the weights of the twelve tones after four
    // leading characters; `walk` holds one pitch for each beat of the first chord.
    struct Case {
        std::string name;
        int scaleCode;
        std::string ownScale;
        std::vector<int> walk;
    };
    // The walk steps up by 1, 2 and 2 semitones from 36. With every tone strong that gives 37, 39,
    // 41. With C major weights 37 is weak and moves to 38, then 40 stands, then 42 is weak and
    // moves to 43. Each step starts from the pitch already moved, not from the plain line.
    const std::vector<Case> cases = {
        {"every tone strong", 11, "xxxx999999999999", {36, 37, 39, 41}},
        {"C major weights", 1, "", {36, 38, 40, 43}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Workspace.ClearChordList();
        CurrentStyle.scaleCode = c.scaleCode;
        CurrentStyle.SetOwnScale(c.ownScale);
        AddChord(384, "CMPd");
        AddChord(384, "GMPd");
        std::vector<PlayedNote> notes = Play(kBassWalking);
        std::vector<PlayedNote> expected;
        for (size_t k = 0; k < c.walk.size(); ++k) {
            // Each beat is split into a long and a short note on the same pitch. The first sounds
            // for 71 ticks and the second starts at 73 and ends on the next beat, as 73 + 23 is
            // 96; for the second beat the starts are 96 and 169.
            expected.push_back({static_cast<int64_t>(96 * k), c.walk[k], 64, 71});
            expected.push_back({static_cast<int64_t>(96 * k + 73), c.walk[k], 64, 23});
        }
        // The last chord: an octave below its bass, then the bass, as half notes.
        expected.push_back({384, 31, 64, 188});
        expected.push_back({576, 43, 64, 188});
        EXPECT_THAT(notes, ElementsAreArray(expected));
    }
    // Downwards the walk falls by whole tones.
    Workspace.ClearChordList();
    // The scale is set again because the last case above left the C major weights in the style,
    // and those would move some of the tones.
    CurrentStyle.scaleCode = 11;
    CurrentStyle.SetOwnScale("xxxx999999999999");
    AddChord(384, "GMPd");
    AddChord(384, "CMPd");
    // Each pitch appears twice because every beat is split in two. The fall from 43 stops at 37,
    // one semitone above the coming bass of 36.
    EXPECT_THAT(PitchesOf(Before(Play(kBassWalking), 384)), ElementsAre(43, 43, 41, 41, 39, 39, 37, 37));
}

TEST_F(BassGeneratorTest, TripletWalkingBassKeepsEveryBeatAtNinetySixTicks) {
    CurrentStyle.tripletFeel = 3;
    // Eight equal chords give 32 beats, so that different figures are likely to be drawn. One
    // whose parts did not add up to 96 ticks would push later notes off the beat and lower the
    // count below.
    AddChords(8, 384, "CMPd");
    AddChord(384, "GMPd");
    std::vector<PlayedNote> notes = Play(kBassWalking);
    std::set<int64_t> beatStarts;
    for (const PlayedNote& note : notes)
        if (note.tick % 96 == 0)
            beatStarts.insert(note.tick);
    // Every beat of the eight chords starts with a note, whatever figure it drew.
    EXPECT_EQ(beatStarts.size(), 8u * 4u + 2u);
}

TEST_F(BassGeneratorTest, ClassicalAndMelodicCloseTheTuneByKey) {
    struct Case {
        int kind;
        int key;
        std::vector<int> closing;
    };
    // A single chord is also the last one, so only the closing line is played. The key mode picks
    // it: key 1 comes down over 41 and 40, key 2 repeats 43 and passes 39, although the chord
    // itself has a major third in both cases.
    for (const Case& c : std::vector<Case>{{kBassClassical, 1, {43, 41, 40, 38, 36}},
                                           {kBassClassical, 2, {43, 43, 39, 38, 36}},
                                           {kBassMelodic, 1, {43, 41, 40, 38, 36}}}) {
        SCOPED_TRACE(c.kind * 10 + c.key);
        Workspace.ClearChordList();
        CurrentStyle.keyMode = c.key;
        // The chord is only 96 ticks long, yet the close takes its full length: four quarters and
        // a final note at 384. The closing line does not shrink to fit the chord.
        AddChord(96, "CMPd");
        std::vector<PlayedNote> notes = Play(c.kind);
        EXPECT_THAT(PitchesOf(notes), ElementsAreArray(c.closing));
        EXPECT_THAT(TicksOf(notes), ElementsAre(0, 96, 192, 288, 384));
        EXPECT_EQ(notes.back().duration, 188);
    }
    // Melodic in minor: the fourth note is the bass or a semitone below it, at velocity 59.
    CurrentStyle.keyMode = 2;
    // The loop above ended with the same single chord still in the list, so only the key has to
    // change. The set gathers the fourth note over 20 seeds.
    std::set<int> fourths;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        std::vector<PlayedNote> notes = Play(kBassMelodic);
        // Has to stop the test when it fails, because the lines below index the first four notes.
        ASSERT_EQ(notes.size(), 5u);
        EXPECT_THAT(std::vector<int>({notes[0].pitch, notes[1].pitch, notes[2].pitch}),
                    ElementsAre(43, 41, 39));
        EXPECT_EQ(notes[3].velocity, 59);
        fourths.insert(notes[3].pitch);
    }
    // Comparing the whole set demands that both outcomes turn up among the seeds and that no third
    // one does. The chord's bass is 36, so the lower choice is 35.
    EXPECT_EQ(fourths, (std::set<int>{35, 36}));
}

// Over a bar whose next chord lies a fifth below, the bass walks down 1, 3 and 5 semitones.
TEST_F(BassGeneratorTest, ClassicalApproachesANextBassAFifthAway) {
    // Equal weights for all tones keep the approach notes where the semitone steps put them, so
    // the figures can be written down exactly.
    CurrentStyle.scaleCode = 11;
    CurrentStyle.SetOwnScale("xxxx999999999999");
    AddChord(384, "GMPd");
    AddChord(384, "CMPd");
    // A second C chord keeps the one approached from being the last of the list, where the closing
    // line would come in.
    AddChord(384, "CMPd");
    std::set<std::vector<int>> figures;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SeedRandom(seed);
        figures.insert(PitchesOf(Before(Play(kBassClassical), 384)));
    }
    // From 43 the steps of 1, 3 and 5 semitones give 42, 40 and 38, with the next bass at 36. The
    // two figures differ only in whether the opening 43 is struck once or twice, and both have to
    // turn up within the 30 seeds.
    EXPECT_EQ(figures, (std::set<std::vector<int>>{{43, 42, 40, 38}, {43, 43, 42, 40, 38}}));
}

TEST_F(BassGeneratorTest, BluseLeavesTheSeventhBeatSilentWithoutASeventh) {
    // The code's last letter `d` makes the fixture store a seventh of 0, which is the case tested.
    // The G and C chords at the end keep the four bars under test away from the close of the tune,
    // and the notes over them are cut off.
    AddChords(4, 384, "CMPd");
    AddChord(384, "GMPd");
    AddChord(384, "CMPd");
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        for (const PlayedNote& note : Before(Play(kBassBluse), 4 * 384)) {
            EXPECT_EQ(note.velocity, 104);
            // Ticks 192 and 240 are the two eighths of beat 2, counted from 0. The check applies
            // only when a note is there, so a silent beat passes as well. The one pitch allowed is
            // 33, three semitones below the bass of 36.
            if (note.tick % 384 == 192 || note.tick % 384 == 240) {
                EXPECT_EQ(note.pitch, 33) << "only the 1/4 alternative sounds on beat 2";
            }
        }
    }
}

TEST_F(BassGeneratorTest, MonoTonesHoldTheirPedal) {
    AddChord(384, "CMPd");
    AddChord(384, "GMPd");
    AddChord(192, "FMPd");
    // Two notes for each chord of 384 ticks and one for the 192 make five. All stay on 36,
    // although the basses of the G and F chords are 43 and 41.
    EXPECT_THAT(PitchesOf(Play(kBassMonoTone)), ElementsAre(36, 36, 36, 36, 36));
    std::vector<PlayedNote> notes = Play(kBassSecondMonoTone);
    ASSERT_FALSE(notes.empty());
    // The second mono tone starts on 45, nine semitones above the first chord's bass, and uses no
    // pitch but 45 and 43 over all three chords.
    EXPECT_EQ(notes.front().pitch, 45);
    for (const PlayedNote& note : notes)
        EXPECT_TRUE(note.pitch == 45 || note.pitch == 43);
}

TEST_F(BassGeneratorTest, UnknownCodesShowTheBackingPatternError) {
    AddChord(384, "CMPd");
    for (int code : {0, 22, -5}) {
        EXPECT_TRUE(Play(code).empty());
        // Boxes add up over the loop, so the last one is the one to look at. The code has to be 39
        // for zero, for a number above the kinds and for a negative one alike.
        EXPECT_EQ(Codes().back(), 39);
    }
}

// Every chord begins with a bass note, also after chords whose length is no whole number of the
// writer's steps: a remainder is not played, but the bass stays with the chords.
TEST_F(BassGeneratorTest, EveryChordStartsWithANoteWhateverTheChordLengths) {
    for (int kind = kFirstBassKind; kind <= kLastBassKind; ++kind) {
        if (kind == kBassTrans || kind == kBassLongRiff || kind == kBassCustom)
            continue;
        for (int meter : {0, 1, 2}) {
            for (int feel : {0, 3}) {
                SCOPED_TRACE(std::to_string(kind) + " meter " + std::to_string(meter) + " feel " +
                             std::to_string(feel));
                Workspace.ClearChordList();
                CurrentStyle.meter = meter;
                CurrentStyle.tripletFeel = feel;
                int bar = TicksPerBarForMeter(meter);
                // The lengths of 400 and of a bar plus 40 leave remainders: 400 is eight eighths
                // of 48 and 16 ticks over. A writer that moved on by its own steps alone would
                // start the next chord 16 ticks early, and the error would stay for the rest of
                // the tune.
                const std::vector<std::pair<int, std::string_view>> chords = {
                    {bar, "CMPs"}, {400, "AmPs"},     {192, "FMPS"}, {bar + 40, "GMPs"},
                    {96, "DmPs"},  {2 * bar, "GMPs"}, {bar, "EmPd"}, {bar, "CMPd"}};
                std::vector<int64_t> starts;
                int64_t tick = 0;
                for (const auto& [length, code] : chords) {
                    AddChord(length, code);
                    // The start is noted before the length is added. In 4/4 the chords start at 0,
                    // 384, 784, 976, 1400, 1496, 2264 and 2648.
                    starts.push_back(tick);
                    tick += length;
                }
                // The seed follows from the case, so a failing one gives the same draws whatever
                // ran before it. Two cases may share a seed, as meter 1 with feel 0 and meter 0
                // with feel 3 do, but they still differ in their settings.
                SeedRandom(static_cast<uint32_t>(kind * 7 + meter * 3 + feel));
                std::vector<PlayedNote> notes = Play(kind);
                std::vector<int64_t> ticks = TicksOf(notes);
                std::set<int64_t> onsets(ticks.begin(), ticks.end());
                // Only the onsets at chord starts are required; other notes may lie anywhere
                // between them.
                for (int64_t start : starts)
                    EXPECT_TRUE(onsets.count(start)) << "no note at " << start;
                for (const PlayedNote& note : notes) {
                    EXPECT_GE(note.pitch, 13);
                    EXPECT_LE(note.pitch, 127);
                }
            }
        }
    }
}

TEST_F(BassGeneratorTest, BuildBassTrackSetsUpTimesAndShiftsThePart) {
    CurrentStyle.bassKind = kBassGeneral;
    AddChord(384, "CMPd");
    {
        PartTrack track(kTrackStateNotes);
        BuildBassTrack(track);
        std::vector<test::TrackRow> rows = test::TrackRows(track);
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front().channel, kBassChannel);
        // Exactly one program change is expected, and it carries the voice number 33 that the
        // fixture gave the bass channel.
        std::vector<test::TrackRow> programs = test::RowsOfType(track, kEventProgramChange);
        ASSERT_EQ(programs.size(), 1u);
        EXPECT_EQ(programs[0].value, 33);
        EXPECT_THAT(PitchesOf(test::SoundingNotes(track)), ElementsAre(36, 48, 36, 48));
        EXPECT_EQ(rows.back().type, kEventMeta);
        // The closing meta event is timed from the start of the last note at 192, not from that
        // note's end or from the end of the chord at 384.
        EXPECT_EQ(rows.back().tick, 192 + kPartTrackTail);
    }
    // Both shifts are checked in one go. Starting at the second bar moves every note by 384 ticks,
    // so 0 and 192 become 384 and 576, and one octave down turns 36 and 48 into 24 and 36.
    AppSettings.StartAtSecondBar = 1;
    CurrentStyle.partOctave[kBassChannel] = -1;
    {
        PartTrack track(kTrackStateNotes);
        BuildBassTrack(track);
        std::vector<PlayedNote> notes = test::SoundingNotes(track);
        EXPECT_THAT(TicksOf(notes), ElementsAre(384, 384, 576, 576));
        EXPECT_THAT(PitchesOf(notes), ElementsAre(24, 36, 24, 36));
    }
    // A shift no file should hold folds the notes into range instead of overflowing.
    CurrentStyle.partOctave[kBassChannel] = 0x7FFFFFFF;
    {
        PartTrack track(kTrackStateNotes);
        BuildBassTrack(track);
        // Only the range is checked, since the pitch that folding arrives at is not what matters
        // here. The start at the second bar is still on but does not affect pitches.
        for (const PlayedNote& note : test::SoundingNotes(track)) {
            EXPECT_GE(note.pitch, 0);
            EXPECT_LE(note.pitch, 127);
        }
    }
}

TEST_F(BassGeneratorTest, AddBassTrackAppendsNothingWhenTheBassIsOff) {
    AddChord(384, "CMPd");
    CurrentStyle.bassKind = kBassGeneral;
    PartTrackArray tracks;
    // The voice decides whether there is a bass at all: the kind is already set and a chord is
    // there, yet nothing may be appended. The same array is used again below, so its single track
    // can only come from the second call.
    CurrentStyle.partVoice[kBassChannel] = kVoiceOff;
    AddBassTrack(tracks);
    EXPECT_TRUE(tracks.empty());
    CurrentStyle.partVoice[kBassChannel] = 33;
    AddBassTrack(tracks);
    // Has to stop the test on failure, since the next line reads the first track.
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0]->GetChannel(), kBassChannel);
}

} // namespace
} // namespace zep
