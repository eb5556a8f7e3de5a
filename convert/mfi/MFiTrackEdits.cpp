/*
 * Makes events for the mobile song and edits event lists whose times are deltas to the event
 * before. The edits keep later events at their absolute times by taking from one delta what they
 * give to another. CutLongNotes relies on InsertTicksAfter to place the pieces of a long note, and
 * MergeOverlappingNotes undoes the cut by finding pieces that overlap.
 */
#include "convert/mfi/MFiTrackEdits.h"

#include "convert/mfi/MFiEventCodes.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace zep {

namespace {

// Only the MusicEvent part is taken over; the remaining fields keep the defaults of a new
// MidiEvent.
MidiEvent OnChannel(const MusicEvent& source, int channel) {
    MidiEvent event;
    event.MusicEvent::CopyFrom(source);
    event.channel = channel;
    return event;
}

} // namespace

MidiEvent MFiMeta(int delta, int channel, int code, int value) {
    return OnChannel(MobileMeta(delta, code, value), channel);
}

MidiEvent MFiNote(int note, int duration, int velocity) {
    return OnChannel(MobileNote(0, note, duration, velocity), 0);
}

void SplitDeltasAbove(MobileTrackData& track, int longest,
                      const std::function<MidiEvent(const MidiEvent&)>& fillerFor) {
    bool any = false;
    for (int i = 0; i < track.EventCount() && !any; ++i)
        any = track.Event(i).delta > longest;
    if (!any)
        return;
    // Rebuilt in one pass: a long rest may need many fillers.
    MobileTrackData split;
    // The finished list replaces the whole track, so the channel kinds have to be carried over.
    split.kind = track.kind;
    for (int i = 0; i < track.EventCount(); ++i) {
        MidiEvent event = MidiEvent::CopyOf(track.Event(i));
        // With longest 255, a delta of 600 gives two fillers and leaves 90; exactly 255 needs
        // none. The value must be above zero, or the delta would never shrink.
        while (event.delta > longest) {
            MidiEvent gap = fillerFor(event);
            gap.delta = longest;
            if (split.AppendCopy(gap) == 0)
                break;
            event.delta -= longest;
        }
        if (split.AppendCopy(event) == 0)
            break;
    }
    track = std::move(split);
}

void SplitLongDeltas(MobileTrackData& track, const MidiEvent& filler) {
    SplitDeltasAbove(track, kMFiMaxDelta, [&filler](const MidiEvent&) { return MidiEvent::CopyOf(filler); });
}

int InsertTicksAfter(MobileTrackData& track, int index, int64_t ticks, MidiEvent event) {
    int64_t left = ticks;
    int j = index + 1;
    for (; j < track.EventCount(); ++j) {
        int delta = track.Event(j).delta;
        if (delta >= left)
            break;
        left -= delta;
    }
    // For 254 ticks with following deltas of 100 and 200, the event goes in front of the second
    // with delta 154, and that one keeps 46.
    event.delta = ToDelta(left);
    if (j < track.EventCount()) {
        track.Event(j).delta = ToDelta(track.Event(j).delta - left);
        return track.InsertEventAt(j, kInsertInFront, std::move(event)) == 1 ? j : -1;
    }
    int last = track.EventCount() - 1;
    if (track.InsertEventAt(last, 0, std::move(event)) == 0)
        return -1;
    return last + 1;
}

void CutLongNotes(MobileTrackData& track) {
    constexpr int kCopyAfter = kMFiMaxDelta - 1;
    for (int i = 0; i < track.EventCount(); ++i) {
        MidiEvent& note = track.Event(i);
        if (!IsMobileNote(note) || note.duration <= kMFiMaxDelta)
            continue;
        MidiEvent copy = MidiEvent::CopyOf(note);
        // A note of 600 keeps 255 and its copy gets 346. The loop reaches the copy later and cuts
        // it to 255 and 92; starting at 0, 254 and 508, the pieces end at 600 again.
        copy.duration = note.duration - kCopyAfter;
        note.duration = kMFiMaxDelta;
        const int lastBefore = track.EventCount() - 1;
        // This must be known before the insertion, which can put the copy behind the end marker;
        // the swap then brings the marker back to the end.
        const bool endLast = lastBefore > i && IsMobileMeta(track.Event(lastBefore), kMobileEndOfTrack);
        int at = InsertTicksAfter(track, i, kCopyAfter, std::move(copy));
        if (at == track.EventCount() - 1 && endLast)
            track.SwapEvents(at - 1, at);
    }
}

void MergeOverlappingNotes(MobileTrackData& track, std::span<const int> kinds, bool byPitch) {
    struct Kept {
        int index = -1;
        int64_t start = 0;
        int64_t end = 0;
    };
    constexpr int kPitches = 128;
    const int channels = static_cast<int>(kinds.size());
    std::vector<Kept> kept(static_cast<size_t>(channels * kPitches));
    int64_t time = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        MidiEvent& note = track.Event(i);
        // The time advances before any event is skipped, since deltas of other events count too.
        time += note.delta;
        if (!IsMobileNote(note) || note.channel < 0 || note.channel >= channels)
            continue;
        if (byPitch &&
            (kinds[note.channel] != kMobileChannelMelody || note.note < 0 || note.note >= kPitches))
            continue;
        Kept& first = kept[static_cast<size_t>(note.channel * kPitches + (byPitch ? note.note : 0))];
        // A note that starts exactly at the end is a new note, which is why the cut pieces overlap
        // by one tick. Pieces of 255, 255 and 92 move the end from 255 to 509 and then 600.
        if (first.index >= 0 && time < first.end) {
            // It sounds on for the removed note's length from that note's start, never shorter.
            first.end = std::max(first.end, time + note.duration);
            track.Event(first.index).duration = ToDelta(first.end - first.start);
            // The note is only marked here, because removing it now would shift the indices held
            // in kept.
            note.type = kEventDeleted;
            continue;
        }
        first = {i, time, time + note.duration};
    }
    track.RemoveDeleted();
}

} // namespace zep
