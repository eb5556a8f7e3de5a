/*
 * Builds and reads files in which a song channel keeps its number, instead of being packed in the
 * order of use. Building sorts the used voices by channel number, merges each four numbers into a
 * track and then forces the drum channel into shape. Reading follows the base class steps, but the
 * tracks are parsed with the model the caller asked for, not the one in the header.
 */
#include "convert/mfi/MFi16VoiceData.h"

#include "convert/mfi/MFiEventCodes.h"
#include "convert/mfi/MFiTrackEdits.h"
#include "convert/mobile/MultiMobileTrackData.h"

#include <array>
#include <span>
#include <vector>

namespace zep {

int MFi16VoiceData::FromMobileData(const MultiMobileTrackData& song, MFiModel fileModel) {
    if (!IsMFi16VoiceModel(fileModel)) {
        notices.Data(kMFiDataError);
        return 0;
    }
    model = fileModel;
    source = 0;
    // Each voice on its own channel number, a second voice on a number with the first; a number no
    // track holds is told once.
    std::array<std::vector<const MobileChanelData*>, kMFiChannels> slots;
    bool badChannelShown = false;
    for (int i = 0; i < song.ChannelCount(); ++i) {
        const MobileChanelData& channel = song.Channel(i);
        if (channel.used != 1)
            continue;
        if (channel.index < 0 || channel.index >= kMFiChannels) {
            if (!badChannelShown)
                notices.Data(kMFiDataBadChannel);
            badChannelShown = true;
            continue;
        }
        slots[channel.index].push_back(&channel);
    }
    MakeHeaderAndInfo(song);
    trackCount = kMFiMaxTracks;
    for (int k = 0; k < trackCount; ++k) {
        MobileTrackData merged;
        for (int local = 0; local < kMFiTrackChannels; ++local) {
            // Channel 9 lands in track 2 as local channel 1. When voices share a number, their
            // events are merged and the kind of the last one stays.
            for (const MobileChanelData* voice : slots[k * kMFiTrackChannels + local]) {
                merged.kind[local] = voice->kind;
                merged.MergeChannel(local, *voice);
            }
        }
        tracks[k] = std::make_unique<MFiTrack>(merged, k, model, &notices);
    }
    constexpr int kTrack = kDrumChannel / kMFiTrackChannels;
    constexpr int kLocal = kDrumChannel % kMFiTrackChannels;
    // The drum channel is marked as drums whatever kind its voice had, or if it has none. The mark
    // goes into both the track's own table and its event list.
    MFiTrack& drums = *tracks[kTrack];
    drums.channelKinds[kLocal] = kMobileChannelDrum;
    drums.events.kind[kLocal] = kMobileChannelDrum;
    for (int i = 0; i < drums.events.EventCount(); ++i) {
        const MidiEvent& event = drums.events.Event(i);
        if (event.channel == kLocal && IsMobileMeta(event, kMobileVolume)) {
            drums.events.InsertEventAt(i, kInsertInFront, MFiMeta(0, kLocal, kMobileProgramChange, 0));
            // Leaving the loop is necessary: the insertion moves the volume to i + 1, where the
            // next pass would find it again and insert without end. Without a volume event no
            // program change is added.
            break;
        }
    }
    KeepLastEnds();
    return 1;
}

void MFi16VoiceData::ToMobileData(MultiMobileTrackData& song) const {
    for (int k = 0; k < trackCount; ++k)
        song.AppendTrackChannels(tracks[k]->events);
    song.resolution = kMFiSongResolution;
}

void MFi16VoiceData::Parse() {
    notices.StartReading();
    trackCount = 0;
    // The header's model is checked against this one, but a mismatch is only told and reading goes
    // on.
    const MFiModel wanted = model;
    if (!ParseHeaderAndInfo()) {
        model = kMFiUnknownMagic;
        notices.StopReading();
        return;
    }
    if (!IsMFi16VoiceModel(wanted) || header->model != kMFiDocomo16Voice)
        notices.Data(kMFiDataVoiceMismatch);
    if (!IsMFi16VoiceModel(wanted))
        notices.Data(kMFiDataError);
    // Set only once the header is accepted, so a failed read leaves a track count of 0.
    trackCount = kMFiMaxTracks;
    ParseMFiTracks(trackOffset_, wanted);
    // The assignments become kind marks here too: an event of no channel cannot join the song.
    ConsumeChannelAssignments();
    // One timebase is settled for the whole file here, so the tracks must have been parsed by now.
    RescaleTracks();
    RefuseWithoutNotes();
    notices.StopReading();
}

} // namespace zep
