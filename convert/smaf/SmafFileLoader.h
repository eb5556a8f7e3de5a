#pragma once

#include "convert/smaf/SmafData.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zep {

class SmafSingleTrackData;

// Where a SMAF file whose contents info comes first keeps its contents type.
inline constexpr size_t kSmafContentsTypeOffset = 17;

// Opens any SMAF file for a preview and picks its class by the contents type.
class SmafFileLoader {
public:
    enum class Kind { None, FourChannelTracks, SingleTrack };

    explicit SmafFileLoader(const std::string& path);
    explicit SmafFileLoader(std::span<const uint8_t> bytes);

    // Up to 0x0F the four-channel tracks, 0x30..0x33 the single 16-channel track; None for any
    // other value.
    static Kind KindOfContentsType(uint8_t contentsType);
    // The contents type of the file's contents info, wherever it stands; the byte where it stands
    // first when the file has none.
    static int ContentsTypeOf(std::span<const uint8_t> bytes);

    int fileSize = 0;
    std::vector<uint8_t> image;
    Kind kind = Kind::None;
    // Made for the four-channel tracks. A single-track file is recognised and kept in the image
    // for its own reader.
    std::unique_ptr<SmafData> smafData;
    // The same object as smafData when the file is a single-track one, else null.
    SmafSingleTrackData* singleTrack = nullptr;

private:
    void Open();
};

} // namespace zep
