/*
 * Merges tracks in notes form into this one by always taking the waiting event with the shortest
 * delta. Both merges check the states first, work on copies, clear this track and then append the
 * copied events in time order. Whenever an event is taken, its delta is subtracted from those
 * still waiting in the other copies, so each waiting delta counts from the last event written. A
 * merge that reaches the event limit keeps what it has, closes the track and returns 0.
 */
#include "music/Messages.h"
#include "music/MetaTypes.h"
#include "music/MidiTrackData.h"
#include "music/TrackMessages.h"

#include <algorithm>
#include <limits>

namespace zep {

namespace {
// A merge stops one event short of the limit so that the track can still be closed.
constexpr int kMergeLimit = kMaxTrackEvents - 1;
// Reached with the " / " included: names of 60 and 64 characters join to 127 and are kept, while
// one more character brings in the replacement name.
constexpr size_t kJoinedNameLimit = 128;
} // namespace

// Returns 0 with this track unchanged when a state is wrong, but 0 with a shortened track when the
// merge ran full.
int MidiTrackData::MergeTrack(const MidiTrackData& other, int joinNames) {
    // Copies of tracks in another form would come out empty and this track's events would be lost.
    if (state != kTrackStateNotes || other.state != kTrackStateNotes) {
        ShowMessage(kTrackInternalError);
        return 0;
    }
    // Both copies are made before Clear() empties this track, so `other` may even be this track
    // itself.
    MidiTrackData mine = CopyOf(*this);
    MidiTrackData theirs = CopyOf(other);
    if (joinNames == 1) {
        std::string ownName, otherName;
        mine.GetMetaText(kMetaTrackName, ownName);
        theirs.GetMetaText(kMetaTrackName, otherName);
        mine.RemoveMeta(kMetaTrackName, 0);
        theirs.RemoveMeta(kMetaTrackName, 0);
        std::string joined = ownName.empty()     ? otherName
                             : otherName.empty() ? ownName
                                                 : ownName + " / " + otherName;
        if (joined.size() >= kJoinedNameLimit)
            joined = kTrackLongName;
        if (!joined.empty())
            mine.PrependMetaText(kMetaTrackName, joined);
    } else if (theirs.GetChannel() != kNoChannel) {
        // Without joining, a name from the other track survives only if that track has no channel.
        theirs.RemoveMeta(kMetaTrackName, 0);
    }

    Clear();
    bool full = false;
    auto take = [&](MidiEvent& event) {
        if (EventCount() >= kMergeLimit) {
            full = true;
            return;
        }
        AppendOwned(std::move(event));
    };
    auto& a = mine.events_;
    auto& b = theirs.events_;
    size_t ia = 0, ib = 0;
    while (!full && ia < a.size() && ib < b.size()) {
        // On equal times the other track's event comes first.
        if (b[ib].delta <= a[ia].delta) {
            // With 30 waiting here and 10 there, the other event goes out with 10 and this one
            // then waits 20. On equal times it is left with 0.
            a[ia].delta -= b[ib].delta;
            take(b[ib++]);
        } else {
            b[ib].delta -= a[ia].delta;
            take(a[ia++]);
        }
    }
    while (!full && ia < a.size())
        take(a[ia++]);
    while (!full && ib < b.size())
        take(b[ib++]);
    if (full)
        ShowMessage(kTrackLargeData);
    EnsureEndOfTrack();
    return full ? 0 : 1;
}

int MidiTrackData::MergeTracks(std::span<MidiTrackData* const> tracks) {
    if (tracks.empty()) {
        ShowMessage(kTrackError);
        return 0;
    }
    // The whole list is checked before anything is cleared, so one null or wrongly formed track
    // leaves this track as it was.
    for (const MidiTrackData* track : tracks) {
        if (track == nullptr || track->state != kTrackStateNotes) {
            ShowMessage(kTrackInternalError);
            return 0;
        }
    }
    std::vector<MidiTrackData> copies;
    copies.reserve(tracks.size());
    for (const MidiTrackData* track : tracks)
        copies.push_back(CopyOf(*track));
    // For each copy, the index of its first event not yet taken; the copies keep their length
    // while events are moved out of them.
    std::vector<size_t> next(copies.size(), 0);
    auto hasEvents = [&](size_t k) { return next[k] < copies[k].events_.size(); };
    auto head = [&](size_t k) -> MidiEvent& { return copies[k].events_[next[k]]; };

    Clear();
    bool full = false;
    auto take = [&](size_t k, int delta) {
        if (EventCount() >= kMergeLimit) {
            full = true;
            return;
        }
        auto& event = copies[k].events_[next[k]++];
        event.delta = delta;
        AppendOwned(std::move(event));
    };
    std::vector<size_t> atSmallest;
    while (!full) {
        int active = 0;
        size_t only = 0;
        int smallest = std::numeric_limits<int>::max();
        for (size_t k = 0; k < copies.size(); ++k) {
            if (!hasEvents(k))
                continue;
            ++active;
            only = k;
            smallest = std::min(smallest, head(k).delta);
        }
        if (active == 0)
            break;
        // The last track with events needs no comparison: its head delta has already been reduced
        // by the time that passed, so it is passed on as it stands.
        if (active == 1) {
            take(only, head(only).delta);
            continue;
        }
        // One event per track and pass at the smallest time, in track order.
        atSmallest.clear();
        for (size_t k = 0; k < copies.size(); ++k) {
            if (!hasEvents(k))
                continue;
            if (head(k).delta == smallest)
                atSmallest.push_back(k);
            else
                head(k).delta -= smallest;
        }
        // The first event carries the elapsed time and the others follow at 0. Heads waiting 10,
        // 10 and 25 give deltas 10 and 0, and the third is left waiting 15.
        for (size_t i = 0; i < atSmallest.size() && !full; ++i)
            take(atSmallest[i], i == 0 ? smallest : 0);
    }
    if (full)
        ShowMessage(kTrackLargeData);
    EnsureEndOfTrack();
    return full ? 0 : 1;
}

} // namespace zep
