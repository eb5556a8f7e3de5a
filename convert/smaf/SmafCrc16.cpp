/*
 * Computes the file checksum a byte at a time from a table of 256 remainders, which the caller has
 * to make first and pass in.
 */
#include "convert/smaf/SmafCrc16.h"

namespace zep {

SmafCrcTable MakeSmafCrc16Table() {
    SmafCrcTable table{};
    for (int i = 0; i < 256; ++i) {
        uint16_t value = static_cast<uint16_t>(i << 8);
        // Entry 1 starts as 0x0100, is 0x8000 after seven shifts and ends as 0x1021.
        for (int bit = 0; bit < 8; ++bit)
            value = static_cast<uint16_t>((value & 0x8000) != 0 ? (value << 1) ^ 0x1021 : value << 1);
        table[i] = value;
    }
    return table;
}

uint16_t SmafCrc16(const SmafCrcTable& table, std::span<const uint8_t> bytes) {
    uint16_t crc = 0xFFFF;
    for (uint8_t b : bytes)
        crc = static_cast<uint16_t>((crc << 8) ^ table[((crc >> 8) ^ b) & 0xFF]);
    return static_cast<uint16_t>(~crc);
}

} // namespace zep
