#include "convert/mobile/MobileData.h"
#include "convert/mobile/MobileTrackData.h"
#include "convert/smaf/SmafData.h"
#include "convert/smaf/SmafMessages.h"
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

int SmafData::FromBytes(std::span<const uint8_t> bytes) {
    image.size = static_cast<int>(std::min(bytes.size(), static_cast<size_t>(kFileImageCapacity)));
    image.bytes.assign(bytes.begin(), bytes.begin() + image.size);
    image.cursor = 0;
    file = std::make_unique<SmafFileChunk>();
    contentType = 0;
    ByteReader in(std::span<const uint8_t>(image.bytes).first(static_cast<size_t>(image.size)));
    if (image.size == 0 || SmafChunkData::PeekTag(in) != file->tag) {
        ShowSmafDataMessage(kSmafNotSmafFile);
        return 0;
    }
    file->body = SmafChunkData::ReadFrom(in).body;
    // The checksum closes the file's own extent; it is kept, not checked.
    const std::vector<uint8_t>& body = file->body;
    size_t contentSize = body.size();
    if (contentSize >= kSmafChecksumSize) {
        contentSize -= kSmafChecksumSize;
        std::copy_n(body.begin() + contentSize, kSmafChecksumSize, file->checksum.begin());
    }
    ByteReader content(std::span<const uint8_t>(body).first(contentSize));
    SmafChunkData info = SmafChunkData::ReadFrom(content);
    if (!info.TagStartsWith("CNTI"))
        ShowSmafChunkMessage(kSmafNoContentsInfo);
    file->contentsInfo = SmafContentsInfoChunk(info);
    int place = 0;
    do {
        if (place == kSmafMaxScoreTracks) {
            ShowSmafDataMessage(kSmafDataFault);
            break;
        }
        SmafChunkData chunk = SmafChunkData::ReadFrom(content);
        if (!chunk.TagStartsWith("MTR"))
            ShowSmafChunkMessage(kSmafNoScoreTrack);
        file->tracks[place] = std::make_unique<SmafScoreTrack>(chunk, place);
        ++place;
    } while (content.remaining() > 0);
    file->trackCount = place;
    return 1;
}

MobileTrackData SmafData::MergedTicks() const {
    MobileTrackData merged;
    if (!file)
        return merged;
    std::vector<MobileChanelData> voices;
    voices.reserve(static_cast<size_t>(file->trackCount) * kSmafTrackChannels);
    const int keepNotes = contentType == kSmafContentSingleTrack ? 1 : 0;
    const MobileTrackData none;
    for (int t = 0; t < file->trackCount; ++t) {
        const SmafScoreTrack& track = *file->tracks[t];
        const MobileTrackData& sequence = track.sequenceData ? track.sequenceData->track : none;
        for (int i = 0; i < kSmafTrackChannels; ++i) {
            MobileChanelData& voice =
                voices.emplace_back(kSmafTrackChannels * t + i, sequence.ChannelKind(i));
            sequence.ExtractChannel(i, voice, keepNotes);
        }
    }
    std::vector<const MobileChanelData*> pointers;
    for (const MobileChanelData& voice : voices)
        pointers.push_back(&voice);
    merged.Merge(pointers);
    for (int i = 0; i < merged.EventCount(); ++i) {
        MidiEvent& event = merged.Event(i);
        event.delta = static_cast<int32_t>(static_cast<float>(int64_t{event.delta} * kUnitMilliseconds) *
                                           kTicksPerMillisecond);
    }
    return merged;
}

int SmafData::ToMobileData(MobileData& song) const {
    if (!file)
        return 0;
    MobileTrackData merged = MergedTicks();
    int tempo = EstimateSmafTempo(merged, kSmafResolution);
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
