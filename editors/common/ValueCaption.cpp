#include "editors/common/ValueCaption.h"

#include "skin/CaptionFit.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinDialog.h"

#include <QPainter>
#include <QRect>

namespace zep {

namespace {
// Keeps a caption off the rounded edge of its key or window.
constexpr int kInset = 4;
} // namespace

void PaintShadowedCaption(QPainter& painter, const QRect& area, const QString& text, const QFont& font,
                          const QColor& shadow, const QColor& colour, int shift) {
    if (text.isEmpty())
        return;
    const FittedCaption fitted = FitCaption(font, text, area.width() - 2 * (shift + kInset));
    painter.setFont(fitted.font);
    painter.setPen(shadow);
    painter.drawText(area.translated(shift, shift), Qt::AlignCenter | Qt::TextSingleLine, fitted.text);
    painter.setPen(colour);
    painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, fitted.text);
}

void PaintKeyCaption(QPainter& painter, const QRect& key, const QString& caption) {
    PaintShadowedCaption(painter, key, caption, SkinCaptionFont(), kCaptionShadow, kCaptionText);
}

void PaintValueCaptions(QPainter& painter, const QRect& key, int bitmapId, const QString& label,
                        const QString& value) {
    const QRect upper(key.left(), key.top(), key.width(), key.height() / 2);
    PaintShadowedCaption(painter, upper, label, SkinFont(), kCaptionShadow, kCaptionText);
    QRect window = SkinValueWindow(bitmapId);
    if (window.isEmpty())
        window = QRect(0, key.height() / 2, key.width(), key.height() - key.height() / 2);
    // A light shadow two pixels off would double the letters on the dark window; one pixel lets
    // it read as their glow.
    PaintShadowedCaption(painter, window.translated(key.topLeft()), value, SkinFont(), kValueShadow,
                         kValueText, 1);
}

} // namespace zep
