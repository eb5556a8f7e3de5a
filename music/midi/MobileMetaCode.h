#pragma once

namespace zep {

// The subType of a bare meta event (type 255) in the mobile song model; the parameter is in value.
enum MobileMetaCode : int {
    kMobileProgramChange = 33,
    kMobileMetaNothing34 = 34,
    kMobileVolume = 35,
    kMobilePan = 36,
    kMobileTempo = 37, // microseconds per quarter note
    kMobileMetaNothing38 = 38,
    kMobilePitchBend = 39, // the most significant 7 bits
    kMobileMasterVolume = 65,
    kMobileMetaNothing69 = 69,
    kMobileMetaNothing71 = 71,
    kMobileMetaNothing240 = 240,
};

// The kind of a mobile channel.
inline constexpr int kMobileChannelUnset = 0;
inline constexpr int kMobileChannelDrum = 1;
inline constexpr int kMobileChannelMelody = 2;

} // namespace zep
