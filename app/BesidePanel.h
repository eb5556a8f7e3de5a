#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace zep {

// Where a window whose frame has the size goes beside the panel's frame on the screen: the first side
// on which it covers none of the panel (right, below, left, above). The key that stops a run is on the
// panel: without a window manager a window over it could not be moved away. On a screen too small for
// any, the window goes where it covers the least of the panel and none of its keys (only its border or
// its caption before them); where that is nowhere, above, over the panel's title and display rather
// than its lowest row of keys, Compose among them.
QPoint BesidePanel(const QRect& panel, const QRect& keys, const QSize& window, const QRect& screen);

// The largest frame, no larger than the wanted one, that fits on a side of the panel on the screen: no
// smaller than the least where a side holds that, else the most that any side holds, so that the panel's
// keys stay clear; the wanted one where no side has room at all.
QSize FitBesidePanel(const QRect& panel, const QSize& wanted, const QSize& least, const QRect& screen);

// Places the top-level window so that its frame, title bar included, lies beside the panel's frame;
// nothing is done while the panel is not shown. A window given a least size is made smaller where it
// would fit beside the panel no other way, its minimum size lowered where no side holds the least.
// Until the window manager has framed the window, its frame is taken to be as the panel's. The window
// is placed again as its frame, its size, the panel's frame or the screen's work area become known or
// change, or as it is found over the panel or off the screen, until the user works in it, or it is hidden.
// Once it is on screen in its frame, a place, a size or a state that the program did not ask for is the
// user's: it stays, over the panel or off the screen as well.
void PlaceBesidePanel(QWidget& window, const QWidget* panel, const QSize& least = QSize());

// Puts the top-level window's frame at the place, or, where the frame would not lie whole on the screen's
// work area there, moved in just enough to; again as its frame or the work area become known, until the
// user moves it or works in it.
void PlaceOnScreen(QWidget& window, const QPoint& at);

} // namespace zep
