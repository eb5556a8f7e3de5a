/*
 * Plans a tune's sections and fills each with chords and lengths. The plan comes first, since it
 * fixes how many lists are filled; next all sections but the last are walked chord by chord, and
 * the last becomes a cadence that resolves the section before it. The style decides where lengths
 * and chords come from: charts or fixed patterns for lengths, and knowledge text, motion rules or
 * plain chance for chords. The workspace's final chord must be set before any of this, as every
 * walk starts on it.
 */
#include "compose/chords/ChordProgression.h"

#include "compose/chords/ChordChoice.h"
#include "compose/chords/ChordMotion.h"
#include "compose/chords/KnowledgeFiles.h"
#include "compose/chords/TimeCharts.h"
#include "compose/shared/RootLetters.h"
#include "compose/shared/StyleOptions.h"
#include "music/common/Messages.h"
#include "music/common/Random.h"
#include "music/theory/ChordRecord.h"
#include "music/theory/ChordTones.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <vector>

namespace zep {

namespace {

constexpr int kUndefinedMessage = 0;
constexpr int kManyBars = 30;

// The chord a section walk stands on between steps.
ChordCode WalkChord = kDefaultChord;

bool EveryChordOneBar() {
    return CurrentStyle.chordLength == 1;
}

int StyleBars() {
    return std::clamp(CurrentStyle.tuneBars, kMinTuneBars, kMaxTuneBars);
}

int OneChordTicks() {
    switch (CurrentStyle.meter) {
    case 0:
        return 768;
    case 1:
        return 576;
    default:
        return 336;
    }
}

void AddSectionChord(PartEventList& list, int length, const ChordCode& code) {
    // Clamped because a chord record holds its length in 16 bits.
    ChordTones chord(MakeChordRecord(static_cast<uint16_t>(std::clamp(length, 0, 0xFFFF)), code));
    list.AddChord(chord);
}

void FillLengths(ChordLengths& lengths, const KnowledgeText& chart) {
    // Any length code but the fixed one (style files bring any number) takes the charts, as the
    // default does.
    if (CurrentStyle.patternLength == kPatternLengthFixed)
        MakeFixedChordLengths(lengths);
    else
        ChooseTimeChart(lengths, chart);
}

int SectionCount() {
    if (CurrentStyle.chordStyle == kChordStyleOneChord)
        return 3;
    int bars = StyleBars();
    if (!EveryChordOneBar()) {
        int count;
        do
            count = bars > kManyBars ? RandomFavouring(5, 13) : RandomFavouring(4, 12);
        while (count < 2);
        return count;
    }
    int count = 0;
    if (CurrentStyle.patternLength == kPatternLengthFixed)
        count = ((bars - 2) / 4) / 2;
    else
        count = (bars - 2) / RandomBetween(4, 6);
    if (count < 1) {
        ShowNumberedError(kUndefinedMessage);
        return 0;
    }
    return count;
}

int SectionRepeats() {
    // The fixed pattern must repeat exactly twice, because the section count above was halved for
    // it.
    if (CurrentStyle.chordStyle == kChordStyleOneChord || CurrentStyle.patternLength == kPatternLengthFixed)
        return 2;
    return StyleBars() > kManyBars ? RandomFavouring(2, 4) : RandomFavouring(2, 3);
}

// The chord after the current one; byMotion tells whether the motion rules chose it.
ChordCode NextWalkChord(const ChordCode& current, bool& byMotion) {
    byMotion = false;
    // These two styles come before the progression method and override it. The three-chord style
    // stays with the pattern text even when the method is motion.
    switch (CurrentStyle.chordStyle) {
    case kChordStyleRandom:
        return RandomChordCode();
    case kChordStyleSubDominant:
        return NextSubDominantChord(current);
    default:
        break;
    }
    if (CurrentStyle.progressionMethod != kChordMethodMotion ||
        CurrentStyle.chordStyle == kChordStyleThreeChords)
        return PickTransition(current, Knowledge.pattern);
    byMotion = true;
    return NextChordByMotion(current);
}

} // namespace

// Draws 1 to high, with two extra draws that both become the favoured value: for 2 and 3, the
// draws 1 to 5 give 2 three times in five, and 1 and 3 once each.
int RandomFavouring(int favoured, int high) {
    int r = RandomBetween(1, high + 2);
    return r > high ? favoured : r;
}

ChordCode LastChordOfList(const PartEventList& list) {
    return list.Empty() ? kDefaultChord : list[list.Count() - 1].chordCode;
}

void MakeSectionPlan() {
    ComposeWorkspace& w = Workspace;
    w.sectionCount = std::min(SectionCount(), kMaxSections);
    w.sectionOrderCount = 0;
    // Repeats of a section follow each other directly, as in 1, 1, 2, 2, 2, 3, 3. Numbers in the
    // order start at 1, while the section lists are indexed from 0.
    for (int section = 1; section <= w.sectionCount; ++section) {
        int repeats = SectionRepeats();
        for (int i = 0; i < repeats; ++i)
            w.AppendSectionOrder(section);
    }
}

void MakeSectionChordLists() {
    ComposeWorkspace& w = Workspace;
    ClearPartEventListArray(w.sectionChords);
    for (ChordLengths& lengths : w.chordLengths)
        lengths.fill(0);
    // The last section is left empty here for the cadence, which needs the finished chords of the
    // section before it.
    for (int k = 0; k + 1 < w.sectionCount; ++k)
        MakeSectionChords(w.sectionChords[static_cast<size_t>(k)], w.chordLengths[static_cast<size_t>(k)]);
}

// Walks the lengths until the first 0 and places one chord on each. WalkChord is set back to the
// final chord at the start, so nothing carries over from the section before.
void MakeSectionChords(PartEventList& list, ChordLengths& lengths) {
    const ChordCode finalChord = Workspace.finalChord;
    WalkChord = finalChord;
    FillLengths(lengths, Knowledge.timecht);
    // The last slot stays 0, so every look one entry ahead stays inside the array.
    constexpr int kLast = kChordLengthSlots - 1;
    auto at = [&](int index) -> int32_t& { return lengths[static_cast<size_t>(std::min(index, kLast))]; };

    int i = 0;
    while (i < kLast && at(i) != 0) {
        if (CurrentStyle.chordStyle == kChordStyleOneChord) {
            WalkChord = finalChord;
            // Only lengths that are in use are overwritten; the 0 that ends them stays, so the
            // chart still decides how many chords there are.
            at(i) = OneChordTicks();
        } else if (EveryChordOneBar()) {
            at(i) = CurrentBarTicks();
        }

        if (CurrentStyle.meter == 0 && WalkChord.Third() == 'M' && WalkChord.Seventh() == 's' &&
            RandomBetween(1, 3) == 1 && at(i) >= 384 && CurrentStyle.chordStyle != kChordStyleThreeChords &&
            CurrentStyle.patternLength != kPatternLengthFixed) {
            // A dominant seventh prepared by its suspended fourth; the next length is given up.
            ChordCode sus4 = WalkChord;
            sus4.letters[1] = '4';
            int half = at(i) / 2;
            AddSectionChord(list, half, sus4);
            // Taking the remainder rather than a second half keeps the full length when it is odd;
            // 384 splits into 192 and 192.
            AddSectionChord(list, at(i) - half, WalkChord);
            i += 2;
        } else {
            AddSectionChord(list, at(i), WalkChord);
            i += 1;
        }

        bool byMotion;
        WalkChord = NextWalkChord(WalkChord, byMotion);
        // The length after this one must be in use, or the section would end on the passing chord.
        // WalkChord itself is not changed, so the next round lands on the chord being approached.
        if (byMotion && (at(i) == 96 || at(i) == 192) && at(i + 1) != 0 && RandomBetween(1, 4) == 1) {
            // A passing chord a semitone off the coming one.
            ChordCode passing = WalkChord;
            passing.letters[0] = RandomBetween(1, 2) == 1 ? RootLetterSemitoneUp(passing.Root())
                                                          : RootLetterSemitoneDown(passing.Root());
            AddSectionChord(list, at(i), passing);
            i += 1;
        }
    }
}

void MakeFinalSection(PartEventList& list, const ChordCode& previous, ChordLengths& lengths) {
    FillLengths(lengths, Knowledge.restime);
    // Counted before any length is replaced; the same count then sets how many chords the cadence
    // must have.
    int count = CountChordLengths(lengths);
    if (EveryChordOneBar())
        std::fill_n(lengths.begin(), count, CurrentBarTicks());
    std::vector<ChordCode> chords = CurrentStyle.progressionMethod == kChordMethodMotion
                                        ? MakeCadenceByMotion(previous, count)
                                        : PickCadence(previous, count, Knowledge.resolut);
    for (int i = 0; i < count && i < static_cast<int>(chords.size()); ++i)
        AddSectionChord(list, lengths[static_cast<size_t>(i)], chords[static_cast<size_t>(i)]);
}

void MakeChordProgression() {
    MakeSectionPlan();
    MakeSectionChordLists();
    ComposeWorkspace& w = Workspace;
    // With fewer than two sections there is no earlier chord to resolve, and no chord list is
    // filled at all.
    if (w.sectionCount >= 2) {
        size_t last = static_cast<size_t>(w.sectionCount - 1);
        MakeFinalSection(w.sectionChords[last], LastChordOfList(w.sectionChords[last - 1]),
                         w.chordLengths[last]);
    }
}

} // namespace zep
