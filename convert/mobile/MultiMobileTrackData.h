#pragma once

#include "convert/mobile/MobileData.h"

namespace zep {

inline constexpr char kMultiMobileError[] = "MultiMobileTrackDataでエラーが発生しました。";

// The mobile song of the many-voice formats: each MIDI track becomes one voice that keeps its MIDI
// channel. It plays through its own playbackSong; the one it inherits stays empty.
class MultiMobileTrackData : public MobileData {
public:
    MultiMobileTrackData() = default;
    // The song made by FromMidiSong with drum programs reported and expression left out.
    explicit MultiMobileTrackData(MidiF1Data& song);
    MultiMobileTrackData(const MultiMobileTrackData& other) : MobileData(other) {}
    MultiMobileTrackData(MultiMobileTrackData&&) noexcept = default;
    MultiMobileTrackData& operator=(MultiMobileTrackData&&) noexcept = default;
    ~MultiMobileTrackData() override;

    static MultiMobileTrackData Slice(const MultiMobileTrackData& source, int64_t start, int64_t end);

    // One voice for each track on a channel 0..15, its index that channel. 1, or 0 with the song left
    // empty after the message when the song is not in notes form or a voice has no room.
    int FromMidiSong(MidiF1Data& song, int reportDrumPrograms = 1, int expression = 0);
    // As the mobile song's, but the new voices keep kind 0.
    int AppendTrackChannels(const MobileTrackData& track);

    int Listen(PlaybackEndCallback endCallback);
    int Listen(PlaybackEndCallback endCallback, int64_t startTick, int64_t endTick);
    std::shared_ptr<MidiF0Data> MakeListenSong() const;
    std::shared_ptr<MidiF0Data> MakeListenSong(int64_t startTick, int64_t endTick) const;

    std::shared_ptr<MidiF0Data> playbackSong;

private:
    std::shared_ptr<MidiF0Data> KeptChannelsListenSong(int64_t startTick, int64_t endTick) const;
};

} // namespace zep
