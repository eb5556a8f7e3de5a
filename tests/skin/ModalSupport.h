#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

namespace zep::test {

// Runs act on the next modal dialog to open above the one active now, once it is on screen; act
// must close it. Returns the watch, which a test stops when it expects no dialog.
inline QPointer<QTimer> WhenModalOpens(std::function<void(QWidget&)> act) {
    QWidget* below = QApplication::activeModalWidget();
    auto* watch = new QTimer(QApplication::instance());
    QObject::connect(watch, &QTimer::timeout, watch, [watch, below, act = std::move(act)] {
        QWidget* top = QApplication::activeModalWidget();
        if (!top || top == below || !top->windowHandle() || !top->windowHandle()->isExposed())
            return;
        watch->stop();
        watch->deleteLater();
        act(*top);
    });
    watch->start(5);
    return watch;
}

} // namespace zep::test
