#pragma once

#include <QApplication>

namespace zep {

// The wait cursor over the program's windows for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor() { Show(true); }
    ~WaitCursor() { Show(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    static void Show(bool shown) {
        if (shown)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
};

// The core's wait cursor (WaitCursorScope) becomes this one, on the user-interface thread; work on
// other threads shows none.
void InstallCoreWaitCursor();

} // namespace zep
