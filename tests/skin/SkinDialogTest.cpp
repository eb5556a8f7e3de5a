/*
 * Drives a small skinned dialog with mouse and key events and compares what it paints with the
 * loaded bitmaps. The probe lays out OK and two overlapping buttons when the dialog is
 * initialised, and sends painting and presses down either the standard or the toggle path. A press
 * picks a button, the release brings its normal face back, and a release after a press on OK
 * closes the dialog. Esc, close() and reject() must leave it open.
 */
#include "skin/SkinDialog.h"
#include "skin/SkinBitmaps.h"
#include "support/TestPlatform.h"
#include "tests/skin/SkinTestSupport.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace zep {
namespace {

// A skinned dialog with OK and two overlapping buttons (the overlap is x 100..120, y 40..60) on the
// placeholders of the two-list template; with toggles, button 2 is switched on.
class ProbeDialog : public SkinDialog {
public:
    explicit ProbeDialog(bool toggles = false) : SkinDialog(764), toggles_(toggles) {}

protected:
    void OnInitDialog() override {
        InitSkin(this, 3);
        const int captions[] = {0, 1, 2};
        SetCaptionList(3, captions);
        SetBackground(SkinBitmap(394), Control(2066), 346, 144);
        InitOkSkinButton(buttons[0], "OK", Control(2067), 96);
        // A Box is given as left, right, top, bottom, unlike a QRect: this one spans x 20 to 120
        // and y 20 to 60, which the tests write as {20, 20, 100, 40}.
        Fill(buttons[1], {20, 120, 20, 60}, 2068, 753, 755, "One");
        Fill(buttons[2], {100, 200, 40, 80}, 2069, 756, 757, "Two");
        buttons[2].toggled = toggles_ ? 1 : 0;
        MoveSkinButtons(3, buttons.data());
    }
    void OnPaint() override {
        if (!toggles_)
            return SkinDialog::OnPaint();
        // The captions come after the buttons, or the bitmaps would cover them.
        PaintToggleButtons();
        DrawToggleCaptions();
    }
    void OnLButtonDown(int x, int y) override {
        if (toggles_)
            ToggleLButtonDown(x, y);
        else
            StandardLButtonDown(x, y);
    }

private:
    struct Box {
        int left, right, top, bottom;
    };
    void Fill(SkinButton& b, Box r, int controlId, int normal, int pressed, const char* caption) {
        b.left = r.left;
        b.right = r.right;
        b.top = r.top;
        b.bottom = r.bottom;
        b.placeholder = Control(controlId);
        b.normalBitmap = SkinBitmap(normal);
        b.pressedBitmap = SkinBitmap(pressed);
        SetSkinCaption(b, caption);
    }
    bool toggles_;
};

class SkinDialogTest : public ::testing::Test {
protected:
    // The bitmaps are loaded once for the suite, while gtest builds the fixture, and platform with
    // it, anew for each test, so the beeps are counted from the start each time.
    static void SetUpTestSuite() { LoadSkinBitmaps(); }
    test::TestPlatform platform;
};

// Compares points near the edges of a placeholder (away from its caption) with the bitmap it should
// show; a bitmap larger than its placeholder is cut at the placeholder's edges.
void ExpectShows(QWidget& dialog, QRect placeholder, int bitmapId) {
    const QImage shot = test::Pixels(dialog);
    // Both images are RGB32, so that alpha, which QColor's comparison also looks at, cannot make
    // equal colours differ.
    const QImage art = SkinBitmap(bitmapId)->toImage().convertToFormat(QImage::Format_RGB32);
    const int w = std::min(art.width(), placeholder.width()),
              h = std::min(art.height(), placeholder.height());
    const QPoint topLeft = placeholder.topLeft();
    // For the 41 by 42 art of OK the points are (5, 4), (35, 4) and (8, 21).
    for (QPoint at : {QPoint(5, 4), QPoint(w - 6, 4), QPoint(8, h / 2)})
        EXPECT_EQ(shot.pixelColor(topLeft + at), art.pixelColor(at))
            << "bitmap " << bitmapId << " at " << at.x() << "," << at.y();
}

TEST_F(SkinDialogTest, DrawsBackgroundAndEachButtonBitmapAtItsRectangle) {
    ProbeDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(dialog.size(), QSize(346, 144));
    ExpectShows(dialog, {0, 0, 346, 144}, 394);
    ExpectShows(dialog, {302, 96, 41, 42}, 396);
    // The points for button 1 stay clear of the overlap, the first being (25, 24). Button 2's
    // first point is (105, 44), inside it, so that check depends on the drawing order.
    ExpectShows(dialog, {20, 20, 100, 40}, 753);
    // Button 2 lies over button 1 where they overlap.
    ExpectShows(dialog, {100, 40, 100, 40}, 756);
}

TEST_F(SkinDialogTest, HitTestCountsBothBoundsAndTheLaterButtonWins) {
    ProbeDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    const struct {
        QPoint at;
        int index;
    } cases[] = {
        {{120, 30}, 1},  // right edge
        {{50, 60}, 1},   // bottom edge
        {{20, 20}, 1},   // top left corner
        {{121, 30}, -1}, // one past the right edge
        {{50, 61}, -1},  // one past the bottom edge
        {{110, 50}, 2},  // the overlap
        {{343, 138}, 0}, // OK's bottom right corner
        {{5, 5}, -1},
    };
    // A release keeps the last index, so a press outside every button has to set it to -1 itself.
    for (const auto& c : cases) {
        test::PressAt(dialog, c.at);
        EXPECT_EQ(dialog.PressedIndex(), c.index) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(dialog.HitControl(), c.index < 0 ? nullptr : dialog.Button(c.index).placeholder);
        test::ReleaseAt(dialog, {5, 5});
        if (c.index == 0)
            break; // OK ends the dialog
    }
}

TEST_F(SkinDialogTest, PressShowsThePressedBitmapAndReleaseTheNormalOne) {
    ProbeDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    test::PressAt(dialog, {30, 30});
    ExpectShows(dialog, {20, 20, 100, 40}, 755);
    test::ReleaseAt(dialog, {300, 10});
    ExpectShows(dialog, {20, 20, 100, 40}, 753);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.PressedIndex(), 1); // kept for the dialog's own handler
}

