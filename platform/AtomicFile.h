#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace zep {

// Writes the bytes to a temporary file beside the path and renames it over the path, so that the
// file holds either its old bytes or all the new ones. Every write, the flush to disk and the close
// are checked; on any failure the temporary file is removed, the old file is left as it was and the
// result is false. Neither a link at the path nor one at the temporary's name is followed.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

} // namespace zep
