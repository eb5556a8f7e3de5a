/*
 * Allocation failure becomes a message and an empty pointer instead of an exception.
 */
#include "music/common/MemoryHelpers.h"

#include "music/common/Messages.h"

#include <new>

namespace zep {

namespace {
constexpr int kNeedsMoreMemory = 2;
}

ZeroedBlock AllocZeroed(size_t size) {
    // The trailing parentheses zero the bytes; nothrow yields null.
    ZeroedBlock block(new (std::nothrow) uint8_t[size]());
    if (!block)
        ShowErrorCode(kNeedsMoreMemory);
    return block;
}

void FreeAllocated(ZeroedBlock& block) {
    block.reset();
}

} // namespace zep
