#include "tests/skin/ModalSupport.h"

#include "support/ChildProcess.h"

#include <QDialog>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace zep {
namespace {

// The dialog the watch was armed above closes and goes, and the next one is made in its very memory,
// as a local of a sibling call may be: the watch still takes it for the new dialog it is.
TEST(ModalSupportTest, ADialogMadeWhereTheOneBelowWasIsStillANewDialog) {
    std::optional<QDialog> dialog;
    dialog.emplace();
    const QDialog* first = &*dialog;
    const QDialog* seen = nullptr;
    test::WhenModalOpens([&](QWidget& below) {
        test::WhenModalOpens([&](QWidget& next) {
            seen = static_cast<QDialog*>(&next);
            static_cast<QDialog&>(next).reject();
        });
        static_cast<QDialog&>(below).reject();
    });
    dialog->exec();
    EXPECT_EQ(seen, nullptr);
    dialog.reset();
    dialog.emplace();
    ASSERT_EQ(&*dialog, first);
    dialog->exec();
    EXPECT_EQ(seen, first);
}

// A dialog the watch never sees leaves the test neither in its exec() nor passing: past the bound
// the watch names what it waited for and closes what stayed open.
TEST(ModalSupportTest, AWatchWhoseDialogNeverComesFailsAndClosesTheOneLeftOpen) {
    QDialog stays;
    stays.setWindowTitle("Stays");
    EXPECT_NONFATAL_FAILURE(
        {
            test::WhenModal([](QWidget&) { return false; }, [](QWidget&) {}, "Melody Table",
                            std::chrono::milliseconds(50));
            EXPECT_EQ(stays.exec(), QDialog::Rejected);
        },
        "No Melody Table opened within 50 ms; closing QDialog \"Stays\", which stayed open");
    EXPECT_FALSE(stays.isVisible());
}

// A watch still running when its test ends ends with it: it never acts on a later test's dialog,
// nor fails that test. The test runs twice in a child process of its own: the first run leaves a
// watch that takes any dialog at once and fails at its first look without one; the second opens a
// dialog.
TEST(ModalSupportTest, AWatchLeftRunningNeverActsInALaterTest) {
    if (test::ChildRole().empty()) {
        const test::ChildEnd end = test::ChildProcess::OfThisTest("two runs", {"--gtest_repeat=2"}).Wait();
        EXPECT_TRUE(end.exited && end.status == 0) << end.Describe();
        const std::string passed = "[       OK ] ModalSupportTest.AWatchLeftRunningNeverActsInALaterTest";
        size_t runs = 0;
        for (size_t at = end.output.find(passed); at != std::string::npos;
             at = end.output.find(passed, at + 1))
            ++runs;
        EXPECT_EQ(runs, 2u) << end.Describe();
        return;
    }
    static int run = 0;
    static QPointer<QTimer> left;
    static bool acted = false;
    if (++run == 1) {
        left = test::WhenModal([](QWidget&) { return true; },
                               [](QWidget& top) {
                                   acted = true;
                                   static_cast<QDialog&>(top).reject();
                               },
                               "any dialog", std::chrono::milliseconds(0));
        return;
    }
    EXPECT_TRUE(left.isNull());
    QDialog later;
    test::WhenModalOpens([](QWidget& top) { static_cast<QDialog&>(top).accept(); });
    EXPECT_EQ(later.exec(), QDialog::Accepted);
    EXPECT_FALSE(acted);
}

} // namespace
} // namespace zep
