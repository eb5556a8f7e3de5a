/*
 * Drives a PanelDisplay without any window: each test calls its Show or Set routines and reads the
 * lines back through Snapshot, TakeTitle or Text. Some routines also depend on globals, namely the
 * output type, the option to save a random style and the number of the style saved, so the fixture
 * saves these and restores them.
 */
#include "app/PanelDisplay.h"

#include "compose/run/BatchComposer.h"
#include "convert/OutputType.h"
#include "music/common/AppSettings.h"

#include <gtest/gtest.h>

namespace zep {
namespace {

// The file names shown are those of Standard MIDI Files.
class PanelDisplayTest : public ::testing::Test {
protected:
    // Members are initialized before this body runs, so savedType_ already holds the earlier
    // output type when it is replaced here.
    PanelDisplayTest() { OutputType = kOutputSmfGm; }
    ~PanelDisplayTest() override {
        OutputType = savedType_;
        RandomStyleSavedNumber = savedNumber_;
        AppSettings.SaveRandomStyle = saved_;
    }
    PanelDisplay display;
    int32_t saved_ = AppSettings.SaveRandomStyle;
    int32_t savedType_ = OutputType.load();
    int32_t savedNumber_ = RandomStyleSavedNumber.load();
};

TEST_F(PanelDisplayTest, TheRoutinesWriteTheirLines) {
    display.ShowComposingTitle("07", "Waltz");
    EXPECT_EQ(display.TakeTitle(), "[07] Waltz");
    // Taking the title removes it, so a second call finds none.
    EXPECT_EQ(display.TakeTitle(), std::nullopt);
    EXPECT_EQ(display.Snapshot().status, "Now composing Waltz");
    display.ShowPlayingMessage(true, "Waltz");
    EXPECT_EQ(display.Snapshot().status, "Converted to Waltz");
    display.ShowSavedAsMessage("MYMIDI07.mld");
    EXPECT_EQ(display.Snapshot().detail, "The file is saved as MYMIDI07.mld");
    display.ShowOutputFileName(5);
    EXPECT_EQ(display.Snapshot().detail, "Output file is MYMIDI05.MID");
    // With this output type the call leaves the line alone: the detail still names file 05, not
    // 06.
    OutputType = 4;
    display.ShowOutputFileName(6);
    EXPECT_EQ(display.Snapshot().detail, "Output file is MYMIDI05.MID");
}

TEST_F(PanelDisplayTest, TheStyleSavedTextComesOnlyWhenAStyleFileWasWritten) {
    const struct {
        int32_t option, savedNumber;
        const char* detail;
    } cases[] = {{1, -1, ""}, {0, 3, ""}, {1, 3, "The style is saved as style03.dat"}};
    for (const auto& c : cases) {
        AppSettings.SaveRandomStyle = c.option;
        RandomStyleSavedNumber = c.savedNumber;
        // The filler text proves that the routine empties the line when it has nothing to report,
        // rather than leaving it untouched.
        display.SetDetail("before");
        display.ShowStyleSavedMessage();
        EXPECT_EQ(display.Snapshot().detail, c.detail) << c.option << " " << c.savedNumber;
    }
}

TEST_F(PanelDisplayTest, TextIsBoundedWithoutCuttingACharacter) {
    display.SetCaption(std::string(300, 'c'));
    // Two-byte characters: a cut inside one is moved before it.
    std::string wide;
    for (int i = 0; i < 200; ++i)
        wide += "\xC3\xA9";
    display.SetStatus(wide);
    display.SetDetail(std::string(300, 'd'));
    const auto lines = display.Snapshot();
    EXPECT_EQ(lines.caption.size(), kDisplayLineBytes);
    // The 400 bytes come down to 127 whole characters of two bytes each.
    EXPECT_EQ(lines.status.size(), 254u);
    EXPECT_EQ(display.Text().size(), kDisplayTextBytes);
    // A limit smaller than the first character leaves nothing, not half of it.
    EXPECT_EQ(BoundedText("\xC3\xA9", 1), "");
}

} // namespace
} // namespace zep
