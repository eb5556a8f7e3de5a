#include "convert/PreviewPlayers.h"

#include "convert/ma1/PreviewMa1File.h"
#include "convert/mfi/MFi16VoiceData.h"
#include "convert/mfi/MFiData.h"
#include "convert/mfm/MFMData.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "convert/smaf/SmafEventCodes.h"
#include "convert/smaf/SmafFileLoader.h"
#include "convert/smaf/SmafSingleTrackData.h"
#include "music/common/AppFlags.h"
#include "music/common/ComposeDisplay.h"
#include "music/common/DataBuffer.h"
#include "music/common/Messages.h"
#include "music/common/ProgressStars.h"
#include "music/playback/WavePlayer.h"

#include <filesystem>
#include <span>

namespace zep {

PreviewSlot<MobileData> MobilePreviewSong;
PreviewSlot<MultiMobileTrackData> MultiMobilePreviewSong;

namespace {

template <class Song> using SlotEndCallback = int (*)(const std::weak_ptr<Song>&, const PreviewEndNotice&);

// The file was never written, or holds nothing: the display says so and nothing plays.
int NotConverted() {
    CurrentComposeDisplay().ShowDetailNote(kConvertFileFirst);
    ClearProgressStars();
    return 0;
}

// Nothing plays after all: the reader or the player has said why.
template <class Song> int NotPlayed(PreviewSlot<Song>& slot, const Song* song) {
    slot.TakeIf(song);
    PlayingFlag = 0;
    ClearProgressStars();
    return 0;
}

template <class Song> void PutInSlot(PreviewSlot<Song>& slot, const std::shared_ptr<Song>& song) {
    // A song still there means its end callback never came; the new song replaces it.
    if (slot.Exchange(song))
        ShowNumberedError(0);
}

template <class Song>
PlaybackEndCallback EndCallbackOf(const std::shared_ptr<Song>& song, PreviewEndNotice onEnd,
                                  SlotEndCallback<Song> finished) {
    // The playback holds no claim on the song: a stop may take it and let it go meanwhile.
    std::weak_ptr<Song> previewed = song;
    return [previewed, onEnd = std::move(onEnd), finished] { return finished(previewed, onEnd); };
}

// Puts the song in the slot and plays it; the flag is up before the playback can end.
template <class Song>
int PlayInSlot(PreviewSlot<Song>& slot, std::shared_ptr<Song> song, PreviewEndNotice onEnd,
               SlotEndCallback<Song> finished) {
    PutInSlot(slot, song);
    PlayingFlag = 1;
    if (song->Listen(EndCallbackOf(song, std::move(onEnd), finished)) == 1)
        return 1;
    // Too many voices, or no output: the end callback may have taken the song already.
    return NotPlayed(slot, song.get());
}

// An MFi or PMD file read as the model into the song of the slot's kind.
template <class File, class Song>
int PreviewMfiOfKind(const std::string& path, MFiModel model, PreviewSlot<Song>& slot,
                     SlotEndCallback<Song> finished, PreviewEndNotice onEnd) {
    auto song = std::make_shared<Song>();
    {
        File file;
        if (file.FromFile(path, model) == 0)
            return NotConverted();
        file.ToMobileData(*song);
    }
    return PlayInSlot(slot, std::move(song), std::move(onEnd), finished);
}

void RescaleTracksTo5Ms(SmafData& smaf) {
    if (!smaf.file)
        return;
    for (int t = 0; t < smaf.file->trackCount; ++t) {
        if (smaf.file->tracks[t])
            smaf.file->tracks[t]->ChangeTimebase(kSmafTimebase5Ms);
    }
}

} // namespace

int PreviewMfiFile(const std::string& path, MFiModel model, PreviewEndNotice onEnd) {
    return PreviewMfiOfKind<MFiData>(path, model, MobilePreviewSong, OnMobilePreviewFinished,
                                     std::move(onEnd));
}

int PreviewMfi16VoiceFile(const std::string& path, MFiModel model, PreviewEndNotice onEnd) {
    return PreviewMfiOfKind<MFi16VoiceData>(path, model, MultiMobilePreviewSong, OnMultiMobilePreviewFinished,
                                            std::move(onEnd));
}

int PreviewMfmFile(const std::string& path, PreviewEndNotice onEnd) {
    auto song = std::make_shared<MobileData>();
    {
        DataBuffer bytes;
        // As for the other formats: a missing or empty file is not played as an empty song.
        if (bytes.Load(path) == 0 || bytes.size <= 0)
            return NotConverted();
        MFMData file;
        file.FromBytes(std::span<const uint8_t>(bytes.bytes.data(), static_cast<size_t>(bytes.size)));
        file.ToMobileData(*song);
    }
    return PlayInSlot(MobilePreviewSong, std::move(song), std::move(onEnd), OnMobilePreviewFinished);
}

int PreviewSmafFile(const std::string& path, PreviewEndNotice onEnd) {
    SmafFileLoader loader(path);
    if (loader.fileSize <= 0)
        return NotConverted();
    switch (loader.kind) {
    case SmafFileLoader::Kind::FourChannelTracks:
        return PreviewSmafData(loader, std::move(onEnd));
    case SmafFileLoader::Kind::SingleTrack:
        return PreviewSmafSingleTrack(loader, std::move(onEnd));
    case SmafFileLoader::Kind::None:
        break;
    }
    ShowErrorCode(0);
    ClearProgressStars();
    return 0;
}

int PreviewSmafData(SmafFileLoader& loader, PreviewEndNotice onEnd) {
    if (!loader.smafData)
        return NotConverted();
    RescaleTracksTo5Ms(*loader.smafData);
    auto song = std::make_shared<MobileData>();
    if (loader.smafData->ToMobileData(*song) == 0)
        return NotConverted();
    return PlayInSlot(MobilePreviewSong, std::move(song), std::move(onEnd), OnMobilePreviewFinished);
}

int PreviewSmafSingleTrack(SmafFileLoader& loader, PreviewEndNotice onEnd) {
    // Without its score track the reader has said what was wrong.
    if (!loader.singleTrack || !loader.singleTrack->scoreTrack) {
        ClearProgressStars();
        return 0;
    }
    auto song = std::make_shared<MultiMobileTrackData>();
    {
        SmafData fourTracks;
        loader.singleTrack->ToSmafData(fourTracks);
        RescaleTracksTo5Ms(fourTracks);
        if (SmafSingleTrackData::ToMobileData(fourTracks, *song) == 0)
            return NotConverted();
    }
    return PlayInSlot(MultiMobilePreviewSong, std::move(song), std::move(onEnd),
                      OnMultiMobilePreviewFinished);
}

int PreviewMa1InSlot(const std::string& path, PreviewEndNotice onEnd) {
    std::error_code error;
    if (std::filesystem::file_size(path, error) == 0 && !error)
        return NotConverted();
    auto song = std::make_shared<MobileData>();
    PutInSlot(MobilePreviewSong, song);
    PlayingFlag = 1;
    const int played =
        PreviewMa1File(path, *song, EndCallbackOf(song, std::move(onEnd), OnMobilePreviewFinished));
    if (played < 0) {
        NotPlayed(MobilePreviewSong, song.get());
        return NotConverted();
    }
    return played == 1 ? 1 : NotPlayed(MobilePreviewSong, song.get());
}

int ToggleWavePreview(WavePlayer& player, const std::string& path) {
    if (player.IsPlaying()) {
        player.Stop();
        return 0;
    }
    return player.Play(path, 0);
}

int OnMobilePreviewFinished(const std::weak_ptr<MobileData>& song, const PreviewEndNotice& onEnd) {
    return FinishSlotPreview(MobilePreviewSong, song, onEnd);
}

int OnMultiMobilePreviewFinished(const std::weak_ptr<MultiMobileTrackData>& song,
                                 const PreviewEndNotice& onEnd) {
    return FinishSlotPreview(MultiMobilePreviewSong, song, onEnd);
}

bool StopRingtonePreview() {
    // Taken first, so that an end arriving during the wait finds nothing to finish.
    std::shared_ptr<MobileData> mobile = MobilePreviewSong.Take();
    std::shared_ptr<MultiMobileTrackData> multi = MultiMobilePreviewSong.Take();
    MobileData::WaitForStop();
    PlayingFlag = 0;
    return mobile || multi;
}

} // namespace zep
