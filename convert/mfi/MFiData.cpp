/*
 * Builds the header, info and tracks of a file from a mobile song, and hands the tracks back to a
 * song. The model picks the route: the MFi models spread the used channels over tracks in groups
 * of four, while the sixteen-voice PMD model merges them into one track. The model has to be set
 * before either route starts, because header, info and tracks are made from it. The later steps
 * walk the first trackCount tracks and expect each of those to exist.
 */
#include "convert/mfi/MFiData.h"

#include "convert/mfi/MFiEventCodes.h"
#include "convert/mfi/MFiTrackEdits.h"
#include "convert/mobile/MobileData.h"
#include "convert/mobile/MobileTrackData.h"

#include <algorithm>
#include <vector>

namespace zep {

MFiData::~MFiData() = default;

int MFiData::FromMobileData(const MobileData& song, MFiModel fileModel) {
    source = 0;
    switch (fileModel) {
    case kMFiDocomo4Voice:
    case kMFiN502i:
    case kMFiDocomo16Voice:
    case kMFiDocomo16VoiceF:
    case kMFiPmdFourTracks:
        model = fileModel;
        BuildMFi(song);
        return 1;
    case kMFiPmd16Voice:
        model = fileModel;
        BuildPmd(song);
        return 1;
    default:
        // The many-voice models belong to MFi16VoiceData.
        notices.Data(kMFiDataVoiceMismatch);
        return 0;
    }
}

void MFiData::MakeHeaderAndInfo(const MobileData& song) {
    header = std::make_unique<MFiHeader>(model);
    info = std::make_unique<MFiInfo>(model);
    info->Build(song.title, song.copyright, source);
}

void MFiData::BuildMFi(const MobileData& song) {
    std::vector<std::vector<const MobileChanelData*>> groups;
    std::vector<const MobileChanelData*> group;
    for (int i = 0; i < song.ChannelCount(); ++i) {
        const MobileChanelData& channel = song.Channel(i);
        if (channel.used != 1)
            continue;
        // Checked before a channel is added, so the message comes only when a used channel really
        // is left over.
        if (groups.size() == kMFiMaxTracks) {
            notices.Data(kMFiDataTooManyTracks);
            break;
        }
        // Channels are packed in song order and their numbers are not kept: used channels 0, 2, 5,
        // 9 and 11 give one track of 0, 2, 5, 9 and a second with 11.
        group.push_back(&channel);
        if (group.size() == kMFiTrackChannels) {
            groups.push_back(std::move(group));
            // A moved-from vector has no promised content, so it is cleared before it is filled
            // again.
            group.clear();
        }
    }
    if (!group.empty())
        groups.push_back(std::move(group));
    MakeHeaderAndInfo(song);
    if (HasTwoByteNotes(model) && groups.size() > 1)
        notices.Data(kMFiDataTooManyTracks);
    // The model's table row fixes the number of tracks: groups beyond it are dropped, and tracks
    // without a group are made empty so that no pointer below trackCount is null.
    trackCount = FindMFiModel(model)->trackCount;
    for (int k = 0; k < trackCount; ++k) {
        if (k < static_cast<int>(groups.size())) {
            MobileTrackData merged;
            merged.Merge(groups[k]);
            tracks[k] = std::make_unique<MFiTrack>(merged, k, model, &notices);
        } else {
            tracks[k] = std::make_unique<MFiTrack>(k, model, &notices);
        }
    }
    KeepLastEnds();
}

void MFiData::BuildPmd(const MobileData& song) {
    std::vector<const MobileChanelData*> used;
    int melody = 0;
    bool melodyLeftOut = false;
    for (int i = 0; i < song.ChannelCount(); ++i) {
        const MobileChanelData& channel = song.Channel(i);
        if (channel.used != 1)
            continue;
        if (used.size() == kMFiChannels) {
            notices.Data(kMFiDataTooManyChannels);
            break;
        }
        // A sixteenth melody would have to sound on the drum channel; a drum voice may still come.
        const bool drum = channel.kind == kMobileChannelDrum;
        if (!drum && melody == kPmdMelodyChannels) {
            if (!melodyLeftOut)
                notices.Data(kMFiDataTooManyChannels);
            melodyLeftOut = true;
            // Goes on rather than stopping, since a later drum voice can still be placed. The flag
            // keeps the message to one.
            continue;
        }
        melody += drum ? 0 : 1;
        used.push_back(&channel);
    }
    MobileTrackData merged;
    merged.Merge(used);
    MakeHeaderAndInfo(song);
    trackCount = 1;
    tracks[0] = std::make_unique<MFiTrack>(merged, 1, model, &notices);
    // This route removes the end marks altogether, where the MFi route keeps the last one of each
    // track.
    tracks[0]->events.RemoveMetas(kMobileEndOfTrack);
}

// A merged track may hold an end from each of its voices, and an early one must not stand before
// events of a longer voice.
void MFiData::KeepLastEnds() {
    for (int k = 0; k < trackCount; ++k) {
        if (tracks[k]->events.EventCount() > 0)
            tracks[k]->events.KeepLastMeta(kMobileEndOfTrack);
    }
}

void MFiData::SetMasterVolume() {
    if (trackCount == 0)
        return;
    MobileTrackData& events = tracks[0]->events;
    for (int i = 0; i < events.EventCount(); ++i) {
        // A master volume anywhere in track 0 counts, not just one at the front.
        if (IsMobileMeta(events.Event(i), kMobileMasterVolume))
            return;
    }
    events.InsertEventAt(0, kInsertInFront, MFiMeta(0, kNoChannel, kMobileMasterVolume, 127));
}

void MFiData::SplitLongDeltas() {
    // The qualified name is needed: the member hides the free function of the same name, and a
    // plain call would look up the member.
    for (int k = 0; k < trackCount; ++k)
        zep::SplitLongDeltas(tracks[k]->events, MidiEvent::WithDelta(0));
}

void MFiData::ToMobileData(MobileData& song) const {
    for (int k = 0; k < trackCount; ++k)
        song.AppendTrackChannels(tracks[k]->events);
    song.resolution = kMFiSongResolution;
}

std::string MFiData::Version() const {
    // Without info or a version chunk the result is empty and equals none of the versions it is
    // compared with.
    const MFiInfoChunk* vers = info ? info->Chunk("vers") : nullptr;
    return vers ? std::string(vers->Bytes()) : std::string();
}

} // namespace zep
