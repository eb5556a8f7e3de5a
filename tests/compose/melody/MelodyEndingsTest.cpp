/*
 * Checks how a melody closes and how the second voice goes along with it. The ending functions add
 * notes to a list from a starting pitch and a scale of weights; AddMelodyEnding puts the closing
 * chord first and lets the part, its ornament and the progression method decide what follows.
 * SecondVoicePitch is tried note by note. It keeps a reference pitch in the caller's variable and
 * its last note in the composer state, so the order of calls matters.
 */
#include "compose/melody/MelodyEndings.h"
#include "compose/melody/SecondVoice.h"
#include "music/common/Chance.h"
#include "tests/compose/MelodyFixture.h"
#include "tests/music/FakeChordContext.h"

#include <vector>

namespace zep {
namespace {

using test::NoteLengths;
using test::NoteValues;
using test::SeedWhere;
using test::TicksOf;

// Four lead-in characters, then one weight for each semitone from C to B. The seven notes of C
// major weigh 9 and the other five 0.
constexpr std::string_view kCMajor = "xxxx909099090909";
constexpr std::string_view kSilent = "xxxx000000000000";

class MelodyEndingsTest : public test::MelodyFixture {
protected:
    MelodyEndingsTest() : scope_(context_) {}
    test::FakeChordContext context_;

private:
    // Declared after context_, from which it is built: members are constructed in order of
    // declaration and destroyed in reverse, so the context outlives the scope.
    ScopedChordContext scope_;
};

TEST_F(MelodyEndingsTest, TheMajorFanfareFillsTwoBarsAndClosesOnLeadingTonesAndTheTonic) {
    ScaleString scale(kCMajor);
    for (bool up : {true, false}) {
        // The predicate makes the draw that chooses the direction. Seeding again with the seed
        // found lets the fanfare meet the same draw.
        uint32_t seed = SeedWhere([&] { return (RandomDirection() == 1) == up; });
        SeedRandom(seed);
        PartEventList out;
        // C sharp weighs 0: the fanfare first moves onto D (up) or C (down).
        EndWithFanfare(kPartMelody, out, 61, scale);
        EXPECT_EQ(TicksOf(out, kPartEventNote), 576);
        std::vector<int32_t> notes = NoteValues(out);
        std::vector<int32_t> lengths = NoteLengths(out);
        std::vector<int32_t> tailNotes(notes.end() - 9, notes.end());
        std::vector<int32_t> tailLengths(lengths.end() - 9, lengths.end());
        EXPECT_EQ(tailNotes, (std::vector<int32_t>{59, 60, 59, 60, 59, 60, 59, 60, 60}));
        // Six times 24, twice 48 and once 192 make 432 ticks, which leaves 144 of the 576 for the
        // opening of the fanfare.
        EXPECT_EQ(tailLengths, (std::vector<int32_t>{24, 24, 24, 24, 24, 24, 48, 48, 192}));
        EXPECT_EQ(notes[0], up ? 62 : 60);
    }
}

TEST_F(MelodyEndingsTest, EveryEndingStaysInTheRangeAndEndsWhateverTheScale) {
    CurrentStyle.partParams[kPartMelody].lowestNote = 55;
    CurrentStyle.partParams[kPartMelody].highestNote = 70;
    for (int key : {1, 2}) {
        CurrentStyle.keyMode = key;
        for (std::string_view scaleText : {kCMajor, kSilent}) {
            ScaleString scale(scaleText);
            for (uint32_t seed = 1; seed <= 50; ++seed) {
                for (auto ending : {EndWithFanfare, EndWandering, EndOnScaleWalk}) {
                    SeedRandom(seed);
                    PartEventList out;
                    // Starts from 41 to 90 lie below, inside and above the range of 55 to 70, so
                    // the endings also have to bring back a start that is outside.
                    ending(kPartMelody, out, 40 + static_cast<int>(seed), scale);
                    ASSERT_FALSE(out.Empty());
                    for (int32_t note : NoteValues(out))
                        ASSERT_TRUE(note == 0 || (note >= 55 && note <= 70)) << note;
                }
                SeedRandom(seed);
                PartEventList fanfare;
                EndWithFanfare(kPartMelody, fanfare, 64, scale);
                ASSERT_EQ(TicksOf(fanfare, kPartEventNote), 576);
            }
        }
    }
}

TEST_F(MelodyEndingsTest, TheMelodyEndingOpensWithTheClosingChordAndFollowsTheSettings) {
    struct Case {
        int part;
        int ornament;
        int method;
        int last;
        std::vector<int32_t> lengths;
        std::vector<int32_t> notes;
    };
    // With C major weights: from C (72) the scale walk stops at once and closes a fourth up, on F.
    const Case cases[] = {
        {kPartMelody, 0, 0, 72, {96, 192}, {72, 77}},
        {kPartObligato, 0, 0, 65, {192}, {72}},
        {kPartObligato, 1, 0, 65, {}, {}},
        {kPartMelody, 0, 8, 72, {}, {}},
        // A last note that cannot play starts from the C under the middle of the range (60); the
        // major tonic is the C above.
        {kPartObligato, 0, 0, 0, {192}, {72}},
    };
    for (const Case& c : cases) {
        // Both settings are written for each case, since the style is shared and would keep the
        // values of the case before.
        CurrentStyle.partParams[c.part].ornament = c.ornament;
        CurrentStyle.progressionMethod = c.method;
        SeedRandom(1);
        PartEventList out;
        AddMelodyEnding(c.part, out, c.last);
        ASSERT_GE(out.Count(), 1);
        EXPECT_EQ(out[0].kind, kPartEventChord);
        EXPECT_EQ(out[0].length, 768);
        EXPECT_EQ(out[0].chordCode, ChordCode("CMPS"));
        EXPECT_EQ(NoteLengths(out), c.lengths);
        EXPECT_EQ(NoteValues(out), c.notes);
    }
}

TEST_F(MelodyEndingsTest, SecondVoiceMirrorsTheMelodyBelowIt) {
    ScaleString scale(kCMajor);
    Melody().voicing = 1;
    int reference = 0;
    // First note: the reference starts 2 below, the mirror 4 below, the walk goes on to the next
    // strong tone below that.
    EXPECT_EQ(SecondVoicePitch(state.voice, kPartMelody, reference, 72, scale), 67);
    // 72 mirrored about 70 is 68, a G sharp of weight 0, so the walk went one further down to G,
    // 67. The reference itself stays at 70 for the next call.
    EXPECT_EQ(reference, 70);
    // Reference and voice state run on from pass to pass, so the bound of one octave is tried
    // after leaps of the melody as well.
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        SeedRandom(seed);
        int melody = RandomBetween(50, 90);
        int voice = SecondVoicePitch(state.voice, kPartMelody, reference, melody, scale);
        ASSERT_TRUE(voice <= melody && voice >= melody - 12) << melody << " " << voice;
    }
    // Without strong tones below there is no mirror: the voice doubles the melody.
    reference = 0;
    EXPECT_EQ(SecondVoicePitch(state.voice, kPartMelody, reference, 72, ScaleString(kSilent)), 72);
}

TEST_F(MelodyEndingsTest, SecondVoiceOverMelodyRests) {
    ScaleString scale(kCMajor);
    int reference = 0;
    Melody().voicing = 1;
    SecondVoicePitch(state.voice, kPartMelody, reference, 72, scale);
    EXPECT_EQ(SecondVoicePitch(state.voice, kPartMelody, reference, 0, scale), 0);
    EXPECT_EQ(state.voice.secondVoiceNote, 0);

    // Voicing 2 holds or echoes its last note over a few rests, then lets it go.
    Melody().voicing = 2;
    int held = SecondVoicePitch(state.voice, kPartMelody, reference, 72, scale);
    SeedRandom(6);
    bool released = false;
    for (int i = 0; i < 40 && !released; ++i) {
        int voice = SecondVoicePitch(state.voice, kPartMelody, reference, 0, scale);
        ASSERT_TRUE(voice == 0 || voice == held || voice == held + 12) << voice;
        // A returned 0 alone does not mean that the voice has let go; the remembered note shows
        // that. The limit of 40 rests turns a voice that holds on into a failure instead of an
        // endless loop.
        released = state.voice.secondVoiceNote == 0;
    }
    EXPECT_TRUE(released);
}

TEST_F(MelodyEndingsTest, TheSecondVoiceEndingFollowsTheMelodyEnding) {
    PartEventList ending;
    Melody().ornament = 1;
    uint32_t seed = SeedWhere([] { return OneIn(4); });
    SeedRandom(seed);
    AddMelodyEnding(kPartMelody, ending, 61);
    PartEventList voice;
    AddSecondVoiceEnding(state, ending, voice, 61, kPartMelody);
    EXPECT_EQ(NoteLengths(voice), NoteLengths(ending));

    // With the ornament off, the voice no longer follows the lengths of the ending it is given,
    // which is still the ornamented one, but plays a single tonic.
    Melody().ornament = 0;
    PartEventList tonic;
    AddSecondVoiceEnding(state, ending, tonic, 65, kPartMelody);
    EXPECT_EQ(NoteValues(tonic), std::vector<int32_t>{72});
}

} // namespace
} // namespace zep
