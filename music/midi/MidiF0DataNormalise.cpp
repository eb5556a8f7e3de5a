/*
 * Folds each group of drum keys into one key and deletes single channels, both in place on a song
 * in notes form. The drum pass settles its key map and its drum channels first and rewrites the
 * notes in one sweep, so no rewritten note can sway a later choice.
 */
#include "music/midi/DrumKeyGroups.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/NoteStateTable.h"

#include <algorithm>
#include <array>

namespace zep {

void MidiF0Data::UnifyDrumKeys() {
    if (!RequireState(kTrackStateNotes))
        return;
    MidiTrackData& events = *track;
    // Keys are counted before any changes, over every channel.
    std::array<int, kNoteStateNotes> keyOf{};
    // Keys outside the groups map to themselves, so the sweep needs no special case for them.
    for (int key = 0; key < kNoteStateNotes; ++key)
        keyOf[static_cast<size_t>(key)] = key;
    for (int group = 0; group < kDrumKeyGroupCount; ++group) {
        std::span<const int> keys = DrumKeyGroup(group);
        int unified = events.MostUsedDrumKey(keys);
        for (int key : keys)
            keyOf[static_cast<size_t>(key)] = unified;
    }
    std::array<bool, kNoteStateChannels> drums{};
    for (int channel = 0; channel < kNoteStateChannels; ++channel)
        drums[static_cast<size_t>(channel)] = events.IsDrumChannel(channel) == 1;
    for (int i = 0; i < events.EventCount(); ++i) {
        MidiEvent& event = events.Event(i);
        if (event.type == kEventNote && NoteStateTable::InRange(event.channel, event.note) &&
            drums[static_cast<size_t>(event.channel)])
            event.note = keyOf[static_cast<size_t>(event.note)];
    }
}

void MidiF0Data::RemoveChannel(int channel) {
    // The 0 only fills the note argument; it is the channel that is tested, so events with a
    // channel outside the table cannot be removed here.
    if (!RequireState(kTrackStateNotes) || !NoteStateTable::InRange(channel, 0))
        return;
    for (int i = 0; i < track->EventCount(); ++i) {
        if (track->Event(i).channel == channel)
            track->Event(i).type = kEventDeleted;
    }
    track->Compact();
}

} // namespace zep
