/*
 * Wraps a finished body into the outermost chunk and takes that chunk apart again. Writing has to
 * keep the file's order, because the checksum is computed from the bytes already in the image.
 * Reading first cuts the checksum off the end and then splits the rest into chunks.
 */
#include "convert/smaf/SmafFileChunk.h"

#include "convert/smaf/SmafMessages.h"
#include "convert/smaf/SmafReadNotices.h"
#include "music/common/DataBuffer.h"

#include <algorithm>

namespace zep {

SmafFileChunk::SmafFileChunk() {
    tag = MakeSmafTag("MMMD");
}

int SmafFileChunk::WriteFile(std::span<const uint8_t> fileBody, DataBuffer& image) {
    image.size = 0;
    if (fileBody.size() + kSmafChecksumSize > kSmafChunkBodyLimit)
        return 0;
    ByteWriter out(image.bytes, 0, kFileImageCapacity);
    out.bytes(tag);
    out.u32be(static_cast<uint32_t>(fileBody.size() + kSmafChecksumSize));
    out.bytes(fileBody);
    crcTable = MakeSmafCrc16Table();
    uint16_t crc = SmafCrc16(crcTable, out.written());
    // High byte first, like the size: 0x1234 is stored as 0x12, 0x34.
    checksum = {static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc & 0xFF)};
    out.bytes(checksum);
    // The single writes go unchecked; overflow is asked for once here, and only after that does
    // the image get its size.
    if (out.overflowed())
        return 0;
    image.size = static_cast<int>(out.position());
    return 1;
}

bool SmafFileChunk::ReadBody(std::span<const uint8_t> bytes, std::vector<SmafChunkData>& chunks,
                             SmafReadNotices& notices) {
    chunks.clear();
    hasContentsInfo = false;
    ByteReader in(bytes);
    if (bytes.empty() || SmafChunkData::PeekTag(in) != tag) {
        notices.Refuse(SmafDataMessageText(kSmafNotSmafFile));
        return false;
    }
    body = SmafChunkData::ReadFrom(in, notices).body;
    // The checksum closes the file's own extent; it is kept, not checked.
    size_t contentSize = body.size();
    // A body of 100 bytes leaves 98 for the chunks. One shorter than two bytes is kept whole and
    // leaves the checksum field as it was.
    if (contentSize >= kSmafChecksumSize) {
        contentSize -= kSmafChecksumSize;
        std::copy_n(body.begin() + static_cast<std::ptrdiff_t>(contentSize), kSmafChecksumSize,
                    checksum.begin());
    }
    ByteReader content(std::span<const uint8_t>(body).first(contentSize));
    for (SmafChunkData& chunk : SmafChunkData::ReadAll(content, notices)) {
        // A second contents info is not merged or dropped; it goes to the caller among the other
        // chunks.
        if (!hasContentsInfo && chunk.tag == contentsInfo.tag) {
            contentsInfo = SmafContentsInfoChunk(chunk);
            hasContentsInfo = true;
        } else {
            chunks.push_back(std::move(chunk));
        }
    }
    return true;
}

} // namespace zep
