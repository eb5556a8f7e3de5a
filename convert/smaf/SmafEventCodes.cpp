/*
 * Translates times, bends, octave shifts and timebases between their values and the bytes or codes
 * of a SMAF sequence, with no state kept between calls.
 */
#include "convert/smaf/SmafEventCodes.h"

#include <algorithm>

namespace zep {

bool WriteSmafTime(ByteWriter& out, int value) {
    value = std::clamp(value, 0, kSmafLongestTime);
    if (value < 128)
        return out.u8(static_cast<uint8_t>(value));
    // The two-byte form counts from 128: 1000 leaves 872, is written as 0x86 0x68 and reads back
    // as 6 * 128 + 104 + 128.
    int rest = value - 128;
    return out.u8(static_cast<uint8_t>(0x80 | (rest >> 7))) && out.u8(static_cast<uint8_t>(rest & 0x7F));
}

int ReadSmafTime(ByteReader& in) {
    int first = in.u8();
    if ((first & 0x80) == 0)
        return first;
    int second = in.u8();
    return ((first & 0x3F) << 7) + second + 128;
}

int SmafBendCode(int value) {
    if (value >= 64)
        return 0xB1;
    // Both directions drop fractions, so 63 becomes 72 + 102 = 174, which reads back as 62.
    return std::clamp(value * 74 / 64 + 102, 0x59, 0xB1);
}

int SmafBendValue(int code) {
    if (code == 0xB1)
        return 64;
    return std::max(0, (code - 102) * 64 / 74);
}

int SmafOctaveShiftCode(int shift) {
    return shift >= 0 ? shift : 0x80 | -shift;
}

bool SmafOctaveShiftOfCode(int code, int& shift) {
    if (code >= 0 && code <= 4) {
        shift = code;
        return true;
    }
    // The low four bits are the amount downwards: 0x82 gives -2. 0x80, a minus zero, is refused.
    if (code >= 0x81 && code <= 0x84) {
        shift = -(code & 0x0F);
        return true;
    }
    return false;
}

int SmafTimebaseMilliseconds(int code) {
    switch (code) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 4;
    case 3:
        return 5;
    case 16:
        return 10;
    case 17:
        return 20;
    case 18:
        return 40;
    case 19:
        return 50;
    default:
        return code;
    }
}

} // namespace zep
