#include "app/BesidePanel.h"

#include <gtest/gtest.h>

#include <string>

namespace zep {
namespace {

// Help's frame, wanted and least, fitted beside the panel and placed there: on a small screen it keeps
// its least size on the side with the most room, and where no side holds that it takes the largest side
// anyway, clear of every key, rather than its full size over the panel.
TEST(BesidePanelTest, AWindowIsFittedAndPlacedClearOfThePanelOnTheScreen) {
    const QSize wanted(640, 560);
    const QSize least(280, 200);
    const struct {
        const char* name;
        QRect screen;
        QRect panel;
        QSize size;
        QPoint at;
    } cases[] = {
        {"room below", QRect(0, 0, 1280, 1024), QRect(320, 240, 400, 210), wanted, QPoint(320, 458)},
        {"the most room on the left", QRect(0, 0, 800, 600), QRect(320, 240, 400, 210), QSize(312, 560),
         QPoint(0, 40)},
        {"more room on a later side", QRect(0, 0, 1000, 700), QRect(340, 250, 400, 210), QSize(332, 560),
         QPoint(0, 140)},
        {"centred on 800x600", QRect(0, 0, 800, 600), QRect(200, 195, 400, 210), QSize(640, 187),
         QPoint(160, 413)},
        {"centred on 800x600, framed", QRect(0, 0, 800, 600), QRect(200, 204, 402, 235), QSize(640, 196),
         QPoint(160, 0)},
        {"centred on 720x480", QRect(0, 0, 720, 480), QRect(160, 135, 400, 210), QSize(640, 127),
         QPoint(80, 353)},
        {"centred on 720x480, framed", QRect(0, 0, 720, 480), QRect(160, 161, 402, 231), QSize(640, 153),
         QPoint(80, 0)},
        {"under a work area's top", QRect(0, 30, 720, 450), QRect(160, 200, 400, 210), QSize(640, 162),
         QPoint(80, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize size = FitBesidePanel(c.panel, wanted, least, c.screen);
        EXPECT_EQ(size, c.size);
        const QPoint at = BesidePanel(c.panel, c.panel, size, c.screen);
        EXPECT_EQ(at, c.at);
        const QRect frame(at, size);
        EXPECT_TRUE(c.screen.contains(frame));
        EXPECT_FALSE(frame.intersects(c.panel));
    }
}

// A panel that fills the screen leaves no side: the window keeps its size, on the screen.
TEST(BesidePanelTest, APanelThatFillsTheScreenLeavesTheWindowItsSize) {
    const QRect screen(0, 0, 720, 480);
    const QSize wanted(640, 560);
    EXPECT_EQ(FitBesidePanel(screen, wanted, QSize(280, 200), screen), wanted);
    EXPECT_EQ(BesidePanel(screen, screen, QSize(300, 100), screen), QPoint(0, 0));
}

} // namespace
} // namespace zep
