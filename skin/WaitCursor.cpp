/*
 * Routes the core's wait cursor to Qt, ignoring calls without an application or from other
 * threads.
 */
#include "skin/WaitCursor.h"

#include "music/common/WaitCursorScope.h"

#include <QThread>

namespace zep {

void InstallCoreWaitCursor() {
    InstallWaitCursorShower([](bool shown) {
        if (qApp && QThread::currentThread() == qApp->thread())
            WaitCursor::Show(shown);
    });
}

} // namespace zep
