/*
 * Builds section chord lists and On Chord plans by hand, then checks the bass interval of each
 * chord, the joined list in Workspace.ChordList, and the key changes and transpositions made on
 * it. Bass intervals are semitones from the chord's root up to the bass note, so 0 means the root
 * is in the bass. The assembly tests call Plan before AssembleChordList, which reads the section
 * order and leaves its results in Workspace and TuneKeyChanges. Style settings persist within a
 * test, so later checks build on earlier ones.
 */
#include "compose/chords/ChordAssembly.h"

#include "compose/shared/ComposeWorkspace.h"
#include "music/theory/ChordRecord.h"
#include "music/theory/ChordTones.h"
#include "tests/compose/ComposeTestSupport.h"

#include <initializer_list>
#include <set>

namespace zep {
namespace {

using test::ComposeTest;

class ChordAssemblyTest : public ComposeTest {
protected:
    // Gives every chord the same length and keeps the order of the codes, so a code's place in the
    // braces is its chord index.
    static PartEventList Chords(std::initializer_list<const char*> codes, int length = 384) {
        PartEventList list;
        for (const char* code : codes)
            list.AddChord(ChordTones(MakeChordRecord(static_cast<uint16_t>(length), ChordCode(code))));
        return list;
    }

    // Sections as given, each played the given number of times.
    static void Plan(std::initializer_list<PartEventList> sections, int plays) {
        ComposeWorkspace& w = Workspace;
        w.sectionCount = static_cast<int32_t>(sections.size());
        // Starting the order afresh lets one test call Plan twice without the first order staying
        // in front of the second.
        w.sectionOrderCount = 0;
        int k = 0;
        for (const PartEventList& section : sections) {
            w.sectionChords[static_cast<size_t>(k)].CopyFrom(section);
            // Sections are stored from index 0 but numbered from 1 in the order, so the count goes
            // up between the two uses. Two sections played twice give the order 1, 1, 2, 2.
            ++k;
            for (int i = 0; i < plays; ++i)
                w.AppendSectionOrder(k);
        }
    }

