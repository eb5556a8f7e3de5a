/*
 * Tries to bring a song that uses up to 32 port channels down to 16 by merging tracks in stages,
 * then moves the tracks onto channels 0 to 15. The used channels are counted anew before each
 * stage, so a song that fits early skips the remaining merges. If more than 16 are still in use
 * after the last merge, no track is moved.
 */
#include "music/midi/MidiF1Data.h"

#include <array>

namespace zep {

namespace {
constexpr int kPortChannels = 32;
constexpr int kChannels = 16;
constexpr int kMaxChannels = 16;
} // namespace

void MidiF1Data::FitTo16Channels() {
    int portB = 0;
    if (CountUsedChannels(portB) > kMaxChannels)
        MergeDrumTracks();
    if (CountUsedChannels(portB) > kMaxChannels)
        MergeSameNameTracks({});
    if (CountUsedChannels(portB) > kMaxChannels)
        MergeByProgramFamily();
    // Port-B tracks still left on their own port would sound over port A's channels.
    if (CountUsedChannels(portB) <= kMaxChannels)
        AssignChannels();
}

void MidiF1Data::AssignChannels() {
    std::array<bool, kChannels> taken{};
    // The channel each port channel plays on; tracks sharing a port channel stay together.
    std::array<int, kPortChannels> assigned;
    assigned.fill(-1);
    // Read up front, because MoveTrackToChannel can remap other tracks too, and a port channel
    // read later might be one already given out.
    std::vector<int> portChannels(static_cast<size_t>(trackCount));
    for (int k = 0; k < trackCount; ++k)
        portChannels[static_cast<size_t>(k)] = tracks[k]->PortChannel();
    for (int port : portChannels) {
        if (port >= 0 && port < kChannels) {
            assigned[static_cast<size_t>(port)] = port;
            taken[static_cast<size_t>(port)] = true;
        }
    }
    for (int port : portChannels) {
        if (port < kChannels || port >= kPortChannels || assigned[static_cast<size_t>(port)] >= 0 ||
            taken[static_cast<size_t>(port - kChannels)])
            continue;
        assigned[static_cast<size_t>(port)] = port - kChannels;
        taken[static_cast<size_t>(port - kChannels)] = true;
    }
    for (int k = 0; k < trackCount; ++k) {
        int port = portChannels[static_cast<size_t>(k)];
        if (port < 0 || port >= kPortChannels)
            continue;
        // A reference, so that a channel picked here also serves later tracks of the same port
        // channel. With port channels 0, 16 and 25, 0 stays, 25 gets 9, and 16 finds 0 taken and
        // gets 1.
        int& channel = assigned[static_cast<size_t>(port)];
        if (channel < 0) {
            for (int c = 0; c < kChannels && channel < 0; ++c) {
                if (!taken[static_cast<size_t>(c)]) {
                    channel = c;
                    taken[static_cast<size_t>(c)] = true;
                }
            }
        }
        if (channel < 0 || tracks[k]->GetChannel() == channel)
            continue;
        // Asked before the move, since the answer depends on the channel.
        bool drums = IsDrumTrack(k) == 1;
        MoveTrackToChannel(k, channel);
        if (!drums && channel == kDrumChannel)
            tracks[k]->InsertGsRhythmPart(0, kDrumChannel);
        else if (drums && IsDrumTrack(k) == 0)
            tracks[k]->InsertGsRhythmPart(1, channel);
    }
}

} // namespace zep
