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

// True for the codes of the table above and those the MFi and PMD tracks add (68, 70, 72..74):
// what a valid file can carry.
constexpr bool IsKnownMobileMetaCode(int code) {
    switch (code) {
    case kMobileProgramChange:
    case kMobileKindMark:
    case kMobileVolume:
    case kMobilePan:
    case kMobileTempo:
    case kMobileEndOfTrack:
    case kMobilePitchBend:
    case kMobileBendRange:
    case kMobileLoopMarker:
    case kMobileExpression:
    case kMobileMasterVolumeSysEx:
    case kMobileDrumMark:
    case kMobileFormatCode50:
    case kMobileFormatCode51:
    case kMobileFormatCode53:
    case kMobileFormatCode54:
    case kMobileMasterVolume:
    case kMobileFormatCode67:
    case 68:
    case kMobileMetaNothing69:
    case 70:
    case kMobileMetaNothing71:
    case 72:
    case 73:
    case 74:
    case kMobileMetaNothing240:
        return true;
    default:
        return false;
    }
}

inline constexpr int kMobileLoopStart = 0;
inline constexpr int kMobileLoopStop = 1;
inline constexpr int kMobileDrumMarkValue = 128;

// The kind of a mobile channel.
inline constexpr int kMobileChannelUnset = 0;
inline constexpr int kMobileChannelDrum = 1;
inline constexpr int kMobileChannelMelody = 2;

} // namespace zep
