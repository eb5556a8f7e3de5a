/*
 * Keeps the info chunks of a file in fixed slots, one for each known tag, and turns them into
 * bytes and back. Build and Read both store through SetChunk, so the same limits apply to made and
 * read chunks, and Write puts out the filled slots in tag order whatever order they were set in.
 */
#include "convert/mfm/MFMInfo.h"

#include "convert/mfm/MFMTrack.h"
#include "music/common/ByteWriter.h"
#include "music/common/Messages.h"

#include <algorithm>

namespace zep {

namespace {

int SlotOfTag(std::string_view tag) {
    const auto* found = std::find(MFMInfo::kTags.begin(), MFMInfo::kTags.end(), tag);
    return found == MFMInfo::kTags.end() ? -1 : static_cast<int>(found - MFMInfo::kTags.begin());
}

// The lengths are given because the data holds zero bytes; without them a string view would end at
// the first one, and kNote would be empty.
constexpr std::string_view kSupport{"1130\0", 5};
constexpr std::string_view kNote{"\x00\x01", 2};
constexpr std::string_view kAinf{"\x01\x00\x02\x00\x03\x00\x04\x00\x05\x00", 10};

} // namespace

void MFMInfo::Build() {
    SetChunk("supt", kSupport);
    SetChunk("note", kNote);
    SetChunk("ainf", kAinf);
}

const MFiInfoChunk* MFMInfo::Chunk(std::string_view tag) const {
    const int slot = SlotOfTag(tag);
    return slot < 0 ? nullptr : chunks[slot].get();
}

// A tag without a slot is ignored, data longer than the chunk's array is cut, and a second chunk
// of the same tag replaces the first.
void MFMInfo::SetChunk(std::string_view tag, std::string_view bytes) {
    const int slot = SlotOfTag(tag);
    if (slot < 0)
        return;
    auto chunk = std::make_unique<MFiInfoChunk>();
    chunk->tag = std::string(tag);
    chunk->dataLength = static_cast<int>(std::min(bytes.size(), chunk->data.size()));
    std::copy_n(bytes.begin(), chunk->dataLength, chunk->data.begin());
    chunks[slot] = std::move(chunk);
}

int MFMInfo::Write() {
    image.clear();
    // The limit is room for a header and full data in each slot.
    ByteWriter out(image, 0, kMFiInfoChunkHeader * kTags.size() + kMFiInfoDataSize * kTags.size());
    for (const auto& chunk : chunks) {
        if (!chunk)
            continue;
        out.bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(chunk->tag.data()), 4));
        out.u16be(static_cast<uint16_t>(chunk->dataLength));
        out.bytes(std::span<const uint8_t>(chunk->data.data(), static_cast<size_t>(chunk->dataLength)));
    }
    total = static_cast<int>(image.size());
    return total;
}

int MFMInfo::Read(std::span<const uint8_t> area, MFiNotices& notices) {
    total = ReadInfoChunks(area, notices, ErrorCodeText(kMFMErrorCode),
                           [this](std::string_view tag, std::string_view data) { SetChunk(tag, data); });
    return total;
}

} // namespace zep
