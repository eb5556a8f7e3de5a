#pragma once

#include <functional>

namespace zep {

// Runs work on the interface thread and waits for it: at once when called there, else queued while
// the calling worker waits. False, with nothing run, when there is no application.
bool RunOnUiThread(const std::function<void()>& work);

} // namespace zep
