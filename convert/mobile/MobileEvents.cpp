/*
 * Tests and builds the events of a mobile song: a meta event is recognised by its subType code,
 * and the builders start from a delta and then fill in the fields their kind of event uses.
 */
#include "convert/mobile/MobileEvents.h"

namespace zep {

bool IsMobileMeta(const MusicEvent& event, int code) {
    return event.type == kEventMeta && event.subType == code;
}

bool IsMobileNote(const MusicEvent& event) {
    return event.type == kEventNote;
}

MusicEvent MobileMeta(int delta, int code, int value) {
    MusicEvent event = MusicEvent::WithDelta(delta);
    event.type = kEventMeta;
    event.subType = code;
    event.value = value;
    return event;
}

MusicEvent MobileNote(int delta, int note, int duration, int velocity) {
    MusicEvent event = MusicEvent::WithDelta(delta);
    event.type = kEventNote;
    event.note = note;
    event.duration = duration;
    event.velocity = velocity;
    return event;
}

} // namespace zep
