/*
 * Runs a worker that once a period reads the clock, settings and flags into one view, lets
 * TimerTick decide, and carries out the decision through the owner's hooks, a counter or a status
 * note. It waits on a condition variable, so a stop request ends the wait at once.
 */
#include "compose/run/TimerThread.h"

#include "compose/run/BatchComposer.h"
#include "music/common/AppFlags.h"
#include "music/common/ComposeDisplay.h"
#include "platform/Platform.h"

namespace zep {

TimerThread::TimerThread(Hooks hooks, std::chrono::milliseconds period)
    : hooks_(std::move(hooks)), period_(period) {}

TimerThread::~TimerThread() {
    RequestStop();
    Join();
}

void TimerThread::Start() {
    // A stop is final: once stop_ is set, Start does nothing, even after Join.
    if (thread_.joinable() || stop_.load())
        return;
    running_ = true;
    thread_ = std::thread([this] { Run(); });
}

void TimerThread::RequestStop() {
    {
        // Set under the mutex, so that the notification cannot fall between the worker's test of
        // stop_ and its wait and be lost.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
}

void TimerThread::Join() {
    if (thread_.joinable())
        thread_.join();
}

void TimerThread::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, period_, [this] { return stop_.load(); })) {
        // Unlocked during the tick, so RequestStop need not wait for a hook to return.
        lock.unlock();
        Tick();
        lock.lock();
    }
    running_ = false;
}

TimerAction TimerThread::Tick() {
    const LocalTime now = CurrentPlatform().clock->LocalNow();
    TimerView view;
    view.tick = ++ticks_;
    view.hour = now.hour;
    view.minute = now.minute;
    view.times = CurrentTimerTimes();
    view.batchRunFlag = BatchRunFlag.load();
    view.appMode = AppMode.load();
    // Zero is never taken for a refusal outside Compose mode: CheckTimerRunStart tests the mode
    // first.
    view.selectedStyles = view.appMode == kModeCompose ? CountSelectedStyles() : 0;
    const TimerStep step = TimerTick(view);
    if (step.keepDisplayAwake && hooks_.keepDisplayAwake)
        hooks_.keepDisplayAwake();
    switch (step.action) {
    case TimerAction::None:
        break;
    case TimerAction::EndRun:
        BatchTuneCount = 0;
        break;
    case TimerAction::StartRun:
        if (!stop_.load() && hooks_.startRun)
            hooks_.startRun();
        break;
    case TimerAction::NotComposeMode:
    case TimerAction::NoStylesSelected:
        CurrentComposeDisplay().ShowStatusNote(TimerRefusalNote(step.action));
        break;
    }
    return step.action;
}

} // namespace zep
