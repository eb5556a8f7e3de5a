/*
 * Checks what the compose notices and the row of progress stars send to a display that records its
 * calls. The fixture sets a known style name and empties the star row, because both are shared
 * state that outlasts a test. A RecordingComposeDisplay installs itself when constructed, so a
 * test declares one first, then calls the functions and reads its calls and redraws.
 */
#include "compose/run/TuneDisplay.h"
#include "compose/shared/ComposeWorkspace.h"
#include "music/common/AppFlags.h"
#include "music/common/ProgressStars.h"
#include "style/StyleTable.h"
#include "support/ComposeStateGuard.h"
#include "support/RecordingComposeDisplay.h"
#include "support/TestPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zep {
namespace {

using ::testing::ElementsAre;

class ComposeDisplayTest : public ::testing::Test {
protected:
    ComposeDisplayTest() {
        CurrentStyle.SetStyleName("Waltz");
        ClearProgressStars();
    }
    ~ComposeDisplayTest() override {
        Workspace.SetOutputNumber(0);
        ClearProgressStars();
    }

    test::ComposeStateGuard guard;
    test::TestPlatform platform;
};

TEST_F(ComposeDisplayTest, TheDisplayIsToldTheTuneAndTheStyle) {
    test::RecordingComposeDisplay display;
    // Output number 107 shows as 07 in both the file name and the title: the hundred is dropped.
    Workspace.SetOutputNumber(107);
    EXPECT_EQ(Workspace.OutputName(), "MYMIDI07.MID");
    ShowComposingTitle();
    AdvanceProgressStars();
    ShowPlayingMessage();
    // The playing message empties the star row, yet the redraw count of 1 below comes from the
    // single star alone.
    EXPECT_EQ(ProgressStarText(), "");
    AppMode = kModeConvert;
    ShowPlayingMessage();
    ShowStyleSavedMessage();
    ShowSavedAsMessage();
    KeepDisplayAwake();
    EXPECT_THAT(display.calls, ElementsAre("title 07 Waltz", "playing Waltz", "playing converted Waltz",
                                           "style saved", "saved as MYMIDI07.MID", "awake"));
    EXPECT_EQ(display.redraws, 1);
}

TEST_F(ComposeDisplayTest, TheTwentyFirstStarIsShownOnceBeforeTheRowStartsAgain) {
    test::RecordingComposeDisplay display;
    for (int i = 0; i < 21; ++i)
        AdvanceProgressStars();
    EXPECT_EQ(ProgressStarText().size(), 21u);
    AdvanceProgressStars();
    EXPECT_EQ(ProgressStarText(), "*");
    ProgressResetCallback();
    EXPECT_EQ(ProgressStarText(), "*");
    EXPECT_EQ(ProgressStarCallback(), 0);
    EXPECT_EQ(ProgressStarText(), "**");
}

TEST_F(ComposeDisplayTest, TheSlowStarsComeEveryThirdCall) {
    test::RecordingComposeDisplay display;
    std::vector<size_t> stars;
    // Where the counter stands is left from earlier calls: the pattern repeats every three.
    for (int i = 0; i < 9; ++i) {
        AdvanceProgressStarsSlow();
        stars.push_back(ProgressStarText().size());
    }
    // Nine calls span three full cycles, so they add three stars wherever the counter began. Calls
    // that add no star still redraw the row.
    EXPECT_EQ(stars.back(), 3u);
    for (size_t i = 3; i < stars.size(); ++i)
        EXPECT_EQ(stars[i] - stars[i - 3], 1u);
    EXPECT_EQ(display.redraws, 9);
}

TEST_F(ComposeDisplayTest, WithoutADisplayNothingIsShown) {
    ShowComposingTitle();
    AdvanceProgressStars();
    ShowPlayingMessage();
    EXPECT_EQ(platform.messages.Count(), 0u);
    {
        test::RecordingComposeDisplay display;
        EXPECT_EQ(&CurrentComposeDisplay(), &display);
    }
    // This display is alive but detached by the null pointer, so its empty call list shows that
    // the title no longer reaches it.
    test::RecordingComposeDisplay later;
    SetComposeDisplay(nullptr);
    ShowComposingTitle();
    EXPECT_TRUE(later.calls.empty());
}

} // namespace
} // namespace zep
