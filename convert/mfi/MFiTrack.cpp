/*
 * Builds one track's event list and fits it to what the format can hold. A track made from a
 * merged one first settles its channel kinds and its master volume events; PrepareForWriting later
 * runs the edits in a fixed order, leaning on the list functions of MFiTrackEdits. Messages go
 * through one MFiNotices object, shared with the file's other tracks when the caller passes it, so
 * its once-flags are cleared at each track's start.
 */
#include "convert/mfi/MFiTrack.h"

#include "convert/mfi/MFiEventCodes.h"
#include "convert/mfi/MFiTrackEdits.h"

namespace zep {

MFiTrack::MFiTrack(const MobileTrackData& merged, int index, MFiModel trackModel, MFiNotices* notices)
    : events(merged), trackIndex(index), model(trackModel), notices_(notices ? notices : &ownNotices_) {
    notices_->ClearOnce();
    for (int c = 0; c < kMFiChannels; ++c) {
        channelKinds[c] = events.IsDrumChannel(c) == 1 ? kMobileChannelDrum : kMobileChannelMelody;
        events.kind[c] = channelKinds[c];
    }
    events.RetypeMeta(kMobileMasterVolumeSysEx, kMobileMasterVolume);
}

MFiTrack::MFiTrack(int index, MFiModel trackModel, MFiNotices* notices)
    : trackIndex(index), model(trackModel), notices_(notices ? notices : &ownNotices_) {
    notices_->ClearOnce();
}

bool MFiTrack::IsDrum(int channel) const {
    return channel >= 0 && channel < kMFiChannels && channelKinds[channel] == kMobileChannelDrum;
}

// An unset timebase of -1 leaves the events as they are. Each delta is cut to whole ticks by
// itself, so 5 ticks going from 96 to 48 become 2. The timebase member is not changed here.
void MFiTrack::Rescale(int target) {
    if (target == timebase || timebase <= 0 || target <= 0)
        return;
    const double ratio = static_cast<double>(target) / timebase;
    for (int i = 0; i < events.EventCount(); ++i) {
        MidiEvent& event = events.Event(i);
        event.delta = ToDelta(static_cast<int64_t>(event.delta * ratio));
        event.duration = ToDelta(static_cast<int64_t>(ratio * event.duration));
    }
}

void MFiTrack::PrepareForWriting() {
    // The once-notices count per track: the tracks of a file are all made before any is written.
    notices_->ClearOnce();
    // The order matters: the copies CutLongNotes inserts have deltas of at most 254, so the split
    // deltas stay within a byte. Once notes are cut to 255 ticks, a loop stop placed after the
    // last note's length fits as well.
    SplitLongDeltasWithNops();
    CutLongNotes();
    if (model != kMFiPmd16Voice)
        PlaceLoopPoints();
    if (model == kMFiDocomo16VoiceF && trackIndex > 0)
        events.ReplaceMeta69With67();
    events.RemoveDeleted();
}

void MFiTrack::SplitLongDeltasWithNops() {
    SplitLongDeltas(events, MFiMeta(0, kNoChannel, kMFiNop, 0));
}

void MFiTrack::CutLongNotes() {
    zep::CutLongNotes(events);
}

void MFiTrack::PlaceLoopPoints() {
    const int markers = events.CountMeta(kMobileLoopMarker);
    if (markers == 2) {
        events.RetypeMeta(kMobileLoopMarker, kMFiLoopPoint);
        events.RemoveMetas(kMobileEndOfTrack);
        return;
    }
    // One marker, or more than two, cannot form a single loop: the notice goes out and the events
    // stay unchanged.
    if (markers != 0) {
        notices_->Track(kMFiTrackBadLoop);
        return;
    }
    if (trackIndex != 0) {
        events.RemoveMetas(kMobileEndOfTrack);
        return;
    }
    // The start point has delta 0 and so moves nothing in time.
    events.InsertEventAt(events.FirstNoteOrTempoIndex(), kInsertInFront,
                         MFiMeta(0, kNoChannel, kMFiLoopPoint, kMobileLoopStart));
    for (int i = 1; i < events.EventCount(); ++i) {
        MidiEvent& end = events.Event(i);
        if (!IsMobileMeta(end, kMobileEndOfTrack))
            continue;
        // The end marker itself becomes the loop stop and keeps its delta, so the loop closes
        // where the track ended.
        end.subType = kMFiLoopPoint;
        end.value = kMobileLoopStop;
        end.channel = kNoChannel;
        if (i != events.EventCount() - 1)
            notices_->Track(kMFiTrackDataAfterStop);
        return;
    }
    // No end: the loop closes when the last note has sounded, without moving what follows it.
    const int last = events.LastNoteIndex();
    const MidiEvent& note = events.Event(last);
    const int ticks = IsMobileNote(note) ? note.duration : 0;
    InsertTicksAfter(events, last, ticks, MFiMeta(0, kNoChannel, kMFiLoopPoint, kMobileLoopStop));
}

} // namespace zep