    // One walk variable is handed to every call, so the chords are visited from index 0 upwards,
    // as a walking bass needs.
    static std::vector<int> BassIntervals(const OnChordPlan& plan, int section, const PartEventList& chords) {
        std::vector<int> intervals;
        int walk = 0;
        for (int i = 0; i < chords.Count(); ++i)
            intervals.push_back(BassIntervalFor(plan, section, i, chords, walk));
        return intervals;
    }
};

TEST_F(ChordAssemblyTest, PicksPutTheThirdFifthOrSeventhInTheBass) {
    CurrentStyle.onChord = 1;
    PartEventList chords = Chords({"CMPS", "AmPs", "GMPs", "FMPS", "DmPs", "EmPs", "BmdS"});
    OnChordPlan plan;
    // The bass mode is set on a section this test does not ask about, which leaves the picks alone
    // to decide. A pick reads as section, chord index and chord tone.
    plan.bassModeSection = 3;
    plan.bassMode = 1;
    plan.picks = {{{0, 0, 3}, {0, 6, 7}, {1, 0, 5}, {0, 0, 5}, {2, 42, 7}}};
    // The later pick on chord 0 wins; chord 6 gets a seventh.
    EXPECT_EQ(BassIntervals(plan, 0, chords), (std::vector<int>{7, 0, 0, 0, 0, 0, 11}));
    // Repeated picks fill the remaining places and change nothing. The size of the third follows
    // the chord: 4 semitones over C major, 3 over A minor. The "x" entries only bring the last
    // chord to index 6.
    plan.picks = {{{0, 0, 3}, {0, 6, 3}, {0, 6, 3}, {0, 6, 3}, {0, 6, 3}}};
    EXPECT_EQ(BassIntervals(plan, 0, Chords({"CMPS", "x", "x", "x", "x", "x", "AmPs"})),
              (std::vector<int>{4, 0, 0, 0, 0, 0, 3}));
    plan.picks = {{{1, 0, 7}, {1, 6, 7}, {0, 6, 3}, {0, 6, 3}, {0, 6, 3}}};
    // The seventh follows the chord too: 10 semitones for the minor seventh on G, 11 for the major
    // seventh on C.
    EXPECT_EQ(BassIntervals(plan, 1, Chords({"GMPs", "x", "x", "x", "x", "x", "CMPS"})),
              (std::vector<int>{10, 0, 0, 0, 0, 0, 11}));

    // The plan still holds its picks, but with On Chord off every chord has its root in the bass.
    CurrentStyle.onChord = 0;
    EXPECT_EQ(BassIntervals(plan, 1, Chords({"GMPs", "x", "x", "x", "x", "x", "CMPS"})),
              (std::vector<int>(7, 0)));
}

TEST_F(ChordAssemblyTest, PedalAndWalkingBassesFollowTheSectionsFirstRoot) {
    CurrentStyle.onChord = 1;
    OnChordPlan plan;
    plan.picks = {{{2, 0, 5}, {2, 24, 5}, {0, 0, 5}, {0, 0, 5}, {0, 0, 5}}};
    plan.bassModeSection = 2;

    // Chord 0 keeps its pick, the fifth, even in the section with the bass mode; the held note is
    // that chord's root, not the picked G.
    plan.bassMode = 1;
    // The bass stays on C: a fifth over F, a fourth over G, a minor third over A.
    EXPECT_EQ(BassIntervals(plan, 2, Chords({"CMPS", "FMPS", "GMPs", "AmPs", "CMPS"})),
              (std::vector<int>{7, 7, 5, 3, 0}));

    plan.bassMode = 2;
    // Under a held C the bass walks down the scale: C B A G F E D C.
    std::vector<const char*> codes(26, "CMPS");
    PartEventList held;
    for (const char* code : codes)
        held.AddChord(ChordTones(MakeChordRecord(96, ChordCode(code))));
    // The pick gives 7 on chord 0, and the walk starts from C on chord 1. The list has 26 chords
    // so that index 24, which has a pick of its own, lies beyond the walk's reach.
    std::vector<int> walk = BassIntervals(plan, 2, held);
    EXPECT_EQ(std::vector<int>(walk.begin(), walk.begin() + 9),
              (std::vector<int>{7, 0, 11, 9, 7, 5, 4, 2, 0}));
    EXPECT_EQ(walk[24], 7) << "past chord 23 the pick stands";
    for (int interval : walk) {
        EXPECT_GE(interval, 0);
        EXPECT_LT(interval, 12);
    }
    // Another section is left to the picks.
    EXPECT_EQ(BassIntervals(plan, 1, Chords({"CMPS", "FMPS"})), (std::vector<int>{0, 0}));
}

TEST_F(ChordAssemblyTest, TheListPlaysTheSectionsInOrderAndClosesOnFinalChord) {
    Workspace.finalChord = ChordCode("AmPs");
    Plan({Chords({"AmPs", "DmPs"}, 384), Chords({"FMPS", "EMPs"}, 192)}, 2);
    // The result counts units of 96 ticks, closing chord included: (1536 + 768 + 768) / 96 = 32.
    EXPECT_EQ(AssembleChordList(Workspace.sectionChords), (4 * 384 + 4 * 192 + 768) / 96);
    std::vector<std::string> codes;
    for (const ChordTones& chord : Workspace.ChordList) {
        codes.emplace_back(chord.code.View());
        EXPECT_EQ(std::string(chord.bassInterval, 2), "00") << "On Chord is off";
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"AmPs", "DmPs", "AmPs", "DmPs", "FMPS", "EMPs", "FMPS", "EMPs",
                                               "AmPs"}));
    EXPECT_EQ(Workspace.ChordList.back().length, 768);

    CurrentStyle.meter = 2;
    AssembleChordList(Workspace.sectionChords);
    EXPECT_EQ(Workspace.ChordList.back().length, 576);

    CurrentStyle.progressionMethod = 8;
    // The count of 8 is two sections of two chords, each played twice. It also shows that each
    // assembly rebuilds the list instead of adding to the previous one.
    AssembleChordList(Workspace.sectionChords);
    EXPECT_EQ(Workspace.ChordCount(), 8) << "custom chords get no closing chord";
    EXPECT_EQ(Workspace.ChordList.back().code, ChordCode("EMPs"));
}

TEST_F(ChordAssemblyTest, AFullListStillEndsOnTheClosingChord) {
    std::vector<const char*> many(300, "GMPs");
    PartEventList section;
    for (const char* code : many)
        section.AddChord(ChordTones(MakeChordRecord(96, ChordCode(code))));
    // Two plays give 600 chords before the closing one. The closing chord must still hold the last
    // place, at full length, when the list stops at its limit.
    Plan({section}, 2);
    AssembleChordList(Workspace.sectionChords);
    EXPECT_EQ(Workspace.ChordCount(), kChordListLimit);
    EXPECT_EQ(Workspace.ChordList.back().code, Workspace.finalChord);
    EXPECT_EQ(Workspace.ChordList.back().length, 768);
}

