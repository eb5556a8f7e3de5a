/*
 * The factory and its ports share one Log, which holds the messages, the scripted refusals and the
 * counts. A send first checks that its port is open and that the message is not to be refused,
 * then Log::Add stores a copy of the bytes with the time. A refused send returns false and leaves
 * no message. Opens, closes and resets are counted only when they succeed.
 */
#include "platform/fakes/RecordingMidiOut.h"

#include <atomic>
#include <mutex>

namespace zep {

// Shared ownership lets a port outlive the factory. The clock is only referenced, so it must
// outlive each port that still sends.
struct RecordingMidiOutFactory::Log {
    explicit Log(Clock& c) : clock(c) {}
    Clock& clock;
    mutable std::mutex mutex;
    std::vector<RecordedMidiMessage> messages;
    std::vector<int> opened;
    std::vector<MidiOutDeviceInfo> devices{{kSoftSynthDevice, "Recording synthesizer"},
                                           {0, "Recording port"}};
    MidiOutOpenStatus openStatus = MidiOutOpenStatus::Opened;
    bool refuseProgramChange = false;
    bool refuseSysEx = false;
    bool refuseClose = false;
    int opens = 0;
    int closes = 0;
    int resets = 0;
    int openPorts = 0;

    // Locks the mutex itself, so it must be called without it. The time is read before the lock is
    // taken, so messages sent from two threads at once may be stored in another order than their
    // times.
    void Add(std::span<const uint8_t> bytes) {
        RecordedMidiMessage message{clock.NowMs(), std::vector<uint8_t>(bytes.begin(), bytes.end())};
        std::lock_guard<std::mutex> lock(mutex);
        messages.push_back(std::move(message));
    }
};

namespace {

class RecordingPort : public MidiOutPort {
public:
    explicit RecordingPort(std::shared_ptr<RecordingMidiOutFactory::Log> log) : log_(std::move(log)) {}
    ~RecordingPort() override {
        // A port destroyed without a successful Close leaves the open ports but does not count as
        // closed, so a test can tell the two apart.
        if (!closed_) {
            std::lock_guard<std::mutex> lock(log_->mutex);
            --log_->openPorts;
        }
    }

    bool SendShort(uint8_t status, uint8_t data1, uint8_t data2) override {
        int length = ShortMessageLength(status);
        if (length == 0 || closed_)
            return false;
        {
            std::lock_guard<std::mutex> lock(log_->mutex);
            // The mask removes the channel, so the refusal covers all 16 of them: 0xC0 and 0xC5
            // both match.
            if ((status & 0xF0) == 0xC0 && log_->refuseProgramChange)
                return false;
        }
        const uint8_t bytes[3] = {status, data1, data2};
        // Only the bytes that belong to the message are kept; with a length of 2, data2 is left
        // out.
        log_->Add(std::span<const uint8_t>(bytes, static_cast<size_t>(length)));
        return true;
    }

    bool SendSysEx(std::span<const uint8_t> message) override {
        {
            // The lock ends with this block because Add takes the same mutex, which cannot be
            // locked twice by one thread.
            std::lock_guard<std::mutex> lock(log_->mutex);
            if (log_->refuseSysEx || closed_)
                return false;
        }
        log_->Add(message);
        return true;
    }

    bool Reset() override {
        std::lock_guard<std::mutex> lock(log_->mutex);
        // RefuseClose makes resets fail as well as closes. A reset that succeeds is only counted
        // and adds no message to the log.
        if (log_->refuseClose || closed_)
            return false;
        ++log_->resets;
        return true;
    }

    bool Close() override {
        std::lock_guard<std::mutex> lock(log_->mutex);
        // A refused close leaves the port open and the counts as they were, so it can be tried
        // again once the refusal is lifted.
        if (log_->refuseClose || closed_)
            return false;
        closed_ = true;
        ++log_->closes;
        --log_->openPorts;
        return true;
    }

private:
    std::shared_ptr<RecordingMidiOutFactory::Log> log_;
    // Atomic because SendShort reads it without holding the mutex.
    std::atomic<bool> closed_{false};
};

} // namespace

RecordingMidiOutFactory::RecordingMidiOutFactory(Clock& clock) : log_(std::make_shared<Log>(clock)) {}

RecordingMidiOutFactory::~RecordingMidiOutFactory() = default;

std::vector<MidiOutDeviceInfo> RecordingMidiOutFactory::ListDevices() {
    std::lock_guard<std::mutex> lock(log_->mutex);
    return log_->devices;
}

void RecordingMidiOutFactory::SetDevices(std::vector<MidiOutDeviceInfo> devices) {
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->devices = std::move(devices);
}

MidiOutOpening RecordingMidiOutFactory::Open(int device) {
    std::lock_guard<std::mutex> lock(log_->mutex);
    // A scripted failure gives no port and leaves the counts and the list of opened devices
    // unchanged.
    if (log_->openStatus != MidiOutOpenStatus::Opened)
        return MidiOutOpening{log_->openStatus, nullptr, {}};
    ++log_->opens;
    ++log_->openPorts;
    // The number is not compared with the device list, so a device that ListDevices does not
    // report opens too.
    log_->opened.push_back(device);
    return MidiOutOpening{MidiOutOpenStatus::Opened, std::make_unique<RecordingPort>(log_), {}};
}

void RecordingMidiOutFactory::SetOpenStatus(MidiOutOpenStatus status) {
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->openStatus = status;
}

void RecordingMidiOutFactory::RefuseProgramChange(bool refuse) {
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->refuseProgramChange = refuse;
}

void RecordingMidiOutFactory::RefuseSysEx(bool refuse) {
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->refuseSysEx = refuse;
}

void RecordingMidiOutFactory::RefuseClose(bool refuse) {
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->refuseClose = refuse;
}

std::vector<RecordedMidiMessage> RecordingMidiOutFactory::Messages() const {
    std::lock_guard<std::mutex> lock(log_->mutex);
    return log_->messages;
}

// Empties only the messages; the counts, opened devices and scripted refusals stay.
void RecordingMidiOutFactory::Clear() {
    std::lock_guard<std::mutex> lock(log_->mutex);
    log_->messages.clear();
}

int RecordingMidiOutFactory::OpenCount() const {
    std::lock_guard<std::mutex> lock(log_->mutex);
    return log_->opens;
}

int RecordingMidiOutFactory::CloseCount() const {
    std::lock_guard<std::mutex> lock(log_->mutex);
    return log_->closes;
}

int RecordingMidiOutFactory::ResetCount() const {
    std::lock_guard<std::mutex> lock(log_->mutex);
    return log_->resets;
}

int RecordingMidiOutFactory::OpenPorts() const {
    std::lock_guard<std::mutex> lock(log_->mutex);
    return log_->openPorts;
}

std::vector<int> RecordingMidiOutFactory::OpenedDevices() const {
    std::lock_guard<std::mutex> lock(log_->mutex);
    return log_->opened;
}

} // namespace zep
