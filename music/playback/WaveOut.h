#pragma once

#include "music/playback/WaveBufferPool.h"
#include "music/playback/WaveFile.h"
#include "platform/PcmOut.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace zep {

// The PCM output a WAVE file plays on.
class WaveOutDevice {
public:
    WaveOutDevice() = default;
    virtual ~WaveOutDevice();
    WaveOutDevice(const WaveOutDevice&) = delete;
    WaveOutDevice& operator=(const WaveOutDevice&) = delete;

    // Prepares the header and hands its filled bytes to the output; 0 (after a box) when refused.
    int Write(WaveHeader& header, int tag);
    std::shared_ptr<PcmOutDevice> Handle() const;
    void SetHandle(std::shared_ptr<PcmOutDevice> handle);
    std::shared_ptr<PcmOutDevice> TakeHandle();
    // The handle when it is still the one expected, else nothing: a close asked for by one playback
    // never takes the output that the next one opened.
    std::shared_ptr<PcmOutDevice> TakeHandleIf(const std::shared_ptr<PcmOutDevice>& expected);

    // Buffers handed to the output and not yet taken back.
    std::atomic<int32_t> queuedCount{0};
    // Sample bytes read from the file so far.
    uint32_t bytesRead = 0;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<PcmOutDevice> handle_;
};

// Closes the output when it is open; 0 after a box when it refused.
int CloseWaveOutDevice(WaveOutDevice& device);
// Closes the handle taken from the output, when there is one; 0 after a box when it refused.
int CloseWaveOutHandle(std::shared_ptr<PcmOutDevice> handle);

// What the caller, the output's thread and the closer thread share.
struct WaveOutState {
    std::array<WaveHeader*, kWaveBufferCount> table{};
    std::atomic<int32_t> resetFlag{0};
    std::atomic<int32_t> closerRun{0};
    std::atomic<int32_t> closerAlive{0};
    std::atomic<int32_t> closeRequest{0};
    std::unique_ptr<WaveOutDevice> device;
    std::unique_ptr<WaveFile> file;
    // The buffers that were handed to the output; the playback ends when that many are done.
    std::atomic<int32_t> headersQueued{0};
    std::atomic<int32_t> loop{0};
    std::atomic<int32_t> finished{0};
    std::atomic<bool> ended{false};
};

// Plays the loaded buffers of a WAVE file on the PCM output. The output reports each finished buffer
// on its own thread; the device is then closed on a closer thread of this object, since it must not be
// closed from inside its own report.
class WaveOutThread {
public:
    WaveOutThread();
    // Ends the closer thread, then closes what is still open.
    virtual ~WaveOutThread();
    WaveOutThread(const WaveOutThread&) = delete;
    WaveOutThread& operator=(const WaveOutThread&) = delete;

    int IsOpen() const;
    int OpenFileAndDevice(const std::string& path);
    int OpenDevice(WaveFile& file);
    void AttachBuffers(int count, WaveBufferPool& pool);
    int FillAll(int loop);
    int FillBuffer(WaveHeader& header);
    // Hands the attached buffers to the output, in order.
    int QueueAll();
    void Requeue(WaveHeader& header);
    // Takes every buffer back from the output; nothing is queued again after it.
    void Reset(WaveBufferPool& pool);
    // The caller's stop: reset, then device and file closed.
    void Stop(WaveBufferPool& pool);
    // For tests: called on the closer thread with each close it takes on, before it takes the output,
    // so that a test can hold the closer there while a new playback opens.
    void SetCloserHook(std::function<void()> hook);

    int32_t deviceId = -1;
    // Off, an output that does not open is no box: a file just written is played only where it can be.
    std::atomic<bool> reportNoOutput{true};
    WaveOutState state;

private:
    void WaveOutCallback(int tag);
    void WaveCloserThread();
    // Closes the file and asks the closer for the device, once per playback.
    void EndPlayback();

    std::mutex closerMutex_;
    std::condition_variable closerWake_;
    // The output of the playback that asked the closer for its close.
    std::weak_ptr<PcmOutDevice> closeTarget_;
    std::function<void()> closerHook_;
    std::thread closer_;
};

} // namespace zep
