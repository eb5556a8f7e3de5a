/*
 * Replaces the program's global operator new and delete with versions built on malloc and free.
 * While a watch has counting switched on, each block taken adds its usable size to held and each
 * block given back subtracts it, and peak keeps the highest value reached. The counters are shared
 * by the whole process, so only one watch may live at a time.
 */
#include "HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting{false};
// Can fall below zero: a block taken before the watch and freed during it is subtracted without
// ever having been added.
std::atomic<int64_t> held{0};
std::atomic<int64_t> peak{0};

void Count(void* block) {
    if (!counting.load(std::memory_order_relaxed))
        return;
    int64_t size = static_cast<int64_t>(malloc_usable_size(block));
    int64_t now = held.fetch_add(size) + size;
    int64_t high = peak.load();
    // A failed exchange reloads high with the current peak, so the loop ends once this value is
    // stored or another thread has stored one at least as high.
    while (now > high && !peak.compare_exchange_weak(high, now)) {
    }
}

void Uncount(void* block) {
    if (block != nullptr && counting.load(std::memory_order_relaxed))
        held.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)));
}

// aligned_alloc wants a size that is a multiple of the alignment, so 100 bytes at 64 become 128.
// Malloc gets at least 1 byte, because its null for a size of 0 would look like exhausted memory.
void* Take(std::size_t size, std::size_t alignment = 0) {
    void* block = alignment > alignof(std::max_align_t)
                      ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                      : std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    Count(block);
    return block;
}

void Give(void* block) {
    // The size must be read before the block is freed.
    Uncount(block);
    std::free(block);
}

} // namespace

namespace zep::bench {

HeapWatch::HeapWatch() {
    held = 0;
    peak = 0;
    counting = true;
}

HeapWatch::~HeapWatch() {
    counting = false;
}

int64_t HeapWatch::PeakBytes() const {
    return peak.load();
}

} // namespace zep::bench

void* operator new(std::size_t size) {
    return Take(size);
}
void* operator new[](std::size_t size) {
    return Take(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Take(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Take(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Take(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void operator delete(void* block) noexcept {
    Give(block);
}
void operator delete[](void* block) noexcept {
    Give(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Give(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Give(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    Give(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    Give(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    Give(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    Give(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    Give(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    Give(block);
}
