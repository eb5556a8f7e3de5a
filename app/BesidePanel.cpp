#include "app/BesidePanel.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <xcb/xproto.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace zep {

namespace {

constexpr int kGap = 8;
// A window manager that keeps moving the window elsewhere is not fought for long.
constexpr int kMostPlacements = 16;

// The strips of the screen right of, below, left of and above the panel, a gap apart from it.
std::array<QRect, 4> SidesOf(const QRect& panel, const QRect& screen) {
    return {QRect(QPoint(panel.right() + 1 + kGap, screen.top()), screen.bottomRight()),
            QRect(QPoint(screen.left(), panel.bottom() + 1 + kGap), screen.bottomRight()),
            QRect(screen.topLeft(), QPoint(panel.left() - kGap - 1, screen.bottom())),
            QRect(screen.topLeft(), QPoint(screen.right(), panel.top() - kGap - 1))};
}

bool Holds(const QSize& room, const QSize& size) {
    return room.width() >= size.width() && room.height() >= size.height();
}

// Kept on the screen, its top left corner first.
QPoint OnScreen(const QPoint& at, const QSize& size, const QRect& screen) {
    return {std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width())),
            std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height()))};
}

int Area(const QSize& size) {
    return size.width() * size.height();
}

// How far the window manager's frame reaches out of the window on each side, as the X server says it
// now; none before it framed the window, or without a window manager.
QMargins FrameMargins(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    const QMargins margins = handle ? handle->frameMargins() : QMargins();
    // Before the frame's own geometry has come, Qt works them out from a frame of 1x1.
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
        return {};
    return margins;
}

// What a frame of the margins adds to a window's size.
QSize SizeOf(const QMargins& margins) {
    return {margins.left() + margins.right(), margins.top() + margins.bottom()};
}

// Where the window was last put, which the X server may not have said yet, in the frame as it is now.
QRect FrameOf(const QWidget& window) {
    return window.geometry().marginsAdded(FrameMargins(window));
}

WId IdOf(const QWidget* window) {
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    return handle && handle->handle() ? handle->winId() : 0;
}

// The panel's keys on the screen, which a window over the panel must leave in sight: its children but the
// background that fills it, or the whole of it where it has none.
QRect KeysOf(const QWidget& panel) {
    QRect keys;
    for (const QObject* child : panel.children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget && !widget->isWindow() && widget->isVisibleTo(&panel) &&
            widget->geometry() != panel.rect())
            keys |= widget->geometry();
    }
    return (keys.isValid() ? keys : panel.rect()).translated(panel.geometry().topLeft());
}

// What the window's place is worked out from.
struct Layout {
    QMargins frame;
    QRect panel;
    QRect keys;
    QRect area;
    QSize size;
    bool operator==(const Layout&) const = default;
};

// Places the window, and again whenever what its place is worked out from changes: the window
// manager frames the window and the panel (their _NET_FRAME_EXTENTS come as property changes, with no
// event of Qt's), the screen's work area arrives, the window takes its final size, the panel is moved.
// It stops once the user works in the window, moves it, resizes it or changes its state, or it is hidden.
class Placer : public QObject, public QAbstractNativeEventFilter {
public:
    static constexpr const char* kName = "zepPlacer";

