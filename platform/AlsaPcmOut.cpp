/*
 * Plays blocks of PCM samples through ALSA from a writer thread, one per open device. Open sets up
 * the handle and passes it to AlsaPcmDevice, which closes it; Write only queues a block, and Run
 * takes blocks in order, writes them in pieces and calls done_ with the tag. One mutex guards the
 * queue and the flags, and it is released around the blocking ALSA write and around each done_
 * call. Reset and Close change state that Run looks at between pieces.
 */
#include "platform/AlsaPcmOut.h"

#include "platform/QuietAlsa.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace zep {

namespace {

constexpr unsigned int kLatencyMicroseconds = 200000;
// A reset waits at most for one piece to be written.
constexpr snd_pcm_uframes_t kPieceFrames = 2048;

// Eight bits are unsigned, the wider ones signed little-endian, and 24 bits are packed in three
// bytes, which agrees with the frame size in Open: stereo gives 2 * 24 / 8 = 6.
snd_pcm_format_t AlsaFormat(int bitsPerSample) {
    switch (bitsPerSample) {
    case 8:
        return SND_PCM_FORMAT_U8;
    case 16:
        return SND_PCM_FORMAT_S16_LE;
    case 24:
        return SND_PCM_FORMAT_S24_3LE;
    default:
        return SND_PCM_FORMAT_S32_LE;
    }
}

class AlsaPcmDevice : public PcmOutDevice {
public:
    AlsaPcmDevice(snd_pcm_t* pcm, int frameBytes, PcmOut::BlockDone done)
        : pcm_(pcm), frameBytes_(frameBytes), done_(std::move(done)) {
        writer_ = std::thread([this] { Run(); });
    }
    ~AlsaPcmDevice() override { Close(); }

    bool Write(std::span<const uint8_t> samples, int tag) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closing_)
            return false;
        queue_.push_back(Block{samples, tag});
        wake_.notify_all();
        return true;
    }

    bool Reset() override {
        std::unique_lock<std::mutex> lock(mutex_);
        if (closing_)
            return false;
        // On the writer thread, which is where done_ runs, waiting for an acknowledgement would
        // mean waiting for itself, so the queue is dropped directly.
        if (std::this_thread::get_id() == writer_.get_id()) {
            DropQueued(lock);
            return true;
        }
        ++resetsAsked_;
        wake_.notify_all();
        // The writer notices within one piece.
        return acknowledged_.wait_for(lock, std::chrono::seconds(2),
                                      [&] { return resetsDone_ == resetsAsked_; });
    }

    // Queued blocks are discarded without a done_ call; after the writer has ended, the drain
    // waits until ALSA has played what it already holds. A second call returns false and leaves
    // the handle alone, so the destructor may follow an explicit Close.
    bool Close() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (closing_)
                return false;
            closing_ = true;
            queue_.clear();
            wake_.notify_all();
        }
        if (writer_.joinable())
            writer_.join();
        snd_pcm_drain(pcm_);
        return snd_pcm_close(pcm_) >= 0;
    }

private:
    // Holds a view, not a copy: the caller's samples must stay valid until done_ reports the tag
    // or Close returns.
    struct Block {
        std::span<const uint8_t> samples;
        int tag;
    };

    void DropQueued(std::unique_lock<std::mutex>& lock) {
        snd_pcm_drop(pcm_);
        snd_pcm_prepare(pcm_);
        // The blocks move to a local list, the interrupted one first, so that done_ can run
        // unlocked and may itself call Write.
        std::deque<Block> dropped;
        dropped.swap(queue_);
        if (current_) {
            dropped.push_front(*current_);
            current_.reset();
        }
        lock.unlock();
        for (const Block& block : dropped)
            done_(block.tag);
        lock.lock();
    }

    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return closing_ || !queue_.empty() || resetsDone_ != resetsAsked_; });
            if (closing_)
                return;
            if (resetsDone_ != resetsAsked_) {
                DropQueued(lock);
                resetsDone_ = resetsAsked_;
                acknowledged_.notify_all();
                continue;
            }
            current_ = queue_.front();
            queue_.pop_front();
            size_t offset = 0;
            while (offset < current_->samples.size() && !closing_ && resetsDone_ == resetsAsked_) {
                const uint8_t* piece = current_->samples.data() + offset;
                // With 4-byte frames, 10000 bytes go out as 2048 and then 452 frames; a tail
                // shorter than one frame is skipped.
                snd_pcm_uframes_t frames = std::min<snd_pcm_uframes_t>(
                    (current_->samples.size() - offset) / static_cast<size_t>(frameBytes_), kPieceFrames);
                if (frames == 0)
                    break;
                lock.unlock();
                snd_pcm_sframes_t sent = snd_pcm_writei(pcm_, piece, frames);
                // A recovered error counts as zero frames sent, so the loop tries the same piece
                // again.
                if (sent < 0)
                    sent = snd_pcm_recover(pcm_, static_cast<int>(sent), 1) < 0 ? -1 : 0;
                lock.lock();
                if (sent < 0)
                    break; // the output gave up on the block; it still counts as played
                offset += static_cast<size_t>(sent) * static_cast<size_t>(frameBytes_);
            }
            if (closing_)
                return;
            if (resetsDone_ != resetsAsked_)
                continue; // the reset reports the block
            int tag = current_->tag;
            current_.reset();
            lock.unlock();
            done_(tag);
            lock.lock();
        }
    }

    snd_pcm_t* pcm_;
    int frameBytes_;
    PcmOut::BlockDone done_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable acknowledged_;
    std::deque<Block> queue_;
    std::optional<Block> current_;
    bool closing_ = false;
    int resetsAsked_ = 0;
    int resetsDone_ = 0;
    std::thread writer_;
};

} // namespace

bool AlsaPcmOut::Supports(const PcmFormat& format) {
    return IsPlainPcmFormat(format);
}

std::unique_ptr<PcmOutDevice> AlsaPcmOut::Open(const PcmFormat& format, BlockDone blockDone) {
    SilenceAlsaLibraryErrors();
    if (!IsPlainPcmFormat(format) || !blockDone)
        return nullptr;
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return nullptr;
    if (snd_pcm_set_params(pcm, AlsaFormat(format.bitsPerSample), SND_PCM_ACCESS_RW_INTERLEAVED,
                           static_cast<unsigned int>(format.channels),
                           static_cast<unsigned int>(format.sampleRate), 1, kLatencyMicroseconds) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    int frameBytes = format.channels * format.bitsPerSample / 8;
    return std::make_unique<AlsaPcmDevice>(pcm, frameBytes, std::move(blockDone));
}

} // namespace zep
