/*
 * Checks the melody of one section, the repeated attempts around it and the joining of sections
 * into a part. GenerateSectionMelody turns a list of chords into chord and note events.
 * ComposeSectionMelodies does this for the sections planned in the workspace, tries again when a
 * melody leaves the range and stores the results in sectionParts; AssemblePart then plays those in
 * section order and empties them. Style, workspace and the stop and batch flags are shared
 * globals, so a test sets what it needs before it composes.
 */
#include "compose/melody/MelodyGenerator.h"
#include "compose/chords/ChordAssembly.h"
#include "compose/melody/MelodyPitches.h"
#include "compose/melody/MelodyRhythms.h"
#include "music/common/ProgressStars.h"
#include "music/theory/ChordRecord.h"
#include "tests/compose/MelodyFixture.h"
#include "tests/music/FakeChordContext.h"

#include <string>
#include <vector>

namespace zep {
namespace {

using test::NoteLengths;
using test::NoteValues;
using test::TicksOf;

class MelodyGeneratorTest : public test::MelodyFixture {
protected:
    MelodyGeneratorTest() : scope_(context_) {
        // Tests that compare pitches would otherwise also meet rests, whose pitch is 0. The tests
        // about rests raise the rate themselves.
        Melody().restRate = 0;
        Melody().noteLengthMode = kLengthShort;
    }

    static PartEventList Section(std::initializer_list<int> lengths) {
        PartEventList chords;
        const char* codes[] = {"CMPS", "FMPS", "GMPs", "AmPs"};
        int i = 0;
        for (int length : lengths)
            chords.AddChord(
                ChordTones(MakeChordRecord(static_cast<uint16_t>(length), ChordCode(codes[i++ % 4]))));
        return chords;
    }

    // The notes under chord event `chord` (0-based) of a section melody.
    static std::vector<PartEvent> NotesOfChord(const PartEventList& melody, int chord) {
        std::vector<PartEvent> notes;
        // Starting at -1, notes ahead of the first chord belong to no chord; the first chord event
        // raises the count to 0.
        int seen = -1;
        for (const PartEvent& event : melody) {
            if (event.kind == kPartEventChord)
                ++seen;
            else if (seen == chord)
                notes.push_back(event);
        }
        return notes;
    }

    // Sections of the workspace, each played twice.
    void PlanSections(std::initializer_list<std::initializer_list<int>> sections) {
        ComposeWorkspace& w = Workspace;
        w.Reset();
        w.sectionCount = 0;
        for (auto lengths : sections) {
            // Sections are stored from index 0, but the order list holds section numbers from 1,
            // so the count goes up between the two uses. Two sections give the order 1, 1, 2, 2.
            w.sectionChords[static_cast<size_t>(w.sectionCount)] = Section(lengths);
            ++w.sectionCount;
            w.AppendSectionOrder(w.sectionCount);
            w.AppendSectionOrder(w.sectionCount);
        }
    }

    // A range that holds no note, set directly as an editor may: no style check stands between it
    // and the composer.
    void ImpossibleRange() {
        // No pitch is at least 70 and at most 60, so a melody with a sounding note cannot pass.
        // Only rests get through.
        Melody().lowestNote = 70;
        Melody().highestNote = 60;
        Melody().algorithm = kAlgorithmMonoNote;
    }

