// A whole melody over a progression made from the shipped knowledge files.

#include "compose/chords/ChordAssembly.h"
#include "compose/chords/ChordProgression.h"
#include "compose/chords/KnowledgeFiles.h"
#include "compose/melody/MelodyGenerator.h"
#include "compose/melody/MelodyRhythms.h"
#include "tests/compose/MelodyFixture.h"

#include <string>
#include <vector>

namespace zep {
namespace {

using test::TicksOf;

// Holds copies of the event lists, because the next Compose resets the workspace they come from
// and two runs could not be compared otherwise.
struct MelodyRun {
    std::vector<PartEvent> melody;
    std::vector<PartEvent> secondVoice;
    // Read from the chord list before the melody is composed, so it measures the length
    // independently of the melody code.
    int32_t chordListTicks = 0;
};

class MelodyAcceptanceTest : public test::MelodyFixture {
protected:
    MelodyAcceptanceTest() { CurrentPlatform().programFolder = ZEP_BUILD_DIR; }

    // Makes the style current with its ornament and effect off, then composes a progression and its
    // melody from the seed with a fresh composer state.
    MelodyRun Compose(const StyleData& style, uint32_t seed) {
        SetCurrentStyle(style);
        Melody().ornament = 0;
        Melody().effect = 0;
        // Custom chords come from the song editor, not from the knowledge files.
        if (CurrentStyle.progressionMethod == 8)
            CurrentStyle.progressionMethod = 0;
        // Seeding comes before the chords are made, so the seed settles the progression as well as
        // the melody. Seeding later would let the chords depend on earlier draws.
        SeedRandom(seed);
        EXPECT_EQ(LoadKnowledgeFiles(), 1);
        ComposeWorkspace& w = Workspace;
        w.Reset();
        MakeChordProgression();
        AssembleChordList(w.sectionChords);

        // A state left over from an earlier run would carry its memory into this one, and the same
        // seed could then give another melody.
        ComposerState fresh;
        MelodyRun run;
        run.chordListTicks = w.ChordListTicks();
        EXPECT_EQ(ComposeMelodyParts(fresh), 1);
        run.melody.assign(w.melody.begin(), w.melody.end());
        run.secondVoice.assign(w.secondVoice.begin(), w.secondVoice.end());
        return run;
    }
};

// The events before the ending, which opens with the last chord event.
std::vector<PartEvent> WithoutEnding(const std::vector<PartEvent>& events) {
    // Walks back until end is one past the last chord event, then drops that chord too. For chord,
    // note, note, chord, note it stops at 4 and keeps the first three events; a list without a
    // chord gives an empty result.
    size_t end = events.size();
    while (end > 0 && events[end - 1].kind != kPartEventChord)
        --end;
    return std::vector<PartEvent>(events.begin(), events.begin() + static_cast<long>(end > 0 ? end - 1 : 0));
}

int32_t Ticks(const std::vector<PartEvent>& events, int32_t kind) {
    int32_t ticks = 0;
    for (const PartEvent& event : events)
        if (event.kind == kind)
            ticks += event.length;
    return ticks;
}

bool SameEvents(const std::vector<PartEvent>& a, const std::vector<PartEvent>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].length != b[i].length || a[i].note != b[i].note || a[i].kind != b[i].kind ||
            !(a[i].chordCode == b[i].chordCode))
            return false;
    return true;
}

