/*
 * Sets up empty queues and serves the notes outside the note-state table from a map of deques.
 */
#include "music/midi/WaitingNotes.h"

namespace zep {

WaitingNotes::WaitingNotes() {
    first_.fill(kNone);
    last_.fill(kNone);
}

void WaitingNotes::PushOther(int channel, int note, NoteOn on) {
    others_[{channel, note}].push_back(on);
}

std::optional<WaitingNotes::NoteOn> WaitingNotes::PopOther(int channel, int note) {
    auto found = others_.find({channel, note});
    // An emptied deque stays in the map, so finding the key is not enough.
    if (found == others_.end() || found->second.empty())
        return std::nullopt;
    NoteOn on = found->second.front();
    found->second.pop_front();
    return on;
}

} // namespace zep
