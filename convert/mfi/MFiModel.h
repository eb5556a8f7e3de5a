#pragma once

#include <string_view>

namespace zep {

// The phone model an MFi or PMD file is made for or was read as; it selects the container's magic,
// versions, track count and info chunks, and the coding of the track events.
using MFiModel = int;

inline constexpr MFiModel kMFiDocomo4Voice = 1;
inline constexpr MFiModel kMFiDocomo16Voice = 4;
inline constexpr MFiModel kMFiDocomo16VoiceF = 5;
inline constexpr MFiModel kMFiDocomo32Voice = 6;
inline constexpr MFiModel kMFiDocomo32VoiceF = 7;
inline constexpr MFiModel kMFiDocomo32VoiceP211 = 8;
inline constexpr MFiModel kMFiDocomo16VoicePcm = 9;
inline constexpr MFiModel kMFiDocomo64Voice = 32;
inline constexpr MFiModel kMFiN502i = 252;
inline constexpr MFiModel kMFiPmd16Voice = 254;
inline constexpr MFiModel kMFiPmdFourTracks = 255;
// Models that only arise while reading.
inline constexpr MFiModel kMFiPmdVers0200 = 250;
inline constexpr MFiModel kMFiUnknownMagic = 251;
inline constexpr MFiModel kMFiUnreadBytes = 253;

inline constexpr int kMFiMaxTracks = 4;
inline constexpr int kMFiTrackChannels = 4;
inline constexpr int kMFiChannels = 16;
// A PMD file's channel 9 sounds drums: melody has the other fifteen.
inline constexpr int kPmdMelodyChannels = kMFiChannels - 1;

// One row of the model table.
struct MFiModelInfo {
    MFiModel code;
    const char* magic;
    int major;
    int minor;
    MFiModel headerModel; // what the header's track-count byte is worked out from
    int trackCount;
    const char* version; // the "vers" chunk
    bool noteChunk;
};

// The row of the model, or null for a code outside the table.
const MFiModelInfo* FindMFiModel(MFiModel model);

// The models that MFi16VoiceData builds and reads.
bool IsMFi16VoiceModel(MFiModel model);
bool IsMFiPmdModel(MFiModel model);
// Notes of the two-byte form, without velocity and octave.
bool HasTwoByteNotes(MFiModel model);

inline constexpr std::string_view kMFiMagic = "melo";
inline constexpr std::string_view kPmdMagic = "cmid";

} // namespace zep
