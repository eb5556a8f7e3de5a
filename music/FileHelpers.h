#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zep {

// Capacity of every file image of the program.
inline constexpr int kFileImageCapacity = 327680;

// Reads the whole file into the buffer (at most its size) and sets the size read. A read that fills
// the buffer counts as too large: it is shown and the result is 0, with the size of what was read.
// A file that cannot be opened is shown with its path and gives size 0 and result 0.
int ReadFileToBuffer(const std::string& path, std::span<uint8_t> buffer, int& size);

// Creates or truncates the file and writes the bytes; 1 on success, 0 (with a box) on failure.
int WriteBufferToFile(const std::string& path, std::span<const uint8_t> bytes);

} // namespace zep
