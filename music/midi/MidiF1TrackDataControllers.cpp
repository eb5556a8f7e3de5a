/*
 * Thins out controller, pan and pitch-bend changes that make no audible difference. The controller
 * and pan passes run in on/off form, where the start and end of a note are events of their own, so
 * one forward walk can tell whether anything sounded between two changes. The mix controller pass
 * needs only ticks and values and accepts either form. The passes mark events as deleted and
 * compact once at the end, which keeps indexes and deltas usable while they walk.
 */
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF1TrackData.h"
#include "music/midi/NoteStateTable.h"
#include "music/midi/OnOffForm.h"
#include "music/midi/PitchBendThinning.h"

#include <algorithm>
#include <array>

namespace zep {

namespace {

constexpr int kControllers = 128;
constexpr int kControlFineVolume = 39;
constexpr int kControlFineExpression = 43;
constexpr std::array<int, 5> kMixControllers{kControlVolume, kControlExpression, kControlFineVolume,
                                             kControlFineExpression, kControlPan};

struct ControllerHistory {
    int lastValue = -1;
    // Protects the first change of a controller: before any note it would otherwise count as
    // unheard and be dropped.
    bool seen = false;
    // Whether a note sounded at the last change, and how many note-ons had come by then.
    bool soundingAtLast = false;
    int noteOnsAtLast = 0;
};

void DropRedundantControllers(MidiTrackData& track, std::span<const int> keep) {
    std::array<bool, kControllers> kept{};
    for (int controller : keep) {
        // Numbers outside 0 to 127 are ignored, as they would index past the table.
        if (controller >= 0 && controller < kControllers)
            kept[static_cast<size_t>(controller)] = true;
    }
    std::array<ControllerHistory, kControllers> history{};
    NoteStateTable sounding;
    int noteOns = 0;
    for (int i = 0; i < track.EventCount(); ++i) {
        MidiEvent& event = track.Event(i);
        if (IsNoteOnEvent(event)) {
            sounding.Set(event.channel, event.note);
            ++noteOns;
            continue;
        }
        if (IsNoteOffEvent(event)) {
            sounding.Reset(event.channel, event.note);
            continue;
        }
        if (event.type != kEventControlChange || event.subType < 0 || event.subType >= kControllers ||
            kept[static_cast<size_t>(event.subType)])
            continue;
        ControllerHistory& past = history[static_cast<size_t>(event.subType)];
        // The note-on count catches a note that both began and ended between the two changes,
        // which the sounding table alone would miss. Volume 100, volume 90, note-on loses the 90;
        // with a note-on between the two, both stay.
        bool heard = past.soundingAtLast || noteOns > past.noteOnsAtLast;
        if (event.value == past.lastValue || (past.seen && !heard))
            event.type = kEventDeleted;
        past.lastValue = event.value;
        past.seen = true;
        past.soundingAtLast = sounding.Count() > 0;
        past.noteOnsAtLast = noteOns;
    }
    track.Compact();
}

void DropRedundantPan(MidiTrackData& track) {
    int lastPan = -1;
    bool noteSince = false;
    for (int i = 0; i < track.EventCount(); ++i) {
        const MidiEvent& event = track.Event(i);
        if (IsNoteOnEvent(event) || IsNoteOffEvent(event)) {
            noteSince = true;
        } else if (IsControlOf(event, kControlPan)) {
            // Marking leaves the indexes alone, so lastPan still points at the earlier change. Pan
            // 20, 64, 100 without a note between them leaves just 100.
            if (lastPan >= 0 && !noteSince)
                track.Event(lastPan).type = kEventDeleted;
            noteSince = false;
            lastPan = i;
        }
    }
    track.Compact();
}

} // namespace

int MidiF1TrackData::RemoveRedundantControllers(std::span<const int> keep) {
    return InOnOffForm(*this, [keep](MidiTrackData& track) { DropRedundantControllers(track, keep); });
}

int MidiF1TrackData::RemoveRedundantPan() {
    return InOnOffForm(*this, DropRedundantPan);
}

int MidiF1TrackData::RemoveDuplicateMixControllers() {
    if (state != kTrackStateOnOff && state != kTrackStateNotes) {
        ShowMessage(kF1TrackErrorText);
        return 0;
    }
    for (int controller : kMixControllers) {
        bool sameTick = false;
        int inForce = -1;
        for (int i = 0; i < EventCount(); ++i) {
            MidiEvent& event = Event(i);
            // Tested before the controller check, because any event can move the time on. Events
            // deleted in an earlier pass still carry their delta, so they mark a new tick as well.
            if (event.delta != 0)
                sameTick = false;
            if (!IsControlOf(event, controller))
                continue;
            // A dropped change leaves the value in force as it was.
            if (sameTick || event.value == inForce)
                event.type = kEventDeleted;
            else
                inForce = event.value;
            // Volume 100 and 80 on one tick, then 100 later: the 80 goes as second of its tick,
            // and the later 100 goes because 100 is still in force.
            sameTick = true;
        }
    }
    Compact();
    return 1;
}

int MidiF1TrackData::ThinPitchBends() {
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // argument.
    return zep::ThinPitchBends(*this);
}

} // namespace zep
