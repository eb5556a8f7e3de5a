/*
 * Joins the section chord lists into the tune's chord list, giving each chord a bass interval and
 * noting where the two key changes begin. Each assembly first draws a fresh bass plan and fresh
 * key-change positions, then walks the section order once. The shifts and indices stay in
 * TuneKeyChanges, and the chords themselves are not moved here; the transpose functions do that as
 * a separate step.
 */
#include "compose/chords/ChordAssembly.h"

#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/RootLetters.h"
#include "compose/shared/StyleOptions.h"
#include "music/common/Random.h"
#include "music/theory/ChordRecord.h"
#include "style/StyleTable.h"

#include <algorithm>

namespace zep {

KeyChangePlan TuneKeyChanges;

namespace {

constexpr int kPedalBass = 1;
constexpr int kWalkingBass = 2;
constexpr int kLastBassModeChord = 23;

int PitchClassOf(char root) {
    // Adding 12 before the second remainder keeps the result in 0..11 even when the converted
    // letter is negative.
    return ((RootLetterToPitchClass(root) % 12) + 12) % 12;
}

int ClosingChordTicks() {
    return CurrentStyle.meter == 0 ? 768 : 576;
}

// The walking bass steps over the notes a semitone above the key's scale.
bool IsSkippedWalkStep(int offset) {
    // From a first root of 0 the walk sounds 0, 11, 9, 7, 5, 4, 2 and 0 again: steps 2, 4, 6, 9
    // and 11 are passed over.
    return offset == -11 || offset == -9 || offset == -6 || offset == -4 || offset == -2;
}

} // namespace

OnChordPlan MakeOnChordPlan() {
    OnChordPlan plan;
    for (OnChordPick& pick : plan.picks) {
        pick.section = RandomBetween(0, 3);
        // A position beyond the end of its section matches no chord, so in short sections some
        // picks have no effect.
        pick.position = RandomBetween(0, 7) * 6;
        // With even draws the seventh comes half the time, the third and the fifth a quarter each.
        if (RandomBetween(1, 2) == 1)
            pick.kind = 7;
        else
            pick.kind = RandomBetween(1, 2) == 1 ? 3 : 5;
    }
    plan.bassModeSection = RandomBetween(0, 3);
    if (RandomBetween(1, 2) == 1)
        plan.bassMode = kPedalBass;
    else
        plan.bassMode = RandomBetween(1, 2) == 1 ? kWalkingBass : 0;
    return plan;
}

void PickShiftPositions() {
    // Only the indices are reset. The shifts keep their old values, so an index of -1 is what
    // tells that a change was not reached.
    TuneKeyChanges.firstChordIndex = -1;
    TuneKeyChanges.secondChordIndex = -1;
    // The ranges 2..4 and 5..8 do not overlap, so the first change comes before the second.
    TuneKeyChanges.firstPosition = RandomBetween(2, 4);
    TuneKeyChanges.secondPosition = RandomBetween(5, 8);
}

int KeyShiftAmount() {
    const ComposeWorkspace& w = Workspace;
    if (w.ChordCount() > 0) {
        const ChordCode& last = w.ChordList.back().code;
        if (last.Third() == 'M' && last.Fifth() == 'P' && last.Seventh() == 's') {
            // A dominant seventh resolves a fourth up: root 2 gives 2 + 5 = 7 semitones. Root 7
            // gives 12 % 12 = 0, which is no key change, so a shift is drawn instead.
            int shift = (PitchClassOf(last.Root()) + 5) % 12;
            if (shift != 0)
                return shift;
        }
    }
    return RandomBetween(1, 11);
}

int BassIntervalFor(const OnChordPlan& plan, int section, int index, const PartEventList& chords,
                    int& walkStep) {
    if (CurrentStyle.onChord != 1 || index < 0 || index >= chords.Count())
        return 0;
    const ChordCode& chord = chords[index].chordCode;
    int interval = 0;
    // When two picks fall on the same chord, the later one in the plan wins.
    for (const OnChordPick& pick : plan.picks) {
        if (pick.section != section || pick.position != index)
            continue;
        switch (pick.kind) {
        case 3:
            interval = chord.Third() == 'M' ? 4 : 3;
            break;
        case 5:
            interval = 7;
            break;
        default:
            interval = chord.Seventh() == 's' ? 10 : 11;
            break;
        }
    }
    // The bass mode overrides a pick on chords 1 to 23. Chord 0 keeps its pick, and bass mode 0
    // leaves the picks in force.
    if (section == plan.bassModeSection && index >= 1 && index <= kLastBassModeChord) {
        char firstRoot = chords[0].chordCode.Root();
        if (plan.bassMode == kPedalBass) {
            interval = RootLetterInterval(firstRoot, chord.Root());
        } else if (plan.bassMode == kWalkingBass) {
            int first = PitchClassOf(firstRoot);
            if (IsSkippedWalkStep(first - walkStep))
                ++walkStep;
            // The counter advances with each walking chord, so the chords of a pass must be asked
            // for once each and in order.
            int down = walkStep++;
            // The interval counts up from the chord's own root: first root 0, 3 steps down and
            // chord root 5 give -8, which wraps to 4, a major third.
            interval = (((first - down - PitchClassOf(chord.Root())) % 12) + 12) % 12;
        }
    }
    return interval;
}

int32_t AssembleChordList(const PartEventListArray& sectionChords) {
    ComposeWorkspace& w = Workspace;
    w.ClearChordList();
    OnChordPlan plan = MakeOnChordPlan();
    PickShiftPositions();

    bool closed = CurrentStyle.progressionMethod != kChordMethodCustom;
    // The closing chord always keeps its place.
    int limit = closed ? kChordListLimit - 1 : kChordListLimit;
    for (int p = 0; p < w.sectionOrderCount && w.ChordCount() < limit; ++p) {
        // The shift is worked out before the section's chords are added, because it depends on the
        // chord that ends the section before. The index then points at the next chord to be added.
        if (p == TuneKeyChanges.firstPosition) {
            TuneKeyChanges.firstShift = KeyShiftAmount();
            TuneKeyChanges.firstChordIndex = w.ChordCount();
        }
        if (p == TuneKeyChanges.secondPosition) {
            TuneKeyChanges.secondShift = KeyShiftAmount();
            TuneKeyChanges.secondChordIndex = w.ChordCount();
        }
        int section = w.sectionOrder[static_cast<size_t>(p)] - 1;
        if (section < 0 || section >= kMaxSections)
            continue;
        const PartEventList& chords = sectionChords[static_cast<size_t>(section)];
        // Each pass through a section restarts the walk, so a repeated section gets the same
        // walking bass again.
        int walkStep = 0;
        for (int i = 0; i < chords.Count() && w.ChordCount() < limit; ++i) {
            const PartEvent& event = chords[i];
            ChordRecord record =
                MakeChordRecord(static_cast<uint16_t>(std::clamp(event.length, 0, 0xFFFF)), event.chordCode);
            w.AddChord(record, BassIntervalFor(plan, section, i, chords, walkStep));
        }
    }
    if (closed)
        w.AddChord(MakeChordRecord(static_cast<uint16_t>(ClosingChordTicks()), w.finalChord), 0);
    // A beat is 96 ticks, so the closing chord alone adds 8 beats in 4/4 and 6 in the other
    // meters.
    return w.ChordListTicks() / 96;
}

// A negative index is raised to 0 and shifts the whole list, so the -1 of a change that was not
// reached must be tested for before the call. An index past the end does nothing.
void TransposeChordsUp(int32_t from) {
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < Workspace.ChordList.size(); ++i)
        Workspace.ChordList[i].TransposeUp();
}

void TransposeChordsDown(int32_t from) {
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < Workspace.ChordList.size(); ++i)
        Workspace.ChordList[i].TransposeDown();
}

} // namespace zep
