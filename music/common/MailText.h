#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zep {

// The text of a melody mail: the head "--B:M", CR LF, then the bytes in standard base64 on one line.
std::string EncodeBase64ForMail(std::span<const uint8_t> bytes);

} // namespace zep
