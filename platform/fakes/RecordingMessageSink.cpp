/*
 * Each box is recorded, paired with the next scripted answer and shown to the observer, if one is
 * set, before that answer is returned. One mutex guards the record, the script, the observer and
 * the beep count, so boxes may come from several threads.
 */
#include "platform/fakes/RecordingMessageSink.h"

namespace zep {

int RecordingMessageSink::Show(const MessageBoxRequest& request) {
    std::function<void(const MessageBoxRequest&)> seen;
    int answer = kBoxOk;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        shown_.push_back(request);
        // Copied so that it can run without the lock; it may then call Texts or ScriptAnswer on
        // this sink. This box's answer is already taken by then, so one scripted there serves a
        // later box.
        seen = seen_;
        if (!answers_.empty()) {
            answer = answers_.front();
            answers_.pop_front();
        }
    }
    if (seen)
        seen(request);
    return answer;
}

void RecordingMessageSink::WhenShown(std::function<void(const MessageBoxRequest&)> seen) {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_ = std::move(seen);
}

void RecordingMessageSink::Beep(int, int) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++beeps_;
}

int RecordingMessageSink::BeepCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return beeps_;
}

void RecordingMessageSink::ScriptAnswer(int answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(answer);
}

std::vector<MessageBoxRequest> RecordingMessageSink::Shown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
}

std::vector<std::string> RecordingMessageSink::Texts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& box : shown_)
        texts.push_back(box.text);
    return texts;
}

size_t RecordingMessageSink::Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_.size();
}

// The observer set by WhenShown stays in place.
void RecordingMessageSink::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    shown_.clear();
    answers_.clear();
    beeps_ = 0;
}

} // namespace zep
