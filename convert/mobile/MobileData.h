#pragma once

#include "convert/mobile/MobileChanelData.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/PlaybackCallbacks.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zep {

class MidiF0Data;
class MidiF1Data;
class MobileTrackData;
struct TempoPoint;

inline constexpr int kMaxMobileVoices = 256;
inline constexpr int kMaxListenVoices = kPlayerChannels;
// The ringtone texts hold at most this many bytes.
inline constexpr int kMobileTextLimit = 255;
inline constexpr char kMobileDefaultTitle[] = "Untitled";
inline constexpr char kMobileDefaultCopyright[] = "No Copyright Info";
inline constexpr int kMobileDefaultTimeSignature = 1028; // 4/4
inline constexpr int kDefaultTicksPerMeasure = 384;

// Codes of MobileData::ShowError.
inline constexpr int kMobileDrumRangeNotice = 0x5000001;
inline constexpr int kMobileInternalError = 0x5000002;
inline constexpr int kMobileTooManyVoices = 0x5000003;
inline constexpr int kMobileFileOpenFailed = 0x5000004;
inline constexpr int kMobileTooManyToPlay = 0x5000005;
inline constexpr int kMobileDataTypeError = 0x5000006;
inline constexpr int kMobileClickTooFast1 = 0x5000007;
inline constexpr int kMobileClickTooFast2 = 0x5000008;
inline constexpr int kMobileDrumChannelError = 0x5000009;
inline constexpr int kMobilePlayTempoError = 0x500000a;
inline constexpr int kMobileDrumNotOnTen = 0x500000b;
inline constexpr int kMobileError = 0x5000000;

// The song on its way between a Standard MIDI File and a ringtone: up to kMaxMobileVoices voices, each
// one channel of notes and mobile metas. A finished song's voices each end with one end meta.
class MobileData {
public:
    MobileData();
    // The song split into voices by FromMidiSong.
    explicit MobileData(MidiF1Data& song);
    // Copies of every voice; the playback song is not copied.
    MobileData(const MobileData& other);
    MobileData& operator=(const MobileData&) = delete;
    MobileData(MobileData&&) noexcept = default;
    MobileData& operator=(MobileData&&) noexcept = default;
    virtual ~MobileData();

    // Every voice cut to the ticks [start, end).
    static MobileData Slice(const MobileData& source, int64_t start, int64_t end);
    // One voice per channel of the list that has notes, in channel order.
    static MobileData FromEventList(const MobileTrackData& list);

    // Splits a notes-form song: each track into as many voices as its overlapping notes need, each
    // drum key of a track on channel 9 into a voice of its own. The ticks of the first "START" and
    // "STOP" markers go to the outputs (-1 when none). 1, or 0 with the song left empty after the
    // message of what failed (a song in another form, too many voices, a full voice).
    int FromMidiSong(MidiF1Data& song, int64_t* startTick = nullptr, int64_t* endTick = nullptr);
    // Four new voices from one four-channel ringtone track. 0, without them, after a message when the
    // track names a channel above 3 or the song has no room.
    int AppendTrackChannels(const MobileTrackData& track);
    // A notes-form song: a first track of what belongs to the whole song (tempos, loop markers, master
    // volume, each once), then one track a MIDI channel. The drum voices play on 9, a melody voice on
    // its own index when that channel is free, else on the first free one; past sixteen channels it
    // sounds beside a voice of its program (or beside the last, after the message). 0 when a track
    // has no room.
    int ToMidiSong(MidiF1Data& song) const;
    void ReadSongInfo(const MidiF1Data& song);
    // 0 when a voice had no room.
    int InsertTempos(std::span<const TempoPoint> points);

    int ChannelCount() const { return static_cast<int>(channels_.size()); }
    MobileChanelData& Channel(int i) { return *channels_[i]; }
    const MobileChanelData& Channel(int i) const { return *channels_[i]; }
    // A new empty voice at the end; null after "想定しているチャネル数を超えました。" when the song is full.
    MobileChanelData* AddChannel(int index, int kind);
    void RemoveChannels();

