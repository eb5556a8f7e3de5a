/*
 * Checks the bitmaps that LoadSkinBitmaps puts behind SkinBitmap: which ids have art, what size it
 * has, that a pressed face looks different, and that a picture file can take the place of drawn
 * art. The loaded bitmaps are shared by the whole process, so each test loads them first and then
 * reads them by id. The first test also paints every entry of SkinArtTable on one labelled sheet
 * and saves it under the build folder.
 */
#include "skin/SkinBitmaps.h"
#include "support/TestPlatform.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace zep {
namespace {

// The nine groups of bitmap ids the screens use, written out as the screens list them.
std::vector<int> GroupIds() {
    // Both ends of a range count, so {202, 204} gives three ids and {669, 669} one. The ranges do
    // not overlap and come to 280 ids.
    const std::vector<std::pair<int, int>> ranges = {
        {202, 204}, {669, 669}, {674, 675}, {678, 678}, {684, 684}, {726, 726}, {728, 728},
        {730, 734}, {736, 743}, {392, 393}, {409, 503}, {506, 506}, {713, 717}, {511, 533},
        {535, 535}, {696, 697}, {721, 722}, {767, 768}, {536, 536}, {538, 579}, {581, 585},
        {589, 592}, {778, 781}, {594, 635}, {686, 686}, {689, 690}, {692, 693}, {718, 719},
        {394, 394}, {396, 399}, {753, 753}, {755, 761}, {708, 708}, {272, 272}, {701, 704}};
    std::vector<int> ids;
    for (auto [first, last] : ranges)
        for (int id = first; id <= last; ++id)
            ids.push_back(id);
    return ids;
}

TEST(SkinBitmapsTest, EveryGroupIdHasArtAndNoOtherIdButTheProgramsOwnDoes) {
    LoadSkinBitmaps();
    const std::vector<int> ids = GroupIds();
    ASSERT_EQ(ids.size(), 280u);
    for (int id : ids)
        EXPECT_FALSE(SkinBitmap(id)->isNull()) << id;
    EXPECT_FALSE(SkinBitmap(kTimePlateBitmap)->isNull());
    // The one entry beyond the 280 is kTimePlateBitmap, so the table has to hold 281. 504 and 534
    // lie in gaps between the ranges and must give a null bitmap.
    EXPECT_EQ(SkinArtTable().size(), ids.size() + 1);
    EXPECT_TRUE(SkinBitmap(504)->isNull());
    EXPECT_TRUE(SkinBitmap(534)->isNull());

    // Every bitmap on one sheet, in id order, for a reviewer.
    QImage sheet(1320, 2400, QImage::Format_RGB32);
    sheet.fill(QColor(90, 90, 90));
    QPainter painter(&sheet);
    int x = 4, y = 4, rowHeight = 0;
    for (const SkinArtSpec& spec : SkinArtTable()) {
        const QPixmap* art = SkinBitmap(spec.id);
        // Starts a new row when the picture would pass the right edge. The 16 extra pixels are the
        // 12 above a picture that hold its label and a gap of 4.
        if (x + art->width() > sheet.width()) {
            x = 4;
            y += rowHeight + 16;
            rowHeight = 0;
        }
        painter.drawPixmap(x, y + 12, *art);
        painter.setPen(Qt::white);
        painter.drawText(x, y + 10, QString::number(spec.id));
        x += std::max(art->width(), 24) + 6;
        rowHeight = std::max(rowHeight, art->height());
    }
    painter.end();
    const auto folder = std::filesystem::path(ZEP_BUILD_DIR) / "artifacts";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(sheet.copy(0, 0, sheet.width(), std::min(sheet.height(), y + rowHeight + 16))
                    .save(QString::fromStdString((folder / "skin-bitmaps.png").string()), "PNG"));
}

TEST(SkinBitmapsTest, BitmapsTakeTheSizeOfTheRectanglesTheyAreDrawnOn) {
    LoadSkinBitmaps();
    // The last five are drawn at several sizes: the smallest decides.
    const struct {
        int id, width, height;
    } cases[] = {{726, 400, 210}, {394, 346, 144}, {708, 346, 288}, {272, 644, 464},
                 {396, 41, 42},   {393, 145, 37},  {550, 26, 31},   {558, 27, 31},
                 {560, 27, 27},   {722, 142, 39},  {760, 145, 40}};
    for (const auto& c : cases) {
        EXPECT_EQ(SkinBitmap(c.id)->width(), c.width) << c.id;
        EXPECT_EQ(SkinBitmap(c.id)->height(), c.height) << c.id;
    }
}

TEST(SkinBitmapsTest, PressedFaceDiffersFromNormal) {
    LoadSkinBitmaps();
    // The pressed id does not follow from the normal one: 396 goes with 397, but 393 with 392.
    const std::pair<int, int> pairs[] = {{396, 397}, {393, 392}, {678, 736},
                                         {541, 536}, {546, 562}, {481, 457}};
    for (auto [normal, pressed] : pairs)
        EXPECT_NE(SkinBitmap(normal)->toImage(), SkinBitmap(pressed)->toImage()) << normal;
}

TEST(SkinBitmapsTest, PngFileByIdReplacesTheDrawnArt) {
    test::TempFolder folder;
    QImage replacement(41, 42, QImage::Format_RGB32);
    replacement.fill(QColor(10, 200, 30));
    ASSERT_TRUE(replacement.save(QString::fromStdString((folder / "396.png").string()), "PNG"));
    // A file that cannot be read as a picture must leave the drawn art in place, which is compared
    // below with a fresh DrawSkinArt.
    std::ofstream(folder / "397.png") << "not a picture";

    LoadSkinBitmaps(folder.Path());
    EXPECT_EQ(SkinBitmap(396)->toImage().pixelColor(20, 20), QColor(10, 200, 30));
    const QPixmap drawn397 = DrawSkinArt(*std::find_if(SkinArtTable().begin(), SkinArtTable().end(),
                                                       [](const SkinArtSpec& s) { return s.id == 397; }));
    EXPECT_EQ(SkinBitmap(397)->toImage(), drawn397.toImage());
    // Loading without a folder brings the drawn art back; the green 396 would otherwise stay
    // loaded after this test.
    LoadSkinBitmaps();
    EXPECT_NE(SkinBitmap(396)->toImage().pixelColor(20, 20), QColor(10, 200, 30));
}

} // namespace
} // namespace zep