// A style for every pair of note-length mode and pitch algorithm, with the meter, key, feel and
// the other melody settings varied from case to case.
StyleData VariedStyle(int lengthMode, int algorithm) {
    // Different for each pair: modes 1 to 9 with algorithms 1 to 7 give 10 to 72 without a gap.
    // Mode 1 with algorithm 1 gives 10, and so meter 1, key mode 1, 32 bars and a range of 51 to
    // 63.
    int i = 9 * algorithm + lengthMode;
    StyleData style{};
    ResetStyleData(style);
    FinishStyleData(style);
    style.meter = i % 3;
    style.keyMode = 1 + i % 2;
    if (style.keyMode == 2) {
        style.SetPatternFileName("PATTERN.DB2");
        style.SetResolutFileName("RESOLUT.DB2");
    }
    style.chordStyle = i % 4 == 0 ? 7 : 2 + i % 3;
    style.progressionMethod = i % 5 == 0 ? 1 : 0;
    style.tripletFeel = i % 4 == 1 ? 3 : (i % 4 == 2 ? 1 : 0);
    style.tuneBars = 16 + 4 * (i % 6);
    PartParams& melody = style.partParams[kPartMelody];
    melody.noteLengthMode = lengthMode;
    melody.algorithm = algorithm;
    melody.dissonance = i % 11;
    melody.syncopation = i % 2;
    melody.restRate = 1 + i % 7;
    melody.voicing = i % 3;
    // Dividing by 3 first keeps tension out of step with meter, voicing and repeat, which all take
    // i % 3.
    melody.tension = (i / 3) % 3;
    melody.repeat = i % 3;
    melody.algorithmRepeat = (i / 2) % 3;
    melody.algorithmStrength = (i / 5) % 2;
    melody.lowestNote = 48 + i % 7;
    // One octave when i is a multiple of 5, otherwise 24 to 32 semitones, so narrow and wide
    // ranges both come up.
    melody.highestNote = melody.lowestNote + (i % 5 == 0 ? 12 : 24 + i % 9);
    return style;
}

TEST_F(MelodyAcceptanceTest, EveryModeAndAlgorithmGivesAMelodyThatFillsItsChordsWithinItsRange) {
    for (int algorithm = 1; algorithm <= 7; ++algorithm) {
        for (int lengthMode = 1; lengthMode <= 9; ++lengthMode) {
            SCOPED_TRACE("mode " + std::to_string(lengthMode) + ", algorithm " + std::to_string(algorithm));
            MelodyRun run = Compose(VariedStyle(lengthMode, algorithm), 1000 + 9 * algorithm + lengthMode);

            std::vector<PartEvent> body = WithoutEnding(run.melody);
            int32_t chordTicks = Ticks(body, kPartEventChord);
            // An empty body would turn the next comparison into 0 against 0, which passes without
            // showing anything.
            ASSERT_GT(chordTicks, 0);
            // Rests are note events of pitch 0 and count here, so notes and rests together must
            // last as long as the chords.
            EXPECT_EQ(Ticks(body, kPartEventNote), chordTicks);
            // The chord list also holds the closing chord, which the ending plays.
            int32_t closingChord = CurrentStyle.meter == 0 ? 768 : 576;
            EXPECT_EQ(chordTicks, run.chordListTicks - closingChord);
            int lowest = Melody().lowestNote;
            int highest = Melody().highestNote;
            for (const PartEvent& event : run.melody) {
                // The whole melody is tested here, ending included. A rest has pitch 0 and is
                // exempt from the range.
                if (event.kind == kPartEventNote && event.note != 0) {
                    ASSERT_GE(event.note, lowest);
                    ASSERT_LE(event.note, highest);
                }
            }
            if (Melody().voicing != 0) {
                std::vector<PartEvent> voiceBody = WithoutEnding(run.secondVoice);
                EXPECT_EQ(Ticks(voiceBody, kPartEventNote), Ticks(voiceBody, kPartEventChord));
            }
        }
    }
}

TEST_F(MelodyAcceptanceTest, TheSameSeedGivesTheSameMelody) {
    for (int algorithm : {1, 3, 5, 6}) {
        StyleData style = VariedStyle(algorithm + 2, algorithm);
        MelodyRun first = Compose(style, 77);
        MelodyRun second = Compose(style, 77);
        EXPECT_TRUE(SameEvents(first.melody, second.melody));
        EXPECT_TRUE(SameEvents(first.secondVoice, second.secondVoice));
        // A neighbouring seed must change something, or the equalities above would also hold for a
        // composer that ignores its seed.
        MelodyRun other = Compose(style, 78);
        EXPECT_FALSE(SameEvents(first.melody, other.melody));
    }
}

} // namespace
} // namespace zep
