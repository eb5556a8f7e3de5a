#pragma once

#include "compose/shared/PartEventList.h"

#include <array>
#include <cstdint>

namespace zep {

// Where the bass of the tune's chords leaves their root ("On Chord"), drawn anew for each assembly.
struct OnChordPick {
    // 0..3, counted among the section chord lists.
    int section = 0;
    // Chord index within the section: 0, 6, ..., 42.
    int position = 0;
    // 3 third, 5 fifth, 7 seventh in the bass.
    int kind = 3;
};

struct OnChordPlan {
    std::array<OnChordPick, 5> picks{};
    // 0 none, 1 pedal (the bass stays on the section's first root), 2 walking down the scale.
    int bassMode = 0;
    int bassModeSection = 0;
};

// The two key changes planned for a tune, applied after the melody is made.
struct KeyChangePlan {
    // Positions in the section order.
    int32_t firstPosition = 2;
    int32_t secondPosition = 5;
    // Semitones up, 1..11.
    int32_t firstShift = 0;
    int32_t secondShift = 0;
    // Chord list indices where the changes begin; -1 none.
    int32_t firstChordIndex = -1;
    int32_t secondChordIndex = -1;
    // Melody event indices, set when the melody is assembled; 0 none.
    int32_t firstMelodyIndex = 0;
    int32_t secondMelodyIndex = 0;
};

extern KeyChangePlan TuneKeyChanges;

// Rebuilds the workspace's chord list from the sections in playing order, with their bass
// intervals and the key-change indices, closed by finalChord (unless the chords are custom).
// Returns the beats of the list.
int32_t AssembleChordList(const PartEventListArray& sectionChords);

OnChordPlan MakeOnChordPlan();
// Draws the key-change positions and forgets the chord indices.
void PickShiftPositions();
// The shift of a key change after the chords so far: into the key a closing dominant seventh leads
// to, else drawn.
int KeyShiftAmount();

// The semitones 0..11 from the root of chord `index` of the section up to its bass. walkStep is
// the walking bass's counter for the current pass through the section.
int BassIntervalFor(const OnChordPlan& plan, int section, int index, const PartEventList& chords,
                    int& walkStep);

// A semitone key change of the chord list from the index on.
void TransposeChordsUp(int32_t from);
void TransposeChordsDown(int32_t from);

} // namespace zep
