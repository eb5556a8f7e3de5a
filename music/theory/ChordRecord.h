#pragma once

#include "music/theory/ChordCode.h"

#include <cstdint>
#include <cstring>
#include <span>

namespace zep {

// One chord of a chord list: its length in ticks at 96 per quarter note, high byte first, and its
// code. A list ends with a record of length 0.
struct ChordRecord {
    uint8_t lengthBytes[2] = {0, 0};
    ChordCode code;

    constexpr uint16_t Length() const { return static_cast<uint16_t>(lengthBytes[0] << 8 | lengthBytes[1]); }
    constexpr void SetLength(uint16_t ticks) {
        lengthBytes[0] = static_cast<uint8_t>(ticks >> 8);
        lengthBytes[1] = static_cast<uint8_t>(ticks & 0xFF);
    }
};
static_assert(sizeof(ChordRecord) == 6);

inline constexpr int kChordRecordSize = 6;

inline ChordRecord MakeChordRecord(uint16_t ticks, ChordCode code) {
    ChordRecord record;
    record.SetLength(ticks);
    record.code = code;
    return record;
}

// The record at the index of a list image; false when it lies beyond the bytes.
inline bool ReadChordRecord(std::span<const uint8_t> list, int index, ChordRecord& out) {
    if (index < 0 || static_cast<size_t>(index) >= list.size() / kChordRecordSize)
        return false;
    std::memcpy(&out, list.data() + static_cast<size_t>(index) * kChordRecordSize, kChordRecordSize);
    return true;
}

// Writes the record at the index; false (and nothing written) when it does not fit.
inline bool WriteChordRecord(std::span<uint8_t> list, int index, const ChordRecord& record) {
    if (index < 0 || static_cast<size_t>(index) >= list.size() / kChordRecordSize)
        return false;
    std::memcpy(list.data() + static_cast<size_t>(index) * kChordRecordSize, &record, kChordRecordSize);
    return true;
}

// The two zero bytes that end a list, at a byte position; false when they do not fit.
inline bool WriteChordListEnd(std::span<uint8_t> list, size_t position) {
    if (position > list.size() || list.size() - position < 2)
        return false;
    list[position] = 0;
    list[position + 1] = 0;
    return true;
}

// The number of records before the end mark, counting only whole records inside the bytes.
inline int CountChordRecords(std::span<const uint8_t> list) {
    int count = 0;
    ChordRecord record;
    while (ReadChordRecord(list, count, record) && record.Length() != 0)
        ++count;
    return count;
}

} // namespace zep
