#pragma once

#include "music/midi/NoteStateTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zep {

// The note-ons of a track still waiting for their note-off, first come first served for each channel
// and note, each with its tick. Positions of the note-state table are kept in flat lists; anything
// else in a map.
class WaitingNotes {
public:
    struct NoteOn {
        size_t index;
        int64_t tick;
    };

    WaitingNotes();

    // Inline, as both are asked of every note event of a track.
    void Push(int channel, int note, NoteOn on) {
        if (!NoteStateTable::InRange(channel, note)) {
            PushOther(channel, note, on);
            return;
        }
        size_t slot = Slot(channel, note);
        int32_t added = static_cast<int32_t>(waiting_.size());
        waiting_.push_back({on, kNone});
        if (last_[slot] == kNone)
            first_[slot] = added;
        else
            waiting_[static_cast<size_t>(last_[slot])].next = added;
        last_[slot] = added;
    }
    // The oldest note-on waiting on the channel and note, taken from the queue.
    std::optional<NoteOn> Pop(int channel, int note) {
        if (!NoteStateTable::InRange(channel, note))
            return PopOther(channel, note);
        size_t slot = Slot(channel, note);
        if (first_[slot] == kNone)
            return std::nullopt;
        const Waiting& oldest = waiting_[static_cast<size_t>(first_[slot])];
        first_[slot] = oldest.next;
        if (first_[slot] == kNone)
            last_[slot] = kNone;
        return oldest.on;
    }

    // Every note-on still waiting, in no particular order.
    template <class Visit> void ForEachWaiting(Visit visit) const {
        for (size_t slot = 0; slot < first_.size(); ++slot) {
            for (int32_t at = first_[slot]; at != kNone; at = waiting_[static_cast<size_t>(at)].next)
                visit(waiting_[static_cast<size_t>(at)].on);
        }
        for (const auto& entry : others_) {
            for (const NoteOn& on : entry.second)
                visit(on);
        }
    }

private:
    static constexpr int32_t kNone = -1;
    static size_t Slot(int channel, int note) {
        return static_cast<size_t>(channel * kNoteStateNotes + note);
    }
    struct Waiting {
        NoteOn on;
        int32_t next;
    };
    void PushOther(int channel, int note, NoteOn on);
    std::optional<NoteOn> PopOther(int channel, int note);

    std::array<int32_t, kNoteStateChannels * kNoteStateNotes> first_;
    std::array<int32_t, kNoteStateChannels * kNoteStateNotes> last_;
    std::vector<Waiting> waiting_;
    std::map<std::pair<int, int>, std::deque<NoteOn>> others_;
};

} // namespace zep
