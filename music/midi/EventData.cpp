/*
 * Stores event bytes in the 8-byte place or in a heap buffer, and held_ alone tells which: above 8
 * the place holds a pointer. Hold does the growing for writes and zeroes the new bytes. The heap
 * capacity is not stored but worked out again from held_, so the buffer must have
 * HeapCapacity(held_) bytes whenever held_ is above 8.
 */
#include "music/midi/EventData.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zep {

namespace {
// Heap buffers double, so that bytes written one by one do not move them each time.
size_t HeapCapacity(size_t held) {
    // 9 to 16 bytes get a buffer of 16, 17 bytes one of 32.
    return std::bit_ceil(held);
}
} // namespace

EventData::EventData(const EventData& other) : size_(other.size_), held_(other.held_) {
    if (OnHeap()) {
        SetHeap(new uint8_t[HeapCapacity(held_)]);
        std::memcpy(Heap(), other.Heap(), held_);
    } else {
        std::memcpy(place_, other.place_, kInlineBytes);
    }
}

EventData& EventData::operator=(const EventData& other) {
    if (this != &other) {
        // The copy is made first, so a failed allocation leaves this buffer as it was.
        EventData copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void EventData::Hold(size_t n) {
    size_ = static_cast<uint32_t>(std::max<size_t>(size_, n));
    if (n <= held_)
        return;
    size_t before = held_;
    // Going from 12 to 16 bytes stays in the same buffer; from 16 to 17, or from 8 to 9, needs a
    // new one.
    if (n > kInlineBytes && (before <= kInlineBytes || HeapCapacity(n) != HeapCapacity(before))) {
        uint8_t* grown = new uint8_t[HeapCapacity(n)];
        std::memcpy(grown, Bytes(), before);
        // held_ still has the old count here, so OnHeap tells whether the place holds a pointer,
        // which must be freed before SetHeap overwrites it.
        if (OnHeap())
            delete[] Heap();
        SetHeap(grown);
    }
    held_ = static_cast<uint32_t>(n);
    std::memset(Bytes() + before, 0, n - before);
}

uint8_t& EventData::operator[](size_t index) {
    Hold(index + 1);
    return Bytes()[index];
}

std::span<uint8_t> EventData::First(size_t n) {
    Hold(n);
    return {Bytes(), n};
}

std::span<const uint8_t> EventData::First(size_t n, std::vector<uint8_t>& room) const {
    if (n <= held_)
        return {Bytes(), n};
    room.assign(n, 0);
    std::memcpy(room.data(), Bytes(), held_);
    return room;
}

void EventData::WriteBeyond(size_t offset, std::span<const uint8_t> bytes) {
    Hold(offset + bytes.size());
    std::memcpy(Bytes() + offset, bytes.data(), bytes.size());
}

void EventData::WriteFrom(const EventData& source, size_t n) {
    size_t copied = std::min<size_t>(n, source.held_);
    Write(0, source.Held().first(copied));
    size_ = static_cast<uint32_t>(std::max<size_t>(size_, n));
    // Beyond what the source holds it reads as zeros.
    if (held_ > copied)
        std::memset(Bytes() + copied, 0, std::min<size_t>(n, held_) - copied);
}

void EventData::Reset(size_t n) {
    // Free sets held_ to 0, so the n bytes read as zeros without being allocated.
    Free();
    size_ = static_cast<uint32_t>(n);
}

} // namespace zep
