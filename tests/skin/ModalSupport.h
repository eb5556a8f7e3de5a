#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace zep::test {

// Long enough for any dialog to come up on a busy machine under the sanitizers: it only keeps a watch
// that never sees its dialog from leaving the test in a dialog's exec() for ever.
inline constexpr std::chrono::seconds kModalBound{60};

inline constexpr char kModalWatchName[] = "zep test modal watch";

// A window as a failure names it: its class and its title.
inline std::string WindowName(const QWidget* window) {
    if (!window)
        return "no window";
    return std::string(window->metaObject()->className()) + " \"" + window->windowTitle().toStdString() +
           "\"";
}

// Runs act on the first modal widget on screen that `matches` takes; act must close it. Past the
// bound the watch fails the test, naming `what` it waited for, and closes the modal widget then on
// top so that the exec() the test waits in returns. Returns the watch, which a test stops when it
// expects no dialog; one still running when its test ends is stopped then (EndModalWatches).
inline QPointer<QTimer> WhenModal(std::function<bool(QWidget&)> matches, std::function<void(QWidget&)> act,
                                  std::string what, std::chrono::milliseconds bound = kModalBound) {
    auto* watch = new QTimer(QApplication::instance());
    watch->setObjectName(kModalWatchName);
    const QDeadlineTimer deadline(bound);
    QObject::connect(
        watch, &QTimer::timeout, watch,
        [watch, deadline, bound, matches = std::move(matches), act = std::move(act), what = std::move(what)] {
            QWidget* top = QApplication::activeModalWidget();
            const bool shown = top && top->windowHandle() && top->windowHandle()->isExposed();
            if (shown && matches(*top)) {
                watch->stop();
                watch->deleteLater();
                act(*top);
                return;
            }
            if (!deadline.hasExpired())
                return;
            watch->stop();
            watch->deleteLater();
            ADD_FAILURE() << "No " << what << " opened within " << bound.count() << " ms"
                          << (top ? "; closing " + WindowName(top) + ", which stayed open" : "");
            if (auto* dialog = qobject_cast<QDialog*>(top))
                dialog->reject();
            else if (top)
                top->close();
        });
    watch->start(5);
    return watch;
}

// Runs act on the next modal dialog to open above the one active now, once it is on screen; act
// must close it. The one below is watched by a guarded pointer: a dialog opened after it has gone
// may be given its address, and is still a new one.
inline QPointer<QTimer> WhenModalOpens(std::function<void(QWidget&)> act,
                                       std::chrono::milliseconds bound = kModalBound) {
    const QPointer<QWidget> below = QApplication::activeModalWidget();
    return WhenModal([below](QWidget& top) { return &top != below.data(); }, std::move(act),
                     below ? "dialog above " + WindowName(below) : "modal dialog", bound);
}

// Stops the watches still running: a watch belongs to the test that armed it, and must never act on
// a later test's dialogs nor fail that test.
inline void EndModalWatches() {
    for (QTimer* watch :
         QApplication::instance()->findChildren<QTimer*>(kModalWatchName, Qt::FindDirectChildrenOnly))
        delete watch;
}

class ModalWatchesEndWithTheirTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { EndModalWatches(); }
};

} // namespace zep::test
