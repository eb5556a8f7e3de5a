#include "tests/skin/ModalSupport.h"

#include <QDialog>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <optional>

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

} // namespace
} // namespace zep
