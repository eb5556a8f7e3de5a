/*
 * Packs three bytes at a time into a 24-bit group and emits it as four 6-bit characters, padding a
 * short last group with '='.
 */
#include "music/common/MailText.h"

namespace zep {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kHead[] = "--B:M\r\n";
} // namespace

std::string EncodeBase64ForMail(std::span<const uint8_t> bytes) {
    std::string text(kHead);
    text.reserve(text.size() + (bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        size_t left = bytes.size() - i;
        // A last lone byte 0x4D makes group 0x4D0000, whose top sextets 19 and 16 give "TQ==".
        uint32_t group = uint32_t{bytes[i]} << 16;
        if (left > 1)
            group |= uint32_t{bytes[i + 1]} << 8;
        if (left > 2)
            group |= bytes[i + 2];
        text += kAlphabet[(group >> 18) & 0x3F];
        text += kAlphabet[(group >> 12) & 0x3F];
        text += left > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        text += left > 2 ? kAlphabet[group & 0x3F] : '=';
    }
    return text;
}

} // namespace zep
