#pragma once

namespace zep {

// The subType of a bare meta event (type 255) in the mobile song model; the parameter is in value.
enum MobileMetaCode : int {
    kMobileProgramChange = 33, // in a drum voice split from a MIDI song, the drum key
    kMobileKindMark = 34,      // 1 drum, 0 melody
    kMobileVolume = 35,
    kMobilePan = 36,
    kMobileTempo = 37, // microseconds per quarter note
    kMobileEndOfTrack = 38,
    kMobilePitchBend = 39,  // the most significant 7 bits; the note field holds the least
    kMobileBendRange = 40,  // semitones
    kMobileLoopMarker = 41, // 0 "START", 1 "STOP"
    kMobileExpression = 42,
    kMobileMasterVolumeSysEx = 48,
    kMobileDrumMark = 49, // a drum channel when the value is 128
    kMobileFormatCode50 = 50,
    kMobileFormatCode51 = 51,
    kMobileFormatCode53 = 53,
    kMobileFormatCode54 = 54,
    kMobileMasterVolume = 65,
    kMobileFormatCode67 = 67,
    kMobileMetaNothing69 = 69,
    kMobileMetaNothing71 = 71,
    kMobileMetaNothing240 = 240,
};

inline constexpr int kMobileLoopStart = 0;
inline constexpr int kMobileLoopStop = 1;
inline constexpr int kMobileDrumMarkValue = 128;

// The kind of a mobile channel.
inline constexpr int kMobileChannelUnset = 0;
inline constexpr int kMobileChannelDrum = 1;
inline constexpr int kMobileChannelMelody = 2;

} // namespace zep
