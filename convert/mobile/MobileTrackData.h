#pragma once

#include "convert/mobile/MobileEvents.h"
#include "music/midi/MidiEvent.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zep {

class MidiF0Data;
class MobileChanelData;

inline constexpr int kMobileChannelSlots = 256;

// Codes of MobileTrackData::ShowError.
inline constexpr int kTrackListUndefinedCommand = 0xc000001;
inline constexpr int kTrackListUndefinedEvent = 0xc000002;
inline constexpr int kTrackListFileNotOpened = 0xc000003;
inline constexpr int kTrackListMasterVolumePlace = 0xc000005;
inline constexpr int kTrackListError = 0xc000000;

inline constexpr char kUnplayedVoices[] = "構成上、再生されないボイスがあります。";

// Notes and the channel metas name a channel; every other event is global (channel 255).
bool IsChannelEvent(const MusicEvent& event);

// A ringtone track: one time-ordered stream in which every event names its channel, with a kind
// (drum or melody) per channel. At most kMaxMobileEvents events: an append beyond shows the list's
// error, adds nothing and gives 0.
class MobileTrackData {
public:
    MobileTrackData() = default;
    MobileTrackData(const MobileTrackData& other);
    MobileTrackData& operator=(const MobileTrackData&) = delete;
    MobileTrackData(MobileTrackData&&) noexcept = default;
    MobileTrackData& operator=(MobileTrackData&&) noexcept = default;

    // Merges the voices, each on the channel of its position in the span (nulls passed over); at
    // equal times a channel merged earlier comes first. 0 when the list filled up.
    int Merge(std::span<const MobileChanelData* const> voices);
    // The merge of the many-voice formats: a drum voice on channel 9, any other on its own index.
    int FromChannels(std::span<const MobileChanelData* const> voices);
    // Merges one voice's events as the channel into the list. Of the end metas met, only the last two
    // stay. 0 when the list filled up.
    int MergeChannel(int channel, const MobileChanelData& voice);

    int EventCount() const { return static_cast<int>(events_.size()); }
    MidiEvent& Event(int i) { return events_[i]; }
    const MidiEvent& Event(int i) const { return events_[i]; }

    // Each returns 1, or 0 when the list is full.
    int AppendBlank(int delta);
    // A copy; on the channel when it is a channel event, else on 255.
    int AppendChannelEvent(int channel, const MusicEvent& event);
    int AppendCopy(const MidiEvent& event);
    int AppendMeta(int delta, int channel, int code, int value);
    int AppendNote(int delta, int channel, int note, int duration, int velocity);
    // At the index with mode kInsertInFront, else one place after it.
    int InsertEventAt(int index, int mode, MidiEvent event);
    // Puts the event at the absolute tick, behind the events of delta 0 there but before an end meta;
    // the events after it keep their times.
    int InsertAtTick(int64_t tick, MidiEvent event);

    void RemoveAt(int index);
    int RemoveDeleted();
    // Returns the new count.
    int RemoveMetas(int code);
    void KeepLastMeta(int code);
    // Both leave the last event alone.
    void RetypeMeta(int code, int newCode);
    int CountMeta(int code) const;
    void ReplaceMeta69With67();
    // The places keep their deltas.
    void SwapEvents(int i, int j);
    void SwapChannels(int a, int b);
    void MoveChannel(int from, int to);
    void Rescale(int from, int to);

    int FindMeta(int channel, int code) const;
    // 1 drum, 2 melody.
    int ChannelKind(int channel) const;
    int IsDrumChannel(int channel) const;
    int HasChannel(int channel) const;
    // From 127 and 0, narrowed by the channel's notes.
    void NoteRange(int channel, int& low, int& high) const;
    // Each 0 when there is none.
    int FirstNoteOrTempoIndex() const;
    int LastNoteIndex() const;
    int FirstEndIndex() const;
    int64_t TotalTicks() const;

    // The channel's notes, programs, kind marks, pitch bends, bend ranges, volumes and pans as a
    // voice, each other event's time kept; on a drum channel with keepNotes 0, a note takes the drum
    // key as its number.
    void ExtractChannel(int channel, MobileChanelData& voice, int keepNotes) const;
    // The list as the one track of a notes-form song. The first converts for the player: drum
    // channels play on 9 and a melody on 9 moves to a free channel. The second keeps every channel.
    // 0 when the track had no room.
    int ToMidiSong(MidiF0Data& song, int resolution, int timeSignature, int tempo);
    int ToMidiSongKeepingChannels(MidiF0Data& song, int resolution, int timeSignature, int tempo);

    static void ShowError(int code);

    std::array<int32_t, kMobileChannelSlots> kind{};

private:
    bool CheckRoom() const;
    bool IsChannelSlot(int channel) const { return channel >= 0 && channel < kMobileChannelSlots; }
    // The index of the first event picked, 0 when none is.
    template <class Pick> int FirstIndexWhere(Pick pick) const;
    // Shown once for the list's life.
    void ShowUnplayedVoices();

    std::vector<MidiEvent> events_;
    bool unplayedShown_ = false;
};

} // namespace zep
