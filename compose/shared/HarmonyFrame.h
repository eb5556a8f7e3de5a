#pragma once

#include "compose/shared/ComposeWorkspace.h"
#include "music/midi/MidiTrackData.h"
#include "music/theory/ChordTones.h"
#include "style/ChordToneSteps.h"

#include <cstdint>
#include <initializer_list>

namespace zep {

// What every harmony pattern writer shares: the walk over the tune's chords, the tones it may play,
// the pen that turns chord-relative times into deltas, and the voice leading of the stroke types.

inline constexpr int32_t kMeterSevenEight = 2;

// One chord of the walk. start counts from the end of the lead-in, so every chord starts where the
// ones before it end, whatever a writer left out of them.
struct HarmonyChord {
    const ChordTones& tones;
    int index;
    int64_t start;
    int32_t length;
    // The last of more than one chord.
    bool last;
};

// Visits the workspace's chords in time order.
template <class Visit> void ForEachHarmonyChord(Visit visit) {
    const std::vector<ChordTones>& chords = Workspace.ChordList;
    int64_t start = 0;
    int count = static_cast<int>(chords.size());
    for (int i = 0; i < count; ++i) {
        const ChordTones& tones = chords[static_cast<size_t>(i)];
        visit(HarmonyChord{tones, i, start, tones.length, count > 1 && i == count - 1});
        start += tones.length;
    }
}

// Calls step(j, tick) for each whole step of the chord; a remainder shorter than a step is left
// silent.
template <class Step> void ForEachStep(const HarmonyChord& chord, int stepLength, Step step) {
    int steps = chord.length / stepLength;
    for (int j = 0; j < steps; ++j)
        step(j, chord.start + int64_t{j} * stepLength);
}

// The stored tones of a chord moved by semitones. An absent tone (a chord without a seventh) stays
// absent whatever the offset, so it plays as a rest.
class HarmonyTones {
public:
    explicit HarmonyTones(const ChordTones& chord) : chord_(chord) {}
    int Root(int semitones = 0) const { return Shifted(chord_.root, semitones); }
    int Bass(int semitones = 0) const { return Shifted(chord_.bass, semitones); }
    int Third(int semitones = 0) const { return Shifted(chord_.third, semitones); }
    int Fifth(int semitones = 0) const { return Shifted(chord_.fifth, semitones); }
    int Seventh(int semitones = 0) const { return Shifted(chord_.seventh, semitones); }
    int Of(ChordToneStep step) const { return Shifted(ChordToneValue(chord_, step.tone), step.semitones); }
    bool HasSeventh() const { return chord_.seventh != 0; }

private:
    static int Shifted(uint8_t tone, int semitones) { return tone == 0 ? 0 : tone + semitones; }
    const ChordTones& chord_;
};

// Writes the notes of one pattern at ticks counted from the event before the first note (the
// lead-in rest). Pitches that cannot sound (below 13, above 127), velocities of 0 and notes of no
// length write nothing: the time they stood for passes to the next note. A tick earlier than the last event
// is taken as the last event's tick.
class HarmonyPen {
public:
    HarmonyPen(int channel, MidiTrackData& track) : channel_(channel), track_(track) {}

    void Note(int64_t tick, int pitch, int velocity, int duration);
    // Notes sounding together; with a strum each later note starts `strum` ticks after the one
    // before and is `strum` ticks shorter.
    void Chord(int64_t tick, std::initializer_list<int> pitches, int velocity, int duration, int strum = 0);
    // The scoop, rise and glide shapes of a bent note; the bend's events move the pen on.
    void Scoop(int64_t tick, int pitch, int velocity, int duration, int bendTime);
    void Rise(int64_t tick, int pitch, int velocity, int duration, int bendTime);
    void Glide(int64_t tick, int pitch, int velocity, int duration, int bendTime);

    int Channel() const { return channel_; }
    MidiTrackData& Track() { return track_; }
    // The velocity of the last note written, 0 before any.
    int LastVelocity() const { return lastVelocity_; }

private:
    using BentNoteWriter = int (*)(int delta, int note, int velocity, int duration, int bendTime, int channel,
                                   MidiTrackData& track);
    void Bent(BentNoteWriter write, int64_t tick, int pitch, int velocity, int duration, int bendTime);
    int DeltaTo(int64_t tick) const;
    static bool Sounds(int pitch, int velocity) { return pitch >= 13 && pitch <= 127 && velocity > 0; }

    int channel_;
    MidiTrackData& track_;
    int64_t last_ = 0;
    int lastVelocity_ = 0;
};

// True when the bass part is off: block chords then play the root in place of the seventh.
bool HarmonyBassOff();
bool IsSevenEightMeter();

// The section letter of the bar-list entry with the chord's index; 0 past the last entry.
char ChordSectionLetter(int index);
// True when the bar after the chord's bar belongs to another section.
bool NextBarChangesSection(int index);

// The stroke types take the first step of a chord close to the one before: the seventh an octave
// down when it lies 5 or more semitones above the previous seventh (and stays at 60 or more), the
// third an octave up when it lies 5 or more below the previous third (and stays at 83 or less).
class StrokeVoiceLeading {
public:
    // The third and seventh of the chord's first step; remembers the chord's own tones.
    void Lead(const ChordTones& chord, int& third, int& seventh);

private:
    int previousThird_ = 75;
    int previousSeventh_ = 80;
};

} // namespace zep
