#include "app/QtMessageSink.h"

#include "app/BesidePanel.h"
#include "app/UiThread.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>

#include <atomic>
#include <set>
#include <string>
#include <vector>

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

// The panel whose keys the boxes that hold no one keep clear of, and in front of which they stay; on
// the interface thread only.
QPointer<QWidget>& ClearedPanel() {
    static QPointer<QWidget> panel;
    return panel;
}

// The boxes on screen that hold no one, on the interface thread only.
std::vector<QPointer<QMessageBox>>& OpenNoWaitBoxes() {
    static std::vector<QPointer<QMessageBox>> boxes;
    return boxes;
}

void PlaceClearOfPanel(QMessageBox& box) {
    box.adjustSize();
    PlaceBesidePanel(box, ClearedPanel());
}

// Raises the boxes that hold no one whenever the panel comes to the front, so that none is left behind
// it: after the raise that brought the panel there.
class FrontKeeper : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == ClearedPanel() &&
            (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate))
            QMetaObject::invokeMethod(
                this,
                [] {
                    for (const QPointer<QMessageBox>& box : OpenNoWaitBoxes())
                        if (box)
                            box->raise();
                },
                Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

// A box that holds no one stays on screen until it is answered, beside the panel and in front of it.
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
    QObject::connect(box, &QObject::destroyed, [text = request.text] {
        OpenNoWaitTexts().erase(text);
        std::erase_if(OpenNoWaitBoxes(), [](const QPointer<QMessageBox>& open) { return open.isNull(); });
    });
    OpenNoWaitBoxes().push_back(box);
    // Placed again as it comes on screen: it takes its final size as it is shown, the lines of its text
    // wrapped to the screen.
    PlaceClearOfPanel(*box);
    box->show();
}

} // namespace

void QtMessageSink::KeepBoxesClearOf(QWidget* panel) {
    static FrontKeeper keeper;
    if (QWidget* old = ClearedPanel())
        old->removeEventFilter(&keeper);
    ClearedPanel() = panel;
    if (panel)
        panel->installEventFilter(&keeper);
}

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
