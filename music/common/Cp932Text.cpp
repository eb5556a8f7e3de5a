#include "music/common/Cp932Text.h"

#include <cerrno>
#include <iconv.h>

namespace zep {

namespace {

// The length of the UTF-8 character at the start of text; a stray byte counts as one.
size_t Utf8CharLength(std::string_view text)
{
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    const size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t length = 1;
    while (length < want && length < text.size()
           && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// Converts one character at a time so that a character the target cannot hold, or a malformed
// source sequence, is replaced by '?' and the rest of the text still converts.
std::string Convert(const char* to, const char* from, std::string_view text)
{
    std::string out;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (char c : text)
            out.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
        return out;
    }
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char buffer[64];
    while (inLeft > 0) {
        char* dst = buffer;
        size_t outLeft = sizeof buffer;
        size_t done = iconv(cd, &in, &inLeft, &dst, &outLeft);
        out.append(buffer, dst - buffer);
        if (done != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: skip the offending character (a UTF-8 character whole, else one byte).
        size_t skip = 1;
        if (std::string_view(from) == "UTF-8") {
            skip = Utf8CharLength(std::string_view(in, inLeft));
        } else if (IsCp932LeadByte(static_cast<unsigned char>(*in)) && inLeft >= 2) {
            skip = 2;
        }
        in += skip;
        inLeft -= skip;
        out.push_back('?');
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &dst, &outLeft);
    out.append(buffer, dst - buffer);
    iconv_close(cd);
    return out;
}

} // namespace

int IsCp932LeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string Cp932FromUtf8(std::string_view utf8)
{
    return Convert("CP932", "UTF-8", utf8);
}

std::string Utf8FromCp932(std::string_view cp932)
{
    return Convert("UTF-8", "CP932", cp932);
}

std::string_view Cp932Prefix(std::string_view cp932, size_t maxBytes)
{
    size_t at = 0;
    while (at < cp932.size()) {
        size_t width = IsCp932LeadByte(static_cast<unsigned char>(cp932[at])) ? 2 : 1;
        if (at + width > maxBytes || at + width > cp932.size())
            break;
        at += width;
    }
    return cp932.substr(0, at);
}

std::string_view Utf8Prefix(std::string_view utf8, size_t maxBytes)
{
    size_t at = 0;
    while (at < utf8.size()) {
        const size_t length = Utf8CharLength(utf8.substr(at));
        if (at + length > maxBytes)
            break;
        at += length;
    }
    return utf8.substr(0, at);
}

std::string_view Utf8PrefixForCp932(std::string_view utf8, size_t maxBytes)
{
    size_t at = 0;
    size_t cp932Bytes = 0;
    while (at < utf8.size()) {
        const size_t length = Utf8CharLength(utf8.substr(at));
        const unsigned char lead = static_cast<unsigned char>(utf8[at]);
        // A character the page cannot hold is written as one '?'.
        const size_t width = lead < 0x80 ? 1 : Cp932FromUtf8(utf8.substr(at, length)).size();
        if (cp932Bytes + width > maxBytes)
            break;
        cp932Bytes += width;
        at += length;
    }
    return utf8.substr(0, at);
}

} // namespace zep
