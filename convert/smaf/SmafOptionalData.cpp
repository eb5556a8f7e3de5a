/*
 * Builds the optional data of a SMAF file as nested rows, each turned into bytes by the Write of
 * the level above it. Data and text are cut to size when an item is made, and Add fills the rows.
 * Write runs from the outside in: the outer one rewrites each data chunk, which rewrites each of
 * its items, so changes made to the data before it still count.
 */
#include "convert/smaf/SmafOptionalData.h"

#include "convert/smaf/SmafMessages.h"
#include "music/common/Cp932Text.h"

#include <algorithm>
#include <string>

namespace zep {

namespace {

template <class Entry> void AddToSlots(std::vector<Entry>& slots, Entry entry) {
    if (slots.size() >= kSmafOptionalSlots) {
        ShowSmafChunkMessage(kSmafChunkFault);
        return;
    }
    slots.push_back(std::move(entry));
}

} // namespace

SmafDataItem::SmafDataItem(std::string_view letters, std::span<const uint8_t> bytes) {
    // Letters shorter than the tag leave zero bytes behind them.
    std::copy_n(letters.begin(), std::min<size_t>(letters.size(), itemTag.size()), itemTag.begin());
    data.assign(bytes.begin(), bytes.begin() + std::min(bytes.size(), kSmafItemDataLimit));
}

SmafDataItem SmafDataItem::Text(std::string_view letters, std::string_view utf8) {
    std::string text = Cp932FromUtf8(utf8);
    std::string_view kept = Cp932Prefix(text, kSmafItemDataLimit);
    return SmafDataItem(letters, std::span(reinterpret_cast<const uint8_t*>(kept.data()), kept.size()));
}

void SmafDataItem::Write() {
    body.assign(itemTag.begin(), itemTag.end());
    // High byte first: 257 bytes of data give 0x01 0x01.
    body.push_back(static_cast<uint8_t>(data.size() >> 8));
    body.push_back(static_cast<uint8_t>(data.size() & 0xFF));
    body.insert(body.end(), data.begin(), data.end());
}

SmafDataChunk::SmafDataChunk(uint8_t code) {
    tag = MakeSmafTag("Dch", code);
}

void SmafDataChunk::Add(SmafDataItem item) {
    AddToSlots(items, std::move(item));
}

void SmafDataChunk::Write() {
    // Emptied first, so that a second Write does not repeat the items.
    body.clear();
    for (SmafDataItem& item : items) {
        item.Write();
        body.insert(body.end(), item.body.begin(), item.body.end());
    }
}

SmafOptionalData::SmafOptionalData() {
    tag = MakeSmafTag("OPDA");
}

void SmafOptionalData::Add(SmafDataChunk chunk) {
    AddToSlots(dataChunks, std::move(chunk));
}

void SmafOptionalData::Write() {
    SmafBodyWriter writer;
    for (SmafDataChunk& chunk : dataChunks) {
        chunk.Write();
        chunk.WriteTo(writer.Out());
    }
    body = writer.Written();
}

} // namespace zep