    // Beside the panel, or, without one, with its frame at the place, moved in onto the screen.
    Placer(QWidget& window, const QWidget* panel, const QSize& least, const QPoint& at)
        : QObject(&window), window_(&window), panel_(panel), besidePanel_(panel), least_(least),
          wanted_(window.size()), at_(at) {
        setObjectName(kName);
        window.installEventFilter(this);
        window.windowHandle()->installEventFilter(this);
        // Only watched: nothing of the panel is changed.
        if (panel)
            const_cast<QWidget*>(panel)->installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
        if (QScreen* screen = Screen())
            connect(screen, &QScreen::availableGeometryChanged, this, &Placer::Retry);
        // What the X server says of the window, which its widget may not hear of.
        QWindow* handle = window.windowHandle();
        for (auto changed :
             {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
            connect(handle, changed, this, &Placer::Retry);
    }

    ~Placer() override {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    void Place() {
        if (!window_ || (besidePanel_ && !panel_) || !Screen())
            return;
        const Layout now = Now();
        // Where it was put, it is left while nothing changed; put elsewhere, by the window manager, while
        // it lies clear.
        const QRect frame = FrameOf(*window_);
        const bool clear = now.area.contains(frame) && !frame.intersects(now.panel);
        judged_ = now.frame;
        // Framed and on screen, the X server may hold another geometry than the one the window was last
        // given: the window manager's late answer to an earlier request can come after a later one and
        // undo it, with no event of the widget's. The last request is then sent again, whole.
        const QRect server = window_->windowHandle()->geometry();
        if (placements_ > 0 && window_->geometry() == placed_ && now == last_ && Settled() &&
            server != placed_) {
            if (++reasks_ <= kMostPlacements)
                window_->windowHandle()->setGeometry(placed_);
            return;
        }
        if (placements_ > 0 && (window_->geometry() == placed_ ? now == last_ : clear))
            return;
        if (++placements_ > kMostPlacements) {
            End();
            return;
        }
        last_ = now;
        const QMargins margins = now.frame.isNull() && panel_ ? FrameMargins(*panel_) : now.frame;
        const QSize frameSize = SizeOf(margins);
        QSize size = now.size;
        if (least_.isValid()) {
            const QSize fitted =
                FitBesidePanel(now.panel, size + frameSize, least_ + frameSize, now.area) - frameSize;
            if (!fitted.isEmpty())
                size = fitted;
        }
        const QPoint at = panel_ ? BesidePanel(now.panel, now.keys, size + frameSize, now.area)
                                 : OnScreen(at_, size + frameSize, now.area);
        if (!panel_ && now.frame.isNull()) {
            // The frame is not known yet: the window manager puts the frame itself at the place.
            window_->move(at);
            placed_ = window_->geometry();
            Asked(placed_);
            return;
        }
        // The window's own rectangle: the position of a frame that the window manager has not drawn yet
        // would be taken for the window's.
        const QRect geometry(at + QPoint(margins.left(), margins.top()), size);
        placed_ = geometry;
        Asked(geometry);
        // Lowered first, so that no resize of Qt's comes between; kept at the least where that fits.
        if (least_.isValid())
            window_->setMinimumSize(window_->minimumSize().boundedTo(size));
        window_->setGeometry(geometry);
        if (least_.isValid())
            window_->setMinimumSize(least_.boundedTo(size));
    }

    void End() {
        if (ended_)
            return;
        ended_ = true;
        // Gone from the window at once, so that a placement that follows makes its own.
        setParent(nullptr);
        deleteLater();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (ended_ || !window_ || (besidePanel_ && !panel_))
            return QObject::eventFilter(watched, event);
        if (watched == window_) {
            switch (event->type()) {
            case QEvent::Hide:
                End();
                break;
            case QEvent::Move:
            case QEvent::Resize:
                // The window system's report of a place or a size the program never asked for, once the
                // window is on screen in its frame, is the user's: only they move it then.
                if (event->spontaneous() && Settled() && !IsAsked(event->type())) {
                    End();
                    break;
                }
                if (!event->spontaneous())
                    Asked(window_->geometry());
                // Also the window manager's, as it frames the window, and one that the program asked for.
                Retry();
                break;
            case QEvent::WindowStateChange:
                // Maximised or minimised through the window manager.
                if (event->spontaneous() && exposed_)
                    End();
                break;
            default:
                break;
            }
        } else if (watched == window_->windowHandle()) {
            if (event->type() == QEvent::Expose) {
                exposed_ = exposed_ || window_->windowHandle()->isExposed();
                Retry();
            } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress) {
                End();
            }
        } else if (watched == panel_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                         event->type() == QEvent::Show)) {
            Retry();
        }
        return QObject::eventFilter(watched, event);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (ended_ || type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const xcb_window_t changed = reinterpret_cast<const xcb_property_notify_event_t*>(event)->window;
        if (changed == IdOf(window_) || (panel_ && changed == IdOf(panel_)))
            Retry();
        return false;
    }

private:
    // Queued: Qt takes the change in after the filters have seen it.
    void Retry() {
        if (retrying_ || ended_)
            return;
        retrying_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                retrying_ = false;
                if (!ended_ && window_ && window_->isVisible() &&
                    (!besidePanel_ || (panel_ && panel_->isVisible())))
                    Place();
            },
            Qt::QueuedConnection);
    }

    QScreen* Screen() const {
        const QWidget* on = panel_ ? panel_.data() : window_.data();
        QScreen* screen = on ? on->screen() : nullptr;
        return screen ? screen : QGuiApplication::primaryScreen();
    }

    // Called only with the window and, for a window beside it, the panel there.
    Layout Now() const {
        const QScreen* screen = Screen();
        return {FrameMargins(*window_), panel_ ? FrameOf(*panel_) : QRect(),
                panel_ ? KeysOf(*panel_) : QRect(), screen ? screen->availableGeometry() : QRect(),
                least_.isValid() ? wanted_ : window_->size()};
    }

    void Asked(const QRect& geometry) {
        if (std::find(asked_.begin(), asked_.end(), geometry) == asked_.end())
            asked_.push_back(geometry);
    }

