/*
 * Converts between the 13-byte file header and its fields. For writing, the model's table row
 * supplies magic and versions, and the totals of info and tracks supply the two lengths. For
 * reading, the magic decides how the track-count byte is understood.
 */
#include "convert/mfi/MFiHeader.h"

#include "convert/mfi/MFiMessages.h"
#include "music/common/ByteReader.h"
#include "music/common/ByteWriter.h"
#include "music/common/Messages.h"

#include <cstring>

namespace zep {

MFiHeader::MFiHeader(MFiModel fileModel) : model(fileModel) {
    if (const MFiModelInfo* row = FindMFiModel(fileModel)) {
        magic = row->magic;
        major = row->major;
        minor = row->minor;
        // The model kept here is the one that stands for the file model in a header, which may be
        // another number. A model without a row keeps its number and an empty magic.
        model = row->headerModel;
    }
}

bool MFiHeader::Write(int infoTotal, int tracksTotal) {
    int trackCount = 0;
    if (model == kMFiDocomo4Voice || model == kMFiPmd16Voice)
        trackCount = 1;
    else if (model != kMFiN502i && FindMFiModel(model) != nullptr)
        trackCount = 4;
    // The 5 are the info length field and the three bytes after it. Info of 50 and tracks of 200
    // give 255, which is the file size of 263 less 8.
    length = infoTotal + tracksTotal + 5;
    infoLength = infoTotal + kMFiInfoLengthExtra;
    image.fill(0);
    ByteWriter out(image);
    std::string field = magic;
    // Padded to four bytes, because the next line reads four even when the magic is empty.
    field.resize(4, '\0');
    out.bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(field.data()), 4));
    out.u32be(static_cast<uint32_t>(length));
    out.u16be(static_cast<uint16_t>(infoLength));
    out.u8(static_cast<uint8_t>(major));
    out.u8(static_cast<uint8_t>(minor));
    out.u8(static_cast<uint8_t>(trackCount));
    if (trackCount == 0) {
        ShowMessage(kMFiHeaderError);
        return false;
    }
    return true;
}

bool MFiHeader::Read(std::span<const uint8_t> bytes) {
    MFiHeaderRecord record{};
    ByteReader in(bytes);
    in.bytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(&record), sizeof record));
    magic.assign(record.magic, sizeof record.magic);
    major = record.major;
    minor = record.minor;
    length = static_cast<int>(ByteReader(record.restLength).u32be());
    infoLength = ByteReader(record.infoLength).u16be();
    std::memcpy(image.data(), &record, sizeof record);
    if (!in.failed() && magic == kPmdMagic) {
        // In a PMD file the byte is a real count that tells the two layouts apart. In an MFi file
        // the same byte is taken as the model number itself.
        model = record.trackCount == 1 ? kMFiPmd16Voice : kMFiPmdFourTracks;
        return true;
    }
    if (!in.failed() && magic == kMFiMagic) {
        model = record.trackCount;
        return true;
    }
    ShowMessage(kMFiHeaderError);
    model = kMFiUnknownMagic;
    return false;
}

} // namespace zep
