/*
 * Checks that FitCaption leaves a caption alone where it fits, else takes the largest smaller font
 * that fits, and cuts the text only at the smallest size. The widths tried are fractions of the
 * caption's own measured width, so they scale with the font in use.
 */
#include "skin/CaptionFit.h"
#include "skin/SkinDialog.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace zep {
namespace {

TEST(CaptionFitTest, ACaptionKeepsItsSizeShrinksToTheLargestThatFitsOrIsCutShortAtTheSmallest) {
    const QFont font = SkinCaptionFont();
    const QString caption = QStringLiteral("Display Copyright Dialog");
    const int own = CaptionWidth(font, caption);
    struct Case {
        int width;
        bool whole;
    } cases[] = {{own, true}, {own - 1, true}, {own * 3 / 4, true}, {own / 3, false}, {8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const FittedCaption fitted = FitCaption(font, caption, c.width);
        EXPECT_LE(CaptionWidth(fitted.font, fitted.text), c.width);
        EXPECT_EQ(fitted.text == caption, c.whole);
        EXPECT_EQ(fitted.font.bold(), font.bold());
        if (c.width == own) {
            EXPECT_EQ(fitted.font.pixelSize(), font.pixelSize());
        } else if (c.whole) {
            // One pixel larger would not fit.
            QFont larger = fitted.font;
            larger.setPixelSize(fitted.font.pixelSize() + 1);
            EXPECT_GT(CaptionWidth(larger, caption), c.width);
        } else {
            EXPECT_EQ(fitted.font.pixelSize(), kSmallestCaptionPixels);
            // A width of 8 may have no room even for the ellipsis, so an empty text is as good as
            // one that ends in it.
            EXPECT_TRUE(fitted.text.isEmpty() || fitted.text.endsWith(QChar(0x2026)))
                << fitted.text.toStdString();
        }
    }
}

} // namespace
} // namespace zep
