#include "convert/mfi/MFiData.h"
#include "convert/mfi/MFiEventCodes.h"
#include "music/common/ByteWriter.h"

#include <vector>

namespace zep {

void MFiData::MoveKindMarksToTrackZero() {
    MobileTrackData& first = tracks[0]->events;
    int at = 0;
    for (int i = 0; i < first.EventCount(); ++i) {
        if (IsMobileMeta(first.Event(i), kMobileKindMark)) {
            at = i;
            break;
        }
    }
    // The kind marks of all tracks say which of the sixteen channels are drums, from track 0.
    std::vector<MidiEvent> copies;
    for (int k = 0; k < trackCount; ++k) {
        MobileTrackData& events = tracks[k]->events;
        for (int i = 0; i < events.EventCount(); ++i) {
            MidiEvent& mark = events.Event(i);
            if (!IsMobileMeta(mark, kMobileKindMark))
                continue;
            MidiEvent copy = MidiEvent::CopyOf(mark);
            copy.delta = 0;
            copy.channel = mark.channel + kMFiTrackChannels * k;
            if (copy.channel < 0 || copy.channel >= kMFiChannels)
                notices.Data(kMFiDataBadChannel);
            copies.push_back(std::move(copy));
            mark.type = kEventDeleted;
        }
    }
    for (size_t n = 0; n < copies.size(); ++n)
        first.InsertEventAt(at + static_cast<int>(n), kInsertInFront, std::move(copies[n]));
}

int MFiData::Serialize() {
    image.size = 0;
    if (!header || !info)
        return 0;
    const int infoTotal = info->Write();
    if (HasTwoByteNotes(model)) {
        for (int k = 0; k < trackCount; ++k)
            tracks[k]->events.RemoveMetas(kMobileKindMark);
    } else if (model != kMFiPmd16Voice && model != kMFiPmdFourTracks && trackCount > 0) {
        // The four-track "cmid" files name a drum channel within its own track (E5), so their marks
        // stay where they are.
        MoveKindMarksToTrackZero();
    }
    int tracksTotal = 0;
    bool fits = true;
    for (int k = 0; k < trackCount; ++k) {
        tracks[k]->events.RemoveDeleted();
        tracks[k]->PrepareForWriting();
        tracksTotal += tracks[k]->Encode();
        fits = fits && !tracks[k]->Overflowed();
    }
    header->Write(infoTotal, tracksTotal);
    ByteWriter out(image.bytes, 0, kFileImageCapacity);
    out.bytes(header->Image());
    out.bytes(info->image);
    for (int k = 0; k < trackCount; ++k)
        out.bytes(tracks[k]->Image());
    // A file cut short would lose the end of the song.
    if (out.overflowed()) {
        notices.Data(kMFiDataNoMemory);
        fits = false;
    }
    image.size = fits ? static_cast<int>(out.position()) : 0;
    return fits ? 1 : 0;
}

} // namespace zep
