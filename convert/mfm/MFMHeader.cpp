/*
 * Writes and reads the 14 bytes at the front of the file, keeping the parsed fields and the raw
 * bytes side by side.
 */
#include "convert/mfm/MFMHeader.h"

#include "music/common/ByteReader.h"
#include "music/common/ByteWriter.h"

namespace zep {

namespace {

constexpr uint8_t kVersion[] = {0x01, 0x00, 0x00, 0x04};

} // namespace

void MFMHeader::Write(int infoTotal, int tracksTotal) {
    infoLength = infoTotal;
    // The length counts what follows its own field. With 35 info bytes and 100 track bytes it is
    // 35 + 100 + 6 = 141, and the whole file is 149.
    length = infoTotal + tracksTotal + kMFMLengthExtra;
    ByteWriter out(image);
    out.bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(kMFMMagic), 4));
    out.u32be(static_cast<uint32_t>(length));
    out.bytes(kVersion);
    out.u16be(static_cast<uint16_t>(infoTotal));
}

bool MFMHeader::Read(std::span<const uint8_t> bytes) {
    ByteReader in(bytes);
    char tag[4] = {};
    in.bytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(tag), sizeof tag));
    magic.assign(tag, sizeof tag);
    // The mask drops the top bit so that the value can't turn negative as an int.
    length = static_cast<int>(in.u32be() & 0x7FFFFFFF);
    in.skip(sizeof kVersion);
    infoLength = in.u16be();
    // Cleared first, so that a file shorter than the header leaves zeros behind its bytes.
    image.fill(0);
    ByteReader(bytes).bytes(std::span<uint8_t>(image.data(), std::min(bytes.size(), image.size())));
    return magic == kMFMMagic;
}

} // namespace zep