    // A place or a size that the program gave the window, or the window manager's answer to it: the X
    // server's report of one may come late, after another was asked for, and a report of a place may come
    // with the size of another. A window manager keeps a window it frames on the screen and within the
    // least size it was given, so an asked place whose frame ran off the screen comes back moved in, and an
    // asked size too large for it comes back smaller, one below the least larger.
    bool IsAsked(QEvent::Type change) const {
        const QRect now = window_->geometry();
        const QMargins margins = FrameMargins(*window_);
        const QSize frameSize = SizeOf(margins);
        const QScreen* screen = Screen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        return std::any_of(asked_.begin(), asked_.end(), [&](const QRect& asked) {
            if (change == QEvent::Move) {
                const QRect frame = asked.marginsAdded(margins);
                const QPoint movedIn = OnScreen(frame.topLeft(), frame.size(), area);
                return asked.topLeft() == now.topLeft() ||
                       movedIn + QPoint(margins.left(), margins.top()) == now.topLeft();
            }
            return asked.size() == now.size() ||
                   asked.size().boundedTo(area.size() - frameSize) == now.size() ||
                   (least_.isValid() && asked.size().expandedTo(least_) == now.size());
        });
    }

    // On screen in its frame, and where it stands was worked out with that frame.
    bool Settled() const {
        const QMargins frame = FrameMargins(*window_);
        return exposed_ && !frame.isNull() && judged_ == frame;
    }

    QPointer<QWidget> window_;
    QPointer<const QWidget> panel_;
    const bool besidePanel_;
    const QSize least_;
    const QSize wanted_;
    const QPoint at_;
    Layout last_;
    QRect placed_;
    std::vector<QRect> asked_;
    QMargins judged_;
    int placements_ = 0;
    int reasks_ = 0;
    bool exposed_ = false;
    bool retrying_ = false;
    bool ended_ = false;
};

} // namespace

QPoint BesidePanel(const QRect& panel, const QRect& keys, const QSize& window, const QRect& screen) {
    // Beside the panel from its top or left edge, slid back onto the screen along that side.
    const std::array<QRect, 4> sides = SidesOf(panel, screen);
    const std::array<QPoint, 4> starts = {QPoint(sides[0].left(), panel.top()),
                                          QPoint(panel.left(), sides[1].top()),
                                          QPoint(sides[2].right() + 1 - window.width(), panel.top()),
                                          QPoint(panel.left(), sides[3].bottom() + 1 - window.height())};
    for (size_t i = 0; i < sides.size(); ++i)
        if (Holds(sides[i].size(), window))
            return OnScreen(starts[i], window, sides[i]);
    // Over the panel, as little of it as can be and none of its keys: the least is covered at a corner
    // of the screen, or, where the window is as wide or as high as the screen, at an end of it.
    const QPoint start = OnScreen(starts.back(), window, screen);
    const QPoint last = OnScreen(screen.bottomRight(), window, screen);
    std::optional<QPoint> best;
    int bestCovered = 0;
    for (const int y : {screen.top(), last.y(), start.y()})
        for (const int x : {screen.left(), last.x(), start.x()}) {
            const QRect frame(OnScreen(QPoint(x, y), window, screen), window);
            const QRect covered = frame & panel;
            if (frame.intersects(keys) || (best && Area(covered.size()) >= bestCovered))
                continue;
            best = frame.topLeft();
            bestCovered = Area(covered.size());
        }
    return best ? *best : start;
}

QSize FitBesidePanel(const QRect& panel, const QSize& wanted, const QSize& least, const QRect& screen) {
    const std::array<QRect, 4> sides = SidesOf(panel, screen);
    QSize best;
    bool bestHoldsLeast = false;
    for (const QRect& side : sides) {
        if (side.isEmpty())
            continue;
        const QSize fitted = wanted.boundedTo(side.size());
        if (fitted == wanted)
            return wanted;
        const bool holdsLeast = Holds(fitted, least);
        if (!best.isValid() || (holdsLeast && !bestHoldsLeast) ||
            (holdsLeast == bestHoldsLeast && Area(fitted) > Area(best))) {
            best = fitted;
            bestHoldsLeast = holdsLeast;
        }
    }
    return best.isValid() ? best : wanted;
}

namespace {

void StartPlacer(QWidget& window, const QWidget* panel, const QSize& least, const QPoint& at) {
    // The platform window is made here so that its frame and first expose are seen.
    window.winId();
    if (QObject* old =
            window.findChild<QObject*>(QString::fromLatin1(Placer::kName), Qt::FindDirectChildrenOnly))
        static_cast<Placer*>(old)->End();
    (new Placer(window, panel, least, at))->Place();
}

} // namespace

void PlaceBesidePanel(QWidget& window, const QWidget* panel, const QSize& least) {
    if (panel && panel->isVisible())
        StartPlacer(window, panel, least, QPoint());
}

void PlaceOnScreen(QWidget& window, const QPoint& at) {
    StartPlacer(window, nullptr, QSize(), at);
}

} // namespace zep
