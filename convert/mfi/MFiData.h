#pragma once

#include "convert/mfi/MFiHeader.h"
#include "convert/mfi/MFiInfo.h"
#include "convert/mfi/MFiMessages.h"
#include "convert/mfi/MFiModel.h"
#include "convert/mfi/MFiTrack.h"
#include "music/common/DataBuffer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace zep {

class MobileData;
class MobileTrackData;

// Where the next track chunk starts at or after the place: chunks of another tag are passed over.
size_t SkipForeignMFiChunks(std::span<const uint8_t> bytes, size_t at);

// An MFi (".mld") or PMD (".pmd") file: built from a mobile song for one model and serialised, or read
// from a file or bytes back into a mobile song.
class MFiData {
public:
    MFiData() = default;
    MFiData(const MFiData&) = delete;
    MFiData& operator=(const MFiData&) = delete;
    virtual ~MFiData();

    // Models 1, 4, 5, 252, 255 (MFi) and 254 (PMD). 1, or 0 after the message with the object left
    // empty.
    int FromMobileData(const MobileData& song, MFiModel fileModel);
    // 0 when the file is missing or empty: no tracks then.
    int FromFile(const std::string& path, MFiModel fileModel);
    // 0 when the bytes read as no notes: after one box, the reader's own or that the format is not
    // supported.
    int FromBytes(std::span<const uint8_t> bytes);

    // A master volume of 127 at the front of track 0, unless it has one.
    void SetMasterVolume();
    // Empty events of delta 255 before each event of a longer delta.
    void SplitLongDeltas();
    // The whole file into the image, once per object: 1, or 0 and an empty image when it does not
    // fit.
    int Serialize();
    // The channels of the tracks in use, four a track, at 96 ticks per quarter note.
    void ToMobileData(MobileData& song) const;

    std::span<const uint8_t> Image() const { return {image.bytes.data(), static_cast<size_t>(image.size)}; }
    MFiTrack* Track(int k) { return k >= 0 && k < trackCount ? tracks[k].get() : nullptr; }
    const MFiTrack* Track(int k) const { return k >= 0 && k < trackCount ? tracks[k].get() : nullptr; }

    DataBuffer image;
    std::unique_ptr<MFiHeader> header;
    std::unique_ptr<MFiInfo> info;
    std::array<std::unique_ptr<MFiTrack>, kMFiMaxTracks> tracks;
    int trackCount = 0;
    MFiModel model = 0;
    uint8_t source = 0;
    MFiNotices notices;

protected:
    // Reads the image into header, info and tracks; at most one box while it reads.
    virtual void Parse();
    bool HoldsNotes() const;
    // A file read as no notes is none that can be played: it says so, unless a box has told why.
    void RefuseWithoutNotes();
    // Header and info of a read file; false when reading must stop (unknown magic).
    bool ParseHeaderAndInfo();
    // Track count tracks one after another from the offset, sharing one kind table.
    void ParseMFiTracks(size_t offset, MFiModel trackModel);
    // Turns every channel assignment into a kind mark at the front of its track and an empty event.
    void ConsumeChannelAssignments();
    // The timebase of the last track that set one (96 when none did), then every track at 96.
    void RescaleTracks();
    void MakeHeaderAndInfo(const MobileData& song);
    // Keeps each track's last end of track.
    void KeepLastEnds();
    std::string Version() const;

    // Where the track chunks of a read file begin.
    size_t trackOffset_ = 0;

private:
    void BuildMFi(const MobileData& song);
    void BuildPmd(const MobileData& song);
    void MoveKindMarksToTrackZero();
    void UseDefaultDrumChannel();
};

} // namespace zep
