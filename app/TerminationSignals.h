#pragma once

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <semaphore.h>
#include <thread>

class QSocketNotifier;

namespace zep {

// Turns SIGTERM and SIGINT into a Qt signal on the UI thread, so that a terminated program still
// ends through its normal shut-down and saves its settings. A second signal before the shut-down
// is done ends the program at once. One object at a time; the previous handlers come back when it
// goes.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    // Its going marks the shut-down as done.
    ~TerminationSignals() override;

    // When the shut-down is not done within the grace time after a signal (the user-interface
    // thread is held in a handler), the fallback runs on a thread of its own and the process ends.
    void SetFallback(std::function<void()> fallback, std::chrono::milliseconds grace);

signals:
    void Received(int signalNumber);

private:
    void WatchTheEnd();

    int pipe_[2] = {-1, -1};
    sem_t received_{};
    bool semaphoreMade_ = false;
    std::thread watchdog_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::function<void()> fallback_;
    std::chrono::milliseconds grace_{0};
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
};

} // namespace zep
