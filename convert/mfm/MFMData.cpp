/*
 * Converts between a mobile song and the bytes of an MFM file, in both directions. Writing goes
 * through FromMobileData, which sorts the song's channels into four merged tracks, and then
 * Serialize, which encodes info and tracks, builds the header from their sizes and joins the
 * pieces. Reading goes through FromBytes, which parses the same pieces in file order, and then
 * ToMobileData, which appends the tracks to a song. Both directions share the header, info and
 * track objects, the notices that collect errors, and the image.
 */
#include "convert/mfm/MFMData.h"

#include "convert/mfi/MFiTrackEdits.h"
#include "convert/mobile/MobileData.h"
#include "music/common/ByteReader.h"
#include "music/common/FileHelpers.h"
#include "music/common/Messages.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zep {

MFMData::~MFMData() = default;

void MFMData::FromMobileData(const MobileData& source) {
    // Works on a copy because the next step removes events and the caller's song is const. The
    // slots below point into this copy, so it must outlive the merging.
    MobileData song(source);
    song.RemovePitchBendRanges();
    std::array<const MobileChanelData*, kMFMChannels> slots{};
    for (int i = 0; i < song.ChannelCount(); ++i) {
        const MobileChanelData& channel = song.Channel(i);
        if (channel.used != 1)
            continue;
        if (channel.index < 0 || channel.index >= kMFMChannels) {
            // Sixteen channels are all the four tracks hold.
            notices.Show(ErrorCodeText(kMFMErrorCode));
            continue;
        }
        // The channel's index decides its place, not its position in the song. Index 9 lands in
        // slot 9, which is track 9 / 4 = 2, local channel 9 % 4 = 1. When two used channels share
        // an index the later one wins, and slots without a channel stay null.
        slots[channel.index] = &channel;
    }
    header = std::make_unique<MFMHeader>();
    info = std::make_unique<MFMInfo>();
    info->Build();
    trackCount = kMFMTrackCount;
    for (int k = 0; k < kMFMTrackCount; ++k) {
        MobileTrackData merged;
        merged.Merge(std::span<const MobileChanelData* const>(slots.data() + k * kMFMTrackChannels,
                                                              kMFMTrackChannels));
        tracks[k] = std::make_unique<MFMTrack>(merged, k, notices);
    }
    // Needs all four tracks built, since it moves events from the later ones into the first.
    MoveTemposToTrackZero();
}

void MFMData::MoveTemposToTrackZero() {
    // Starts at 1 because track 0 is the destination. Inserting there can't disturb the list being
    // walked here.
    for (int k = 1; k < kMFMTrackCount; ++k) {
        MobileTrackData& events = tracks[k]->events;
        int64_t time = 0;
        for (int i = 0; i < events.EventCount(); ++i) {
            MidiEvent& event = events.Event(i);
            // Deltas are summed into an absolute tick, because the same delta would mean another
            // time in track 0. Deltas of 48 and then 24 for the tempo put it at tick 72.
            time += event.delta;
            if (!IsMobileMeta(event, kMobileTempo))
                continue;
            MidiEvent moved = MidiEvent::CopyOf(event);
            moved.delta = 0;
            tracks[0]->events.InsertAtTick(time, std::move(moved));
            // Only marked here, so the indexes and the running time stay right; the marked events
            // go in one sweep after the loop.
            event.type = kEventDeleted;
        }
        events.RemoveDeleted();
    }
}

void MFMData::SplitLongDeltas() {
    for (int k = 0; k < trackCount; ++k) {
        if (tracks[k])
            zep::SplitLongDeltas(tracks[k]->events, MidiEvent::WithDelta(0));
    }
}

