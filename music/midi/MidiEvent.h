#pragma once

#include "music/midi/MusicEvent.h"

namespace zep {

inline constexpr int kNoChannel = 255;
inline constexpr int kDrumChannel = 9;

// A MusicEvent on a MIDI channel: the element of every MIDI track.
struct MidiEvent : MusicEvent {
    MidiEvent() = default;
    static MidiEvent WithDelta(int delta);
    static MidiEvent CopyOf(const MidiEvent& source);
    static MidiEvent ControlChange(int channel, int controller, int value, int delta = 0);
    static MidiEvent PitchBend(int channel, int msb, int lsb, int delta = 0);

    void CopyFrom(const MidiEvent& source);
    void SetControlChange(int channel, int controller, int value);
    void SetNoteOff(int channel, int note);
    // The 7-bit halves of a bend, the centre being (64, 0).
    void SetPitchBend(int channel, int msb, int lsb);
    // Makes a tempo meta event and appends its three bytes behind the data already held.
    void SetTempo(int microsecondsPerQuarter);

    // 1 when every field but the data bytes is equal.
    int Equals(const MidiEvent& other) const;
    // 0..16383, centre 8192.
    int PitchBendValue() const { return note + value * 128; }
    // 1 when the text names a sound module's port B.
    int NamesPortB() const;

    // Turns a bare event of the mobile song model into a MIDI event; kind 1 is a drum channel.
    void FromMobileEvent(const MusicEvent& source, int channel, int kind);
    void FromMobileMeta(const MusicEvent& source, int channel, int kind);

    int32_t channel = kNoChannel;
};

} // namespace zep
