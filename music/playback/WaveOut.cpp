/*
 * Plays a WAVE file from buffers filled in advance, with three threads at work. The caller opens
 * file and device, attaches a pool, fills the buffers and queues them, in that order; the output
 * then reports each finished buffer by its index in state.table. A report either queues the buffer
 * again, in a loop, or counts towards the end. The last one closes the file and leaves the device
 * to the closer thread. Handles are taken out of WaveOutDevice under its lock, so a stop and the
 * closer cannot both close the same one.
 */
#include "music/playback/WaveOut.h"

#include "music/common/Messages.h"
#include "platform/Platform.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace zep {

namespace {

constexpr char kError[] = "Error";
constexpr char kNoOutput[] =
    "The WAVE file is not played: the audio output (ALSA \"default\") did not open. Is there a sound card?";

void ShowError() {
    ShowPlainMessage(kError);
}

PcmFormat PcmFormatOf(const WaveFormatRecord& format) {
    return PcmFormat{format.channels, static_cast<int>(format.samplesPerSecond), format.bitsPerSample};
}

} // namespace

WaveOutDevice::~WaveOutDevice() = default;

// The shared pointer returned keeps the output alive for the caller even if another thread takes
// it from the device meanwhile.
std::shared_ptr<PcmOutDevice> WaveOutDevice::Handle() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return handle_;
}

void WaveOutDevice::SetHandle(std::shared_ptr<PcmOutDevice> handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    handle_ = std::move(handle);
}

std::shared_ptr<PcmOutDevice> WaveOutDevice::TakeHandle() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::move(handle_);
}

std::shared_ptr<PcmOutDevice> WaveOutDevice::TakeHandleIf(const std::shared_ptr<PcmOutDevice>& expected) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!expected || handle_ != expected)
        return nullptr;
    return std::move(handle_);
}

int WaveOutDevice::Write(WaveHeader& header, int tag) {
    std::shared_ptr<PcmOutDevice> handle = Handle();
    // Marked before the write, since the output may report the buffer done before Write returns,
    // and a later store would wipe kWaveHeaderDone.
    header.flags = kWaveHeaderPrepared;
    if (!handle || !handle->Write(std::span<const uint8_t>(header.data, header.bufferLength), tag)) {
        header.flags = 0;
        ShowError();
        return 0;
    }
    ++queuedCount;
    return 1;
}

int CloseWaveOutDevice(WaveOutDevice& device) {
    return CloseWaveOutHandle(device.TakeHandle());
}

int CloseWaveOutHandle(std::shared_ptr<PcmOutDevice> handle) {
    // No handle counts as success, as when another thread has already taken it.
    if (handle && !handle->Close()) {
        ShowError();
        return 0;
    }
    return 1;
}

WaveOutThread::WaveOutThread() {
    state.device = std::make_unique<WaveOutDevice>();
    state.file = std::make_unique<WaveFile>();
    // Set before the thread starts, or its loop would end at once.
    state.closerRun = 1;
    closer_ = std::thread([this] { WaveCloserThread(); });
}

WaveOutThread::~WaveOutThread() {
    {
        // Changed under the lock, so the closer cannot miss the wake between its test and its
        // sleep.
        std::lock_guard<std::mutex> lock(closerMutex_);
        state.closerRun = 0;
    }
    closerWake_.notify_all();
    if (closer_.joinable())
        closer_.join();
    state.resetFlag = 1;
    CloseWaveOutDevice(*state.device);
    state.file->Close();
}

int WaveOutThread::IsOpen() const {
    // Turns 0 as soon as the handle is taken, which is before its Close has returned.
    return state.device->Handle() ? 1 : 0;
}

int WaveOutThread::OpenFileAndDevice(const std::string& path) {
    state.resetFlag = 0;
    if (state.file->Open(path) != 0)
        return 0;
    PcmOut* output = CurrentPlatform().pcmOut;
    if (state.file->format.formatTag != kWaveFormatPcm || !output ||
        !output->Supports(PcmFormatOf(state.file->format))) {
        ShowError();
        state.file->Close();
        return 0;
    }
    if (OpenDevice(*state.file) == 0) {
        state.file->Close();
        return 0;
    }
    return 1;
}

int WaveOutThread::OpenDevice(WaveFile& file) {
    PcmOut* output = CurrentPlatform().pcmOut;
    if (IsOpen() || !output) {
        ShowError();
        return 0;
    }
    std::unique_ptr<PcmOutDevice> handle =
        output->Open(PcmFormatOf(file.format), [this](int tag) { WaveOutCallback(tag); });
    if (!handle) {
        // The player's word, then what did not open.
        if (reportNoOutput)
            ShowPlainMessage(std::string(kError) + "\n" + kNoOutput);
        return 0;
    }
    // EndPlayback does its work only while ended is false, so a new playback has to clear it
    // before its buffers are queued.
    state.ended = false;
    state.closeRequest = 0;
    state.device->SetHandle(std::move(handle));
    return 1;
}

void WaveOutThread::AttachBuffers(int count, WaveBufferPool& pool) {
    int attached = std::clamp(count, 0, pool.count);
    // The table holds plain pointers into pool.headers, so the pool must stay until the output is
    // done with them. Entries past the attached ones stay null and end FillAll.
    state.table.fill(nullptr);
    for (int i = 0; i < attached; ++i) {
        WaveHeader& header = pool.headers[static_cast<size_t>(i)];
        header.flags = 0;
        header.user = 0;
        header.loops = 0;
        state.table[static_cast<size_t>(i)] = &header;
    }
    state.headersQueued = attached;
}

