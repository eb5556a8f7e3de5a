#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zep {

// How long the synthesizer plays a Standard MIDI File: up to the end of its longest track (the delta
// of each end-of-track event counts), with the tempo changes of every track, in seconds. Nothing when
// the bytes do not begin as such a file; a track that breaks off counts up to its last whole event.
// A file whose ticks have no length (division 0) plays for ever.
std::optional<double> SmfPlayingSeconds(std::span<const uint8_t> bytes);

} // namespace zep
