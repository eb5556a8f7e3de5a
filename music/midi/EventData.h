#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

namespace zep {

inline constexpr int kEventDataSize = 256;

// The data bytes of an event. It reads as a zero-filled buffer of size() bytes (kEventDataSize
// unless resized), but holds only the bytes up to the last one written: those of a channel event in
// the event itself, longer ones (most system exclusive, long texts) on the heap. Reading past the
// bytes held gives 0.
class EventData {
public:
    static constexpr size_t kInlineBytes = 8;

    EventData() = default;
    EventData(const EventData& other);
    // Moves take the whole place, pointer or bytes: a copy of fixed size is the quickest, and tracks
    // move their events whenever one is inserted.
    EventData(EventData&& other) noexcept : size_(other.size_), held_(other.held_) {
        std::memcpy(place_, other.place_, kInlineBytes);
        other.held_ = 0;
    }
    EventData& operator=(const EventData& other);
    EventData& operator=(EventData&& other) noexcept {
        if (this != &other) {
            Free();
            size_ = other.size_;
            held_ = other.held_;
            std::memcpy(place_, other.place_, kInlineBytes);
            other.held_ = 0;
        }
        return *this;
    }
    ~EventData() { Free(); }

    // The size of the buffer it reads as.
    size_t size() const { return size_; }
    uint8_t operator[](size_t index) const { return index < held_ ? Bytes()[index] : 0; }
    // Holds every byte up to the index, growing the buffer when the index lies beyond it. The reference
    // stays good until the next write further on.
    uint8_t& operator[](size_t index);

    // The bytes held; the rest of the buffer reads as zeros.
    std::span<const uint8_t> Held() const { return {Bytes(), held_}; }
    // The first n bytes, for writing; the buffer grows when n reaches beyond it.
    std::span<uint8_t> First(size_t n);
    // The first n bytes to read: the bytes held where they reach that far, otherwise a copy in
    // `room` with the zeros behind.
    std::span<const uint8_t> First(size_t n, std::vector<uint8_t>& room) const;
    // Puts the bytes at the offset, keeping the others; the buffer grows when they reach beyond it.
    // Inline for the few bytes of a channel event that a reader stores in a new event.
    void Write(size_t offset, std::span<const uint8_t> bytes) {
        if (bytes.empty())
            return;
        if (offset == held_ && offset + bytes.size() <= std::min<size_t>(kInlineBytes, size_)) {
            std::copy(bytes.begin(), bytes.end(), place_ + offset);
            held_ = static_cast<uint32_t>(offset + bytes.size());
            return;
        }
        WriteBeyond(offset, bytes);
    }
    // The same with the first n bytes of another buffer.
    void WriteFrom(const EventData& source, size_t n);
    // A new zero-filled buffer of n bytes.
    void Reset(size_t n);

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = uint8_t;
        using difference_type = std::ptrdiff_t;
        using reference = uint8_t;
        using pointer = void;

        const_iterator() = default;
        const_iterator(const EventData* data, difference_type index) : data_(data), index_(index) {}
        uint8_t operator*() const { return (*data_)[static_cast<size_t>(index_)]; }
        uint8_t operator[](difference_type n) const { return (*data_)[static_cast<size_t>(index_ + n)]; }
        const_iterator& operator++() { return *this += 1; }
        const_iterator operator++(int) { return Step(1); }
        const_iterator& operator--() { return *this -= 1; }
        const_iterator operator--(int) { return Step(-1); }
        const_iterator& operator+=(difference_type n) {
            index_ += n;
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return a.index_ - b.index_;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.index_ == b.index_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.index_ <=> b.index_;
        }

    private:
        const_iterator Step(difference_type n) {
            const_iterator before = *this;
            *this += n;
            return before;
        }
        const EventData* data_ = nullptr;
        difference_type index_ = 0;
    };
    using iterator = const_iterator;

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, static_cast<std::ptrdiff_t>(size_)}; }

private:
    bool OnHeap() const { return held_ > kInlineBytes; }
    // The place holds the heap buffer's address as bytes, so that the event needs no 8-byte alignment.
    uint8_t* Heap() const {
        uint8_t* heap;
        std::memcpy(&heap, place_, sizeof heap);
        return heap;
    }
    void SetHeap(uint8_t* heap) { std::memcpy(place_, &heap, sizeof heap); }
    const uint8_t* Bytes() const { return OnHeap() ? Heap() : place_; }
    uint8_t* Bytes() { return OnHeap() ? Heap() : place_; }
    // Holds at least n bytes, the new ones zero; the buffer grows to n when it is smaller.
    void Hold(size_t n);
    void WriteBeyond(size_t offset, std::span<const uint8_t> bytes);
    void Free() {
        if (OnHeap())
            delete[] Heap();
        held_ = 0;
    }

    uint32_t size_ = kEventDataSize;
    uint32_t held_ = 0;
    uint8_t place_[kInlineBytes] = {};
};
static_assert(sizeof(EventData) == 16 && alignof(EventData) == 4);

} // namespace zep
