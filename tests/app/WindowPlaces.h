#pragma once

#include <QPoint>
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

// The places a panel is put at on the screen: the program's own and the corners.
std::vector<QPoint> PanelPlaces();

// The boxes on screen that hold no one: shown, and not modal.
std::vector<QMessageBox*> NoWaitBoxes();

// Has the sink show a box of the text that holds no one, and waits, bounded, for it to be on screen;
// null if it is not.
QMessageBox* ShowNoWaitBox(QtMessageSink& sink, const std::string& text);

// True when a window manager frames the windows shown: a window has its frame by its first expose.
bool WindowsAreFramed();

// Waits, bounded, for the window's frame, title bar included, to lie on the screen clear of the panel's.
testing::AssertionResult ComesClearOf(const QWidget& window, const QWidget& panel);

} // namespace zep::test