int WaveOutThread::FillAll(int loop) {
    state.loop = loop;
    state.device->queuedCount = 0;
    state.device->bytesRead = 0;
    int filled = 0;
    // The buffers fill in order up to the first that gets nothing: 150000 sample bytes give 65536,
    // 65536 and 18928, so 3. At most 24 * 65536 = 1572864 bytes are loaded.
    while (filled < kWaveBufferCount && state.table[static_cast<size_t>(filled)] &&
           FillBuffer(*state.table[static_cast<size_t>(filled)]) == 1)
        ++filled;
    return filled;
}

int WaveOutThread::FillBuffer(WaveHeader& header) {
    int64_t left = int64_t{state.file->dataSize} - state.device->bytesRead;
    int64_t wanted = std::min<int64_t>(left, kWaveBufferBytes);
    if (wanted <= 0)
        return 0;
    size_t got = state.file->Read(std::span<uint8_t>(header.data, static_cast<size_t>(wanted)));
    state.device->bytesRead += static_cast<uint32_t>(got);
    // A short read gives up the whole buffer, though the bytes that came are counted in bytesRead.
    if (got != static_cast<size_t>(wanted)) {
        ShowError();
        return 0;
    }
    header.bufferLength = static_cast<uint32_t>(wanted);
    return 1;
}

int WaveOutThread::QueueAll() {
    // Cleared before the first write, since buffers may finish while later ones are still being
    // written.
    state.finished = 0;
    int wanted = state.headersQueued.load();
    int written = 0;
    while (written < wanted && state.device->Write(*state.table[static_cast<size_t>(written)], written) == 1)
        ++written;
    if (written < wanted) {
        // Only what went out is waited for.
        state.headersQueued = written;
        // The reports may already have come while headersQueued was larger. With 5 wanted and 3
        // written and done, the callback saw 3 < 5, and no further report would end the playback.
        if (state.finished.load() >= written)
            EndPlayback();
    }
    return 1;
}

void WaveOutThread::Requeue(WaveHeader& header) {
    uint32_t flags = header.flags.load();
    if (state.resetFlag.load() == 1 || state.device->queuedCount.load() == 0 ||
        (flags & (kWaveHeaderPrepared | kWaveHeaderDone)) != (kWaveHeaderPrepared | kWaveHeaderDone))
        return;
    auto slot = std::find(state.table.begin(), state.table.end(), &header);
    if (slot == state.table.end())
        return;
    header.flags = 0;
    // Write counts the buffer again, so queuedCount is unchanged when it succeeds.
    --state.device->queuedCount;
    state.device->Write(header, static_cast<int>(slot - state.table.begin()));
}

void WaveOutThread::WaveOutCallback(int tag) {
    if (tag < 0 || tag >= kWaveBufferCount || !state.table[static_cast<size_t>(tag)])
        return;
    WaveHeader& header = *state.table[static_cast<size_t>(tag)];
    header.flags |= kWaveHeaderDone;
    int finished = ++state.finished;
    if (state.loop.load() == 1 && state.resetFlag.load() == 0) {
        Requeue(header);
        return;
    }
    if (finished >= state.headersQueued.load())
        EndPlayback();
}

void WaveOutThread::EndPlayback() {
    // The exchange lets just one caller through when QueueAll and a report both find the last
    // buffer done.
    if (state.ended.exchange(true))
        return;
    state.file->Close();
    if (std::shared_ptr<PcmOutDevice> handle = state.device->Handle()) {
        {
            std::lock_guard<std::mutex> lock(closerMutex_);
            closeTarget_ = handle;
            state.closeRequest = 1;
        }
        closerWake_.notify_all();
    }
}

void WaveOutThread::Reset(WaveBufferPool& pool) {
    // Raised before the output is reset, so that buffers reported from then on are not queued
    // again.
    state.resetFlag = 1;
    if (std::shared_ptr<PcmOutDevice> handle = state.device->Handle()) {
        if (!handle->Reset())
            ShowError();
        for (int i = 0; i < pool.count; ++i) {
            WaveHeader& header = pool.headers[static_cast<size_t>(i)];
            if ((header.flags.load() & (kWaveHeaderPrepared | kWaveHeaderDone)) ==
                (kWaveHeaderPrepared | kWaveHeaderDone))
                header.flags = 0;
        }
    }
    state.device->queuedCount = 0;
}

void WaveOutThread::Stop(WaveBufferPool& pool) {
    Reset(pool);
    CloseWaveOutDevice(*state.device);
    state.file->Close();
}

void WaveOutThread::SetCloserHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(closerMutex_);
    closerHook_ = std::move(hook);
}

void WaveOutThread::WaveCloserThread() {
    state.closerAlive = 1;
    std::unique_lock<std::mutex> lock(closerMutex_);
    // A request not yet taken when closerRun turns 0 is left; the destructor closes the device
    // itself after the join.
    while (state.closerRun.load() == 1) {
        if (state.closeRequest.load() == 1) {
            // Taken with its request, so that one asked for while this closes waits for the next turn.
            const std::shared_ptr<PcmOutDevice> target = closeTarget_.lock();
            closeTarget_.reset();
            state.closeRequest = 0;
            const std::function<void()> hook = closerHook_;
            // The lock is released for the hook and the close, since EndPlayback needs it on the
            // output's thread.
            lock.unlock();
            if (hook)
                hook();
            CloseWaveOutHandle(state.device->TakeHandleIf(target));
            lock.lock();
            continue;
        }
        closerWake_.wait_for(lock, std::chrono::milliseconds(100),
                             [&] { return state.closeRequest.load() == 1 || state.closerRun.load() == 0; });
    }
    state.closerAlive = 0;
}

} // namespace zep
