#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <gtest/gtest.h>

#include <string>
#include <vector>

class QMessageBox;
class QWidget;

namespace zep {
class QtMessageSink;
}

namespace zep::test {

// The panel's size and the place the program opens it at.
inline constexpr QSize kPanelSize(400, 210);
inline constexpr QPoint kPanelPlace(320, 240);

// Shows the panel at the program's place and size, and waits, bounded, for it to be on screen.
testing::AssertionResult ShowPanel(QWidget& panel);

// The places a panel is put at on the screen: the program's own and the corners.
std::vector<QPoint> PanelPlaces();

// The boxes on screen that hold no one: shown, and not modal.
std::vector<QMessageBox*> NoWaitBoxes();

// Has the sink show a box of the text that holds no one, and waits, bounded, for it to be on screen;
// null if it is not.
QMessageBox* ShowNoWaitBox(QtMessageSink& sink, const std::string& text);

// True when a window manager frames the windows shown: a window has its frame by its first expose.
bool WindowsAreFramed();

// True where the tests were started under a window manager by design (tests/with-window-manager.sh says
// so in ZEP_TEST_WINDOW_MANAGER): windows that are not framed there are a failure, not a reason to skip.
bool WindowManagerExpected();

// The window's frame, title bar included, as the window system says it now.
QRect FrameOf(const QWidget& window);

// Waits, bounded, for the window's frame, title bar included, to lie on the screen clear of the panel's.
testing::AssertionResult ComesClearOf(const QWidget& window, const QWidget& panel);

} // namespace zep::test
