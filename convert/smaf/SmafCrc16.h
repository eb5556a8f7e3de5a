#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace zep {

// The file checksum: CRC-16 with polynomial 0x1021, start 0xFFFF, most significant bit first, no
// reflection, the result complemented (CRC-16/GENIBUS).
using SmafCrcTable = std::array<uint16_t, 256>;

SmafCrcTable MakeSmafCrc16Table();
uint16_t SmafCrc16(const SmafCrcTable& table, std::span<const uint8_t> bytes);

} // namespace zep
