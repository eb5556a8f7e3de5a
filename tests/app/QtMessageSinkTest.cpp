#include "app/QtMessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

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

} // namespace
} // namespace zep
