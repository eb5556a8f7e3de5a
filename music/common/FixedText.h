#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace zep {

// Text fields of on-disk records are fixed char arrays that outside files may leave without a
// terminator: they are read only up to their end.
template <size_t N> std::string_view FixedTextView(const char (&field)[N]) {
    return std::string_view(field, strnlen(field, N));
}

// Writes the text, cut to leave room for its terminator, and the terminator; the bytes behind it
// keep what they held.
template <size_t N> void SetFixedText(char (&field)[N], std::string_view text) {
    size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

} // namespace zep