    // Orders of the voices; the used flags stay with their voices.
    void SortByEventCount();
    void DrumsFirst();
    void MoveDrumKeysFirst();
    void MoveRepeatedProgramsLast();
    // Only the first `count` used voices stay used; with unmarkDrums 1 no drum voice does.
    void LimitChannels(int count, int unmarkDrums);

    void RemoveOverlaps();
    void KeepTempoInFirstChannel();
    void RemovePitchBends();
    void RemoveEmptyNotes();
    void RemovePitchBendRanges();
    // The question of each kind comes at most once for the whole song. Each returns the last answer.
    int CheckDuplicatePrograms();
    int CheckDuplicateVolumes();
    int CheckDuplicateTempos();

    int TicksPerMeasure() const;
    int MeasureCount() const;
    // The most notes the used voices sound together; 0 after the message for more than 16.
    int Polyphony() const;

    // Plays the used voices on the program's player; the end callback runs on the player's thread.
    // The whole song's playback stays in playbackSong until the next Listen or the song's end; the
    // playback of a range belongs to its worker alone. 1 when it plays.
    int Listen(PlaybackEndCallback endCallback);
    int Listen(PlaybackEndCallback endCallback, int64_t startTick, int64_t endTick);
    // What Listen plays: all of the song, or the ticks [startTick, endTick). Null after the message of
    // what failed.
    std::shared_ptr<MidiF0Data> MakeListenSong() const;
    std::shared_ptr<MidiF0Data> MakeListenSong(int64_t startTick, int64_t endTick) const;
    // Stops what the player plays, waiting for it within bounds. Returns 1.
    static int WaitForStop();

    static void ShowError(int code);
    // The drum range notice appears once after each re-arming.
    static void RearmDrumRangeNotice();
    static void ShowDrumRangeNotice();

    int resolution = 0; // ticks per quarter note
    int tempo = kSmfDefaultTempo;
    std::string title = kMobileDefaultTitle;
    std::string copyright = kMobileDefaultCopyright;
    // numerator * 256 + the denominator's note value; 0 when not set.
    int timeSignature = 0;
    std::shared_ptr<MidiF0Data> playbackSong;

protected:
    // The song fields of the source and its voices cut to the ticks [start, end).
    void SliceFrom(const MobileData& source, int64_t start, int64_t end);
    // The used voices; false after the message when there are more than kMaxListenVoices.
    bool CollectUsedVoices(std::vector<const MobileChanelData*>& voices, const std::string& tooMany) const;
    // Slices of the voices, or copies when end is negative.
    static std::vector<MobileChanelData> VoicesOfRange(std::span<const MobileChanelData* const> voices,
                                                       int64_t start, int64_t end);
    // The head of both splits of a MIDI song: false, after the text, for a song not in notes form.
    bool StartFromMidiSong(const MidiF1Data& song, const std::string& wrongForm);
    // Their tail: the song's tempos into every voice and the empty notes out; the song is emptied
    // when a step failed. 1, or 0 on failure.
    int FinishFromMidiSong(const MidiF1Data& song, bool ok);
    // setKinds 1 lets the kind marks of the track decide the voices' kinds.
    int AppendTrackChannelsWith(const MobileTrackData& track, int setKinds);
    template <class Check> int CheckEveryVoice(Check check, int MobileChanelData::*answer);
    std::shared_ptr<MidiF0Data> MergedListenSong(int64_t startTick, int64_t endTick) const;

    std::vector<std::unique_ptr<MobileChanelData>> channels_;
};

// Makes a notes-form song ready for the player (96 ticks a quarter, on/off form, the empty bars before
// its first note cut) and starts it; the playback's worker holds the song until its end callback has
// run, and keep, when given, holds it too. 0 when there is no song or it does not play.
int StartListenSong(std::shared_ptr<MidiF0Data> song, PlaybackEndCallback endCallback,
                    std::shared_ptr<MidiF0Data>* keep = nullptr);

} // namespace zep
