#pragma once

#include "platform/MessageSink.h"

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace zep {

// Test double: keeps every box it is shown and answers from a script (OK once the script is empty).
class RecordingMessageSink : public MessageSink {
public:
    int Show(const MessageBoxRequest& request) override;
    void Beep(int frequencyHz, int durationMs) override;
    int BeepCount() const;

    void ScriptAnswer(int answer);
    // Runs on the showing thread as each box is shown, before the box returns.
    void WhenShown(std::function<void(const MessageBoxRequest&)> seen);
    std::vector<MessageBoxRequest> Shown() const;
    std::vector<std::string> Texts() const;
    size_t Count() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<MessageBoxRequest> shown_;
    std::deque<int> answers_;
    std::function<void(const MessageBoxRequest&)> seen_;
    int beeps_ = 0;
};

} // namespace zep
