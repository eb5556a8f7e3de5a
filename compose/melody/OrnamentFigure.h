#pragma once

#include "music/midi/MidiTrackData.h"

#include <initializer_list>

namespace zep {

// The notes of one ornament figure, written one after another: the first at the figure's delta,
// every later one `after` ticks behind the one before.
class OrnamentFigure {
public:
    OrnamentFigure(MidiTrackData& track, int channel, int delta, int velocity)
        : track_(track), channel_(channel), delta_(delta), velocity_(velocity) {}

    void Play(int after, int note, int duration) { Play(after, note, duration, velocity_); }
    void Play(int after, int note, int duration, int velocity) {
        track_.AddClampedNote(channel_, first_ ? delta_ : after, note, velocity, duration);
        first_ = false;
    }
    // A run of notes `apart` ticks from each other, all of one duration.
    void Run(int apart, std::initializer_list<int> notes, int duration) {
        for (int note : notes)
            Play(apart, note, duration);
    }

private:
    MidiTrackData& track_;
    int channel_;
    int delta_;
    int velocity_;
    bool first_ = true;
};

} // namespace zep
