/*
 * Holds the info chunks of a file, one slot per known tag, and converts them to and from bytes.
 * Build fills the slots from the song's texts and the model, and Write lays them out in the order
 * the format wants. Read goes the other way through ReadInfoChunks, which walks the chunks and
 * hands each to a callback. The total that Write returns is what the header needs for its length
 * fields.
 */
#include "convert/mfi/MFiInfo.h"

#include "music/common/ByteReader.h"
#include "music/common/ByteWriter.h"
#include "music/common/Cp932Text.h"
#include "music/common/FileHelpers.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace zep {

namespace {

// The texts of the files hold at most this many bytes.
constexpr size_t kTextLimit = 255;
// The order in the file, which need not be the order of the slots. A tag missing from its list is
// not written, even if its slot is filled.
constexpr std::string_view kMFiOrder[] = {"titl", "sorc", "vers", "copy", "note"};
constexpr std::string_view kPmdOrder[] = {"vers", "code", "titl", "sorc", "note", "exst"};

int SlotOfTag(std::string_view tag) {
    auto found = std::find(MFiInfo::kTags.begin(), MFiInfo::kTags.end(), tag);
    return found == MFiInfo::kTags.end() ? -1 : static_cast<int>(found - MFiInfo::kTags.begin());
}

} // namespace

// A tag without a slot is ignored, data too long for a chunk is cut, and a second chunk of the
// same tag replaces the first.
void MFiInfo::SetChunk(std::string_view tag, std::string_view bytes) {
    int slot = SlotOfTag(tag);
    if (slot < 0)
        return;
    auto chunk = std::make_unique<MFiInfoChunk>();
    chunk->tag = tag;
    chunk->dataLength = static_cast<int>(std::min(bytes.size(), chunk->data.size()));
    std::memcpy(chunk->data.data(), bytes.data(), static_cast<size_t>(chunk->dataLength));
    chunks[slot] = std::move(chunk);
}

const MFiInfoChunk* MFiInfo::Chunk(std::string_view tag) const {
    int slot = SlotOfTag(tag);
    return slot < 0 ? nullptr : chunks[slot].get();
}

void MFiInfo::Build(const std::string& title, const std::string& copyright, uint8_t source) {
    const MFiModelInfo* row = FindMFiModel(model);
    const std::string titleBytes = Cp932FromUtf8(title);
    // The text is converted before it is cut, because the limit counts bytes in the file's
    // encoding and not UTF-8 bytes.
    SetChunk("titl", Cp932Prefix(titleBytes, kTextLimit));
    SetChunk("sorc", std::string_view(reinterpret_cast<const char*>(&source), 1));
    if (row != nullptr)
        SetChunk("vers", row->version);
    if (model == kMFiPmd16Voice) {
        SetChunk("code", "\x80");
        // The length is given by hand: a view made from the literal alone would end at its first
        // zero byte and be empty.
        SetChunk("exst", std::string_view("\0\0", 2));
    } else {
        const std::string copyrightBytes = Cp932FromUtf8(copyright);
        SetChunk("copy", Cp932Prefix(copyrightBytes, kTextLimit));
    }
    if (row != nullptr && row->noteChunk)
        SetChunk("note", std::string_view("\0\1", 2));
}

int MFiInfo::Write() {
    // Opened at full capacity for the writer and cut back to the bytes really written at the end.
    image.assign(kFileImageCapacity, 0);
    ByteWriter out(image);
    std::span<const std::string_view> order = model == kMFiPmd16Voice
                                                  ? std::span<const std::string_view>(kPmdOrder)
                                                  : std::span<const std::string_view>(kMFiOrder);
    for (std::string_view tag : order) {
        const MFiInfoChunk* chunk = Chunk(tag);
        if (chunk == nullptr)
            continue;
        out.bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(tag.data()), 4));
        // A chunk is its tag, a big-endian length and the data, so a title of 5 bytes takes 4 + 2
        // + 5 = 11.
        out.u16be(static_cast<uint16_t>(chunk->dataLength));
        out.bytes(std::span<const uint8_t>(chunk->data.data(), static_cast<size_t>(chunk->dataLength)));
    }
    total = static_cast<int>(out.position());
    image.resize(out.position());
    return total;
}

// The data handed to the callback lies in a local buffer and is gone after the call, so the
// callback must copy what it wants to keep.
int ReadInfoChunks(std::span<const uint8_t> area, MFiNotices& notices, const std::string& fault,
                   const std::function<void(std::string_view tag, std::string_view data)>& take) {
    ByteReader in(area);
    while (in.remaining() >= kMFiInfoChunkHeader) {
        char tag[4];
        in.bytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(tag), sizeof tag));
        const uint16_t declared = in.u16be();
        ByteReader data = in.Chunk(declared);
        // A chunk that claims more than the area holds is reported, but the bytes that are there
        // are still used.
        if (data.size() < declared)
            notices.Show(fault);
        std::array<uint8_t, kMFiInfoDataSize> kept{};
        // Only the kept copy is cut to the buffer. The outer reader has already moved past the
        // whole chunk, so the next one is found in its place.
        const size_t n = std::min(data.size(), kept.size());
        data.bytes(std::span<uint8_t>(kept.data(), n));
        // An unknown chunk is passed over by its own length, like every other.
        take(std::string_view(tag, sizeof tag),
             std::string_view(reinterpret_cast<const char*>(kept.data()), n));
    }
    // What remains is too short for another chunk header, so the area did not end on a chunk
    // boundary.
    if (in.remaining() > 0)
        notices.Show(fault);
    return static_cast<int>(in.position());
}

int MFiInfo::Read(std::span<const uint8_t> area, MFiNotices& notices) {
    total = ReadInfoChunks(area, notices, MFiDataErrorText(kMFiDataError),
                           [this](std::string_view name, std::string_view data) {
                               // Unknown tags and "supt" are dropped without a message. The rest
                               // are copied by SetChunk, so the last of several equal tags stays.
                               if (SlotOfTag(name) >= 0 && name != "supt")
                                   SetChunk(name, data);
                           });
    return total;
}

} // namespace zep
