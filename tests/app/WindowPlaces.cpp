/*
 * Puts test windows on screen and measures where they land, polling the window system with time
 * limits because showing, framing and placing a window finish some time after the call. Boxes are
 * found by scanning the application's top-level widgets, so a box left open by an earlier step
 * counts too. Frame checks all read through FrameOf, and so compare outer frames, not client
 * areas.
 */
#include "tests/app/WindowPlaces.h"

#include "app/QtMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace zep::test {

testing::AssertionResult ShowPanel(QWidget& panel) {
    panel.resize(kPanelSize);
    panel.move(kPanelPlace);
    panel.show();
    if (QTest::qWaitForWindowExposed(&panel))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the panel did not come on screen";
}

std::vector<QPoint> PanelPlaces() {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect's right() is left + width - 1, hence the + 1: on an area 1920 wide from 0, x is 1919 +
    // 1 - 400 = 1520.
    return {kPanelPlace, area.topLeft(), QPoint(area.right() + 1 - kPanelSize.width(), area.top()),
            area.bottomRight() - QPoint(kPanelSize.width(), kPanelSize.height()),
            QPoint(area.left(), area.bottom() + 1 - kPanelSize.height())};
}

std::vector<QMessageBox*> NoWaitBoxes() {
    std::vector<QMessageBox*> boxes;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(top);
        if (box && box->isVisible() && !box->isModal())
            boxes.push_back(box);
    }
    return boxes;
}

QMessageBox* ShowNoWaitBox(QtMessageSink& sink, const std::string& text) {
    // Exactly one such box must be up: with an older one still visible the count stays at 2, and
    // the wait ends in null.
    if (sink.Show({0, text, BoxKind::SystemModal, BoxButtons::Ok, false}) != kBoxOk ||
        !QTest::qWaitFor([] { return NoWaitBoxes().size() == 1; }, 5000))
        return nullptr;
    QMessageBox* box = NoWaitBoxes()[0];
    return QTest::qWaitForWindowExposed(box) ? box : nullptr;
}

bool WindowsAreFramed() {
    QWidget probe;
    probe.resize(100, 100);
    probe.show();
    if (!QTest::qWaitForWindowExposed(&probe))
        return false;
    // A window manager that is there by design is given time to frame it on a busy machine.
    auto framed = [&] { return FrameOf(probe) != probe.geometry(); };
    return WindowManagerExpected() ? QTest::qWaitFor(framed, 5000) : framed();
}

bool WindowManagerExpected() {
    return !qEnvironmentVariableIsEmpty("ZEP_TEST_WINDOW_MANAGER");
}

QRect FrameOf(const QWidget& window) {
    // The handle is null until the widget has a native window; Qt's own record of the frame serves
    // then.
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameGeometry() : window.frameGeometry();
}

testing::AssertionResult ComesClearOf(const QWidget& window, const QWidget& panel) {
    const QRect area = panel.screen()->availableGeometry();
    // Both frames are read afresh at each poll, since either may still change. Edges may touch: a
    // panel frame covering x 320 to 719 is clear of one starting at 720.
    auto clear = [&] {
        return area.contains(FrameOf(window)) && !FrameOf(window).intersects(FrameOf(panel));
    };
    if (QTest::qWaitFor(clear, 5000))
        return testing::AssertionSuccess();
    const QRect frame = FrameOf(window);
    const QRect panelFrame = FrameOf(panel);
    return testing::AssertionFailure()
           << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
           << ", panel's " << panelFrame.x() << "," << panelFrame.y() << " " << panelFrame.width() << "x"
           << panelFrame.height() << ", screen " << area.width() << "x" << area.height();
}

} // namespace zep::test
