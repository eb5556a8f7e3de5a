#include "app/QtMessageSink.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <vector>

namespace zep {
namespace {

// The boxes on screen that hold no one: shown, and not modal.
std::vector<QMessageBox*> NoWaitBoxes() {
    std::vector<QMessageBox*> boxes;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(top);
        if (box && box->isVisible() && !box->isModal())
            boxes.push_back(box);
    }
    return boxes;
}

TEST(QtMessageSinkTest, ABoxThatHoldsNoCallerLetsItGoAndIsOnScreenOnceUntilAnswered) {
    QtMessageSink::SetUnattended(false);
    QtMessageSink sink;
    const MessageBoxRequest request{0, "Midiデバイスのオープンに失敗しました。", BoxKind::SystemModal,
                                    BoxButtons::Ok, false};
    // A user who answers at once every box that holds its caller, so that a worker held ends.
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->done(QMessageBox::Ok);
    });
    answering.start(10);

    // A worker asks twice while the interface thread runs nothing: neither call may wait for it.
    std::future<int> asked =
        std::async(std::launch::async, [&] { return sink.Show(request) + sink.Show(request); });
    EXPECT_EQ(asked.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
    EXPECT_EQ(asked.get(), 2 * kBoxOk);

    ASSERT_TRUE(QTest::qWaitFor([] { return !NoWaitBoxes().empty(); }, 5000));
    QTest::qWait(50);
    const std::vector<QMessageBox*> shown = NoWaitBoxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text().toStdString(), request.text);
    EXPECT_EQ(shown[0]->windowTitle(), QStringLiteral("ZEP"));

    // Answered, it goes; asked for again, it comes again.
    QPointer<QMessageBox> first = shown[0];
    first->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 5000));
    EXPECT_EQ(sink.Show(request), kBoxOk);
    ASSERT_TRUE(QTest::qWaitFor([] { return NoWaitBoxes().size() == 1; }, 5000));
    QPointer<QMessageBox> again = NoWaitBoxes()[0];
    again->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return again.isNull(); }, 5000));
}

// Sets the program ending as the first call queued for the interface thread comes to be run: what a
// worker asked for before the end is shown after it began.
class EndBeforeTheQueuedBox : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::MetaCall)
            QtMessageSink::SetUnattended(true);
        return false;
    }
};

TEST(QtMessageSinkTest, ABoxAskedForBeforeTheEndAndShownAfterItGoesToStderrAndNotOnScreen) {
    for (const bool holds : {true, false}) {
        SCOPED_TRACE(holds ? "holding its caller" : "holding no one");
        QtMessageSink::SetUnattended(false);
        QtMessageSink sink;
        const MessageBoxRequest request{0, "Cant open file!", BoxKind::SystemModal, BoxButtons::Ok, holds};
        // Any box that comes on screen is counted and answered, so that a worker held ends.
        std::atomic<int> onScreen{0};
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                    ++onScreen;
                    box->done(QMessageBox::Ok);
                }
        });
        answering.start(10);
        EndBeforeTheQueuedBox ending;
        // Nothing else queued for the interface thread is taken for the box's call.
        QCoreApplication::sendPostedEvents();
        testing::internal::CaptureStderr();
        QCoreApplication::instance()->installEventFilter(&ending);
        std::future<int> asked = std::async(std::launch::async, [&] { return sink.Show(request); });
        const bool answered = QTest::qWaitFor(
            [&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000);
        // A box that holds no one is shown after its caller went on.
        QTest::qWait(100);
        QCoreApplication::instance()->removeEventFilter(&ending);
        const std::string printed = testing::internal::GetCapturedStderr();
        QtMessageSink::SetUnattended(false);
        ASSERT_TRUE(answered);
        EXPECT_EQ(asked.get(), kBoxOk);
        EXPECT_EQ(onScreen.load(), 0);
        EXPECT_NE(printed.find("Cant open file!"), std::string::npos) << printed;
    }
}

// Without a window manager a box cannot be moved: over the panel it would hide the key that stops
// the run.
TEST(QtMessageSinkTest, ABoxThatHoldsNoOneOpensBesideThePanelOnTheScreen) {
    QtMessageSink::SetUnattended(false);
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    QWidget panel;
    panel.resize(300, 200);
    // In the middle, at the left edge, and in the lower right corner of the screen.
    const QPoint places[] = {area.center() - QPoint(150, 100), QPoint(area.left(), area.top() + 100),
                             area.bottomRight() - QPoint(300, 200)};
    QtMessageSink sink;
    QtMessageSink::KeepBoxesClearOf(&panel);
    for (const QPoint& at : places) {
        SCOPED_TRACE(at.x());
        panel.move(at);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        EXPECT_EQ(sink.Show({0, "Midiデバイスのオープンに失敗しました。", BoxKind::SystemModal,
                             BoxButtons::Ok, false}),
                  kBoxOk);
        ASSERT_TRUE(QTest::qWaitFor([] { return NoWaitBoxes().size() == 1; }, 5000));
        QPointer<QMessageBox> box = NoWaitBoxes()[0];
        EXPECT_FALSE(box->frameGeometry().intersects(panel.frameGeometry()))
            << box->frameGeometry().x() << "," << box->frameGeometry().y();
        EXPECT_TRUE(area.contains(box->frameGeometry()))
            << box->frameGeometry().x() << "," << box->frameGeometry().y();
        box->button(QMessageBox::Ok)->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 5000));
    }
    QtMessageSink::KeepBoxesClearOf(nullptr);
}

// On a screen the panel fills, the box can only go over it: brought to the front again, as from the
// tray, the panel leaves the box in front of it.
TEST(QtMessageSinkTest, ABoxThatHoldsNoOneStaysInFrontOfThePanelBroughtToTheFront) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the stacking of windows is the X server's";
    QtMessageSink::SetUnattended(false);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget panel;
    panel.setGeometry(area);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QtMessageSink sink;
    QtMessageSink::KeepBoxesClearOf(&panel);
    EXPECT_EQ(
        sink.Show({0, "Midiデバイスのオープンに失敗しました。", BoxKind::SystemModal, BoxButtons::Ok, false}),
        kBoxOk);
    ASSERT_TRUE(QTest::qWaitFor([] { return NoWaitBoxes().size() == 1; }, 5000));
    QPointer<QMessageBox> box = NoWaitBoxes()[0];
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    const QPoint inBox = box->frameGeometry().center();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::topLevelAt(inBox) == box; }, 5000));

    panel.hide();
    panel.show();
    panel.raise();
    panel.activateWindow();
    // The panel is in front for a moment at most.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::topLevelAt(inBox) == box; }, 5000));
    QTest::qWait(200);
    EXPECT_EQ(QApplication::topLevelAt(inBox), box.data());
    QtMessageSink::KeepBoxesClearOf(nullptr);
    box->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 5000));
}

} // namespace
} // namespace zep
