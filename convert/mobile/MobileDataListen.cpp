/*
 * Turns the voices marked used into a playable song, whole or cut to a tick range, and hands it to
 * a playback thread. Both Listen overloads reach MergedListenSong, which collects the voices,
 * slices them if an end tick is given, merges them into one list and converts that to a
 * MidiF0Data. StartListenSong then prepares the song and starts it; a null song means that nothing
 * could be built and gives 0. Polyphony builds a temporary song only to measure it, and
 * WaitForStop brings a running player to idle.
 */
#include "convert/mobile/MobileData.h"
#include "convert/mobile/MobileTrackData.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "music/common/Messages.h"
#include "music/midi/MidiF0Data.h"
#include "music/playback/MusicPlayer.h"
#include "platform/Platform.h"

namespace zep {

namespace {

constexpr int kPlaybackDivision = 96;
constexpr int kStopPollMs = 100;
constexpr int kStopPolls = 20;
constexpr int kStopPauseMs = 500;

} // namespace

int StartListenSong(std::shared_ptr<MidiF0Data> song, PlaybackEndCallback endCallback,
                    std::shared_ptr<MidiF0Data>* keep) {
    if (!song)
        return 0;
    // The caller shares the song with the playback thread, so it also sees the edits made below.
    if (keep != nullptr)
        *keep = song;
    song->SetDivision(kPlaybackDivision);
    song->NotesToOnOff();
    song->TrimLeadingBars();
    return MidiF0Data::StartPlaybackThread(std::move(song), std::move(endCallback), nullptr, 0, 0, -1);
}

bool MobileData::CollectUsedVoices(std::vector<const MobileChanelData*>& voices,
                                   const std::string& tooMany) const {
    voices.clear();
    for (const auto& voice : channels_) {
        if (voice->used != 1)
            continue;
        // Tested only when one more used voice turns up, so exactly kMaxListenVoices voices still
        // pass. The list is emptied on failure so that no partial choice is left behind.
        if (static_cast<int>(voices.size()) == kMaxListenVoices) {
            ShowMessage(tooMany);
            voices.clear();
            return false;
        }
        voices.push_back(voice.get());
    }
    return true;
}

std::vector<MobileChanelData> MobileData::VoicesOfRange(std::span<const MobileChanelData* const> voices,
                                                        int64_t start, int64_t end) {
    std::vector<MobileChanelData> copies;
    copies.reserve(voices.size());
    for (const MobileChanelData* voice : voices)
        copies.push_back(end < 0 ? MobileChanelData(*voice) : MobileChanelData::Slice(*voice, start, end));
    return copies;
}

std::shared_ptr<MidiF0Data> MobileData::MergedListenSong(int64_t startTick, int64_t endTick) const {
    std::vector<const MobileChanelData*> voices;
    if (!CollectUsedVoices(voices, "演奏を行えるチャネル数を超えました。"))
        return nullptr;
    // Must stay alive and unresized until the merge is done, because voices is redirected to point
    // into it.
    std::vector<MobileChanelData> slices;
    if (endTick >= 0) {
        slices = VoicesOfRange(voices, startTick, endTick);
        for (size_t i = 0; i < slices.size(); ++i)
            voices[i] = &slices[i];
    }
    MobileTrackData list;
    if (list.Merge(voices) == 0)
        return nullptr;
    if (tempo == 0)
        ShowError(kMobilePlayTempoError);
    auto song = std::make_shared<MidiF0Data>();
    if (list.ToMidiSong(*song, resolution, timeSignature, tempo) == 0)
        return nullptr;
    return song;
}

std::shared_ptr<MidiF0Data> MobileData::MakeListenSong() const {
    return MergedListenSong(0, -1);
}

std::shared_ptr<MidiF0Data> MobileData::MakeListenSong(int64_t startTick, int64_t endTick) const {
    // A negative end is raised to 0, since MergedListenSong would take it as a request for the
    // whole song.
    return MergedListenSong(startTick, std::max<int64_t>(endTick, 0));
}

int MobileData::Listen(PlaybackEndCallback endCallback) {
    // Only whole-song playback is kept in playbackSong; the range overload leaves that member
    // alone.
    return StartListenSong(MakeListenSong(), std::move(endCallback), &playbackSong);
}

int MobileData::Listen(PlaybackEndCallback endCallback, int64_t startTick, int64_t endTick) {
    return StartListenSong(MakeListenSong(startTick, endTick), std::move(endCallback));
}

int MobileData::Polyphony() const {
    std::vector<const MobileChanelData*> voices;
    if (!CollectUsedVoices(voices, kMultiMobileError))
        return 0;
    MobileTrackData list;
    MidiF0Data song;
    if (list.FromChannels(voices) == 0 ||
        list.ToMidiSongKeepingChannels(song, resolution, timeSignature, tempo) == 0)
        return 0;
    return song.track->MaxPolyphony();
}

int MobileData::WaitForStop() {
    MusicPlayer& player = TheMusicPlayer();
    if (player.idle.load() == 1)
        return 1;
    Clock& clock = *CurrentPlatform().clock;
    auto hasPlayer = [&] { return player.IsPlaying() == 1; };
    // A player that is not idle may not have begun to play yet, so it gets up to 20 waits of 100
    // ms, about two seconds.
    for (int polls = 0; polls < kStopPolls && !hasPlayer(); ++polls)
        clock.WaitFor(hasPlayer, kStopPollMs);
    if (!hasPlayer())
        player.KillTimer();
    player.RequestStop();
    auto isIdle = [&] { return player.idle.load() == 1; };
    for (int polls = 0; polls < kStopPolls && !isIdle(); ++polls)
        clock.WaitFor(isIdle, kStopPollMs);
    // A player that is still busy after the waits is only reported: the pause follows and the
    // result is 1 all the same.
    if (!isIdle())
        ShowError(kMobileClickTooFast2);
    clock.SleepMs(kStopPauseMs);
    return 1;
}

} // namespace zep
