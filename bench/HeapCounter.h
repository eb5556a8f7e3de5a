#pragma once

#include <cstdint>

namespace zep::bench {

// The benchmarks' global allocator counts the heap that the blocks hold (their usable size) while a
// HeapWatch lives; blocks taken or given back outside a watch are not counted.
class HeapWatch {
public:
    HeapWatch();
    ~HeapWatch();
    HeapWatch(const HeapWatch&) = delete;
    HeapWatch& operator=(const HeapWatch&) = delete;

    // The most bytes held at once since the watch began, beyond what was held then.
    int64_t PeakBytes() const;
};

} // namespace zep::bench
