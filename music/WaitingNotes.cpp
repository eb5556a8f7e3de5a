/*
 * Keeps a first-in, first-out queue of event indexes for each channel and note. In-range queues
 * are linked lists threaded through one array indexed by event, so Push and Pop take constant time
 * without allocating; other positions use a map of deques.
 */
#include "music/WaitingNotes.h"

namespace zep {

WaitingNotes::WaitingNotes(size_t events) : next_(events, kNone) {
    first_.fill(kNone);
    last_.fill(kNone);
}

// Pushing 3 and then 7 sets first_ to 3, next_[3] to 7 and last_ to 7. An index may be pushed only
// once, since its link is never reset.
void WaitingNotes::Push(int channel, int note, size_t index) {
    if (!NoteStateTable::InRange(channel, note)) {
        others_[{channel, note}].push_back(index);
        return;
    }
    size_t slot = Slot(channel, note);
    if (last_[slot] == kNone)
        first_[slot] = static_cast<int32_t>(index);
    else
        next_[static_cast<size_t>(last_[slot])] = static_cast<int32_t>(index);
    last_[slot] = static_cast<int32_t>(index);
}

std::optional<size_t> WaitingNotes::Pop(int channel, int note) {
    if (!NoteStateTable::InRange(channel, note)) {
        auto found = others_.find({channel, note});
        if (found == others_.end() || found->second.empty())
            return std::nullopt;
        size_t index = found->second.front();
        found->second.pop_front();
        return index;
    }
    size_t slot = Slot(channel, note);
    if (first_[slot] == kNone)
        return std::nullopt;
    size_t index = static_cast<size_t>(first_[slot]);
    first_[slot] = next_[index];
    // Push tells an empty queue by last_, so it must be cleared along with first_.
    if (first_[slot] == kNone)
        last_[slot] = kNone;
    return index;
}

} // namespace zep
