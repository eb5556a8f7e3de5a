/*
 * Hands work to the application's thread, calling it directly there because a blocking queued call
 * to one's own thread would deadlock.
 */
#include "app/UiThread.h"

#include <QCoreApplication>
#include <QThread>

namespace zep {

bool RunOnUiThread(const std::function<void()>& work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (QThread::currentThread() == app->thread())
        work();
    else
        QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
    return true;
}

} // namespace zep
