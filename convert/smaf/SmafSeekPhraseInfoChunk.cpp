/*
 * Converts between two play points and their fixed 16-byte form with letters in front.
 */
#include "convert/smaf/SmafSeekPhraseInfoChunk.h"

namespace zep {

namespace {

// The point behind the three letters at the place, when the body holds both.
bool PointAt(const std::vector<uint8_t>& body, size_t place, std::string_view letters, uint32_t& point) {
    // The fourth byte of the tag stays 0, so the three letters can be compared as a tag. On a
    // short body or other letters the point keeps its value.
    ByteReader in(body);
    in.skip(place);
    SmafTag found{};
    in.bytes(std::span<uint8_t>(found).first(3));
    uint32_t value = in.u32be();
    if (in.failed() || MakeSmafTag(letters, 0) != found)
        return false;
    point = value;
    return true;
}

} // namespace

SmafSeekPhraseInfoChunk::SmafSeekPhraseInfoChunk() {
    tag = MakeSmafTag("MspI");
}

SmafSeekPhraseInfoChunk::SmafSeekPhraseInfoChunk(const SmafChunkData& chunk) : SmafChunkData(chunk) {
    PointAt(body, 0, "st:", startPoint);
    // The first entry takes 8 bytes: three letters, four of the point and a comma.
    PointAt(body, 8, "sp:", stopPoint);
}

void SmafSeekPhraseInfoChunk::Fill(uint32_t start, uint32_t stop) {
    startPoint = start;
    stopPoint = stop;
    body.assign(kSmafSeekPhraseInfoSize, 0);
    ByteWriter out(body);
    out.bytes(std::span(reinterpret_cast<const uint8_t*>("st:"), 3));
    out.u32be(start);
    out.u8(',');
    out.bytes(std::span(reinterpret_cast<const uint8_t*>("sp:"), 3));
    out.u32be(stop);
    out.u8(',');
}

} // namespace zep
