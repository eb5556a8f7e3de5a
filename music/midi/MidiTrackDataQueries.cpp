/*
 * Answers questions about a track without changing it, by walking the event list from the front
 * and adding up deltas where an absolute tick is wanted. The time signature, tempo, key and text
 * getters go through FirstMeta(), so the first event of a kind decides, whereas program lookups by
 * channel take the last one. Queries about notes depend on the track's state, because a note is
 * one event with a duration in notes form and two events in on/off form.
 */
#include "music/common/Messages.h"
#include "music/midi/EventText.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/TrackMessages.h"

#include <algorithm>

namespace zep {

const MidiEvent* MidiTrackData::FirstMeta(int metaType) const {
    for (const auto& event : events_) {
        if (IsMetaOf(event, metaType))
            return &event;
    }
    return nullptr;
}

int MidiTrackData::FirstControllerValue(int controller) const {
    for (const auto& event : events_) {
        if (event.type == kEventControlChange && event.subType == controller)
            return event.value;
    }
    return -1;
}

// A program 0 is only a fallback: the search goes on for a non-zero one, so programs 0, 0, 5 give
// 5, while 0 alone gives 0. -1 means that the track has no program change.
int MidiTrackData::FirstProgram() const {
    int program = -1;
    for (const auto& event : events_) {
        if (event.type != kEventProgramChange)
            continue;
        if (event.value != 0)
            return event.value;
        program = 0;
    }
    return program;
}

int MidiTrackData::LastChannelProgram(int channel) const {
    int program = -1;
    for (const auto& event : events_) {
        if (event.type == kEventProgramChange && event.channel == channel)
            program = event.value;
    }
    return program;
}

// Program changes win over XG part messages wherever the two stand in the track; the messages are
// searched only when the channel has no program change.
int MidiTrackData::ChannelProgram(int channel) const {
    int program = LastChannelProgram(channel);
    return program != -1 ? program : XgPartProgram(channel);
}

// A channel without any program yields -1 and so counts as 0 here, just like programs 0 to 15.
int MidiTrackData::IsNonKeyboardProgram(int channel) const {
    return ChannelProgram(channel) > 15 ? 1 : 0;
}

int MidiTrackData::GetMetaText(int metaType, std::string& text) const {
    const MidiEvent* event = FirstMeta(metaType);
    text = event != nullptr ? EventText(*event) : std::string();
    return event != nullptr ? 1 : 0;
}

// Unlike GetMetaText(), this keeps the last match and returns how many there were; without a match
// the caller's text stays as it was.
int MidiTrackData::CopyMetaText(int metaType, std::string& text) const {
    int count = 0;
    for (const auto& event : events_) {
        if (IsMetaOf(event, metaType)) {
            text = EventText(event);
            ++count;
        }
    }
    return count;
}

// The code is numerator x 256 + denominator, so 3/4 reads as 772. Without such an event the
// caller's value is left alone.
int MidiTrackData::GetTimeSignature(int& code) const {
    const MidiEvent* event = FirstMeta(kMetaTimeSignature);
    if (event != nullptr)
        code = event->value;
    return event != nullptr ? 1 : 0;
}

int MidiTrackData::GetTempo(int& microseconds) const {
    const MidiEvent* event = FirstMeta(kMetaTempo);
    if (event != nullptr)
        microseconds = event->value;
    return event != nullptr ? 1 : 0;
}

int MidiTrackData::GetKeySignature(std::array<uint8_t, 2>& key) const {
    const MidiEvent* event = FirstMeta(kMetaKeySignature);
    if (event == nullptr)
        return 0;
    key = {0, 0};
    // The stored length may disagree with the buffer, so the copy is bounded by both; a byte that
    // is absent stays 0.
    size_t length = std::min(static_cast<size_t>(std::clamp(event->dataLength, 0, 2)), event->data.size());
    std::copy_n(event->data.begin(), length, key.begin());
    return 1;
}

int64_t MidiTrackData::FindMetaTextTick(int metaType, std::string_view text) const {
    int64_t tick = 0;
    for (const auto& event : events_) {
        tick += event.delta;
        if (IsMetaOf(event, metaType) && EventText(event) == text)
            return tick;
    }
    return -1;
}

int MidiTrackData::GetChannel() const {
    for (const auto& event : events_) {
        // System-exclusive events can carry a channel too, that of the GS part they address, which
        // says nothing about where the track plays.
        if (event.channel != kNoChannel && event.type != kEventSysEx && event.type != kEventSysExEscape)
            return event.channel;
    }
    return kNoChannel;
}

// Without any note the result is the tick of the last event, so it doesn't tell whether a note was
// found.
int64_t MidiTrackData::FirstNoteTick() const {
    if (!RequireNotesOrOnOff())
        return 0;
    int64_t tick = 0;
    for (const auto& event : events_) {
        tick += event.delta;
        if (event.type == kEventNoteOn || event.type == kEventNote)
            return tick;
    }
    return tick;
}

// EventCount() stands for "no note", which lets a caller use the result as a loop bound; 0 is also
// returned when the track isn't in notes form.
int MidiTrackData::FirstNoteIndex() const {
    if (!RequireState(kTrackStateNotes))
        return 0;
    for (int i = 0; i < EventCount(); ++i) {
        if (events_[i].type == kEventNote)
            return i;
    }
    return EventCount();
}

// A long note can outlast the last event: one at tick 100 with duration 50 and a last event at 120
// give 150.
int64_t MidiTrackData::EndTick() const {
    if (!RequireState(kTrackStateNotes))
        return 0;
    int64_t tick = 0;
    int64_t end = 0;
    for (const auto& event : events_) {
        tick += event.delta;
        end = std::max(end, tick);
        if (event.type == kEventNote)
            end = std::max(end, tick + event.duration);
    }
    return end;
}

// Works in every state, unlike EndTick(), and lets a note reach past its start only if both
// duration and velocity are above 0.
int64_t MidiTrackData::Length() const {
    // In notes form a note's end counts as well, as it would once turned into an on/off pair.
    int64_t tick = 0;
    int64_t end = 0;
    for (const auto& event : events_) {
        tick += event.delta;
        if (state == kTrackStateNotes && event.type == kEventNote && event.duration > 0 && event.velocity > 0)
            end = std::max(end, tick + event.duration);
    }
    return std::max(end, tick);
}

int MidiTrackData::NoteCount() const {
    if (!RequireNotesOrOnOff())
        return 0;
    // Note-offs are left out in on/off form, so a note counts once in either form.
    int wanted = state == kTrackStateOnOff ? kEventNoteOn : kEventNote;
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [wanted](const auto& event) { return event.type == wanted; }));
}

} // namespace zep
