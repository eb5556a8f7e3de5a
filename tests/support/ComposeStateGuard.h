#pragma once

#include "style/StyleData.h"

#include <memory>

namespace zep::test {

// Saves what the composer reads and keeps between calls (the current style, the settings, the
// output type and mode, the workspace's bar list and section order, the editors' drum patterns and
// grid mode, the renderers' run-wide memories) and puts it back when it goes. In between the current
// style is a freshly reset one, the settings have no set-up bar and the output is General MIDI.
class ComposeStateGuard {
public:
    ComposeStateGuard();
    ~ComposeStateGuard();
    ComposeStateGuard(const ComposeStateGuard&) = delete;
    ComposeStateGuard& operator=(const ComposeStateGuard&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

} // namespace zep::test
