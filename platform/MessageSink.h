#pragma once

#include <string>

namespace zep {

// How a box holds the user: a system-modal box stays in front of every window.
enum class BoxKind { SystemModal, Plain };
enum class BoxButtons { Ok, OkCancel };

// Answers of a box, as the program's callers count them.
inline constexpr int kBoxOk = 1;
inline constexpr int kBoxCancel = 2;

struct MessageBoxRequest {
    int code = 0; // the numbered message behind the text, 0 when the text came on its own
    std::string text;
    BoxKind kind = BoxKind::SystemModal;
    BoxButtons buttons = BoxButtons::Ok;
    // False for an OK box that must not hold its caller: it is shown, and the call returns at once.
    bool holdsCaller = true;
};

// Where the program's boxes go. Every implementation must be callable from any thread; the
// call returns when the box is answered, or at once for a box that holds no caller.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual int Show(const MessageBoxRequest& request) = 0;
    // The system's alert sound; returns at once. Headless runs have none.
    virtual void Beep(int /*frequencyHz*/, int /*durationMs*/) {}
};

// Headless runs: prints the box to stderr and answers OK.
class StderrMessageSink : public MessageSink {
public:
    int Show(const MessageBoxRequest& request) override;
};

} // namespace zep
