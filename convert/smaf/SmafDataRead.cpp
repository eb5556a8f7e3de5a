#include "convert/mobile/MobileData.h"
#include "convert/mobile/MobileTrackData.h"
#include "convert/smaf/SmafData.h"
#include "convert/smaf/SmafMessages.h"
#include "convert/smaf/SmafReadNotices.h"
#include "convert/smaf/SmafTiming.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zep {

namespace {

// Ticks a millisecond at 96 ticks a quarter and 500,000 us a quarter, in single precision.
constexpr float kTicksPerMillisecond = 0.19200122f;
constexpr int kUnitMilliseconds = 5;
// The content type of the single-track files split into four-channel tracks.
constexpr int kSmafContentSingleTrack = 32;

} // namespace

bool HoldsNotes(const MobileTrackData& list) {
    for (int i = 0; i < list.EventCount(); ++i) {
        if (IsMobileNote(list.Event(i)))
            return true;
    }
    return false;
}

int SmafData::FromBytes(std::span<const uint8_t> bytes) {
    image.size = static_cast<int>(std::min(bytes.size(), static_cast<size_t>(kFileImageCapacity)));
    image.bytes.assign(bytes.begin(), bytes.begin() + image.size);
    image.cursor = 0;
    file = std::make_unique<SmafFileChunk>();
    contentType = 0;
    SmafReadNotices notices;
    const int read = ReadFile(notices);
    notices.Show();
    return read;
}

int SmafData::ReadFile(SmafReadNotices& notices) {
    std::vector<SmafChunkData> chunks;
    if (!file->ReadBody(std::span<const uint8_t>(image.bytes).first(static_cast<size_t>(image.size)), chunks,
                        notices))
        return 0;
    if (!file->hasContentsInfo)
        notices.Chunk(kSmafNoContentsInfo);
    else if (!IsSmafFourChannelContents(file->contentsInfo.contentsType)) {
        notices.RefuseFormat();
        return 0;
    }
    // Score tracks by their tag, in the order they come; the chunks of wave, graphics and the
    // optional data are not played here.
    int place = 0;
    for (const SmafChunkData& chunk : chunks) {
        if (!chunk.TagStartsWith("MTR"))
            continue;
        if (place == kSmafMaxScoreTracks) {
            notices.Data(kSmafDataFault);
            continue;
        }
        file->tracks[place++] = std::make_unique<SmafScoreTrack>(chunk, &notices);
    }
    file->trackCount = place;
    if (notices.Refused())
        return 0;
    if (place == 0) {
        notices.Refuse(SmafChunkMessageText(kSmafNoScoreTrack));
        return 0;
    }
    for (int t = 0; t < place; ++t) {
        const SmafScoreTrack& track = *file->tracks[t];
        if (track.sequenceData && HoldsNotes(track.sequenceData->track))
            return 1;
    }
    // A file that reads as no notes at all is none this reader can play.
    notices.Refuse();
    return 0;
}

namespace {

// The channels of the sequences, four a track, merged into one list of their times.
MobileTrackData MergeChannels(std::span<const MobileTrackData> sequences, int contentType) {
    std::vector<MobileChanelData> voices;
    voices.reserve(sequences.size() * kSmafTrackChannels);
    const int keepNotes = contentType == kSmafContentSingleTrack ? 1 : 0;
    for (size_t t = 0; t < sequences.size(); ++t) {
        for (int i = 0; i < kSmafTrackChannels; ++i) {
            MobileChanelData& voice = voices.emplace_back(static_cast<int>(kSmafTrackChannels * t) + i,
                                                          sequences[t].ChannelKind(i));
            sequences[t].ExtractChannel(i, voice, keepNotes);
        }
    }
    std::vector<const MobileChanelData*> pointers;
    for (const MobileChanelData& voice : voices)
        pointers.push_back(&voice);
    MobileTrackData merged;
    merged.Merge(pointers);
    return merged;
}

// A track's events with deltas and gates recounted from its own timebases into units of the
// milliseconds given, the rounding of the deltas carried on.
MobileTrackData InUnits(const SmafScoreTrack& track, int unitMilliseconds) {
    MobileTrackData events = track.sequenceData ? track.sequenceData->track : MobileTrackData();
    const int deltaMilliseconds = SmafTimebaseMilliseconds(track.deltaTimebase);
    const int gateMilliseconds = SmafTimebaseMilliseconds(track.gateTimebase);
    int64_t carry = 0;
    for (int i = 0; i < events.EventCount(); ++i) {
        MidiEvent& event = events.Event(i);
        if (deltaMilliseconds != unitMilliseconds) {
            const int64_t scaled = int64_t{event.delta} * deltaMilliseconds + carry;
            event.delta = ToDelta(scaled / unitMilliseconds);
            carry = scaled % unitMilliseconds;
        }
        if (gateMilliseconds != unitMilliseconds && IsMobileNote(event))
            event.duration = ToDelta(std::max<int64_t>(
                (int64_t{event.duration} * gateMilliseconds + unitMilliseconds / 2) / unitMilliseconds, 1));
    }
    return events;
}

} // namespace

MobileTrackData SmafData::MergedTicks() const {
    if (!file)
        return MobileTrackData();
    std::vector<MobileTrackData> sequences;
    for (int t = 0; t < file->trackCount; ++t) {
        const SmafScoreTrack& track = *file->tracks[t];
        sequences.push_back(track.sequenceData ? track.sequenceData->track : MobileTrackData());
    }
    MobileTrackData merged = MergeChannels(sequences, contentType);
    for (int i = 0; i < merged.EventCount(); ++i) {
        MidiEvent& event = merged.Event(i);
        event.delta = static_cast<int32_t>(static_cast<float>(int64_t{event.delta} * kUnitMilliseconds) *
                                           kTicksPerMillisecond);
    }
    return merged;
}

MobileTrackData SmafData::MergedUnits(int& unitMilliseconds) const {
    unitMilliseconds = kUnitMilliseconds;
    if (!file)
        return MobileTrackData();
    // The tracks of a file share their timebase; one that does not is recounted in the first one's.
    bool first = true;
    for (int t = 0; t < file->trackCount; ++t) {
        const SmafScoreTrack& track = *file->tracks[t];
        if (first && track.sequenceData) {
            unitMilliseconds = std::max(SmafTimebaseMilliseconds(track.deltaTimebase), 1);
            first = false;
        }
    }
    std::vector<MobileTrackData> sequences;
    for (int t = 0; t < file->trackCount; ++t)
        sequences.push_back(InUnits(*file->tracks[t], unitMilliseconds));
    return MergeChannels(sequences, contentType);
}

int SmafData::ToMobileData(MobileData& song) const {
    if (!file)
        return 0;
    int unitMilliseconds = kUnitMilliseconds;
    MobileTrackData merged = MergedUnits(unitMilliseconds);
    int tempo = EstimateSmafTempo(merged, kSmafResolution, 1000.0 * unitMilliseconds);
    song = MobileData::FromEventList(merged);
    song.resolution = kSmafResolution;
    song.tempo = tempo;
    if (tempo == 0)
        ShowSmafDataMessage(kSmafNoTempo);
    std::string title;
    if (file->contentsInfo.Title(title))
        song.title = title;
    return 1;
}

} // namespace zep
