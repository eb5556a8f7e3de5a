#pragma once

#include "music/theory/ChordCode.h"
#include "music/theory/ChordRecord.h"

#include <atomic>
#include <cstdint>

namespace zep {

// The bass note of every chord while the style's Fix Bass option is on; tune composition sets it.
extern std::atomic<uint8_t> FixedBassNote;

// One chord as MIDI notes, made from a chord record with random octave choices for the third and
// the seventh. All note arithmetic is 8-bit; a tone of 0 is absent.
class ChordTones {
public:
    // interval: two digits of semitones added to the bass, or null/empty for none.
    explicit ChordTones(const ChordRecord& record, const char* interval = nullptr);

    void SetRoot();
    void SetThird();
    void SetFifth();
    void SetSeventh();
    void AdjustToScale();
    void TransposeDown();
    void TransposeUp();

    // Moves the note by step until its pitch class is a chord tone; 0 when it leaves 0..127.
    void SnapToChordTone(int& note, int step) const;
    void SnapToTriadTone(int& note, int step) const;
    int HasPitchClass(int note) const;
    // The first note from the given one on, in steps, whose weight reaches the minimum (12 steps
    // at most); weighed under the record's chord.
    int NextScaleNote(int note, int step, int minimumWeight) const;
    // The weight 0..9 of the note under the object's own (possibly transposed) code.
    int ScaleWeight(int note) const;
    int IsDominantSeventh() const;

    // A copy, so that a chord outlives the list it was made from.
    ChordRecord record;
    uint8_t root = 0;
    int32_t length = 0;
    uint8_t bass = 0;
    uint8_t third = 0;
    uint8_t fifth = 0;
    uint8_t seventh = 0;
    ChordCode code;
    // First character NUL when no interval was given.
    char bassInterval[2] = {0, 0};

private:
    void Snap(int& note, int step, bool withSeventh) const;
};

} // namespace zep
