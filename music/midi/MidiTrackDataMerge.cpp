#include "music/common/Messages.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/TrackMessages.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace zep {

namespace {
// A merge stops one event short of the limit so that the track can still be closed.
constexpr int kMergeLimit = kMaxTrackEvents - 1;
constexpr size_t kJoinedNameLimit = 128;
} // namespace

int MidiTrackData::MergeTrack(const MidiTrackData& other, int joinNames) {
    // Copies of tracks in another form would come out empty and this track's events would be lost.
    if (state != kTrackStateNotes || other.state != kTrackStateNotes) {
        ShowMessage(kTrackInternalError);
        return 0;
    }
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
    for (const MidiTrackData* track : tracks) {
        if (track == nullptr || track->state != kTrackStateNotes) {
            ShowMessage(kTrackInternalError);
            return 0;
        }
    }
    // Each event is copied once, as it is taken; only this track, were it among them, is read from
    // a copy, since the merge begins by emptying it.
    std::optional<MidiTrackData> self;
    std::vector<const MidiTrackData*> sources;
    size_t total = 0;
    for (const MidiTrackData* track : tracks) {
        if (track == this && !self)
            self.emplace(CopyOf(*this));
        sources.push_back(track == this ? &*self : track);
        total += sources.back()->events_.size();
    }
    const size_t count = sources.size();
    std::vector<size_t> next(count, 0);
    // The delta of each track's next event, less the time the walk has already passed.
    std::vector<int> headDelta(count, 0);
    auto hasEvents = [&](size_t k) { return next[k] < sources[k]->events_.size(); };
    for (size_t k = 0; k < count; ++k) {
        if (hasEvents(k))
            headDelta[k] = sources[k]->events_[0].delta;
    }

    Clear();
    events_.reserve(std::min<size_t>(total, kMergeLimit));
    bool full = false;
    auto take = [&](size_t k, int delta) {
        if (EventCount() >= kMergeLimit) {
            full = true;
            return;
        }
        MidiEvent event = MidiEvent::CopyOf(sources[k]->events_[next[k]++]);
        event.delta = delta;
        AppendOwned(std::move(event));
        if (hasEvents(k))
            headDelta[k] = sources[k]->events_[next[k]].delta;
    };
    std::vector<size_t> atSmallest;
    while (!full) {
        int active = 0;
        size_t only = 0;
        int smallest = std::numeric_limits<int>::max();
        for (size_t k = 0; k < count; ++k) {
            if (!hasEvents(k))
                continue;
            ++active;
            only = k;
            smallest = std::min(smallest, headDelta[k]);
        }
        if (active == 0)
            break;
        if (active == 1) {
            take(only, headDelta[only]);
            continue;
        }
        // One event per track and pass at the smallest time, in track order.
        atSmallest.clear();
        for (size_t k = 0; k < count; ++k) {
            if (!hasEvents(k))
                continue;
            if (headDelta[k] == smallest)
                atSmallest.push_back(k);
            else
                headDelta[k] -= smallest;
        }
        for (size_t i = 0; i < atSmallest.size() && !full; ++i)
            take(atSmallest[i], i == 0 ? smallest : 0);
    }
    if (full)
        ShowMessage(kTrackLargeData);
    EnsureEndOfTrack();
    return full ? 0 : 1;
}

} // namespace zep
