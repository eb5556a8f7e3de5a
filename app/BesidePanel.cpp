#include "app/BesidePanel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>

namespace zep {

namespace {

constexpr int kGap = 8;

// The strips of the screen right of, below, left of and above the panel, a gap apart from it.
std::array<QRect, 4> SidesOf(const QRect& panel, const QRect& screen) {
    return {QRect(QPoint(panel.right() + 1 + kGap, screen.top()), screen.bottomRight()),
            QRect(QPoint(screen.left(), panel.bottom() + 1 + kGap), screen.bottomRight()),
            QRect(screen.topLeft(), QPoint(panel.left() - kGap - 1, screen.bottom())),
            QRect(screen.topLeft(), QPoint(screen.right(), panel.top() - kGap - 1))};
}

bool Holds(const QRect& room, const QSize& size) {
    return room.width() >= size.width() && room.height() >= size.height();
}

// Kept on the screen, its top left corner first.
QPoint OnScreen(const QPoint& at, const QSize& size, const QRect& screen) {
    return {std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width())),
            std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height()))};
}

// How far the window manager's frame reaches out of the window on each side; none before it framed
// the window, or without a window manager.
QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

void Place(QWidget& window, const QWidget& panel, bool fit) {
    QScreen* screen = panel.screen() ? panel.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect panelFrame = panel.frameGeometry();
    QMargins margins = FrameMargins(window);
    if (margins.isNull())
        margins = FrameMargins(panel);
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    QSize size = window.size();
    if (fit)
        size = FitBesidePanel(panelFrame, size + frame, window.minimumSize() + frame, area) - frame;
    const QPoint at = BesidePanel(panelFrame, size + frame, area);
    // The window's own rectangle: the position of a frame that the window manager has not drawn yet
    // would be taken for the window's.
    window.setGeometry(QRect(at + QPoint(margins.left(), margins.top()), size));
}

// Places the window again once it is first on screen, by then framed by the window manager.
class PlaceWhenShown : public QObject {
public:
    PlaceWhenShown(QWidget& window, const QWidget& panel, bool fit)
        : QObject(&window), window_(&window), panel_(&panel), fit_(fit) {
        setObjectName(kName);
    }

    static constexpr const char* kName = "zepPlaceWhenShown";

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && window_ && window_->windowHandle() &&
            window_->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            if (panel_ && panel_->isVisible())
                Place(*window_, *panel_, fit_);
            // Gone from the window at once, so that a show that follows waits for its own expose.
            setParent(nullptr);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> window_;
    QPointer<const QWidget> panel_;
    bool fit_;
};

} // namespace

QPoint BesidePanel(const QRect& panel, const QSize& window, const QRect& screen) {
    // Beside the panel from its top or left edge, slid back onto the screen along that side.
    const std::array<QRect, 4> sides = SidesOf(panel, screen);
    const std::array<QPoint, 4> starts = {QPoint(sides[0].left(), panel.top()),
                                          QPoint(panel.left(), sides[1].top()),
                                          QPoint(sides[2].right() + 1 - window.width(), panel.top()),
                                          QPoint(panel.left(), sides[3].bottom() + 1 - window.height())};
    for (size_t i = 0; i < sides.size(); ++i)
        if (Holds(sides[i], window))
            return OnScreen(starts[i], window, sides[i]);
    return OnScreen(starts.back(), window, screen);
}

QSize FitBesidePanel(const QRect& panel, const QSize& wanted, const QSize& least, const QRect& screen) {
    const std::array<QRect, 4> sides = SidesOf(panel, screen);
    for (const QRect& side : sides)
        if (Holds(side, wanted))
            return wanted;
    QSize best;
    for (const QRect& side : sides) {
        const QSize fitted = wanted.boundedTo(side.size());
        if (fitted.width() >= least.width() && fitted.height() >= least.height() &&
            (!best.isValid() || fitted.width() * fitted.height() > best.width() * best.height()))
            best = fitted;
    }
    return best.isValid() ? best : wanted;
}

void PlaceBesidePanel(QWidget& window, const QWidget* panel, bool fit) {
    if (!panel || !panel->isVisible())
        return;
    Place(window, *panel, fit);
    if (window.windowHandle() && window.windowHandle()->isExposed())
        return;
    // The platform window is made here so that its first expose is seen.
    window.winId();
    if (!window.findChild<QObject*>(QString::fromLatin1(PlaceWhenShown::kName), Qt::FindDirectChildrenOnly))
        window.windowHandle()->installEventFilter(new PlaceWhenShown(window, *panel, fit));
}

} // namespace zep
