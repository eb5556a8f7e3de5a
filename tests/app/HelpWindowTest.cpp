#include "app/HelpWindow.h"

#include "tests/app/WindowPlaces.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zep {
namespace {

// The panel put at the place and shown, and the help opened beside it: its window once it is on screen
// clear of the panel, else none.
QTextBrowser* OpenBeside(HelpWindow& help, QWidget& panel, const QPoint& at) {
    panel.move(at);
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel) || !help.Show(ZEP_BUILD_DIR, &panel))
        return nullptr;
    QTextBrowser* browser = help.Browser();
    return QTest::qWaitForWindowExposed(browser) && test::ComesClearOf(*browser, panel) ? browser : nullptr;
}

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

// Opened beside the panel in the middle of the screen, the help is made smaller; the panel moved where the
// help opens larger, it takes that size again.
TEST(HelpWindowTest, FittedSmallItTakesItsSizeBackWhenThePanelMovesWhereThereIsRoom) {
    QWidget panel;
    panel.resize(test::kPanelSize);
    HelpWindow help;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto open = [&](const QPoint& at) { return OpenBeside(help, panel, at); };
    QTextBrowser* browser = open(area.topLeft());
    ASSERT_NE(browser, nullptr);
    const QSize roomy = browser->size();
    help.Close();

    browser = open(area.center() - QPoint(test::kPanelSize.width(), test::kPanelSize.height()) / 2);
    ASSERT_NE(browser, nullptr);
    ASSERT_LT(browser->width() * browser->height(), roomy.width() * roomy.height());
    panel.move(area.topLeft());
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser->size() == roomy; }, 5000))
        << browser->width() << "x" << browser->height() << ", opened at " << roomy.width() << "x"
        << roomy.height();
    EXPECT_TRUE(test::ComesClearOf(*browser, panel));
    help.Close();
}

// Put by someone other than the user where only its title bar lies over the panel, the help is not clear
// of it: it is placed again.
TEST(HelpWindowTest, PutWithItsTitleBarOverThePanelItIsPlacedAgain) {
    QWidget panel;
    panel.resize(test::kPanelSize);
    HelpWindow help;
    QTextBrowser* browser =
        OpenBeside(help, panel, QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    ASSERT_NE(browser, nullptr);
    const QMargins frame = browser->windowHandle()->frameMargins();
    if (frame.top() == 0) {
        ASSERT_FALSE(test::WindowManagerExpected()) << "started under a window manager that frames nothing";
        GTEST_SKIP() << "only a window manager gives the window a title bar";
    }
    QCoreApplication::sendPostedEvents();
    // Its own area just below the panel's frame, at the least size, which every screen holds there.
    const QRect panelFrame = test::FrameOf(panel);
    browser->setGeometry(
        QRect(QPoint(panelFrame.left() + frame.left(), panelFrame.bottom() + 1), QSize(280, 200)));
    ASSERT_TRUE(test::FrameOf(*browser).intersects(panelFrame));
    EXPECT_TRUE(test::ComesClearOf(*browser, panel));
    help.Close();
}

// The placing of the help ends once the user clicks or types in it: the panel moved over it then leaves it
// there. Before, the help follows the panel, but a few times only: a panel or a window manager that keeps
// putting something over it is not fought for ever.
TEST(HelpWindowTest, ItFollowsThePanelUntilTheUserWorksInItAndAFewTimesAtMost) {
    const struct {
        const char* name;
        bool click;
        bool key;
    } cases[] = {{"nothing done in it", false, false}, {"clicked", true, false}, {"typed in", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget panel;
        HelpWindow help;
        QTextBrowser* browser = OpenBesidePanel(help, panel);
        ASSERT_NE(browser, nullptr);
        QWindow* window = browser->windowHandle();
        if (c.click)
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                              QPoint(browser->width() / 2, browser->height() / 2));
        if (c.key)
            QTest::keyClick(window, Qt::Key_Down);
        const QRect area = panel.screen()->availableGeometry();
        const QSize panelFrame = test::FrameOf(panel).size();
        // Moved onto the help as often as it follows, and once more.
        int followed = 0;
        bool left = false;
        while (!left && followed <= 32) {
            QCoreApplication::sendPostedEvents();
            const QRect frame = test::FrameOf(*browser);
            panel.move(std::clamp(frame.left(), area.left(), area.right() + 1 - panelFrame.width()),
                       std::clamp(frame.top(), area.top(), area.bottom() + 1 - panelFrame.height()));
            QCoreApplication::sendPostedEvents();
            left = test::FrameOf(*browser).intersects(test::FrameOf(panel));
            if (!left)
                ++followed;
        }
        EXPECT_TRUE(left);
        if (c.click || c.key)
            EXPECT_EQ(followed, 0);
        else
            EXPECT_GT(followed, 2);
        help.Close();
    }
}

// An undecorated panel low on the screen has the help above it, and high on it below it, its title bar
// included; the panel's frame coming back, growing down, the help is placed clear of it again.
TEST(HelpWindowTest, ItKeepsClearOfAnUndecoratedPanelAndOfItsFrameComingBack) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || !test::WindowsAreFramed()) {
        ASSERT_FALSE(test::WindowManagerExpected()) << "started under a window manager that frames nothing";
        GTEST_SKIP() << "only a window manager frames the panel";
    }
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int left = area.left() + (area.width() - test::kPanelSize.width()) / 2;
    for (const int top : {area.bottom() + 1 - test::kPanelSize.height() - 20, area.top() + 20}) {
        SCOPED_TRACE(top);
        QWidget panel;
        panel.setWindowFlag(Qt::FramelessWindowHint);
        panel.resize(test::kPanelSize);
        HelpWindow help;
        QTextBrowser* browser = OpenBeside(help, panel, QPoint(left, top));
        ASSERT_NE(browser, nullptr);

        QWindow* window = panel.windowHandle();
        window->setFlags(window->flags() & ~Qt::FramelessWindowHint);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->frameMargins().top() > 0; }, 5000));
        EXPECT_TRUE(test::ComesClearOf(*browser, panel));
        help.Close();
    }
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
