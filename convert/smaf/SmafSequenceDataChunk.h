#pragma once

#include "convert/mobile/MobileTrackData.h"
#include "convert/smaf/SmafChunkData.h"

#include <array>
#include <cstdint>

namespace zep {

class SmafReadNotices;

inline constexpr int kSmafTrackChannels = 4;
// The notes a melody channel writes without an octave shift around them.
inline constexpr int kSmafLowestNote = 37;
inline constexpr int kSmafHighestNote = 84;

// "Mtsq": the events of a four-channel score track, deltas and gates in timebase units.
class SmafSequenceDataChunk : public SmafChunkData {
public:
    // For writing: a copy of the list whose end metas become one end of sequence, the last.
    explicit SmafSequenceDataChunk(const MobileTrackData& list);
    // For reading: the events of a read body, octave shifts folded into the notes. What is noticed
    // goes to the file's notices, or, without them, is shown at once.
    explicit SmafSequenceDataChunk(const SmafChunkData& chunk, SmafReadNotices* notices = nullptr);

    // Fits the list to what the phone plays (octave shifts, the written range, drum notes, bend
    // markers) and writes the body; the start point lies before the first note, the stop point
    // behind the end. The list is changed, so a sequence is written once. 0 when the body overflowed.
    int Encode(uint32_t& startPoint, uint32_t& stopPoint);

    MobileTrackData track;
    // 1 drum, 2 melody.
    std::array<int, kSmafTrackChannels> kinds{};
    size_t cursor = 0;

private:
    void TakeKinds();
    void FoldMelodyShifts();
    void ShiftMelodyIntoRange();
    void MapDrumNotes();
    void MarkPitchBends();
    int WriteEvents(uint32_t& startPoint, uint32_t& stopPoint);
    void Decode(SmafReadNotices& notices);
    void ApplyReadShifts();
};

} // namespace zep
