#pragma once

#include "convert/mfi/MFiTrack.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zep {

// Reads the one track chunk of a PMD file into four tracks of four channels: each melody channel
// and each drum note of channel 9 gets a slot (track = slot / 4, local channel = slot % 4).
class PmdEventReader {
public:
    PmdEventReader(std::array<std::unique_ptr<MFiTrack>, kMFiMaxTracks>& tracks, MFiModel model,
                   MFiNotices& notices);
    // The chunk from its "trac" on; returns the bytes taken.
    int Read(std::span<const uint8_t> chunk);

private:
    struct Slot {
        int channel;
        int drumNote; // -1 when it holds none
    };
    static constexpr int kMaxSlots = kMFiMaxTracks * kMFiTrackChannels;

    // The slot of a melody channel, or of a drum note (-1: an event without a note); -1 when all
    // sixteen are taken.
    int SlotOf(int channel, int drumNote);
    void Append(int track, MidiEvent event);
    void AppendToSlot(int slot, MidiEvent event);

    std::array<std::unique_ptr<MFiTrack>, kMFiMaxTracks>& tracks_;
    MFiModel model_;
    MFiNotices& notices_;
    std::array<int64_t, kMFiMaxTracks> pending_{};
    std::vector<Slot> slots_;
    bool fullShown_ = false;
};

} // namespace zep
