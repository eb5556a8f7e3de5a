#pragma once

#include <QColor>
#include <QString>

class QFont;
class QPainter;
class QRect;

namespace zep {

// The value texts of the editors' keys: light on the dark value window.
inline const QColor kValueShadow{200, 200, 200};
inline const QColor kValueText{255, 200, 200};

// A caption centred on one line in area, fitted to it, over its shadow shift pixels right and down.
void PaintShadowedCaption(QPainter& painter, const QRect& area, const QString& text, const QFont& font,
                          const QColor& shadow, const QColor& colour, int shift = 2);
// A key's caption over the whole key, in the colours of the skin.
void PaintKeyCaption(QPainter& painter, const QRect& key, const QString& caption);
// A value key: the label in the skin font in the key's upper half, the value in the value window
// of the key's bitmap. key is the key's rectangle in the painter's coordinates.
void PaintValueCaptions(QPainter& painter, const QRect& key, int bitmapId, const QString& label,
                        const QString& value);

} // namespace zep
