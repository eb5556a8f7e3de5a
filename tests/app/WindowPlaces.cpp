#include "tests/app/WindowPlaces.h"

#include "app/QtMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace zep::test {

std::vector<QPoint> PanelPlaces() {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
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
    return QTest::qWaitForWindowExposed(&probe) && probe.frameGeometry() != probe.geometry();
}

testing::AssertionResult ComesClearOf(const QWidget& window, const QWidget& panel) {
    const QRect area = panel.screen()->availableGeometry();
    auto clear = [&] {
        return area.contains(window.frameGeometry()) &&
               !window.frameGeometry().intersects(panel.frameGeometry());
    };
    if (QTest::qWaitFor(clear, 5000))
        return testing::AssertionSuccess();
    const QRect frame = window.frameGeometry();
    const QRect panelFrame = panel.frameGeometry();
    return testing::AssertionFailure()
           << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
           << ", panel's " << panelFrame.x() << "," << panelFrame.y() << " " << panelFrame.width() << "x"
           << panelFrame.height() << ", screen " << area.width() << "x" << area.height();
}

} // namespace zep::test
