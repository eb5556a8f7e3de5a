/*
 * Reads and writes the tagged, length-prefixed chunks of a SMAF file. ReadAll repeats ReadFrom
 * until too few bytes for a head are left, and damage in a size is noticed rather than ending the
 * read. Writing goes the other way, from a finished body to tag, size and bytes.
 */
#include "convert/smaf/SmafChunkData.h"

#include "convert/smaf/SmafMessages.h"
#include "convert/smaf/SmafReadNotices.h"

#include <algorithm>

namespace zep {

// Missing letters stay 0: "ab" with last 5 gives a, b, 0, 5.
SmafTag MakeSmafTag(std::string_view letters, uint8_t last) {
    SmafTag tag{};
    for (size_t i = 0; i < 3 && i < letters.size(); ++i)
        tag[i] = static_cast<uint8_t>(letters[i]);
    tag[3] = last;
    return tag;
}

SmafTag MakeSmafTag(std::string_view fourLetters) {
    return MakeSmafTag(fourLetters, fourLetters.size() > 3 ? static_cast<uint8_t>(fourLetters[3]) : 0);
}

bool SmafChunkData::TagStartsWith(std::string_view letters) const {
    // Keeps the comparison from running past the four tag bytes.
    if (letters.size() > tag.size())
        return false;
    return std::equal(letters.begin(), letters.end(), tag.begin(),
                      [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}

bool WriteSmafChunk(ByteWriter& out, const SmafTag& tag, std::span<const uint8_t> body) {
    // Stops at the first part that does not fit; the parts before it have then been written.
    return out.bytes(tag) && out.u32be(static_cast<uint32_t>(body.size())) && out.bytes(body);
}

bool SmafChunkData::WriteTo(ByteWriter& out) const {
    return WriteSmafChunk(out, tag, body);
}

SmafChunkData SmafChunkData::ReadFrom(ByteReader& in, SmafReadNotices& notices) {
    SmafChunkData chunk;
    in.bytes(chunk.tag);
    uint32_t size = in.u32be();
    if (in.failed())
        return chunk;
    if (size > in.remaining())
        notices.Chunk(kSmafBadChunkSize);
    ByteReader body = in.Chunk(size);
    // Sized by the bytes really there, not by the size claimed: 100 claimed with 40 left gives 40.
    chunk.body.resize(body.size());
    body.bytes(chunk.body);
    return chunk;
}

std::vector<SmafChunkData> SmafChunkData::ReadAll(ByteReader& in, SmafReadNotices& notices) {
    std::vector<SmafChunkData> chunks;
    while (in.remaining() >= kSmafChunkHeadSize)
        chunks.push_back(ReadFrom(in, notices));
    return chunks;
}

SmafTag SmafChunkData::PeekTag(const ByteReader& in) {
    ByteReader look = in;
    SmafTag tag{};
    look.bytes(tag);
    return tag;
}

std::vector<uint8_t> SmafBodyWriter::Written() const {
    std::span<const uint8_t> written = out_.written();
    return {written.begin(), written.end()};
}

} // namespace zep