    test::FakeChordContext context_;

private:
    ScopedChordContext scope_;
};

TEST_F(MelodyGeneratorTest, FoldIntoRangeMovesByOctavesOnlyInAWideRange) {
    Melody().lowestNote = 60;
    Melody().highestNote = 72;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        SeedRandom(seed);
        int note = 40;
        FoldIntoRange(kPartMelody, note);
        // Whole octaves would take 40 to 64. In a range of one octave the note lands instead
        // within 2 semitones of the edge it was beyond.
        ASSERT_TRUE(note >= 60 && note <= 62) << note;
        note = 90;
        FoldIntoRange(kPartMelody, note);
        ASSERT_TRUE(note >= 70 && note <= 72) << note;
    }
    Melody().lowestNote = 50;
    Melody().highestNote = 80;
    int note = 30;
    FoldIntoRange(kPartMelody, note);
    // Here octaves are enough: 30 + 24 = 54, the first such step that reaches 50.
    EXPECT_EQ(note, 54);
    note = 0;
    FoldIntoRange(kPartMelody, note);
    EXPECT_EQ(note, 0);
}

TEST_F(MelodyGeneratorTest, InPartRangeCases) {
    struct Case {
        int note;
        int result;
        int after;
    };
    // The note goes in by reference. 49 and 81 are refused and left alone, while 11 and 128 are
    // turned into rests, and a rest counts as in range. A caller must therefore read the note
    // again after the call.
    for (Case c : {Case{50, 1, 50}, Case{80, 1, 80}, Case{49, 0, 49}, Case{81, 0, 81}, Case{11, 1, 0},
                   Case{128, 1, 0}, Case{0, 1, 0}}) {
        int note = c.note;
        EXPECT_EQ(InPartRange(note, kPartMelody), c.result) << c.note;
        EXPECT_EQ(note, c.after) << c.note;
    }
}

TEST_F(MelodyGeneratorTest, RestRateNineWithFractuationSilencesEveryNote) {
    Melody().restRate = 9;
    Melody().algorithm = kAlgorithmFractuation;
    SeedRandom(7);
    PartEventList out;
    ASSERT_EQ(GenerateSectionMelody(state, 0, kPartMelody, Section({384, 384, 768}), out), 1);
    std::vector<int32_t> notes = NoteValues(out);
    ASSERT_FALSE(notes.empty());
    for (int32_t note : notes)
        EXPECT_EQ(note, 0);
    // Rests keep their length: 384 + 384 + 768 = 1536, so the section stays full although nothing
    // sounds.
    EXPECT_EQ(TicksOf(out, kPartEventNote), 1536);
}

TEST_F(MelodyGeneratorTest, MonoNotePlaysTheMiddleOfTheRange) {
    Melody().algorithm = kAlgorithmMonoNote;
    Melody().lowestNote = 48;
    Melody().highestNote = 72;
    SeedRandom(3);
    PartEventList out;
    ASSERT_EQ(GenerateSectionMelody(state, 0, kPartMelody, Section({384, 384}), out), 1);
    for (int32_t note : NoteValues(out))
        EXPECT_EQ(note, 60);
}

TEST_F(MelodyGeneratorTest, RhythmRepeatGivesAnEqualChordTheFirstChordsLengths) {
    Melody().repeat = 2;
    Melody().algorithm = kAlgorithmDirectional;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        PartEventList out;
        // The two chords are CMPS and FMPS, so equal means of the same length here, not of the
        // same code.
        ASSERT_EQ(GenerateSectionMelody(state, 0, kPartMelody, Section({384, 384}), out, true), 1);
        std::vector<PartEvent> first = NotesOfChord(out, 0);
        std::vector<PartEvent> second = NotesOfChord(out, 1);
        ASSERT_EQ(first.size(), second.size());
        for (size_t i = 0; i < first.size(); ++i)
            ASSERT_EQ(first[i].length, second[i].length);
    }
}

TEST_F(MelodyGeneratorTest, PitchRepeatGivesAnEqualChordTheFirstChordsRests) {
    Melody().repeat = 2;
    Melody().algorithmRepeat = 2;
    Melody().algorithm = kAlgorithmJumpFilter;
    Melody().restRate = 5;
    // Counts the rests that were compared, since without one the loop would pass having tested
    // nothing.
    int rests = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SeedRandom(seed);
        PartEventList out;
        ASSERT_EQ(GenerateSectionMelody(state, 0, kPartMelody, Section({384, 384}), out, true), 1);
        std::vector<PartEvent> first = NotesOfChord(out, 0);
        std::vector<PartEvent> second = NotesOfChord(out, 1);
        ASSERT_EQ(first.size(), second.size());
        // A note after a rest keeps its own pitch, so only rests are sure to repeat (the first note
        // of a chord excepted, which follows the previous chord's last note).
        for (size_t i = 1; i < first.size(); ++i) {
            if (first[i].note == 0 && first[i - 1].note != 0) {
                ++rests;
                ASSERT_EQ(second[i].note, 0) << "seed " << seed << " note " << i;
            }
        }
    }
    EXPECT_GT(rests, 0);
}

