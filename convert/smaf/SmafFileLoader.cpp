/*
 * Copies a file or a span of bytes into an image of fixed size and hands it to the reader its
 * contents type calls for. Both constructors have to fill image and fileSize before Open, which
 * looks at the first fileSize bytes only. When the file cannot be read, Open is not called and
 * kind stays None.
 */
#include "convert/smaf/SmafFileLoader.h"

#include "convert/smaf/SmafMessages.h"
#include "convert/smaf/SmafReadNotices.h"
#include "convert/smaf/SmafSingleTrackData.h"
#include "music/common/FileHelpers.h"
#include "music/common/Messages.h"

#include <algorithm>

namespace zep {

SmafFileLoader::SmafFileLoader(const std::string& path) : image(kFileImageCapacity, 0) {
    if (ReadFileToBuffer(path, image, fileSize) == 0)
        return;
    Open();
}

SmafFileLoader::SmafFileLoader(std::span<const uint8_t> bytes) : image(kFileImageCapacity, 0) {
    fileSize = static_cast<int>(std::min(bytes.size(), image.size()));
    std::copy_n(bytes.begin(), fileSize, image.begin());
    Open();
}

SmafFileLoader::Kind SmafFileLoader::KindOfContentsType(uint8_t contentsType) {
    if (contentsType <= 0x0F)
        return Kind::FourChannelTracks;
    if (contentsType >= 0x30 && contentsType <= 0x33)
        return Kind::SingleTrack;
    return Kind::None;
}

int SmafFileLoader::ContentsTypeOf(std::span<const uint8_t> bytes) {
    SmafFileChunk file;
    std::vector<SmafChunkData> chunks;
    // These notices are dropped, because SmafData::FromBytes reads the same bytes again and shows
    // its own.
    SmafReadNotices unshown;
    if (file.ReadBody(bytes, chunks, unshown) && file.hasContentsInfo)
        return file.contentsInfo.contentsType;
    // Offset 17 skips the 8-byte headers of the file and of its first chunk, then the class byte.
    // Shorter input counts as type 0 and goes to the four-channel reader.
    return bytes.size() > kSmafContentsTypeOffset ? bytes[kSmafContentsTypeOffset] : 0;
}

void SmafFileLoader::Open() {
    const std::span<const uint8_t> bytes =
        std::span<const uint8_t>(image).first(static_cast<size_t>(fileSize));
    kind = KindOfContentsType(static_cast<uint8_t>(ContentsTypeOf(bytes)));
    if (kind == Kind::None) {
        ShowMessage(kSmafLoaderFault);
        return;
    }
    if (kind == Kind::FourChannelTracks) {
        smafData = std::make_unique<SmafData>();
        smafData->FromBytes(bytes);
        return;
    }
    auto single = std::make_unique<SmafSingleTrackData>();
    single->FromBytes(bytes);
    // The plain pointer has to be taken before the move, which leaves single empty.
    singleTrack = single.get();
    smafData = std::move(single);
}

} // namespace zep
