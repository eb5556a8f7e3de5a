#pragma once

#include "convert/smaf/SmafFileChunk.h"
#include "music/common/DataBuffer.h"

#include <cstdint>
#include <memory>
#include <span>

namespace zep {

class MobileData;
class MobileTrackData;
class SmafReadNotices;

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
    // Copies the bytes into the image and reads them, chunks by their tags in any order. 0 after one
    // message when they are no SMAF file, or one of a content type or score-track format this
    // class does not read, or hold no notes; else 1, with at most one message on what was wrong.
    int FromBytes(std::span<const uint8_t> bytes);
    // Replaces the song with the one the tracks hold, at 96 ticks a quarter and the tempo guessed
    // from its commonest distance, every time and length kept as the file's timebases give it.
    int ToMobileData(MobileData& song) const;
    // The channels of every track merged, four a track, deltas in ticks at 96 a quarter note and
    // 500,000 us a quarter.
    MobileTrackData MergedTicks() const;
    // The same in the units of the first track's timebase, gates too; the milliseconds of a unit
    // come back.
    MobileTrackData MergedUnits(int& unitMilliseconds) const;

    DataBuffer image;
    std::unique_ptr<SmafFileChunk> file;
    // 4 or 16 when built from a song, 0 when read.
    int contentType = 0;

private:
    int ReadFile(SmafReadNotices& notices);
};

// True when the list holds a note; a file read as none is refused.
bool HoldsNotes(const MobileTrackData& list);

// The contents types of files whose score tracks carry four channels each.
inline bool IsSmafFourChannelContents(int contentsType) {
    return contentsType >= 0 && contentsType <= 0x0F;
}
// The contents types of the files of one 16-channel score track.
inline bool IsSmafSingleTrackContents(int contentsType) {
    return contentsType >= 0x30 && contentsType <= 0x33;
}

} // namespace zep
