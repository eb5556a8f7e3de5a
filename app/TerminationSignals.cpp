/*
 * Carries a signal out of its handler by two ways: a byte through a pipe, which the notifier turns
 * into Received, and a semaphore, which wakes an optional watchdog thread. The watchdog gives the
 * shut-down its grace time, then runs the fallback and ends the process. The destructor calls it
 * off and restores the old handlers.
 */
#include "app/TerminationSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zep {

namespace {

// A signal handler gets no object, so it finds its targets here; -1 and null mean there is none.
std::atomic<int> signalWriteFd{-1};
std::atomic<int> signalsSeen{0};
std::atomic<sem_t*> signalSemaphore{nullptr};

void OnSignal(int signalNumber) {
    if (signalsSeen.fetch_add(1) > 0) {
        // The shut-down did not finish in time for the sender: end as the signal would have.
        ::signal(signalNumber, SIG_DFL);
        ::raise(signalNumber);
        // The raised signal stays blocked while its handler runs and takes effect on return.
        return;
    }
    // Both are safe in a signal handler: the watchdog learns of it whatever the UI thread does.
    if (sem_t* received = signalSemaphore.load())
        ::sem_post(received);
    unsigned char byte = static_cast<unsigned char>(signalNumber);
    int fd = signalWriteFd.load();
    if (fd >= 0) [[maybe_unused]]
        ssize_t ignored = ::write(fd, &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // Non-blocking, so a full pipe cannot hold the handler and the read loop below ends once the
    // pipe is empty.
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    signalsSeen = 0;
    signalWriteFd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        while (::read(pipe_[0], &byte, 1) == 1)
            emit Received(byte);
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &previousTerm_);
    ::sigaction(SIGINT, &action, &previousInt_);
}

void TerminationSignals::SetFallback(std::function<void()> fallback, std::chrono::milliseconds grace) {
    if (pipe_[0] < 0 || watchdog_.joinable() || ::sem_init(&received_, 0, 0) != 0)
        return;
    semaphoreMade_ = true;
    // Set before the thread starts, which then reads both without a lock.
    fallback_ = std::move(fallback);
    grace_ = grace;
    signalSemaphore = &received_;
    watchdog_ = std::thread([this] { WatchTheEnd(); });
}

void TerminationSignals::WatchTheEnd() {
    while (::sem_wait(&received_) != 0 && errno == EINTR) {
    }
    std::unique_lock lock(mutex_);
    if (done_.wait_for(lock, grace_, [this] { return finished_; }))
        return;
    lock.unlock();
    if (fallback_)
        fallback_();
    ::_exit(0);
}

TerminationSignals::~TerminationSignals() {
    if (semaphoreMade_) {
        signalSemaphore = nullptr;
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        // The post also wakes a watchdog that saw no signal; it finds finished_ set and returns.
        done_.notify_all();
        ::sem_post(&received_);
        watchdog_.join();
        ::sem_destroy(&received_);
    }
    if (pipe_[0] < 0)
        return;
    ::sigaction(SIGTERM, &previousTerm_, nullptr);
    ::sigaction(SIGINT, &previousInt_, nullptr);
    signalWriteFd = -1;
    delete notifier_;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

} // namespace zep
