#pragma once

namespace zep {

// Meta event types (subType of a type-255 event).
inline constexpr int kMetaSequenceNumber = 0;
inline constexpr int kMetaText = 1;
inline constexpr int kMetaCopyright = 2;
inline constexpr int kMetaTrackName = 3;
inline constexpr int kMetaInstrumentName = 4;
inline constexpr int kMetaLyric = 5;
inline constexpr int kMetaMarker = 6;
inline constexpr int kMetaCuePoint = 7;
inline constexpr int kMetaChannelPrefix = 32;
inline constexpr int kMetaEndOfTrack = 47;
inline constexpr int kMetaTempo = 81;
inline constexpr int kMetaSmpteOffset = 84;
inline constexpr int kMetaTimeSignature = 88;
inline constexpr int kMetaKeySignature = 89;
inline constexpr int kMetaSequencerSpecific = 127;

// Tempos in microseconds per quarter note: that of a file without a tempo event (120 beats a minute),
// and the most three bytes hold.
inline constexpr int kSmfDefaultTempo = 500000;
inline constexpr int kLargestTempo = 0xFFFFFF;

// Controller numbers the track operations know by name.
inline constexpr int kControlBankMsb = 0;
inline constexpr int kControlDataEntry = 6;
inline constexpr int kControlVolume = 7;
inline constexpr int kControlPan = 10;
inline constexpr int kControlExpression = 11;
inline constexpr int kControlBankLsb = 32;
inline constexpr int kControlRpnLsb = 100;
inline constexpr int kControlRpnMsb = 101;

} // namespace zep
