#include "app/QtMessageSink.h"

#include "tests/app/WindowPlaces.h"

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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <vector>

namespace zep {
namespace {

using test::NoWaitBoxes;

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
// the run. Under a window manager the box's frame, title bar included, keeps clear of the panel's.
TEST(QtMessageSinkTest, ABoxThatHoldsNoOneOpensBesideThePanelOnTheScreen) {
    QtMessageSink::SetUnattended(false);
    // A short text, and the no-output box's, whose lines are wrapped to the screen as it is shown.
    const std::string texts[] = {
        "Midiデバイスのオープンに失敗しました。",
        "Midiデバイスのオープンに失敗しました。\nThe software synthesizer (FluidSynth, "
        "the \"MIDI MAPPER\" output) did not open: there is no audio output to play to "
        "(no sound card or sound server)."};
    QWidget panel;
    panel.resize(test::kPanelSize);
    QtMessageSink sink;
    QtMessageSink::KeepBoxesClearOf(&panel);
    for (const std::string& text : texts)
        for (const QPoint& at : test::PanelPlaces()) {
            SCOPED_TRACE(text.size());
            SCOPED_TRACE(std::to_string(at.x()) + "," + std::to_string(at.y()));
            panel.move(at);
            panel.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
            QPointer<QMessageBox> box = test::ShowNoWaitBox(sink, text);
            ASSERT_FALSE(box.isNull());
            EXPECT_TRUE(test::ComesClearOf(*box, panel));
            box->button(QMessageBox::Ok)->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 5000));
            panel.hide();
        }
    QtMessageSink::KeepBoxesClearOf(nullptr);
}

// The panel's frame may come late, from a window manager on a busy machine, or the panel be moved: the
// box open beside it is placed again, clear of its keys.
TEST(QtMessageSinkTest, ABoxThatHoldsNoOneIsPlacedAgainAsThePanelsFrameChanges) {
    QtMessageSink::SetUnattended(false);
    QWidget panel;
    ASSERT_TRUE(test::ShowPanel(panel));
    QtMessageSink sink;
    QtMessageSink::KeepBoxesClearOf(&panel);
    QPointer<QMessageBox> box = test::ShowNoWaitBox(sink, "Midiデバイスのオープンに失敗しました。");
    ASSERT_FALSE(box.isNull());
    ASSERT_TRUE(test::ComesClearOf(*box, panel));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect first = test::FrameOf(*box);
    // What the box's own showing asked for is done before the panel moves.
    QCoreApplication::sendPostedEvents();
    panel.move(std::clamp(first.left(), area.left(), area.right() + 1 - panel.frameGeometry().width()),
               std::clamp(first.top(), area.top(), area.bottom() + 1 - panel.frameGeometry().height()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::FrameOf(panel).intersects(first); }, 5000));
    EXPECT_TRUE(test::ComesClearOf(*box, panel));
    QtMessageSink::KeepBoxesClearOf(nullptr);
    box->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 5000));
}

// On a screen the panel fills, the box can only go over it: brought to the front again, as from the
// tray, or raised and made active while shown, the panel leaves the box in front of it.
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
    QPointer<QMessageBox> box = test::ShowNoWaitBox(sink, "Midiデバイスのオープンに失敗しました。");
    ASSERT_FALSE(box.isNull());
    const QPoint inBox = box->geometry().center();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::topLevelAt(inBox) == box; }, 5000));

    for (const bool shownAgain : {true, false}) {
        SCOPED_TRACE(shownAgain ? "hidden and shown again" : "raised while shown");
        // The box is the active window, so that the panel's activation is one.
        box->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        if (shownAgain) {
            panel.hide();
            panel.show();
        }
        panel.raise();
        panel.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
        // The panel is in front for a moment at most.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::topLevelAt(inBox) == box; }, 5000));
        QTest::qWait(200);
        EXPECT_EQ(QApplication::topLevelAt(inBox), box.data());
    }
    QtMessageSink::KeepBoxesClearOf(nullptr);
    box->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 5000));
}

// Under a window manager the box of a system-modal message stays on top of every other window, the
// active one too.
TEST(QtMessageSinkTest, ABoxThatHoldsNoOneStaysOnTopOfOtherWindows) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || !test::WindowsAreFramed()) {
        ASSERT_FALSE(test::WindowManagerExpected()) << "started under a window manager that frames nothing";
        GTEST_SKIP() << "only a window manager keeps a window on top";
    }
    QtMessageSink::SetUnattended(false);
    QtMessageSink::KeepBoxesClearOf(nullptr);
    QtMessageSink sink;
    QPointer<QMessageBox> box = test::ShowNoWaitBox(sink, "Midiデバイスのオープンに失敗しました。");
    ASSERT_FALSE(box.isNull());
    const QPoint inBox = box->geometry().center();

    QWidget other;
    other.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.raise();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::topLevelAt(inBox) == box; }, 5000));
    box->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 5000));
}

} // namespace
} // namespace zep
