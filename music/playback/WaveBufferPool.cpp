/*
 * Allocates the sample blocks of a playback in one piece and points each header at its own part.
 */
#include "music/playback/WaveBufferPool.h"

#include "music/common/Messages.h"

#include <algorithm>
#include <new>

namespace zep {

WaveBufferPool::WaveBufferPool(int wanted) : headers(kWaveBufferCount) {
    int slots = std::clamp(wanted, 0, kWaveBufferCount);
    memory_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(slots) * kWaveBufferBytes]());
    if (!memory_) {
        ShowPlainMessage("Error");
        return;
    }
    // The block of header 2 starts at byte 131072.
    for (int i = 0; i < slots; ++i)
        headers[static_cast<size_t>(i)].data = memory_.get() + static_cast<size_t>(i) * kWaveBufferBytes;
    // Set last, so a refused allocation leaves count at 0.
    count = slots;
}

WaveBufferPool::~WaveBufferPool() = default;

} // namespace zep
