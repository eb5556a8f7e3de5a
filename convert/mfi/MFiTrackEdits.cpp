#include "convert/mfi/MFiTrackEdits.h"

#include "convert/mfi/MFiEventCodes.h"

#include <utility>

namespace zep {

namespace {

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

void SplitLongDeltas(MobileTrackData& track, const MidiEvent& filler) {
    bool any = false;
    for (int i = 0; i < track.EventCount() && !any; ++i)
        any = track.Event(i).delta > kMFiMaxDelta;
    if (!any)
        return;
    // Rebuilt in one pass: a long rest may need many fillers.
    MobileTrackData split;
    split.kind = track.kind;
    for (int i = 0; i < track.EventCount(); ++i) {
        MidiEvent event = MidiEvent::CopyOf(track.Event(i));
        while (event.delta > kMFiMaxDelta) {
            MidiEvent gap = MidiEvent::CopyOf(filler);
            gap.delta = kMFiMaxDelta;
            if (split.AppendCopy(gap) == 0)
                break;
            event.delta -= kMFiMaxDelta;
        }
        if (split.AppendCopy(event) == 0)
            break;
    }
    track = std::move(split);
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

} // namespace zep
