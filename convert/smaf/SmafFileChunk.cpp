#include "convert/smaf/SmafFileChunk.h"

#include "music/common/DataBuffer.h"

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
    checksum = {static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc & 0xFF)};
    out.bytes(checksum);
    if (out.overflowed())
        return 0;
    image.size = static_cast<int>(out.position());
    return 1;
}

} // namespace zep
