#include "app/QtMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace zep {

namespace {
int ShowOnUiThread(const MessageBoxRequest& request) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ZEP"), QString::fromStdString(request.text));
    if (request.buttons == BoxButtons::OkCancel)
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    else
        box.setStandardButtons(QMessageBox::Ok);
    // A system-modal box holds the whole program, not only its parent window.
    box.setWindowModality(Qt::ApplicationModal);
    if (request.kind == BoxKind::SystemModal)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return box.exec() == QMessageBox::Cancel ? kBoxCancel : kBoxOk;
}
} // namespace

int QtMessageSink::Show(const MessageBoxRequest& request) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return StderrMessageSink().Show(request);
    if (QThread::currentThread() == app->thread())
        return ShowOnUiThread(request);
    int answer = kBoxOk;
    QMetaObject::invokeMethod(
        app, [&] { answer = ShowOnUiThread(request); }, Qt::BlockingQueuedConnection);
    return answer;
}

// The desktop's bell has neither pitch nor length.
void QtMessageSink::Beep(int, int) {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { QApplication::beep(); }, Qt::QueuedConnection);
}

} // namespace zep
