/*
 * Finds the largest pixel size at which a caption fits a width, stepping down one pixel at a time
 * and measuring with CaptionWidth, and elides the text at the smallest size.
 */
#include "skin/CaptionFit.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace zep {

int CaptionWidth(const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    // The ink of a slanted glyph can reach past the advance, so the larger of the two counts; 41.2
    // becomes 42.
    const qreal ink = metrics.tightBoundingRect(text).right();
    return static_cast<int>(std::ceil(std::max(metrics.horizontalAdvance(text), ink)));
}

FittedCaption FitCaption(const QFont& font, const QString& text, int width) {
    QFont sized = font;
    // pixelSize() is -1 for a font sized in points; the height of the font is the starting size
    // then.
    const int own = font.pixelSize() > 0 ? font.pixelSize() : QFontMetricsF(font).height();
    for (int pixels = own; pixels >= kSmallestCaptionPixels; --pixels) {
        sized.setPixelSize(pixels);
        if (CaptionWidth(sized, text) <= width)
            return {sized, text};
    }
    // A font of 7 pixels skips the loop above and keeps its 7 here instead of growing to 9.
    sized.setPixelSize(std::min(own, kSmallestCaptionPixels));
    const QFontMetricsF metrics(sized);
    // The room shrinks until CaptionWidth, which also counts overhanging ink, accepts the result;
    // a width of 0 or less skips the loop.
    for (int room = width; room > 0; --room) {
        QString elided = metrics.elidedText(text, Qt::ElideRight, room);
        if (CaptionWidth(sized, elided) <= width)
            return {sized, elided};
    }
    return {sized, QString()};
}

} // namespace zep
