#pragma once

#include "compose/shared/HarmonyFrame.h"
#include "music/midi/MidiTrackData.h"
#include "music/theory/ChordTones.h"
#include "music/theory/ScaleString.h"
#include "style/TuneTicks.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace zep {

// Meters of the style (7/8 is kMeterSevenEight) and the velocity of a plain bass note.
inline constexpr int kMeter44 = 0;
inline constexpr int kMeter34 = 1;
inline constexpr int kBassVelocity = 64;

// How long a note that fills a step lasts: a little less than the step.
constexpr int FilledDuration(int step) {
    switch (step) {
    case 24:
        return 23;
    case 48:
        return 47;
    case 96:
        return 94;
    case 192:
        return 188;
    default:
        return step - step / 48;
    }
}

// Writes a bass part over the workspace's chords, one chord after another. Each chord's notes are
// placed from the chord's own start, so a remainder that a figure leaves unplayed still passes and
// the bass stays with the other parts; the harmony parts' pen times every note from the last event
// written.
class BassLine {
public:
    BassLine(int channel, MidiTrackData& track);

    // Moves to the next chord; false after the last.
    bool NextChord();
    const ChordTones& Chord() const { return chords_[index_]; }
    size_t Index() const { return index_; }
    size_t Count() const { return chords_.size(); }
    bool IsLast() const { return index_ + 1 == chords_.size(); }
    // The chord after this one, or null.
    const ChordTones* Next() const { return IsLast() ? nullptr : &chords_[index_ + 1]; }
    const ChordTones& First() const { return chords_.front(); }
    int Beats() const { return Chord().length / kQuarterTicks; }
    // The tick of the chord's start, counted from the first chord.
    int64_t Origin() const { return origin_; }

    // A note `at` ticks after the chord's start; a pitch that cannot sound writes nothing.
    void Note(int at, int pitch, int duration, int velocity = kBassVelocity);
    void NoteAtTick(int64_t tick, int pitch, int duration, int velocity);
    // Notes with a pitch-bend figure.
    void Scoop(int at, int pitch, int velocity, int duration, int bendTime);
    void Rise(int at, int pitch, int velocity, int duration, int bendTime);
    // In 7/8 several kinds play the chord's bass alone, for the whole chord less 6 ticks; true when
    // it did.
    bool OneNoteInSevenEight();

    // Below 5 in the weights of the first chord of the tune.
    bool Weak(int pitch);
    // The pitch moved one more semitone in the direction when it is weak.
    int PastWeak(int pitch, int direction);

    static bool Triplet();
    static int Meter();
    static bool Minor();

private:
    HarmonyPen pen_;
    std::span<const ChordTones> chords_;
    size_t index_ = 0;
    bool started_ = false;
    int64_t origin_ = 0;
    bool haveScale_ = false;
    ScaleString scale_;
};

} // namespace zep
