/*
 * Holds a mobile song as one delta-timed list whose events each name a channel or none, with
 * methods to add, remove, renumber, rescale and search them. Times are stored as gaps, so an edit
 * has to pass ticks between neighbours if the other events are to stay in place: removal,
 * InsertAtTick and SwapEvents do so, while InsertEventAt uses the delta it is given. The methods
 * that add an event call CheckRoom first, and a full list is reported and left unchanged.
 */
#include "convert/mobile/MobileTrackData.h"

#include "convert/mobile/MobileMessages.h"
#include "music/common/Messages.h"

#include <algorithm>

namespace zep {

namespace {

constexpr CodedText kErrorTexts[] = {
    {kTrackListUndefinedCommand, "未定義のコマンドです。"},
    {kTrackListUndefinedEvent, "未定義のイベントです。"},
    {kTrackListFileNotOpened, "ファイルが開けませんでした。(2)"},
    {kTrackListMasterVolumePlace, "マスターボリュームの位置に不都合がありました。"},
};

constexpr int kChannelMetas[] = {kMobileProgramChange, kMobileKindMark,     kMobileVolume,
                                 kMobilePan,           kMobilePitchBend,    kMobileBendRange,
                                 kMobileExpression,    kMobileDrumMark,     kMobileFormatCode50,
                                 kMobileFormatCode51,  kMobileFormatCode53, kMobileMetaNothing71};

} // namespace

// Tells whether an event belongs to a channel: notes do, and so do the metas in the table.
// AppendChannelEvent drops the channel of any other event.
bool IsChannelEvent(const MusicEvent& event) {
    if (event.type == kEventNote)
        return true;
    return event.type == kEventMeta && std::find(std::begin(kChannelMetas), std::end(kChannelMetas),
                                                 event.subType) != std::end(kChannelMetas);
}

// Takes over kind and the events, but not the unplayedShown_ flag.
MobileTrackData::MobileTrackData(const MobileTrackData& other) : kind(other.kind) {
    events_.reserve(other.events_.size());
    for (const MidiEvent& event : other.events_)
        events_.emplace_back().CopyFrom(event);
}

void MobileTrackData::ShowError(int code) {
    ShowCodedMessage(kErrorTexts, code, "MobileTrackDataでエラーが発生しました。");
}

// Shows the message at most once for each list, however often it is called.
void MobileTrackData::ShowUnplayedVoices() {
    if (!unplayedShown_)
        ShowMessage(kUnplayedVoices);
    unplayedShown_ = true;
}

bool MobileTrackData::CheckRoom() const {
    if (EventCount() < kMaxMobileEvents)
        return true;
    ShowError(kTrackListError);
    return false;
}

int MobileTrackData::AppendBlank(int delta) {
    if (!CheckRoom())
        return 0;
    events_.push_back(MidiEvent::WithDelta(delta));
    events_.back().channel = kNoChannel;
    return 1;
}

int MobileTrackData::AppendChannelEvent(int channel, const MusicEvent& event) {
    if (!CheckRoom())
        return 0;
    MidiEvent& copy = events_.emplace_back();
    // The qualified call copies only the MusicEvent part, so the channel has to be set separately.
    copy.MusicEvent::CopyFrom(event);
    copy.channel = IsChannelEvent(event) ? channel : kNoChannel;
    return 1;
}

int MobileTrackData::AppendCopy(const MidiEvent& event) {
    if (!CheckRoom())
        return 0;
    events_.emplace_back().CopyFrom(event);
    return 1;
}

int MobileTrackData::AppendMeta(int delta, int channel, int code, int value) {
    return AppendChannelEvent(channel, MobileMeta(delta, code, value));
}

int MobileTrackData::AppendNote(int delta, int channel, int note, int duration, int velocity) {
    return AppendChannelEvent(channel, MobileNote(delta, note, duration, velocity));
}

// The event keeps its own delta and the next one is not shortened, so a delta above 0 pushes later
// events back by that much.
int MobileTrackData::InsertEventAt(int at, int mode, MidiEvent event) {
    if (!CheckRoom())
        return 0;
    InsertEventInto(events_, at, mode, std::move(event));
    return 1;
}

int MobileTrackData::InsertAtTick(int64_t tick, MidiEvent event) {
    if (!CheckRoom())
        return 0;
    tick = std::max<int64_t>(tick, 0);
    if (events_.empty()) {
        event.delta = ToDelta(tick);
        events_.push_back(std::move(event));
        return 1;
    }
    // The absolute tick of the event in front of i. For deltas 10, 20, 5 and tick 15, the gap of
    // 20 is split into 5 and 15, giving 10, 5, 15, 5, and the later events keep their times.
    int64_t before = 0;
    int last = EventCount() - 1;
    for (int i = 0; i < last; ++i) {
        int64_t at = before + events_[i].delta;
        if (at < tick) {
            before = at;
            continue;
        }
        event.delta = ToDelta(tick - before);
        events_[i].delta = ToDelta(at - tick);
        events_.insert(events_.begin() + i, std::move(event));
        // Behind the events already on the tick, but never behind its end.
        int j = i;
        for (; j + 1 < EventCount() && events_[j + 1].delta == 0; ++j) {
            const MidiEvent& next = events_[j + 1];
            if (IsMobileMeta(next, kMobileEndOfTrack) || IsMobileMeta(next, kMobileFormatCode54))
                break;
            // The deltas stay in their places, so the event that moves forward takes over the gap
            // and the new one gets 0; both remain on the same tick.
            SwapEvents(j, j + 1);
        }
        if (j + 1 == EventCount())
            ShowError(kTrackListError);
        return 1;
    }
    // No event before the last reaches the tick: the event goes just before the last one.
    event.delta = ToDelta(tick - before);
    // A tick beyond the end makes the list longer: for deltas 10, 5 and tick 30 the result is 10,
    // 20, 0, and the last event moves from tick 15 to 30.
    events_[last].delta = std::max(0, ToDelta(int64_t{events_[last].delta} - event.delta));
    events_.insert(events_.begin() + last, std::move(event));
    return 1;
}

void MobileTrackData::RemoveAt(int at) {
    RemoveEventAt(events_, at);
}

int MobileTrackData::RemoveDeleted() {
    return RemoveEventsWhere(events_, [](const MidiEvent& event) { return event.type == kEventDeleted; });
}

// Only the low byte of the code is compared, and the result is the number of events left, not the
// number removed.
int MobileTrackData::RemoveMetas(int code) {
    int wanted = code & 0xFF;
    RemoveEventsWhere(events_, [wanted](const MidiEvent& event) { return IsMobileMeta(event, wanted); });
    return EventCount();
}

void MobileTrackData::KeepLastMeta(int code) {
    if (events_.empty())
        return;
    int last = -1;
    for (int i = 0; i < EventCount(); ++i) {
        if (IsMobileMeta(events_[i], code))
            last = i;
    }
    if (last < 0) {
        ShowError(kTrackListError);
        return;
    }
    // Earlier matches are only marked here, so the indexes stay valid during the loop; the sweep
    // that follows also removes events that were marked deleted before the call.
    for (int i = 0; i < last; ++i) {
        if (IsMobileMeta(events_[i], code))
            events_[i].type = kEventDeleted;
    }
    RemoveDeleted();
}

void MobileTrackData::RetypeMeta(int code, int newCode) {
    for (int i = 0; i + 1 < EventCount(); ++i) {
        if (IsMobileMeta(events_[i], code))
            events_[i].subType = newCode;
    }
}

int MobileTrackData::CountMeta(int code) const {
    int count = 0;
    for (int i = 0; i + 1 < EventCount(); ++i)
        count += IsMobileMeta(events_[i], code) ? 1 : 0;
    return count;
}

void MobileTrackData::ReplaceMeta69With67() {
    for (MidiEvent& event : events_) {
        if (IsMobileMeta(event, kMobileMetaNothing69))
            event.subType = kMobileFormatCode67;
    }
}

void MobileTrackData::SwapEvents(int i, int j) {
    if (i == j || i < 0 || j < 0 || i >= EventCount() || j >= EventCount())
        return;
    std::swap(events_[i], events_[j]);
    // Puts the deltas back where they were, so the two events trade places in time and nothing
    // else shifts.
    std::swap(events_[i].delta, events_[j].delta);
}

void MobileTrackData::SwapChannels(int a, int b) {
    if (!IsChannelSlot(a) || !IsChannelSlot(b))
        return;
    for (MidiEvent& event : events_) {
        // The else matters: without it an event just moved from a to b would be moved straight
        // back.
        if (event.channel == a)
            event.channel = b;
        else if (event.channel == b)
            event.channel = a;
    }
    std::swap(kind[a], kind[b]);
}

// Events already on the target channel stay there, so the two channels become one, unlike in
// SwapChannels.
void MobileTrackData::MoveChannel(int from, int to) {
    if (!IsChannelSlot(from) || !IsChannelSlot(to))
        return;
    for (MidiEvent& event : events_) {
        if (event.channel == from)
            event.channel = to;
    }
    std::swap(kind[from], kind[to]);
}

void MobileTrackData::Rescale(int from, int to) {
    if (from <= 0 || to <= 0)
        return;
    // The rounding of each delta is carried into the next, so the times do not drift.
    int64_t carry = 0;
    // The carry is in old ticks. From 2 to 1, deltas 1, 1, 1 become 0, 1, 0 with carries 1, 0, 1.
    // Durations are rounded down one by one, without a carry.
    for (MidiEvent& event : events_) {
        int64_t delta = to * (carry + event.delta) / from;
        carry = carry + event.delta - from * delta / to;
        event.delta = ToDelta(delta);
        event.duration = ToDelta(int64_t{to} * event.duration / from);
    }
}

// Gives the value of the first match in list order, or -1 when the channel has no such meta.
int MobileTrackData::FindMeta(int channel, int code) const {
    for (const MidiEvent& event : events_) {
        if (event.channel == channel && IsMobileMeta(event, code))
            return event.value;
    }
    return -1;
}

int MobileTrackData::ChannelKind(int channel) const {
    return IsDrumChannel(channel) == 1 ? kMobileChannelDrum : kMobileChannelMelody;
}

// One drum mark of either sort is enough, and a later mark with another value does not undo it.
int MobileTrackData::IsDrumChannel(int channel) const {
    for (const MidiEvent& event : events_) {
        if (event.channel != channel)
            continue;
        if ((IsMobileMeta(event, kMobileKindMark) && event.value == 1) ||
            (IsMobileMeta(event, kMobileDrumMark) && event.value == kMobileDrumMarkValue))
            return 1;
    }
    return 0;
}

int MobileTrackData::HasChannel(int channel) const {
    return std::any_of(events_.begin(), events_.end(),
                       [channel](const MidiEvent& event) { return event.channel == channel; })
               ? 1
               : 0;
}

void MobileTrackData::NoteRange(int channel, int& low, int& high) const {
    // A channel without notes leaves low at 127 and high at 0, so low above high means there were
    // none.
    low = 127;
    high = 0;
    for (const MidiEvent& event : events_) {
        if (event.channel == channel && IsMobileNote(event)) {
            low = std::min(low, event.note);
            high = std::max(high, event.note);
        }
    }
}

// Returns 0 both for a match on the first event and for no match, so a caller that must tell them
// apart has to test the event itself. LastNoteIndex does the same.
template <class Pick> int MobileTrackData::FirstIndexWhere(Pick pick) const {
    auto found = std::find_if(events_.begin(), events_.end(), pick);
    return found == events_.end() ? 0 : static_cast<int>(found - events_.begin());
}

int MobileTrackData::FirstNoteOrTempoIndex() const {
    return FirstIndexWhere(
        [](const MidiEvent& event) { return IsMobileNote(event) || IsMobileMeta(event, kMobileTempo); });
}

int MobileTrackData::LastNoteIndex() const {
    for (int i = EventCount() - 1; i >= 0; --i) {
        if (IsMobileNote(events_[i]))
            return i;
    }
    return 0;
}

int MobileTrackData::FirstEndIndex() const {
    return FirstIndexWhere([](const MidiEvent& event) { return IsMobileMeta(event, kMobileEndOfTrack); });
}

int64_t MobileTrackData::TotalTicks() const {
    int64_t total = 0;
    for (const MidiEvent& event : events_)
        total += event.delta;
    return total;
}

} // namespace zep
