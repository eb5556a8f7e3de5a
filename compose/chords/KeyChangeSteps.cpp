/*
 * Carries out the planned key changes by calling a transposing move once per unit of shift. When
 * the chords move too, each pass moves them before the part list, so both take the same number of
 * steps.
 */
#include "compose/chords/KeyChangeSteps.h"

#include "compose/chords/ChordAssembly.h"

namespace zep {

namespace {

void Repeat(int times, void (*moveChords)(int32_t), PartEventList& list, void (PartEventList::*move)(int32_t),
            int32_t chordIndex, int32_t listIndex) {
    for (int i = 0; i < times; ++i) {
        if (moveChords != nullptr)
            moveChords(chordIndex);
        (list.*move)(listIndex);
    }
}

} // namespace

void ApplyKeyChangeSteps(PartEventList& list, bool moveChords) {
    const KeyChangePlan& keys = TuneKeyChanges;
    auto up = moveChords ? TransposeChordsUp : nullptr;
    auto down = moveChords ? TransposeChordsDown : nullptr;
    // With shifts of 5 and 9 the sum is 14, so the first change goes down 12 - 5 = 7 and the
    // second up 9: a net rise of 2, not 14.
    if (keys.firstMelodyIndex != 0 && keys.firstChordIndex != -1) {
        // Two changes that add up past an octave reach the first key from above.
        if (keys.firstShift + keys.secondShift > 12 && keys.firstShift < keys.secondShift)
            Repeat(12 - keys.firstShift, down, list, &PartEventList::TransposeDown, keys.firstChordIndex,
                   keys.firstMelodyIndex);
        else
            Repeat(keys.firstShift, up, list, &PartEventList::TransposeUp, keys.firstChordIndex,
                   keys.firstMelodyIndex);
    }
    if (keys.secondMelodyIndex != 0 && keys.secondChordIndex != -1)
        Repeat(keys.secondShift, up, list, &PartEventList::TransposeUp, keys.secondChordIndex,
               keys.secondMelodyIndex);
}

} // namespace zep
