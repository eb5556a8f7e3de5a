#pragma once

#include <cstdint>

namespace zep {

// The status byte of the last channel message the track reader read, carried from one chunk and one
// file into the next; 0 when there is none. Only channel statuses (0x80..0xEF) are ever carried.
uint8_t CarriedRunningStatus();
// Anything but a channel status clears it.
void SetCarriedRunningStatus(uint8_t status);

} // namespace zep
