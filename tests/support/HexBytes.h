#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zep::test {

// Bytes written as hex pairs ("6D 65 6C 6F"), spaces and line breaks ignored, and back.
std::vector<uint8_t> HexBytes(const std::string& hex);
std::string HexOf(std::span<const uint8_t> bytes);

} // namespace zep::test
