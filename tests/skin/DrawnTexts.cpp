/*
 * Paints a window so that its texts come out as a list, with font, colour and boxes, and
 * everything else as a picture without them. PaintTextsApart renders the window onto a paint
 * device whose engine passes drawing calls on to a painter over the image but records text items
 * instead. LastPasses then thins such a list to the passes that are seen, and ContrastRatio
 * compares two colours, such as a text's and its background's.
 */
#include "tests/skin/DrawnTexts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace zep::test {

namespace {

// Draws everything on an image but the texts, which it keeps.
class ApartEngine : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating transforms, gradients or opacity before
    // the calls arrive here; the inner painter, which works on a plain image, handles them.
    ApartEngine(QImage& art, std::vector<DrawnText>& texts)
        : QPaintEngine(AllFeatures), art_(art), texts_(texts) {}
    bool begin(QPaintDevice*) override { return painter_.begin(&art_); }
    bool end() override { return painter_.end(); }
    Type type() const override { return User; }
    // Only the parts flagged as changed are copied, and the inner painter keeps the rest from
    // earlier calls. The pen and the transform matter for the texts too, as drawTextItem reads
    // both back from that painter. The font isn't copied, because each text item brings its own.
    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyTransform)
            painter_.setTransform(state.transform());
        if (dirty & DirtyPen)
            painter_.setPen(state.pen());
        if (dirty & DirtyBrush)
            painter_.setBrush(state.brush());
        if (dirty & DirtyBrushOrigin)
            painter_.setBrushOrigin(state.brushOrigin());
        if (dirty & DirtyBackground)
            painter_.setBackground(state.backgroundBrush());
        if (dirty & DirtyBackgroundMode)
            painter_.setBackgroundMode(state.backgroundMode());
        if (dirty & DirtyHints)
            painter_.setRenderHints(state.renderHints());
        if (dirty & DirtyCompositionMode)
            painter_.setCompositionMode(state.compositionMode());
        if (dirty & DirtyOpacity)
            painter_.setOpacity(state.opacity());
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        const QTransform& to = painter_.transform();
        // The point given is the left end of the baseline, so the box starts one ascent above it:
        // at (10, 20) with ascent 12, descent 3 and width 40 it is 40 by 15 at (10, 8). This box
        // and the ink box are then mapped to image coordinates, so texts of differently placed
        // child widgets can be compared.
        const QRectF advance(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        const QRectF ink = QFontMetricsF(item.font()).tightBoundingRect(item.text()).translated(at);
        const DrawnText drawn{item.text(), item.font(), painter_.pen().color(), to.mapRect(advance),
                              to.mapRect(ink)};
        // A text of several scripts (katakana and hiragana) comes in one item per script: the item
        // that starts where the last one ended, on its baseline and in its pen, goes on with it.
        const QPointF start = to.map(at);
        if (!texts_.empty() && start == nextPen_ && drawn.font == texts_.back().font &&
            drawn.colour == texts_.back().colour) {
            DrawnText& last = texts_.back();
            last.text += drawn.text;
            last.advance = last.advance.united(drawn.advance);
            last.ink = last.ink.united(drawn.ink);
        } else {
            texts_.push_back(drawn);
        }
        // Set after a joined item as well, so that a third item can go on from the second. It is
        // in image coordinates, like the start it is compared with.
        nextPen_ = to.map(at + QPointF(item.width(), 0));
    }
    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override {
        painter_.drawPixmap(r, pixmap, source);
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override {
        painter_.drawImage(r, image, source, flags);
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& offset) override {
        painter_.drawTiledPixmap(r, pixmap, offset);
    }
    void drawRects(const QRectF* rects, int count) override { painter_.drawRects(rects, count); }
    void drawRects(const QRect* rects, int count) override { painter_.drawRects(rects, count); }
    void drawLines(const QLineF* lines, int count) override { painter_.drawLines(lines, count); }
    void drawLines(const QLine* lines, int count) override { painter_.drawLines(lines, count); }
    void drawEllipse(const QRectF& r) override { painter_.drawEllipse(r); }
    void drawEllipse(const QRect& r) override { painter_.drawEllipse(r); }
    void drawPath(const QPainterPath& path) override { painter_.drawPath(path); }
    void drawPoints(const QPointF* points, int count) override { painter_.drawPoints(points, count); }
    void drawPoints(const QPoint* points, int count) override { painter_.drawPoints(points, count); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        Polygon(points, count, mode);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        Polygon(points, count, mode);
    }

private:
    template <class Point> void Polygon(const Point* points, int count, PolygonDrawMode mode) {
        switch (mode) {
        // An open line; drawPolygon would close it and fill it.
        case PolylineMode:
            painter_.drawPolyline(points, count);
            break;
        case ConvexMode:
            painter_.drawConvexPolygon(points, count);
            break;
        default:
            painter_.drawPolygon(points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
            break;
        }
    }

    // The image and the list belong to the caller and must outlive the engine.
    QImage& art_;
    std::vector<DrawnText>& texts_;
    QPainter painter_;
    // Far from any window, so that no text is taken for the continuation of one before it has been
    // recorded.
    QPointF nextPen_{-1e9, -1e9};
};

// A device the size of the window, at its resolution.
class ApartDevice : public QPaintDevice {
public:
    ApartDevice(const QWidget& window, QImage& art, std::vector<DrawnText>& texts)
        : window_(window), engine_(art, texts) {}
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    // The window's resolution is given for both the logical and the physical one, so that fonts
    // sized in points come out as large as in the window. The pixel ratio is 1, since the image
    // has one pixel for each unit of the window's size.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return window_.width();
        case PdmHeight:
            return window_.height();
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return window_.logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return window_.logicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects this ratio multiplied by its fixed-point scale, so the scale alone stands
            // for 1.
            return static_cast<int>(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    const QWidget& window_;
    // Mutable because paintEngine() is const but has to hand out a pointer that can be painted
    // through.
    mutable ApartEngine engine_;
};

// Relative luminance of an sRGB colour, from 0 for black to 1 for white. Each channel is made
// linear before it is weighted, and alpha is left out.
double Luminance(const QColor& colour) {
    auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// The tolerance given applies to the position only; the size must agree to half a pixel, so a
// shifted copy matches but a larger or smaller one doesn't.
bool Near(const QRectF& a, const QRectF& b, qreal pixels) {
    return std::abs(a.left() - b.left()) <= pixels && std::abs(a.top() - b.top()) <= pixels &&
           std::abs(a.width() - b.width()) <= 0.5 && std::abs(a.height() - b.height()) <= 0.5;
}

} // namespace

TextsAndArt PaintTextsApart(QWidget& window) {
    TextsAndArt painted;
    painted.art = QImage(window.size(), QImage::Format_RGB32);
    // Wherever the window paints nothing, this colour stays in the picture and stands out.
    painted.art.fill(Qt::magenta);
    ApartDevice device(window, painted.art, painted.texts);
    window.render(&device);
    return painted;
}

// Keeps the order of the passes that remain: for A, B and then A again at the same place, the
// result is B, A.
std::vector<DrawnText> LastPasses(const std::vector<DrawnText>& texts) {
    std::vector<DrawnText> last;
    for (size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& t = texts[i];
        // The same text follows at most 2.5 pixels away, as when a shadow is drawn before its
        // face, so this pass is dropped. Each pass is compared with the next one only: of three at
        // 0, 2 and 4 pixels the last alone is kept, though it is 4 away from the first.
        if (i + 1 < texts.size() && texts[i + 1].text == t.text && Near(texts[i + 1].ink, t.ink, 2.5))
            continue;
        // Drawn again on top, as a selection redraws its text: the later pass is the one seen.
        std::erase_if(
            last, [&](const DrawnText& kept) { return kept.text == t.text && Near(kept.ink, t.ink, 0.5); });
        last.push_back(t);
    }
    return last;
}

// The order of the colours doesn't matter. Equal colours give 1, and black on white gives 1.05 /
// 0.05 = 21; the 0.05 also keeps the divisor above zero for black.
double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace zep::test
