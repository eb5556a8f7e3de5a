#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <vector>

class QWidget;

namespace zep::test {

// One text as a window drew it: the font and pen it was drawn with and where it landed, in the
// window's pixels.
struct DrawnText {
    QString text;
    QFont font;
    QColor colour;
    QRectF advance; // from the pen position across the text's advance, ascent to descent
    QRectF ink;     // the glyphs themselves
};

// A window painted whole with its texts held apart: the art is everything it draws but the texts.
struct TextsAndArt {
    std::vector<DrawnText> texts; // in drawing order
    QImage art;
};
TextsAndArt PaintTextsApart(QWidget& window);

// The texts as they are seen: of a text drawn again at once a pixel or two away, as a caption over
// its shadow, and of one drawn again at the same place, only the last pass.
std::vector<DrawnText> LastPasses(const std::vector<DrawnText>& texts);

// WCAG contrast ratio of two colours, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b);

} // namespace zep::test
