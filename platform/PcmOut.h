#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace zep {

// Interleaved integer PCM, little-endian as in a WAVE file (8-bit samples unsigned).
struct PcmFormat {
    int channels = 2;
    int sampleRate = 44100;
    int bitsPerSample = 16;
};

// One open PCM output.
class PcmOutDevice {
public:
    virtual ~PcmOutDevice() = default;
    // Queues a block of samples, which must stay in place until the block is reported done; blocks are
    // played in the order written.
    virtual bool Write(std::span<const uint8_t> samples, int tag) = 0;
    // Stops at once: every block still queued is reported done before this returns.
    virtual bool Reset() = 0;
    // Lets the sound already handed over finish and closes; no block is reported after it returns.
    // Never called from inside the report of a block.
    virtual bool Close() = 0;
};

// The system's PCM output. Callable from any thread.
class PcmOut {
public:
    // Runs on the device's own thread, once per block written, with the block's tag.
    using BlockDone = std::function<void(int tag)>;
    virtual ~PcmOut() = default;
    virtual bool Supports(const PcmFormat& format) = 0;
    // None when the output cannot be opened with that format.
    virtual std::unique_ptr<PcmOutDevice> Open(const PcmFormat& format, BlockDone blockDone) = 0;
};

// Formats every output is asked for at all: 1 to 8 channels of 8, 16, 24 or 32 bits.
bool IsPlainPcmFormat(const PcmFormat& format);

} // namespace zep
