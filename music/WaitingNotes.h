#pragma once

#include "music/NoteStateTable.h"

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
// and note. Positions of the note-state table are kept in flat lists; anything else in a map.
class WaitingNotes {
public:
    // Event indexes below `events`.
    explicit WaitingNotes(size_t events);

    void Push(int channel, int note, size_t index);
    // The oldest note-on waiting on the channel and note, taken from the queue.
    std::optional<size_t> Pop(int channel, int note);

private:
    static constexpr int32_t kNone = -1;
    static size_t Slot(int channel, int note) {
        return static_cast<size_t>(channel * kNoteStateNotes + note);
    }

    std::array<int32_t, kNoteStateChannels * kNoteStateNotes> first_;
    std::array<int32_t, kNoteStateChannels * kNoteStateNotes> last_;
    std::vector<int32_t> next_;
    std::map<std::pair<int, int>, std::deque<size_t>> others_;
};

} // namespace zep
