#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace zep {

// Where a window whose frame has the size goes beside the panel's frame on the screen: the first side
// on which it covers none of the panel (right, below, left, above). The key that stops a run is on the
// panel: without a window manager a window over it could not be moved away. On a screen too small for
// any, the window goes above, over the panel's title and display rather than its lowest row of keys,
// Compose among them.
QPoint BesidePanel(const QRect& panel, const QSize& window, const QRect& screen);

// The largest frame, no larger than the wanted one nor smaller than the least, that fits on a side of
// the panel on the screen; the wanted one where none does.
QSize FitBesidePanel(const QRect& panel, const QSize& wanted, const QSize& least, const QRect& screen);

// Places the top-level window so that its frame, title bar included, lies beside the panel's frame;
// nothing is done while the panel is not shown. A window that may be made smaller (fit) is made so,
// down to its minimum size, where it would fit beside the panel no other way. Until the window manager
// has framed the window, its frame is taken to be as the panel's; it is placed again as it is first
// shown with its own.
void PlaceBesidePanel(QWidget& window, const QWidget* panel, bool fit = false);

} // namespace zep
