#pragma once

#include <QFont>
#include <QString>

namespace zep {

// Below this pixel size a caption is no longer read at a glance: it is cut short instead.
inline constexpr int kSmallestCaptionPixels = 9;

struct FittedCaption {
    QFont font;
    QString text;
};

// The caption in the largest size of the font, from its own size down to the smallest legible one,
// that is no wider than width; at the smallest size it is elided when even that is too wide.
FittedCaption FitCaption(const QFont& font, const QString& text, int width);

// The width the ink of a text takes in a font.
int CaptionWidth(const QFont& font, const QString& text);

} // namespace zep
