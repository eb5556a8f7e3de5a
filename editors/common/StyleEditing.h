#pragma once

#include <atomic>

namespace zep {

// Held while a style editor is open: the editors write the current style and the style table as
// the user works, so a timed run waits until they are closed rather than compose from them.
class StyleEditingScope {
public:
    StyleEditingScope() { ++open_; }
    ~StyleEditingScope() { --open_; }
    StyleEditingScope(const StyleEditingScope&) = delete;
    StyleEditingScope& operator=(const StyleEditingScope&) = delete;

    static bool Active() { return open_.load() > 0; }

private:
    static inline std::atomic<int> open_{0};
};

} // namespace zep
