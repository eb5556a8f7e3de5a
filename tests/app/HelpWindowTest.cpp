#include "app/HelpWindow.h"

#include "tests/app/WindowPlaces.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>
#include <gtest/gtest.h>

namespace zep {
namespace {

// Without a window manager there is no close box: the keys are the only way out.
TEST(HelpWindowTest, EscAndCtrlWCloseItAndHelpOpensItAgain) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Esc", Qt::Key_Escape, Qt::NoModifier}, {"Ctrl+W", Qt::Key_W, Qt::ControlModifier}};
    HelpWindow help;
    for (const auto& close : keys) {
        SCOPED_TRACE(close.name);
        ASSERT_TRUE(help.Show(ZEP_BUILD_DIR));
        QTextBrowser* browser = help.Browser();
        ASSERT_TRUE(QTest::qWaitForWindowActive(browser));
        QTest::keyClick(browser, close.key, close.modifiers);
        EXPECT_FALSE(browser->isVisible());
    }
    ASSERT_TRUE(help.Show(ZEP_BUILD_DIR));
    EXPECT_TRUE(help.Browser()->isVisible());
    help.Close();
}

// Opened from the panel at each of its places, and again after it was closed, the help lies beside the
// panel on the screen, its frame clear of the panel's keys, made smaller where the screen is small.
TEST(HelpWindowTest, OpensBesideThePanelClearOfItsKeys) {
    QWidget panel;
    panel.resize(test::kPanelSize);
    HelpWindow help;
    for (const QPoint& at : test::PanelPlaces()) {
        SCOPED_TRACE(std::to_string(at.x()) + "," + std::to_string(at.y()));
        panel.move(at);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        ASSERT_TRUE(help.Show(ZEP_BUILD_DIR, &panel));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help.Browser()));
        EXPECT_TRUE(test::ComesClearOf(*help.Browser(), panel));
        help.Close();
        panel.hide();
    }
}

// Help pressed again brings the open help in front of the panel that was raised over it.
TEST(HelpWindowTest, HelpAgainBringsItToTheFront) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the stacking of windows is the X server's";
    QWidget panel;
    panel.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    HelpWindow help;
    ASSERT_TRUE(help.Show(ZEP_BUILD_DIR, &panel));
    QTextBrowser* browser = help.Browser();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser));
    const QPoint inHelp = browser->geometry().center();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::topLevelAt(inHelp) == browser; }, 5000));
    panel.raise();
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::topLevelAt(inHelp) == &panel; }, 5000));

    ASSERT_TRUE(help.Show(ZEP_BUILD_DIR, &panel));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::topLevelAt(inHelp) == browser; }, 5000));
    help.Close();
}

} // namespace
} // namespace zep
