#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zep {

// Text inside the program is UTF-8; ringtone and other Windows-era files hold code page 932.

// The text in code page 932. A character that page cannot hold (or a byte that is not UTF-8)
// becomes '?', whole; nothing else is lost.
std::string Cp932FromUtf8(std::string_view utf8);

// The bytes read as code page 932, in UTF-8. A byte sequence that is not valid there becomes '?'.
std::string Utf8FromCp932(std::string_view cp932);

// The longest start of cp932 that fits in maxBytes without cutting a two-byte character.
std::string_view Cp932Prefix(std::string_view cp932, size_t maxBytes);

// The longest start of utf8 that fits in maxBytes without cutting a character.
std::string_view Utf8Prefix(std::string_view utf8, size_t maxBytes);

// The longest start of utf8, cut between characters, whose code page 932 form fits in maxBytes.
std::string_view Utf8PrefixForCp932(std::string_view utf8, size_t maxBytes);

// 1 when byte is the first of a two-byte character in code page 932.
int IsCp932LeadByte(unsigned char byte);

} // namespace zep