// The header stores the sizes of the other parts, so info and tracks are encoded first and the
// header last, though it comes first in the file. Prepare changes the events for good, which is
// why this is run once per object.
int MFMData::Serialize() {
    // Image() spans this many bytes, so each return of 0 leaves an empty image.
    image.size = 0;
    if (!header || !info)
        return 0;
    // A song that goes wrong everywhere shows each text once.
    notices.StartOnceEach();
    const int infoTotal = info->Write();
    int tracksTotal = 0;
    bool fits = true;
    for (int k = 0; k < trackCount; ++k) {
        tracks[k]->events.RemoveDeleted();
        tracks[k]->Prepare();
        tracksTotal += tracks[k]->Encode();
        // Once one track has overflowed the result stays false, but the remaining tracks are still
        // encoded.
        fits = fits && !tracks[k]->Overflowed();
    }
    header->Write(infoTotal, tracksTotal);
    // A file cut short would lose the end of the song.
    fits = fits && header->Image().size() + info->image.size() + static_cast<size_t>(tracksTotal) <=
                       kFileImageCapacity;
    if (!fits)
        notices.Show(ErrorCodeText(kMFMErrorCode));
    notices.StopReading();
    if (!fits)
        return 0;
    std::vector<uint8_t>& out = image.bytes;
    out.assign(header->Image().begin(), header->Image().end());
    out.insert(out.end(), info->image.begin(), info->image.end());
    for (int k = 0; k < trackCount; ++k)
        out.insert(out.end(), tracks[k]->Image().begin(), tracks[k]->Image().end());
    image.size = static_cast<int>(out.size());
    return 1;
}

int MFMData::FromBytes(std::span<const uint8_t> bytes) {
    const size_t n = std::min(bytes.size(), static_cast<size_t>(kFileImageCapacity));
    image.bytes.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    image.size = static_cast<int>(n);
    return Parse();
}

// Problems are reported but don't stop the reading; only the absence of notes makes the result 0.
int MFMData::Parse() {
    const std::span<const uint8_t> bytes = Image();
    notices.StartReading();
    header = std::make_unique<MFMHeader>();
    if (!header->Read(bytes))
        notices.Show(kMFMNotHeader);
    ByteReader in(bytes);
    in.seek(kMFMHeaderSize);
    ByteReader area = in.Chunk(static_cast<size_t>(header->infoLength));
    info = std::make_unique<MFMInfo>();
    // The tracks begin where the info chunks really ended, which can differ from the length in the
    // header. The start of the subspan is held to the file's size because a start past the end is
    // not allowed for a span.
    size_t offset = kMFMHeaderSize +
                    static_cast<size_t>(info->Read(
                        bytes.subspan(std::min(bytes.size(), size_t{kMFMHeaderSize}), area.size()), notices));
    trackCount = kMFMTrackCount;
    for (int k = 0; k < kMFMTrackCount; ++k) {
        tracks[k] = std::make_unique<MFMTrack>(k, notices);
        // A track can claim everything up to the end, so the next one may get an empty span but
        // never a start past the end.
        offset = std::min(offset, bytes.size());
        offset += static_cast<size_t>(tracks[k]->Parse(bytes.subspan(offset), kinds_));
    }
    bool notes = false;
    for (int k = 0; k < kMFMTrackCount && !notes; ++k) {
        const MobileTrackData& events = tracks[k]->events;
        for (int i = 0; i < events.EventCount() && !notes; ++i)
            notes = IsMobileNote(events.Event(i));
    }
    // Bytes that read as no notes are no file to play.
    if (!notes)
        notices.Refuse();
    notices.StopReading();
    return notes ? 1 : 0;
}

void MFMData::ToMobileData(MobileData& song) const {
    for (int k = 0; k < trackCount; ++k) {
        if (!tracks[k])
            continue;
        // Taken before the append, as the new channels go behind those the song already has.
        const int base = song.ChannelCount();
        // With nothing appended, base + c would name channels that don't exist, so the kinds are
        // skipped as well.
        if (song.AppendTrackChannels(tracks[k]->events) == 0)
            continue;
        for (int c = 0; c < kMFMTrackChannels; ++c)
            song.Channel(base + c).kind = kinds_[k * kMFMTrackChannels + c];
    }
    song.resolution = kMFMResolution;
}

} // namespace zep
