#pragma once

#include <array>
#include <cstdint>

namespace zep {

inline constexpr int kNoteStateChannels = 16;
inline constexpr int kNoteStateNotes = 128;

// Which notes sound, per channel and note number. Positions outside the table are never stored:
// setting one does nothing and asking for one gives false.
class NoteStateTable {
public:
    static bool InRange(int channel, int note) {
        return channel >= 0 && channel < kNoteStateChannels && note >= 0 && note < kNoteStateNotes;
    }
    void Set(int channel, int note) { Put(channel, note, 1); }
    void Reset(int channel, int note) { Put(channel, note, 0); }
    bool IsSet(int channel, int note) const {
        return InRange(channel, note) && flags_[channel * kNoteStateNotes + note] != 0;
    }
    int Count() const { return count_; }

private:
    void Put(int channel, int note, uint8_t flag) {
        if (!InRange(channel, note))
            return;
        uint8_t& entry = flags_[channel * kNoteStateNotes + note];
        count_ += flag - entry;
        entry = flag;
    }

    std::array<uint8_t, kNoteStateChannels * kNoteStateNotes> flags_{};
    int count_ = 0;
};

// The number of sounding notes.
inline int CountActiveNotes(const NoteStateTable& table) {
    return table.Count();
}

} // namespace zep
