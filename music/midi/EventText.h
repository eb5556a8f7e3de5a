#pragma once

#include "music/midi/MusicEvent.h"

#include <string>
#include <string_view>

namespace zep {

// The text an event's data holds: its first dataLength bytes, up to the first NUL.
std::string EventText(const MusicEvent& event);
// Stores the bytes followed by a NUL; the buffer grows when the text does not fit the usual 256 bytes.
void SetEventData(MusicEvent& event, std::string_view bytes);

} // namespace zep
