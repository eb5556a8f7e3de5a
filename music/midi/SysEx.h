#pragma once

#include "music/midi/MidiEvent.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace zep {

// Kinds of the system-exclusive messages the program recognises (subType of a type-240 event).
inline constexpr int kSysExNoKind = 0;
inline constexpr int kSysExMasterVolume = 1;
inline constexpr int kSysExGmSystemOn = 9;
inline constexpr int kSysExGsRhythmPart = 18;
inline constexpr int kSysExGsSystemMode = 19; // GS address 00 00 7F
inline constexpr int kSysExGsEffect30 = 20;   // 40 01 30..35 give 20..25
inline constexpr int kSysExGsEffect37 = 32;   // 40 01 37..40 give 32..41
inline constexpr int kSysExMasterBalance = 40;
inline constexpr int kSysExGsEffect50 = 48; // 40 01 50..59 give 48..57
inline constexpr int kSysExGsEffect5A = 64;
inline constexpr int kSysExGsEqualizer = 65; // 40 02 00..03 give 65..68
inline constexpr int kSysExGsPartParameter = 69;
inline constexpr int kSysExYamaha7906 = 127;

// GS part bytes count from a block's base: 1x for the rhythm-part block, 4x for part parameters.
inline constexpr int kGsRhythmPartBase = 0x10;
inline constexpr int kGsPartParameterBase = 0x40;

// Set-up messages as stored in an event: F0, the length, the payload, F7.
inline constexpr std::array<uint8_t, 7> kGmSystemOnMessage{0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
inline constexpr std::array<uint8_t, 12> kGsResetMessage{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12,
                                                         0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
inline constexpr std::array<uint8_t, 10> kXgSystemOnMessage{0xF0, 0x08, 0x43, 0x10, 0x4C,
                                                            0x00, 0x00, 0x7E, 0x00, 0xF7};
inline constexpr std::array<uint8_t, 9> kFullMasterVolumeMessage{0xF0, 0x07, 0x7F, 0x7F, 0x04,
                                                                 0x01, 0x00, 0x7F, 0xF7};
// Part byte (7), value (9) and checksum (10) are the caller's to fill.
inline constexpr std::array<uint8_t, 12> kGsRhythmPartTemplate{0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12,
                                                               0x40, 0x11, 0x15, 0x00, 0x00, 0xF7};

// The Roland checksum: the covered bytes and it add up to a multiple of 128.
uint8_t RolandChecksum(std::span<const uint8_t> bytes);
// Writes byte 10 of a GS message: the checksum of its address (6..8) and data byte (9).
void GsChecksum(std::span<uint8_t> data);
// Writes the part byte of the channel; a channel outside 0..15 leaves it alone.
void GsPartAddress(int channel, uint8_t& where, int base);
// The channel of a part byte of the block, -1 when the byte lies outside the block.
int GsPartChannel(int partByte, int base);
// The channel a stored GS use-for-rhythm-part message (F0, length, 41 10 42 12, 40 1x 15, value)
// makes a drum part; -1 for one of value 0, which makes the part a normal one again, and for any
// other event. Every question of whether a GS part plays drums goes by this one rule.
int GsRhythmPartChannel(const MidiEvent& event);

MidiEvent MakeSysExEvent(std::span<const uint8_t> bytes);
// Where the payload of a stored message (status, length, payload) starts: behind the length, or behind
// a one-byte length when the length is no valid quantity.
size_t StoredSysExPayloadStart(std::span<const uint8_t> stored);
// Master volume, already classified (kind 1, value); volumes outside 0..127 are clamped.
MidiEvent MakeMasterVolumeEvent(int volume);
// Display texts for XG and GS modules; the text is cut so that the length stays one byte, and
// characters outside 7-bit ASCII become '?' since they cannot stand inside the message.
MidiEvent MakeXgDisplayText(std::string_view text);
MidiEvent MakeGsDisplayText(std::string_view text);

} // namespace zep