TEST_F(MelodyGeneratorTest, EveryNoteLengthModeKeepsTheMelodyInStepWithItsChords) {
    // Mode 0 may draw a unit of 0, and "Short Long" may be left anticipating by a failed attempt;
    // neither may cost the melody its place against the chords.
    for (int mode : {0, 1, 6, 8, 9}) {
        Melody().noteLengthMode = mode;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            SeedRandom(seed);
            // Set by hand before each section because state lasts through both loops. Even seeds
            // start as a failed attempt may leave it, odd ones without the anticipation.
            state.rhythm.anticipation = seed % 2 == 0;
            PartEventList out;
            ASSERT_EQ(GenerateSectionMelody(state, 0, kPartMelody, Section({384, 192, 192, 768}), out, true),
                      1);
            ASSERT_EQ(TicksOf(out, kPartEventNote), 1536) << "mode " << mode << " seed " << seed;
        }
    }
}

TEST_F(MelodyGeneratorTest, ASectionThatCannotStayInRangeEndsAfterItsAttemptsWithOneWholeMelody) {
    ImpossibleRange();
    PlanSections({{384, 384}});
    SeedRandom(1);
    ASSERT_EQ(ComposeSectionMelodies(state, kPartMelody), 1);
    const PartEventList& melody = Workspace.sectionParts[0];
    // If failed attempts stayed in the list, both sums would be a multiple of the section's 384 +
    // 384 ticks.
    EXPECT_EQ(TicksOf(melody, kPartEventChord), 768);
    EXPECT_EQ(TicksOf(melody, kPartEventNote), 768);
    for (int32_t note : NoteValues(melody))
        EXPECT_EQ(note, 0);
    int notices = 0;
    for (const std::string& text : platform.messages.Texts())
        notices += text == "Loop error";
    // Integer division gives one notice for each full kLoopNoticeEvery failures, with the last
    // attempt left out. A limit of 100 and a notice every 50 would make it 99 / 50, so one.
    EXPECT_EQ(notices, (kMaxSectionAttempts - 1) / kLoopNoticeEvery);
}

TEST_F(MelodyGeneratorTest, FailedAttemptsLeaveNothingBehind) {
    Melody().lowestNote = 64;
    Melody().highestNote = 67;
    Melody().algorithm = kAlgorithmLagrange;
    PlanSections({{384, 384, 768}, {768, 768}});
    SeedRandom(4);
    ASSERT_EQ(ComposeSectionMelodies(state, kPartMelody), 1);
    for (int i = 0; i < 2; ++i) {
        const PartEventList& melody = Workspace.sectionParts[static_cast<size_t>(i)];
        EXPECT_EQ(TicksOf(melody, kPartEventNote), TicksOf(melody, kPartEventChord));
        EXPECT_EQ(TicksOf(melody, kPartEventChord), 1536);
    }
}

TEST_F(MelodyGeneratorTest, AStopRequestEndsTheSearchAndTheBatchRun) {
    ImpossibleRange();
    Melody().noteLengthMode = kLengthLongAndEven;
    PlanSections({{384}});
    // Raised before the call, while the impossible range keeps the search from succeeding first.
    // The return value of 0 tells a stopped search from a finished one.
    StopRequestFlag.store(1);
    BatchRunFlag.store(1);
    EXPECT_EQ(ComposeSectionMelodies(state, kPartMelody), 0);
    EXPECT_EQ(BatchRunFlag.load(), 0);
    EXPECT_EQ(Melody().noteLengthMode, kLengthLongAndEven);
    // The flag is global, and left at 1 it would stop later searches too. The checks above are
    // EXPECT, which do not leave the function on failure, so this line is always reached.
    StopRequestFlag.store(0);
}

TEST_F(MelodyGeneratorTest, LongAndEvenTurnsShortForTheLaterSectionsAndIsRestored) {
    Melody().noteLengthMode = kLengthLongAndEven;
    Melody().algorithm = kAlgorithmMonoNote;
    PlanSections({{384}, {384}, {384}, {384}});
    ClearProgressStars();
    SeedRandom(2);
    ASSERT_EQ(ComposeSectionMelodies(state, kPartMelody), 1);
    EXPECT_EQ(Melody().noteLengthMode, kLengthLongAndEven);
    EXPECT_EQ(ProgressStarText(), "****");
    // "Long and Even" never plays sixteenths: the later sections' "Short" may.
    for (int i = 0; i < 3; ++i)
        for (int32_t length : NoteLengths(Workspace.sectionParts[static_cast<size_t>(i)]))
            EXPECT_GE(length, 48);
}

