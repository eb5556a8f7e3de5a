#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zep {

using ZeroedBlock = std::unique_ptr<uint8_t[]>;

// A zero-filled block of the caller's. When memory runs out, "Needs more memory!" is shown and no
// block is returned; the caller goes on without it.
ZeroedBlock AllocZeroed(size_t size);

// Gives a block back before its owner goes.
void FreeAllocated(ZeroedBlock& block);

} // namespace zep
