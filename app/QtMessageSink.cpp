#include "app/QtMessageSink.h"

#include "app/UiThread.h"

#include <QApplication>
#include <QMessageBox>

#include <atomic>

namespace zep {

namespace {

std::atomic<bool> unattended{false};

int ShowOnUiThread(const MessageBoxRequest& request) {
    // Asked for before the end began, a box still must not hold the end.
    if (unattended.load())
        return StderrMessageSink().Show(request);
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

void QtMessageSink::SetUnattended(bool on) {
    unattended = on;
}

int QtMessageSink::Show(const MessageBoxRequest& request) {
    if (unattended.load())
        return StderrMessageSink().Show(request);
    int answer = kBoxOk;
    if (!RunOnUiThread([&] { answer = ShowOnUiThread(request); }))
        return StderrMessageSink().Show(request);
    return answer;
}

// The desktop's bell has neither pitch nor length.
void QtMessageSink::Beep(int, int) {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { QApplication::beep(); }, Qt::QueuedConnection);
}

} // namespace zep