TEST_F(SkinDialogTest, DownOnOkAndUpAnywhereClosesWithOk) {
    ProbeDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    test::PressAt(dialog, {320, 110});
    test::ReleaseAt(dialog, {5, 5});
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(platform.messages.BeepCount(), 0);
}

TEST_F(SkinDialogTest, DownOutsideEveryButtonThenUpOnOkDrawsNothingAndStaysOpen) {
    ProbeDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    const QImage before = test::Pixels(dialog);
    // What counts is where the button went down: (250, 20) hits nothing, so the release on OK has
    // no pressed button to act on.
    test::PressAt(dialog, {250, 20});
    test::ReleaseAt(dialog, {320, 110});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(test::Pixels(dialog), before);
}

TEST_F(SkinDialogTest, EscAndTheCloseBoxOnlyBeep) {
    ProbeDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(platform.messages.BeepCount(), 1);
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
    EXPECT_EQ(platform.messages.BeepCount(), 2);
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
    EXPECT_EQ(platform.messages.BeepCount(), 3);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SkinDialogTest, EnterIsTheKeyboardsOk) {
    ProbeDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(SkinDialogTest, ExecReturnsWhenOkIsClicked) {
    ProbeDialog dialog;
    // Queued before exec() because exec() blocks: the timer fires inside its event loop, and the
    // click waits until the window is exposed.
    QTimer::singleShot(0, &dialog, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        test::ClickAt(dialog, {320, 110});
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

// Counts the pixels of a rectangle that have exactly one colour.
int CountColour(const QImage& image, QRect area, QColor colour) {
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. Blended pixels
    // at the edges of smooth text do not match, so the callers ask for more than none and not for
    // a fixed number.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

TEST_F(SkinDialogTest, ToggledButtonShowsItsPressedBitmapAndTheToggledCaptionColours) {
    ProbeDialog dialog(true);
    ASSERT_TRUE(test::ShowAndWait(dialog));
    ExpectShows(dialog, {100, 40, 100, 40}, 757);
    ExpectShows(dialog, {20, 20, 100, 40}, 753);
    const QImage shot = test::Pixels(dialog);
    // Both areas keep out of the overlap: two covers x 121 to 199 and y 41 to 79, one covers x 20
    // to 98 and y 20 to 38.
    const QRect two(121, 41, 79, 39), one(20, 20, 79, 19);
    EXPECT_GT(CountColour(shot, two, kToggledText), 0);
    EXPECT_EQ(CountColour(shot, two, kCaptionText), 0);
    EXPECT_GT(CountColour(shot, one, kCaptionText), 0);
    EXPECT_EQ(CountColour(shot, one, kToggledText), 0);
}

TEST(SkinButtonTest, CaptionIsCutToFitAndHitTestOfNoButtonsGivesNone) {
    SkinButton button;
    const std::string longText(500, 'x');
    const char* end = SetSkinCaption(button, longText.c_str());
    // Of the 500 characters 383 are kept, and the returned pointer stands on the zero that ends
    // them.
    EXPECT_EQ(end - button.caption, 383);
    EXPECT_EQ(button.caption[383], '\0');
    // Starts at 7 to show that the call writes -1 even with no buttons to look at.
    int index = 7;
    EXPECT_EQ(HitTestSkinButtons(0, 0, &index, &button, 0), nullptr);
    EXPECT_EQ(index, -1);
}

} // namespace
} // namespace zep
