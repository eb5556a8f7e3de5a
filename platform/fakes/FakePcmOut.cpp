/*
 * The output and its devices share one State, in which a written block enters both the queue and a
 * lasting record. FinishNext and Reset take tags off the queue and report them through the
 * callback given to Open. They call it after releasing the mutex, so that the callback may write
 * the next block or ask for counts without a deadlock. One device can be open at a time, and the
 * generation number tells it from devices opened earlier.
 */
#include "platform/fakes/FakePcmOut.h"

#include <deque>
#include <mutex>

namespace zep {

// Held by shared pointers, so a device can still be used or destroyed after the FakePcmOut that
// opened it.
struct FakePcmOut::State {
    mutable std::mutex mutex;
    bool refuseFormats = false;
    bool refuseOpen = false;
    int opens = 0;
    int closes = 0;
    int resets = 0;
    bool open = false;
    uint64_t generation = 0; // of the device that is open
    PcmFormat format;
    BlockDone done;
    std::deque<int> queued;
    std::vector<Written> written;
};

namespace {

class FakePcmDevice : public PcmOutDevice {
public:
    FakePcmDevice(std::shared_ptr<FakePcmOut::State> state, uint64_t generation)
        : state_(std::move(state)), generation_(generation) {}
    // Does nothing when the device was closed before, even if a later one is open: a device of
    // generation 1 destroyed while generation 2 is open fails Mine and leaves the newer one alone.
    ~FakePcmDevice() override { Close(); }

    bool Write(std::span<const uint8_t> samples, int tag) override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (!Mine())
            return false;
        state_->queued.push_back(tag);
        // The samples are copied, so the caller may reuse its buffer at once. This record outlasts
        // Reset, Close and the next Open.
        state_->written.push_back(
            FakePcmOut::Written{tag, std::vector<uint8_t>(samples.begin(), samples.end())});
        return true;
    }

    bool Reset() override {
        std::deque<int> dropped;
        PcmOut::BlockDone done;
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            if (!Mine())
                return false;
            ++state_->resets;
            // Empties the queue in one step under the lock. Blocks that a callback writes during
            // the reports below land in the new queue and are not reported by this Reset.
            dropped.swap(state_->queued);
            done = state_->done;
        }
        for (int tag : dropped)
            done(tag);
        return true;
    }

    bool Close() override {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (!Mine())
            return false;
        state_->open = false;
        // Blocks still queued are dropped without a report; a caller that needs their tags back
        // calls Reset first.
        state_->queued.clear();
        ++state_->closes;
        return true;
    }

private:
    // The caller holds the mutex.
    bool Mine() const { return state_->open && state_->generation == generation_; }

    std::shared_ptr<FakePcmOut::State> state_;
    uint64_t generation_;
};

} // namespace

FakePcmOut::FakePcmOut() : state_(std::make_shared<State>()) {}

FakePcmOut::~FakePcmOut() = default;

bool FakePcmOut::Supports(const PcmFormat& format) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return !state_->refuseFormats && IsPlainPcmFormat(format);
}

std::unique_ptr<PcmOutDevice> FakePcmOut::Open(const PcmFormat& format, BlockDone blockDone) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->refuseOpen || state_->open || !blockDone)
        return nullptr;
    ++state_->opens;
    state_->open = true;
    // Raised at each successful open, before the device takes its copy, so earlier devices stop
    // matching.
    ++state_->generation;
    state_->format = format;
    state_->done = std::move(blockDone);
    state_->queued.clear();
    return std::make_unique<FakePcmDevice>(state_, state_->generation);
}

void FakePcmOut::RefuseFormats(bool refuse) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->refuseFormats = refuse;
}

void FakePcmOut::RefuseOpen(bool refuse) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->refuseOpen = refuse;
}

bool FakePcmOut::FinishNext() {
    int tag;
    BlockDone done;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        if (!state_->open || state_->queued.empty())
            return false;
        tag = state_->queued.front();
        state_->queued.pop_front();
        // Works on a copy, because the callback may close the device and open another, which
        // replaces the stored one.
        done = state_->done;
    }
    done(tag);
    return true;
}

// The limit ends the loop when the callback writes a new block for each one finished: with one
// block queued and a limit of 3, it returns 3 and one block is still queued.
int FakePcmOut::FinishAll(int limit) {
    int finished = 0;
    while (finished < limit && FinishNext())
        ++finished;
    return finished;
}

std::vector<FakePcmOut::Written> FakePcmOut::WrittenBlocks() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->written;
}

int FakePcmOut::QueuedCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return static_cast<int>(state_->queued.size());
}

int FakePcmOut::OpenCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->opens;
}

int FakePcmOut::CloseCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->closes;
}

int FakePcmOut::ResetCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->resets;
}

bool FakePcmOut::IsOpen() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->open;
}

PcmFormat FakePcmOut::LastFormat() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->format;
}

} // namespace zep
