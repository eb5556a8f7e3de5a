#include "app/HelpWindow.h"

#include "tests/app/WindowPlaces.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <vector>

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

// Opened from the panel at each of its places, the middle of the screen among them, and again after it
// was closed, the help lies beside the panel on the screen, its frame clear of the panel's keys, made
// smaller where the screen is small; at the panel's own place no smaller than its least size.
TEST(HelpWindowTest, OpensBesideThePanelClearOfItsKeys) {
    QWidget panel;
    panel.resize(test::kPanelSize);
    HelpWindow help;
    std::vector<QPoint> places = test::PanelPlaces();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    places.push_back(area.center() - QPoint(test::kPanelSize.width(), test::kPanelSize.height()) / 2);
    for (const QPoint& at : places) {
        SCOPED_TRACE(std::to_string(at.x()) + "," + std::to_string(at.y()));
        panel.move(at);
        panel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        ASSERT_TRUE(help.Show(ZEP_BUILD_DIR, &panel));
        QTextBrowser* browser = help.Browser();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(browser));
        EXPECT_TRUE(test::ComesClearOf(*browser, panel));
        if (at == test::kPanelPlace) {
            EXPECT_TRUE(browser->width() >= 280 && browser->height() >= 200)
                << browser->width() << "x" << browser->height();
        }
        help.Close();
        panel.hide();
    }
}

// Opens the help from the panel shown at its place, and waits, bounded, for it to lie beside the panel
// and be active; null if it does not.
QTextBrowser* OpenBesidePanel(HelpWindow& help, QWidget& panel) {
    if (!test::ShowPanel(panel) || !help.Show(ZEP_BUILD_DIR, &panel))
        return nullptr;
    QTextBrowser* browser = help.Browser();
    const bool shown = QTest::qWaitForWindowActive(browser) && test::ComesClearOf(*browser, panel);
    return shown ? browser : nullptr;
}

// Help pressed again while the help is open leaves it where the user moved it, clear of the panel, at the
// size they gave it.
TEST(HelpWindowTest, HelpAgainKeepsWhereTheUserMovedItAndItsSize) {
    QWidget panel;
    HelpWindow help;
    QTextBrowser* browser = OpenBesidePanel(help, panel);
    ASSERT_NE(browser, nullptr);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Above the panel at its place, at the least size.
    const QRect moved(area.topLeft() + QPoint(10, 30), QSize(280, 200));
    browser->setGeometry(moved);
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser->geometry() == moved; }, 5000));

    ASSERT_TRUE(help.Show(ZEP_BUILD_DIR, &panel));
    EXPECT_EQ(browser->geometry(), moved);
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser));
    // What the showing asked for is done.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(browser->geometry(), moved);
    help.Close();
}

// Under a window manager the user may minimise the help: Help shows it again.
TEST(HelpWindowTest, HelpShowsTheMinimisedHelpAgain) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || !test::WindowsAreFramed()) {
        ASSERT_FALSE(test::WindowManagerExpected()) << "started under a window manager that frames nothing";
        GTEST_SKIP() << "only a window manager minimises a window";
    }
    QWidget panel;
    HelpWindow help;
    QTextBrowser* browser = OpenBesidePanel(help, panel);
    ASSERT_NE(browser, nullptr);
    browser->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser->windowHandle()->isExposed(); }, 5000));

    ASSERT_TRUE(help.Show(ZEP_BUILD_DIR, &panel));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(browser));
    EXPECT_FALSE(browser->windowState() & Qt::WindowMinimized);
    help.Close();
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
