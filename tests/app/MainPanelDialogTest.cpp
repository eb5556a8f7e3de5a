#include "app/MainPanelDialog.h"
#include "app/SkinBitmaps.h"
#include "music/AppSettings.h"
#include "support/TestPlatform.h"
#include "tests/app/SkinTestSupport.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace zep {
namespace {

class MainPanelDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadSkinBitmaps(); }
    void SetUp() override { saved_ = AppSettings.TuneNumber; }
    void TearDown() override { AppSettings.TuneNumber = saved_; }
    test::TestPlatform platform;
    int32_t saved_ = 0;
};

TEST_F(MainPanelDialogTest, TitleCarriesTheTuneNumberInTwoDigits) {
    for (auto [tune, title] : {std::pair{0, "ZEP [00]"}, {7, "ZEP [07]"}, {99, "ZEP [99]"}}) {
        AppSettings.TuneNumber = tune;
        MainPanelDialog panel;
        ASSERT_TRUE(test::ShowAndWait(panel));
        EXPECT_EQ(panel.windowTitle(), title);
        EXPECT_EQ(panel.size(), QSize(400, 210));
    }
}

TEST_F(MainPanelDialogTest, RegionsOfComposeMode) {
    const struct {
        int x, y, region;
    } cases[] = {{169, 169, 1}, {300, 198, 1}, {301, 170, -1}, {302, 170, 2}, {84, 200, 3},
                 {376, 50, 4},  {265, 69, 5},  {13, 123, 6},   {71, 112, 7},  {72, 84, 8},
                 {24, 161, 9},  {63, 189, 9},  {64, 189, -1},  {0, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(MainPanelDialog::HitTest(c.x, c.y), c.region) << c.x << "," << c.y;
}

TEST_F(MainPanelDialogTest, PowerEmitsOnMouseDownAndOtherKeysDoNot) {
    MainPanelDialog panel;
    ASSERT_TRUE(test::ShowAndWait(panel));
    QSignalSpy power(&panel, &MainPanelDialog::powerPressed);
    test::ClickAt(panel, {330, 45});  // Help
    test::ClickAt(panel, {200, 180}); // Compose
    EXPECT_EQ(power.count(), 0);
    test::PressAt(panel, {40, 170});
    EXPECT_EQ(power.count(), 1);
    const QImage shot = test::Pixels(panel);
    const QImage pressed = SkinBitmap(736)->toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shot.pixelColor(14 + 3, 147 + 50), pressed.pixelColor(3, 50));
    test::ReleaseAt(panel, {40, 170});
}

TEST_F(MainPanelDialogTest, EscEnterAndTheCloseBoxTakeThePowerRoad) {
    MainPanelDialog panel;
    ASSERT_TRUE(test::ShowAndWait(panel));
    QSignalSpy power(&panel, &MainPanelDialog::powerPressed);
    QTest::keyClick(&panel, Qt::Key_Escape);
    QTest::keyClick(&panel, Qt::Key_Return);
    panel.close();
    EXPECT_EQ(power.count(), 3);
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(MainPanelDialogTest, DrawsItsKeysAndKeepsAScreenshotForReview) {
    AppSettings.TuneNumber = 0;
    MainPanelDialog panel;
    ASSERT_TRUE(test::ShowAndWait(panel));
    const QImage shot = test::Pixels(panel);
    const struct {
        int id, left, top;
    } keys[] = {{739, 168, 168}, {737, 83, 166}, {738, 301, 167}, {678, 14, 147}, {741, 242, 34}};
    for (const auto& k : keys) {
        const QImage art = SkinBitmap(k.id)->toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shot.pixelColor(k.left + 2, k.top + art.height() - 3), art.pixelColor(2, art.height() - 3))
            << k.id;
    }
    // The shot from a real X server is the one to look at; others get the platform in the name.
    const QString platform = QGuiApplication::platformName();
    const auto file = test::SaveArtifact(
        panel, platform == "xcb" ? "main-panel.png" : "main-panel-" + platform.toStdString() + ".png");
    EXPECT_TRUE(std::filesystem::exists(file));
    std::printf("main panel screenshot: %s\n", file.string().c_str());
}

} // namespace
} // namespace zep
