#pragma once

#include <array>
#include <cstdint>

namespace zep::test {

// Saves the flags the panel, the composer and the players share, and the output type, and puts them
// back when it goes, so that no test leaves them to the next one in the same process.
class AppFlagsGuard {
public:
    AppFlagsGuard();
    ~AppFlagsGuard();
    AppFlagsGuard(const AppFlagsGuard&) = delete;
    AppFlagsGuard& operator=(const AppFlagsGuard&) = delete;

private:
    std::array<int32_t, 11> saved_;
};

} // namespace zep::test
