/*
 * Changes the values of a track's events and removes unwanted ones. Removals either go straight
 * through RemoveWhere and RemoveFirstWhere or mark events kEventDeleted for a later Compact; both
 * routes hand a removed event's delta to the next one kept. AddVelocity and the program-change
 * clean-up check the track's state first, while the others take the events in whatever form they
 * are.
 */
#include "music/common/Messages.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiTrackData.h"
#include "music/midi/NoteStateTable.h"
#include "music/midi/TrackMessages.h"

#include <algorithm>
#include <array>

namespace zep {

namespace {

bool IsNoteEvent(const MidiEvent& event) {
    return event.type == kEventNote || event.type == kEventNoteOn;
}

// Folds a note number into 0..127 by whole octaves.
int FoldIntoRange(int64_t note) {
    // Adding 11 before dividing rounds up to whole octaves: -1 rises by 12 to 11, -13 by 24 to 11,
    // and 130 falls by 12 to 118.
    if (note < 0)
        note += (-note + 11) / 12 * 12;
    if (note > 127)
        note -= (note - 127 + 11) / 12 * 12;
    return static_cast<int>(note);
}

} // namespace

void MidiTrackData::SetChannel(int channel) {
    for (auto& event : events_) {
        if (event.channel != kNoChannel)
            event.channel = channel;
    }
}

void MidiTrackData::Transpose(int channel, int semitones) {
    for (auto& event : events_) {
        // Rests, with velocity 0, keep their note number, and so do note-on and note-off events;
        // channel -1 takes in every channel.
        if (event.type == kEventNote && event.velocity > 0 && (channel == -1 || event.channel == channel))
            event.note = FoldIntoRange(int64_t{event.note} + semitones);
    }
}

int MidiTrackData::AddVelocity(int amount) {
    if (!RequireState(kTrackStateNotes))
        return 0;
    for (auto& event : events_) {
        if (event.type == kEventNote)
            event.velocity = static_cast<int>(std::clamp<int64_t>(int64_t{event.velocity} + amount, 0, 127));
    }
    return 1;
}

void MidiTrackData::FoldExpressionIntoVolume() {
    std::array<int, kNoteStateChannels> volume;
    std::array<int, kNoteStateChannels> expression;
    // At 127 a controller not yet seen changes nothing, since value * 127 / 127 is the value
    // itself.
    volume.fill(127);
    expression.fill(127);
    for (auto& event : events_) {
        int channel = event.channel;
        if (channel < 0 || channel >= kNoteStateChannels)
            continue;
        if (IsControlOf(event, kControlVolume)) {
            // The unscaled value is remembered before the event is rewritten, or later products
            // would be scaled twice. Volume 100 followed by expression 64 gives a second volume
            // event of 50; a volume of 80 after that becomes 40.
            volume[channel] = event.value;
            event.value = event.value * expression[channel] / 127;
        } else if (IsControlOf(event, kControlExpression)) {
            expression[channel] = event.value;
            event.subType = kControlVolume;
            event.value = event.value * volume[channel] / 127;
        }
    }
}

int MidiTrackData::RemoveFirstController(int controller) {
    return RemoveFirstWhere([&](const MidiEvent& event) { return IsControlOf(event, controller); });
}

int MidiTrackData::RemoveProgramChanges(int channel) {
    return RemoveWhere([&](const MidiEvent& event) {
               return event.type == kEventProgramChange && (channel == -1 || event.channel == channel);
           }) > 0
               ? 1
               : 0;
}

int MidiTrackData::RemoveMeta(int metaType, int all) {
    auto isMeta = [&](const MidiEvent& event) { return IsMetaOf(event, metaType); };
    // Any value of `all` other than 1 removes just the first match.
    if (all == 1)
        return RemoveWhere(isMeta) > 0 ? 1 : 0;
    return RemoveFirstWhere(isMeta);
}

int MidiTrackData::KeepFirstTrackName() {
    bool seen = false;
    RemoveWhere([&](const MidiEvent& event) {
        if (!IsMetaOf(event, kMetaTrackName))
            return false;
        // The test carries state from call to call, which works because DropEvents asks it once
        // for each event, in order.
        bool later = seen;
        seen = true;
        return later;
    });
    return seen ? 1 : 0;
}

int MidiTrackData::RemoveRedundantProgramChanges() {
    if (!RequireNotesOrOnOff())
        return 0;
    auto isBankOrProgram = [](const MidiEvent& event) {
        return event.type == kEventProgramChange || IsControlOf(event, kControlBankMsb) ||
               IsControlOf(event, kControlBankLsb);
    };
    // Joining changes in the second half of a pass can bring equal values together, so passes
    // repeat until one deletes nothing. Each further pass follows a deletion, so the loop ends.
    while (true) {
        int deleted = 0;
        // Changes that repeat what is already in force.
        int program = -1, msb = -1, lsb = -1;
        for (auto& event : events_) {
            int* last = event.type == kEventProgramChange     ? &program
                        : IsControlOf(event, kControlBankMsb) ? &msb
                        : IsControlOf(event, kControlBankLsb) ? &lsb
                                                              : nullptr;
            if (last == nullptr)
                continue;
            if (*last == event.value) {
                event.type = kEventDeleted;
                ++deleted;
                continue;
            }
            *last = event.value;
            // A new bank makes what follows count afresh: in program 5, bank MSB 1, program 5, the
            // second program change is kept.
            if (last == &msb)
                lsb = program = -1;
            else if (last == &lsb)
                program = -1;
        }
        Compact();

        // Between two notes only the last change of each kind counts; it takes the first one's place.
        size_t groupStart = 0;
        // Runs one step past the last event so that the group behind the final note is closed too.
        for (size_t i = 0; i <= events_.size(); ++i) {
            if (i < events_.size() && !IsNoteEvent(events_[i]))
                continue;
            for (auto kind : {0, 1, 2}) {
                MidiEvent* first = nullptr;
                MidiEvent* lastOfKind = nullptr;
                for (size_t k = groupStart; k < i; ++k) {
                    MidiEvent& event = events_[k];
                    bool match = kind == 0   ? event.type == kEventProgramChange
                                 : kind == 1 ? IsControlOf(event, kControlBankLsb)
                                             : IsControlOf(event, kControlBankMsb);
                    if (!match)
                        continue;
                    if (first == nullptr) {
                        first = &event;
                    } else {
                        lastOfKind = &event;
                        event.type = kEventDeleted;
                        ++deleted;
                    }
                }
                // Programs 3, 7, 9 before a note leave one event with value 9 in the place of the
                // 3. The pointers hold because events are just marked here and move first in
                // Compact.
                if (lastOfKind != nullptr)
                    first->value = lastOfKind->value;
            }
            groupStart = i + 1;
        }
        Compact();
        if (deleted == 0)
            break;
    }
    int lastNote = -1;
    for (int i = 0; i < EventCount(); ++i) {
        if (IsNoteEvent(events_[i]))
            lastNote = i;
    }
    // Bank and program changes behind the last note affect no note of this track; without any
    // note, all of them go.
    for (int i = lastNote + 1; i < EventCount(); ++i) {
        if (isBankOrProgram(events_[i]))
            events_[i].type = kEventDeleted;
    }
    Compact();
    return 1;
}

} // namespace zep
