#pragma once

#include "compose/shared/PartEvent.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zep {

class ChordTones;

inline constexpr int32_t kPartEventListCapacity = 16384;
inline constexpr int kMaxSections = 200;

// An ordered list of at most 16,384 events. Storage is kept when the list is cleared, so lists that
// are reused tune after tune stop allocating.
class PartEventList {
public:
    int32_t Count() const { return static_cast<int32_t>(events_.size()); }
    bool Empty() const { return events_.empty(); }
    PartEvent& operator[](int32_t index) { return events_[static_cast<size_t>(index)]; }
    const PartEvent& operator[](int32_t index) const { return events_[static_cast<size_t>(index)]; }
    std::vector<PartEvent>::const_iterator begin() const { return events_.begin(); }
    std::vector<PartEvent>::const_iterator end() const { return events_.end(); }

    void Clear();
    // Drops the events from the index on, so that a failed attempt leaves nothing behind.
    void Truncate(int32_t count);
    // A note (note 0: a rest). Returns the new count. The 16,384th event is added with message
    // 1055; on a full list nothing is added.
    int32_t AddNote(int32_t length, int32_t note);
    // A bar marker of up to four letters, under the same capacity rule.
    int32_t AddBarMarker(int32_t length, std::string_view marker);
    // A chord event with the chord's length, code and bass digits. A full list drops it silently,
    // as it does a copy.
    int32_t AddChord(const ChordTones& chord);
    // A copy without the marker letters.
    int32_t AddCopy(const PartEvent& event);
    void Append(const PartEventList& other);
    void CopyFrom(const PartEventList& other);
    // Key change by a semitone of the events from the index on, while the current style enables
    // transposing: notes stay within an octave of the melody part's range, chord roots move.
    void TransposeUp(int32_t from);
    void TransposeDown(int32_t from);

private:
    int32_t AddCounted(const PartEvent& event);
    int32_t AddUnchecked(const PartEvent& event);

    std::vector<PartEvent> events_;
};

// One list per section, section k at index k - 1.
using PartEventListArray = std::array<PartEventList, kMaxSections>;

void ClearPartEventListArray(PartEventListArray& lists);

} // namespace zep