TEST_F(ChordAssemblyTest, KeyChangesBeginAtTheirSectionPositions) {
    Plan({Chords({"CMPS", "GMPs"}), Chords({"FMPS", "DMPs"}), Chords({"CMPS", "EmPs", "AmPs"})}, 3);
    for (int seed = 1; seed <= 30; ++seed) {
        SeedRandom(static_cast<uint32_t>(seed));
        AssembleChordList(Workspace.sectionChords);
        const KeyChangePlan& plan = TuneKeyChanges;
        ASSERT_GE(plan.firstPosition, 2);
        ASSERT_LE(plan.firstPosition, 4);
        ASSERT_GE(plan.secondPosition, 5);
        ASSERT_LE(plan.secondPosition, 8);
        // Positions 0 to 5 hold sections of two chords and positions 6 to 8 the section of three,
        // so position 7 begins at chord 12 + 3 = 15.
        auto chordsBefore = [](int position) {
            return position < 6 ? 2 * position : 12 + 3 * (position - 6);
        };
        EXPECT_EQ(plan.firstChordIndex, chordsBefore(plan.firstPosition));
        EXPECT_EQ(plan.secondChordIndex, chordsBefore(plan.secondPosition));
        // Sections 1 and 2 end on dominant sevenths: G7 leads back to C, so a shift is drawn; D7
        // leads to G.
        if (plan.firstPosition == 4) {
            // Position 3 is the first play of section 2, so a change at position 4 comes right
            // after its D7.
            EXPECT_EQ(plan.firstShift, 7) << "after D7";
        }
        // Positions 5 and 6 both follow a play of section 2; later ones follow A minor, and their
        // shift is drawn.
        if (plan.secondPosition <= 6) {
            EXPECT_EQ(plan.secondShift, 7) << "after D7";
        }
        // A shift of 0 or 12 would leave the key where it was, so both are excluded.
        for (int shift : {plan.firstShift, plan.secondShift}) {
            EXPECT_GE(shift, 1);
            EXPECT_LE(shift, 11);
        }
    }

    // A plan longer than the order changes nothing.
    Plan({Chords({"CMPS"})}, 2);
    // The order has only positions 0 and 1, and the first change comes at 2 at the earliest. The
    // -1 must replace the indices left by the loop above.
    AssembleChordList(Workspace.sectionChords);
    EXPECT_EQ(TuneKeyChanges.firstChordIndex, -1);
    EXPECT_EQ(TuneKeyChanges.secondChordIndex, -1);
}

TEST_F(ChordAssemblyTest, KeyShiftsLeadIntoTheKeyOfAClosingDominant) {
    struct Case {
        const char* last;
        int shift; // 0: drawn
    };
    // The fixed shifts equal the dominant's root plus 5, modulo 12: D is 2 and gives 7, A is 9 and
    // gives 2, B flat is 10 and gives 3. G7 would give 0, which is no change, so its shift is
    // drawn, as it is after a major seventh, a minor chord or an empty list.
    const Case cases[] = {{"DMPs", 7}, {"AMPs", 2}, {"bMPs", 3}, {"GMPs", 0},
                          {"GMPS", 0}, {"GmPs", 0}, {nullptr, 0}};
    for (const Case& c : cases) {
        Workspace.ClearChordList();
        if (c.last)
            Workspace.AddChord(MakeChordRecord(384, ChordCode(c.last)), 0);
        std::set<int> shifts;
        for (int seed = 1; seed <= 40; ++seed) {
            SeedRandom(static_cast<uint32_t>(seed));
            shifts.insert(KeyShiftAmount());
        }
        if (c.shift != 0) {
            EXPECT_EQ(shifts, std::set<int>{c.shift}) << c.last;
        } else {
            // Over 40 seeds, more than five different values show that the shift is really drawn
            // and not a fixed fallback.
            EXPECT_GT(shifts.size(), 5u) << (c.last ? c.last : "empty");
            EXPECT_GE(*shifts.begin(), 1);
            EXPECT_LE(*shifts.rbegin(), 11);
        }
    }
}

TEST_F(ChordAssemblyTest, ChordKeyChangesMoveTheChordsFromTheIndex) {
    for (const char* code : {"CMPS", "FMPS", "BMPs"})
        Workspace.AddChord(MakeChordRecord(384, ChordCode(code)), 0);
    // The root is stored beside the code, so both are checked to stay put for a chord before the
    // index.
    uint8_t firstRoot = Workspace.ChordList[0].root;
    // The argument is the first chord to move, not the distance. Each chord from there rises a
    // semitone: F becomes G flat, written with a small g, and B wraps round to C.
    TransposeChordsUp(1);
    EXPECT_EQ(Workspace.ChordList[0].code, ChordCode("CMPS"));
    EXPECT_EQ(Workspace.ChordList[0].root, firstRoot);
    EXPECT_EQ(Workspace.ChordList[1].code, ChordCode("gMPS"));
    EXPECT_EQ(Workspace.ChordList[2].code, ChordCode("CMPs"));
    // From index 0 the whole list goes down a semitone: the first C wraps to B, and the last chord
    // returns to the B it started from.
    TransposeChordsDown(0);
    EXPECT_EQ(Workspace.ChordList[0].code, ChordCode("BMPS"));
    EXPECT_EQ(Workspace.ChordList[2].code, ChordCode("BMPs"));
}

} // namespace
} // namespace zep
