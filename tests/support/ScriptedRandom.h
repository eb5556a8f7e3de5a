#pragma once

#include "music/common/Random.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace zep::test {

// Replaces the draws of this thread while it lives. Each draw takes the next scripted answer, then
// the rule when there is one, else a fixed generator of its own, and is recorded with its bounds.
class ScriptedRandom {
public:
    using Rule = std::function<int(int lo, int hi)>;
    explicit ScriptedRandom(std::deque<int> answers = {}, Rule rule = {})
        : answers_(std::move(answers)), rule_(std::move(rule)), scope_(&Draw, this) {}

    size_t Draws() const { return bounds_.size(); }
    const std::vector<std::pair<int, int>>& Bounds() const { return bounds_; }

private:
    static int Draw(void* context, int lo, int hi) {
        auto& self = *static_cast<ScriptedRandom*>(context);
        self.bounds_.emplace_back(lo, hi);
        if (!self.answers_.empty()) {
            int answer = self.answers_.front();
            self.answers_.pop_front();
            return answer;
        }
        if (self.rule_)
            return self.rule_(lo, hi);
        self.state_ = self.state_ * 1103515245u + 12345u;
        return lo + static_cast<int>((self.state_ >> 16) % static_cast<uint32_t>(hi - lo + 1));
    }

    std::deque<int> answers_;
    Rule rule_;
    std::vector<std::pair<int, int>> bounds_;
    uint32_t state_ = 7;
    ScopedRandomSource scope_;
};

} // namespace zep::test
