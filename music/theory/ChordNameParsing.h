#pragma once

#include "music/theory/ChordCode.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zep {

// Each recognised chord name stands in a field of this many bytes, NUL-ended within it.
inline constexpr int kChordNameFieldSize = 18;
inline constexpr int kChordNameListCapacity = 900;

// One chord name ("F#m7", "G7(b9,b13)", "N/C") read as notes. Only the root, the third, the fifth
// and the first sixth or seventh mark are read; tensions and "on" bass names are not.
class ChordNameCtl {
public:
    // Parses at once; the text is read up to its first NUL or its end.
    explicit ChordNameCtl(std::string_view name);

    int32_t cursor = 0;
    // The name being parsed; empty once the constructor returns.
    std::string_view text;
    uint8_t root = 0;
    uint8_t bass = 0;
    uint8_t third = 0;
    uint8_t fifth = 0;
    uint8_t seventh = 0;

private:
    char At(int position) const;
    void Advance(int count);
    bool ParseRoot();
    bool ParseThird();
    void ParseSeventh();
};

// A run of equal names: the notes of the chord and the ticks the run covers.
struct ChordNameEntry {
    ChordNameEntry(const ChordNameCtl& parsed, int ticks);

    uint8_t root = 0;
    int32_t length = 0;
    uint8_t bass = 0;
    uint8_t third = 0;
    uint8_t fifth = 0;
    uint8_t seventh = 0;
};

// The chords of a run of analysis windows, merged and written out as a chord list.
class ChordNameList {
public:
    // Fills the list (anew) from count names of kChordNameFieldSize bytes each, one run of equal
    // consecutive names per entry. 1 when every run found room; 0 when the list filled up, the
    // names beyond it being dropped.
    int Build(int count, int ticksPerName, std::span<const char> names);
    // Writes the entries as chord records, lengths scaled by numerator / denominator, and the end
    // mark. A run longer than a record can hold becomes several records. 1 when every entry was
    // written; 0 when the buffer ran out or the scale is not positive. The end mark is always
    // written when two bytes fit.
    int ToChordRecords(int numerator, int denominator, std::span<uint8_t> out) const;
    void Clear();

    int Count() const { return static_cast<int>(entries.size()); }

    std::vector<ChordNameEntry> entries;
};

} // namespace zep