TEST_F(MelodyGeneratorTest, AssemblePartPlaysTheSectionsInOrderAndMarksTheKeyChanges) {
    PlanSections({{384}, {768}});
    Workspace.sectionParts[0].AddChord(ChordTones(MakeChordRecord(384, ChordCode("CMPS"))));
    Workspace.sectionParts[0].AddNote(384, 60);
    Workspace.sectionParts[1].AddChord(ChordTones(MakeChordRecord(768, ChordCode("GMPs"))));
    Workspace.sectionParts[1].AddNote(384, 67);
    Workspace.sectionParts[1].AddNote(384, 0);
    // Play 2, counted from 0, is the first of the second section. The two plays of the first
    // section put two events each before it, so its chord lands at index 4. The four plays do not
    // reach position 5.
    TuneKeyChanges.firstPosition = 2;
    TuneKeyChanges.secondPosition = 5;
    TuneKeyChanges.firstMelodyIndex = 0;
    PartEventList out;
    // A leftover event that must be gone afterwards: the four plays bring 2 + 2 + 3 + 3 events,
    // which is the 10 counted below.
    out.AddNote(1, 1);
    EXPECT_EQ(AssemblePart(kPartMelody, Workspace.sectionParts, out), 0);
    EXPECT_EQ(NoteValues(out), (std::vector<int32_t>{60, 60, 67, 0, 67, 0}));
    EXPECT_EQ(out.Count(), 10);
    EXPECT_EQ(out[4].chordCode, ChordCode("GMPs"));
    EXPECT_EQ(TuneKeyChanges.firstMelodyIndex, 4);
    EXPECT_TRUE(Workspace.sectionParts[0].Empty());
    EXPECT_TRUE(Workspace.sectionParts[1].Empty());
}

TEST_F(MelodyGeneratorTest, ChordLengthChecksOfThreeFourAndSevenEight) {
    struct Case {
        int meter;
        int method;
        int length;
        int message;
    };
    // A 3/4 bar has 3 * 96 = 288 ticks and a 7/8 bar 7 * 48 = 336, and those lengths pass.
    // Progression method 8 is exempt, and meter 0 accepts even 100. A message of 0 means that none
    // is expected.
    for (Case c : {Case{1, 0, 288, 0}, Case{1, 0, 576, 0}, Case{1, 0, 384, 4}, Case{2, 0, 336, 0},
                   Case{2, 0, 288, 5}, Case{2, 8, 288, 0}, Case{0, 0, 100, 0}}) {
        platform.messages.Clear();
        CurrentStyle.meter = c.meter;
        CurrentStyle.progressionMethod = c.method;
        CheckChordLength(c.length);
        if (c.message == 0) {
            EXPECT_EQ(platform.messages.Count(), 0u) << c.length;
        } else {
            ASSERT_EQ(platform.messages.Count(), 1u);
            EXPECT_EQ(platform.messages.Shown()[0].code, c.message);
        }
    }
}

TEST_F(MelodyGeneratorTest, IsChordToneCases) {
    ChordRecord gSeventh = MakeChordRecord(384, ChordCode("GMPs"));
    ChordRecord bDiminished = MakeChordRecord(384, ChordCode("bmds"));
    struct Case {
        int note;
        const ChordRecord& record;
        int expected;
    };
    // For GMPs only G, B and D count; its seventh, F at 65, is refused. The lower-case bmds stands
    // on B flat, 70, with 73 and 76 above it.
    for (Case c : {Case{67, gSeventh, 1}, Case{71, gSeventh, 1}, Case{62, gSeventh, 1}, Case{65, gSeventh, 0},
                   Case{70, bDiminished, 1}, Case{73, bDiminished, 1}, Case{76, bDiminished, 1},
                   Case{77, bDiminished, 0}}) {
        EXPECT_EQ(IsChordTone(c.note, c.record), c.expected) << c.note;
    }
    EXPECT_EQ(IsChordTone(60, ChordRecord{}), 0);
    // Comes last in the test, since in this mode even the root G is refused.
    AppMode.store(kModeConvert);
    EXPECT_EQ(IsChordTone(67, gSeventh), 0);
}

TEST_F(MelodyGeneratorTest, TonicByKey) {
    CurrentStyle.keyMode = 1;
    // C comes back as 12 and not as 0, so the result cannot be compared directly with a pitch
    // taken modulo 12.
    EXPECT_EQ(TonicPitchClass(), 12);
    CurrentStyle.keyMode = 2;
    EXPECT_EQ(TonicPitchClass(), 9);
}

} // namespace
} // namespace zep
