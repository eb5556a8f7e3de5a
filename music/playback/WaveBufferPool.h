#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace zep {

inline constexpr int kWaveBufferCount = 24;
inline constexpr int kWaveBufferBytes = 65536;

inline constexpr uint32_t kWaveHeaderDone = 1;
inline constexpr uint32_t kWaveHeaderPrepared = 2;

// A buffer as it is handed to the output: the block, how much of it is filled, its state.
struct WaveHeader {
    uint8_t* data = nullptr;
    uint32_t bufferLength = 0;
    // kWaveHeaderPrepared while the output may hold it, kWaveHeaderDone once played; the output's
    // thread and the caller's both look at it.
    std::atomic<uint32_t> flags{0};
    uint32_t user = 0;
    uint32_t loops = 0;
};

// The sample memory of one playback: zero-filled blocks of 64 KB with their headers, taken at once and
// freed at once.
class WaveBufferPool {
public:
    explicit WaveBufferPool(int count);
    virtual ~WaveBufferPool();
    WaveBufferPool(const WaveBufferPool&) = delete;
    WaveBufferPool& operator=(const WaveBufferPool&) = delete;

    // The buffers there are; lowered to the filled ones after loading. 0 when the memory was refused.
    int count = 0;
    std::vector<WaveHeader> headers;

private:
    std::unique_ptr<uint8_t[]> memory_;
};

} // namespace zep
