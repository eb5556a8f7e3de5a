#pragma once

#include "music/common/ByteReader.h"
#include "music/common/ByteWriter.h"
#include "music/midi/MobileMetaCode.h"

namespace zep {

// The mobile meta codes of the SMAF sequences beside those of the mobile song.
inline constexpr int kSmafBankSelect = kMobileDrumMark;
inline constexpr int kSmafOctaveShift = kMobileFormatCode50;
inline constexpr int kSmafModulation = kMobileFormatCode51;
inline constexpr int kSmafExpression = kMobileFormatCode53;
inline constexpr int kSmafEndOfSequence = kMobileFormatCode54;
inline constexpr int kSmafBendMarker = 55; // 0 after a bend, 1 after the last of a run of bends

// The longest delta or gate the two-byte form reads back.
inline constexpr int kSmafLongestTime = 8319;
// The timebase code of 5 ms, the unit this program writes.
inline constexpr int kSmafTimebase5Ms = 3;

// A delta or gate of 0..kSmafLongestTime in its one- or two-byte form.
bool WriteSmafTime(ByteWriter& out, int value);
int ReadSmafTime(ByteReader& in);

// The bend byte of a bend's most significant seven bits, and back.
int SmafBendCode(int value);
int SmafBendValue(int code);

// The octave-shift byte of a shift of -4..4; the shift of a byte, false for a byte that is none.
int SmafOctaveShiftCode(int shift);
bool SmafOctaveShiftOfCode(int code, int& shift);

// The milliseconds of a timebase code; an unknown code counts as that many milliseconds.
int SmafTimebaseMilliseconds(int code);

} // namespace zep
