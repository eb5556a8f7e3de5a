#include "app/QtMessageSink.h"

#include "app/UiThread.h"

#include <QApplication>
#include <QMessageBox>

#include <atomic>
#include <set>
#include <string>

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

// The texts of the boxes on screen that hold no one, on the interface thread only: the same text
// is not shown twice at a time.
std::set<std::string>& OpenNoWaitTexts() {
    static std::set<std::string> texts;
    return texts;
}

// A box that holds no one stays on screen until it is answered, in front of the panel.
void ShowWithoutWaiting(const MessageBoxRequest& request) {
    if (unattended.load()) {
        StderrMessageSink().Show(request);
        return;
    }
    if (!OpenNoWaitTexts().insert(request.text).second)
        return;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("ZEP"),
                                QString::fromStdString(request.text), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    if (request.kind == BoxKind::SystemModal)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    QObject::connect(box, &QObject::destroyed, [text = request.text] { OpenNoWaitTexts().erase(text); });
    box->show();
}

} // namespace

void QtMessageSink::SetUnattended(bool on) {
    unattended = on;
}

int QtMessageSink::Show(const MessageBoxRequest& request) {
    if (unattended.load())
        return StderrMessageSink().Show(request);
    if (!request.holdsCaller) {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return StderrMessageSink().Show(request);
        QMetaObject::invokeMethod(
            app, [request] { ShowWithoutWaiting(request); }, Qt::QueuedConnection);
        return kBoxOk;
    }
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
