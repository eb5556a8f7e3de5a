#pragma once

#include "convert/mfi/MFiMessages.h"
#include "convert/mfi/MFiModel.h"
#include "convert/mobile/MobileTrackData.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zep {

inline constexpr char kMFiTrackMagic[] = "trac";
inline constexpr int kMFiTrackHeaderSize = 8;
inline constexpr int kMFiUnsetTimebase = -1;
inline constexpr int kMFiTimebase48 = 48;
inline constexpr int kMFiSongResolution = 96;
// A file that never sets a timebase counts its times as our own files do, at 120 beats a minute
// when no tempo says otherwise.
inline constexpr int kMFiUntimedTimebase = kMFiSongResolution;

// One "trac" chunk of an MFi or PMD file: the track's events and the chunk's bytes. The messages go
// to the notices of the file it belongs to, or to its own.
class MFiTrack {
public:
    // From a merged track: the kinds of the channels come from its kind marks and drum marks.
    MFiTrack(const MobileTrackData& merged, int trackIndex, MFiModel model, MFiNotices* notices = nullptr);
    MFiTrack(int trackIndex, MFiModel model, MFiNotices* notices = nullptr);
    MFiTrack(const MFiTrack&) = delete;
    MFiTrack& operator=(const MFiTrack&) = delete;

    // Fits the events to the format: one-byte deltas and lengths, loop points, end marker.
    void PrepareForWriting();
    // Writes the chunk into the image; returns its length.
    int Encode();
    // The last Encode ran out of room and left events out.
    bool Overflowed() const { return overflowed_; }
    // Reads one MFi track chunk from the start of the bytes; returns the bytes taken, chunk header
    // included. kinds is the file's table of 16 channel kinds, which channel assignments change.
    int Parse(std::span<const uint8_t> bytes, int trackIndex, MFiModel model,
              std::array<int, kMFiChannels>& kinds);
    // Joins the pieces that long notes were cut into: by pitch on the many-voice models, else by
    // channel.
    void MergeSplitNotes();
    // The deltas and lengths from the timebase to the target ticks per quarter note.
    void Rescale(int target);

    std::span<const uint8_t> Image() const { return std::span<const uint8_t>(image_.data(), image_.size()); }
    MFiNotices& Notices() { return *notices_; }

    MobileTrackData events;
    int length = 0;
    std::array<int, kMFiChannels> channelKinds{};
    int trackIndex = 0;
    MFiModel model = 0;
    int timebase = kMFiUnsetTimebase;

private:
    bool IsDrum(int channel) const;
    void SplitLongDeltasWithNops();
    void CutLongNotes();
    void PlaceLoopPoints();
    void InsertN502iVoiceExclusive();
    void PrepareForPmd();
    // The body of one event, or false when the event has no coding (an empty body is written then).
    bool EncodeBody(const MidiEvent& event, std::vector<uint8_t>& body);
    bool EncodeMFiNote(const MidiEvent& event, std::vector<uint8_t>& body);
    bool EncodeControl(const MidiEvent& event, std::vector<uint8_t>& body);
    // PMD: the part assignment that must come before the event, then its body.
    bool EncodePmd(const MidiEvent& event, std::vector<uint8_t>& prefix, std::vector<uint8_t>& body);

    std::vector<uint8_t> image_;
    bool overflowed_ = false;
    MFiNotices ownNotices_;
    MFiNotices* notices_;
    std::array<int, kMFiTrackChannels> pmdParts_{};
};

} // namespace zep
