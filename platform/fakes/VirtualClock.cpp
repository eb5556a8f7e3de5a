/*
 * Keeps a simulated time that pauses move on without real waiting, and decides when a thread may
 * move it. SleepMs and Advance go through Pass, which waits its turn while another thread holds
 * the clock, then lets the installed driver pass the time or adds it directly. WaitFor polls in
 * real time until its condition holds, the time has moved past the step, or WorkPending gives up
 * and it sleeps the rest. Awaiting publishes the holder's condition under holdMutex_, and
 * WaitForTurn reads it to tell whether time may pass.
 */
#include "platform/fakes/VirtualClock.h"

#include <cstdio>

namespace zep {

namespace {

// A pause made inside another one (a timer callback's) only moves the time, and is never held.
thread_local int passDepth = 0;

constexpr auto kDefaultGrace = std::chrono::milliseconds(20);

} // namespace

class VirtualClock::Awaiting {
public:
    Awaiting(VirtualClock& clock, const std::function<bool()>& condition) : clock_(clock) {
        if (!clock_.held_.load())
            return;
        std::lock_guard<std::mutex> lock(clock_.holdMutex_);
        // An inner wait of the holder stays unmarked, so the outer condition remains published and
        // the inner destructor does not clear it.
        if (clock_.holder_ != std::this_thread::get_id() || clock_.holderAwaits_ != nullptr)
            return;
        clock_.holderAwaits_ = &condition;
        marked_ = true;
        clock_.holdChanged_.notify_all();
    }
    ~Awaiting() {
        if (!marked_)
            return;
        // Other threads call the condition under this mutex, so once the pointer is cleared none
        // of them can still be running it when the caller's function goes away.
        std::lock_guard<std::mutex> lock(clock_.holdMutex_);
        clock_.holderAwaits_ = nullptr;
    }
    Awaiting(const Awaiting&) = delete;
    Awaiting& operator=(const Awaiting&) = delete;

private:
    VirtualClock& clock_;
    bool marked_ = false;
};

void VirtualClock::SleepMs(int milliseconds) {
    if (milliseconds <= 0)
        return;
    sleptMs_ += milliseconds;
    Pass(milliseconds);
}

void VirtualClock::Advance(int64_t milliseconds) {
    if (milliseconds > 0)
        Pass(milliseconds);
}

void VirtualClock::Pass(int64_t milliseconds) {
    // A pause made from within the driver's Pass runs at depth 1 or more and skips the gate.
    if (passDepth == 0 && held_.load())
        WaitForTurn();
    ++passDepth;
    if (VirtualTimeDriver* driver = driver_.load())
        driver->Pass(*this, milliseconds);
    else
        nowMs_ += milliseconds;
    --passDepth;
}

void VirtualClock::WaitForTurn() {
    std::unique_lock<std::mutex> lock(holdMutex_);
    const auto start = std::chrono::steady_clock::now();
    auto held = [&] {
        if (!held_.load() || holder_ == std::this_thread::get_id())
            return false;
        // A condition that already holds means the holder is about to run again, so time stands
        // still; it passes while the condition is false.
        return holderAwaits_ == nullptr || (*holderAwaits_)();
    };
    while (held()) {
        if (std::chrono::steady_clock::now() - start > kHangLimit) {
            std::fprintf(stderr, "VirtualClock: the holder has not waited for %lld s; time passes anyway\n",
                         static_cast<long long>(kHangLimit.count()));
            return;
        }
        // The condition can change without a notification, so it is tested again after about 1 ms.
        holdChanged_.wait_for(lock, std::chrono::milliseconds(1));
    }
}

void VirtualClock::MoveTo(int64_t milliseconds) {
    int64_t now = nowMs_.load();
    // A failed exchange reloads now, so if another thread has got past the target meanwhile, the
    // loop ends without setting the time back.
    while (now < milliseconds && !nowMs_.compare_exchange_weak(now, milliseconds)) {
    }
}

void VirtualClock::SetWorkPending(std::function<bool()> pending) {
    std::lock_guard<std::mutex> lock(pendingMutex_);
    workPending_ = std::move(pending);
}

bool VirtualClock::WorkPending(std::chrono::steady_clock::duration waited) {
    const int grace = waitGraceMs_.load();
    if (grace >= 0)
        return waited < std::chrono::milliseconds(grace);
    std::function<bool()> pending;
    {
        std::lock_guard<std::mutex> lock(pendingMutex_);
        // The copy lets the predicate run outside the lock, so it may call SetWorkPending itself.
        pending = workPending_;
    }
    if (!pending)
        return waited < kDefaultGrace;
    if (waited < kHangLimit)
        return pending();
    std::fprintf(stderr, "VirtualClock: the pending work has not ended for %lld s; time passes anyway\n",
                 static_cast<long long>(kHangLimit.count()));
    return false;
}

bool VirtualClock::WaitFor(const std::function<bool()>& ready, int milliseconds) {
    if (ready())
        return true;
    // The step is fixed before a held thread may pass time.
    const int64_t end = NowMs() + milliseconds;
    const auto start = std::chrono::steady_clock::now();
    Awaiting awaiting(*this, ready);
    while (!ready()) {
        if (NowMs() >= end)
            return ready();
        if (!WorkPending(std::chrono::steady_clock::now() - start)) {
            // With the time at 100 and a step of 50, end is 150; if another thread has slept 30
            // meanwhile, 20 are left to sleep here. SleepMs ignores a remainder of 0 or less.
            SleepMs(static_cast<int>(end - NowMs()));
            return ready();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool VirtualClock::WaitInRealTime(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    Awaiting awaiting(*this, condition);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

VirtualClock::Hold::Hold(VirtualClock& clock) : clock_(clock) {
    // One holder is stored, so holds on a clock must not overlap: the end of either one releases
    // it.
    std::lock_guard<std::mutex> lock(clock_.holdMutex_);
    clock_.holder_ = std::this_thread::get_id();
    clock_.holderAwaits_ = nullptr;
    clock_.held_ = true;
}

VirtualClock::Hold::~Hold() {
    {
        std::lock_guard<std::mutex> lock(clock_.holdMutex_);
        clock_.held_ = false;
        clock_.holder_ = std::thread::id{};
        clock_.holderAwaits_ = nullptr;
    }
    clock_.holdChanged_.notify_all();
}

// The local time is a value of its own: it stays as set and does not follow nowMs_.
LocalTime VirtualClock::LocalNow() {
    std::lock_guard<std::mutex> lock(localMutex_);
    return local_;
}

void VirtualClock::SetLocalTime(const LocalTime& time) {
    std::lock_guard<std::mutex> lock(localMutex_);
    local_ = time;
}

} // namespace zep
