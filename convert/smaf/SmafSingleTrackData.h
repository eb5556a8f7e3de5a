#pragma once

#include "convert/smaf/SmafData.h"
#include "convert/smaf/SmafOptionalData.h"
#include "convert/smaf/SmafSingleScoreTrack.h"

#include <cstdint>
#include <memory>
#include <span>

namespace zep {

class MobileData;

// A SMAF file of the 40-voice types: contents info, optional data and one score track of all 16
// channels. Read files are split into a four-track SmafData to be played or converted.
class SmafSingleTrackData : public SmafData {
public:
    SmafSingleTrackData();
    ~SmafSingleTrackData() override;

    // Content type 32 or 33.
    int FromMobileData(const MobileData& song, int contentType);
    // Chunks by their tags in any order, the optional data and the track's setup data and seek &
    // phrase info may be missing. 0 after one message when the bytes are no SMAF file, or one of
    // another content type or score-track format, or hold no notes.
    int FromBytes(std::span<const uint8_t> bytes);
    // The whole file into the image; 0 when it did not fit.
    int Serialize(int contentType);
    // Fills an empty SmafData with four four-channel score tracks.
    void ToSmafData(SmafData& out) const;
    // The song of a four-track SmafData that ToSmafData filled, at 96 ticks per quarter note and
    // 500,000 us a quarter; it replaces the song.
    static int ToMobileData(const SmafData& fourTracks, MobileData& song);

    std::unique_ptr<SmafFileChunk> singleTrackFile;
    std::unique_ptr<SmafOptionalData> optionalData;
    std::unique_ptr<SmafSingleScoreTrack> scoreTrack;

private:
    int ReadSingleTrackFile(SmafReadNotices& notices);
};

} // namespace zep
