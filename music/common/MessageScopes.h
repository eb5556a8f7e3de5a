#pragma once

#include <cstddef>

namespace zep {

struct MessageBoxRequest;

// While one lives, an OK box asked for on this thread whose text was already shown under it is not
// shown again: one reading or writing of a file says each thing once, however many chunks, tracks
// or events have it. A scope inside another belongs to the outer one.
class OnceEachMessage {
public:
    OnceEachMessage();
    ~OnceEachMessage();
    OnceEachMessage(const OnceEachMessage&) = delete;
    OnceEachMessage& operator=(const OnceEachMessage&) = delete;

    // True when an OK box was asked for on this thread since the scope began, shown or not: the
    // work has said something.
    bool AnyAsked() const;

private:
    long askedAtStart_;
};

// While one lives, the OK boxes asked for on this thread wait and are shown when it ends. A thread
// that holds a lock another thread may wait for must not wait for a box, which waits for the
// user-interface thread: declared before the lock, the scope ends after the lock is released.
// Questions, which need their answer, are asked at once.
class DeferredMessages {
public:
    DeferredMessages();
    ~DeferredMessages();
    DeferredMessages(const DeferredMessages&) = delete;
    DeferredMessages& operator=(const DeferredMessages&) = delete;
};

// While one lives, the OK boxes asked for on this thread do not hold it: each is shown and the thread
// goes on at once. For work that must go on whether or not anyone is there to answer (a Compose run,
// which the timer may have started on a screen nobody watches).
class NoWaitMessages {
public:
    NoWaitMessages();
    ~NoWaitMessages();
    NoWaitMessages(const NoWaitMessages&) = delete;
    NoWaitMessages& operator=(const NoWaitMessages&) = delete;
};

// Asked by the message functions as a box is made: marks it as one that holds no caller when a
// scope of this thread says so.
void MarkByMessageScope(MessageBoxRequest& request);

// Asked by the message functions before a box is shown: true when a scope of this thread takes it
// (to show it later, or because it was shown already).
bool TakenByMessageScope(const MessageBoxRequest& request);

} // namespace zep
