/*
 * Converts between bytes and hex text.
 */
#include "support/HexBytes.h"

#include <cstdio>

namespace zep::test {

std::vector<uint8_t> HexBytes(const std::string& hex) {
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char c : hex) {
        if (c == ' ' || c == '\n')
            continue;
        digits.push_back(c);
        // Digits pair up across blanks, so "6 D" gives 0x6D too. A single digit left at the end
        // adds no byte, and stoi throws when a pair starts with no hex digit.
        if (digits.size() == 2) {
            bytes.push_back(static_cast<uint8_t>(std::stoi(digits, nullptr, 16)));
            digits.clear();
        }
    }
    return bytes;
}

std::string HexOf(std::span<const uint8_t> bytes) {
    std::string hex;
    char pair[4];
    for (uint8_t b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        if (!hex.empty())
            hex += ' ';
        hex += pair;
    }
    return hex;
}

} // namespace zep::test
