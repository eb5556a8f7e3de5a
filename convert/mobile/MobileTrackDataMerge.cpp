/*
 * Weaves separate voices into the single time-ordered list of a ringtone track. Merge and
 * FromChannels choose a channel for a voice and note its kind, then MergeChannel works its events
 * into what events_ already holds. Neither clears the list first, so voices add up from call to
 * call. A full list ends the run at once, and the voices merged before that stay in it.
 */
#include "convert/mobile/MobileChanelData.h"
#include "convert/mobile/MobileTrackData.h"

namespace zep {

int MobileTrackData::Merge(std::span<const MobileChanelData* const> voices) {
    for (size_t i = 0; i < voices.size(); ++i) {
        const MobileChanelData* voice = voices[i];
        // A null still uses up its position: of the voices A, null, B, the last goes on channel 2.
        if (voice == nullptr)
            continue;
        // A voice past the player channels is reported and skipped, yet the result can still be 1.
        if (i >= kPlayerChannels) {
            ShowError(kTrackListError);
            continue;
        }
        int channel = static_cast<int>(i);
        kind[channel] = voice->kind;
        if (MergeChannel(channel, *voice) == 0)
            return 0;
    }
    return 1;
}

int MobileTrackData::FromChannels(std::span<const MobileChanelData* const> voices) {
    for (size_t i = 0; i < voices.size(); ++i) {
        const MobileChanelData* voice = voices[i];
        if (voice == nullptr)
            continue;
        int channel = voice->index;
        if (voice->kind == kMobileChannelDrum) {
            channel = kDrumChannel;
            kind[kDrumChannel] = kMobileChannelDrum;
        } else if (i < kind.size()) {
            kind[i] = voice->kind;
        }
        if (MergeChannel(channel, *voice) == 0)
            return 0;
    }
    return 1;
}

int MobileTrackData::MergeChannel(int channel, const MobileChanelData& voice) {
    // Checked before events_ is moved away, so a refusal leaves the list as it was. It also
    // ensures that the append in takeVoice finds room, which lets takeVoice write to
    // events_.back() without looking at the result.
    if (static_cast<int64_t>(EventCount()) + voice.EventCount() > kMaxMobileEvents) {
        ShowError(kTrackListError);
        return 0;
    }
    std::vector<MidiEvent> held = std::move(events_);
    events_.clear();
    events_.reserve(held.size() + static_cast<size_t>(voice.EventCount()));
    const size_t heldCount = held.size();
    const size_t voiceCount = static_cast<size_t>(voice.EventCount());
    size_t a = 0;
    size_t b = 0;
    // What is left of each side's next delta.
    int64_t aDelta = heldCount > 0 ? held[0].delta : 0;
    int64_t bDelta = voiceCount > 0 ? voice.Event(0).delta : 0;
    // Of the end metas met, the one before the last goes, so that the list ends once; the event
    // appended last is looked at only when another follows it.
    int lastEnd = -1;
    auto beforeAppend = [&] {
        int last = EventCount() - 1;
        if (last < 0 || last == lastEnd || !IsMobileMeta(events_[last], kMobileEndOfTrack))
            return;
        // Marked rather than erased, so that its delta still counts for the events behind it and
        // the indices hold.
        if (lastEnd >= 0)
            events_[lastEnd].type = kEventDeleted;
        lastEnd = last;
    };
    auto takeHeld = [&](int64_t delta) {
        beforeAppend();
        events_.push_back(std::move(held[a]));
        events_.back().delta = ToDelta(delta);
        ++a;
        aDelta = a < heldCount ? held[a].delta : 0;
    };
    auto takeVoice = [&](int64_t delta) {
        beforeAppend();
        AppendChannelEvent(channel, voice.Event(static_cast<int>(b)));
        events_.back().delta = ToDelta(delta);
        ++b;
        bDelta = b < voiceCount ? voice.Event(static_cast<int>(b)).delta : 0;
    };
    // The side with the shorter wait goes next and that wait is taken off the other side; a tie
    // goes to the held event. Held deltas 0, 10 and voice deltas 4, 6 give 0, 4, 6, 0, which are
    // the times 0, 4, 10, 10.
    while (a < heldCount && b < voiceCount) {
        if (bDelta < aDelta) {
            aDelta -= bDelta;
            takeVoice(bDelta);
        } else {
            bDelta -= aDelta;
            takeHeld(aDelta);
        }
    }
    while (a < heldCount)
        takeHeld(aDelta);
    while (b < voiceCount)
        takeVoice(bDelta);
    return 1;
}

} // namespace zep
