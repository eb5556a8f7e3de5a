#pragma once

#include "convert/smaf/SmafFileChunk.h"
#include "music/common/DataBuffer.h"

#include <cstdint>
#include <memory>
#include <span>

namespace zep {

class MobileData;
class MobileTrackData;

// The resolution of every song a SMAF file is made from or read into.
inline constexpr int kSmafResolution = 96;

// A SMAF file whose score tracks carry four channels each (the 4- and 16-voice phones), built from
// a mobile song and written into its image, or read from an image and turned back into a song.
class SmafData {
public:
    SmafData();
    SmafData(const SmafData&) = delete;
    SmafData& operator=(const SmafData&) = delete;
    virtual ~SmafData();

    // Builds the file of the content type (4 or 16) from the song, which stays as it is: the used
    // voices in 5-ms units, in score tracks of four. 1, or 0 when nothing could be built.
    int FromMobileData(const MobileData& song, int contentType);
    // Writes the whole file into the image; its size becomes the file's length. 0, after the
    // message, with an empty image when the file does not fit.
    int Serialize(int contentType);
    // Copies the bytes into the image and reads them. 0 after the message when they are no SMAF file.
    int FromBytes(std::span<const uint8_t> bytes);
    // Replaces the song with the one the tracks hold, at 96 ticks a quarter and the tempo guessed
    // from its commonest distance.
    int ToMobileData(MobileData& song) const;
    // The channels of every track merged, four a track, deltas in ticks at 96 a quarter note and
    // 500,000 us a quarter.
    MobileTrackData MergedTicks() const;

    DataBuffer image;
    std::unique_ptr<SmafFileChunk> file;
    // 4 or 16 when built from a song, 0 when read.
    int contentType = 0;
};

} // namespace zep
