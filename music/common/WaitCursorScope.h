#pragma once

#include <functional>

namespace zep {

// Shows (true) or ends (false) one wait cursor of the user interface; the calls come in pairs on
// one thread. The interface installs one; without it nothing is shown.
using WaitCursorShower = std::function<void(bool shown)>;
void InstallWaitCursorShower(WaitCursorShower shower);

// The wait cursor while one lives, for work of the core that the user waits for.
class WaitCursorScope {
public:
    WaitCursorScope();
    ~WaitCursorScope();
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

private:
    // The one that showed it ends it, whatever is installed meanwhile.
    WaitCursorShower shower_;
};

} // namespace zep
