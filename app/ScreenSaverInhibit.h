#pragma once

#include <cstdint>
#include <mutex>
#include <optional>

namespace zep {

// Keeps the monitor from blanking while the program runs, through the desktop's screen-saver
// service on the session bus. Nothing of the system is changed for good: the inhibit ends when it
// is released or the program ends. Without a session bus or the service it does nothing.
class ScreenSaverInhibit {
public:
    ScreenSaverInhibit() = default;
    ~ScreenSaverInhibit();
    ScreenSaverInhibit(const ScreenSaverInhibit&) = delete;
    ScreenSaverInhibit& operator=(const ScreenSaverInhibit&) = delete;

    // Takes the inhibit when it is not held; callable from any thread.
    void Hold();
    void Release();
    bool Held() const;

private:
    mutable std::mutex mutex_;
    std::optional<uint32_t> cookie_;
};

} // namespace zep
