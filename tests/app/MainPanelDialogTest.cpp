/*
 * Drives the main panel with clicks, key presses, menu commands and drags, then checks what shows
 * for it: window title, display text, key visibility, pixels and message codes. A typical test
 * sets the program's globals (AppSettings, AppMode, the run flags), builds a panel, opens it and
 * only then sends input. Results are read back from the panel, from those same globals and from
 * the fixture's platform, whose clock can be advanced by hand and which records messages, beeps
 * and time slept. Globals and platform outlive a single panel, so loops over cases clear or preset
 * whatever the next case depends on. Tests that really compose also give the panel a BatchComposer
 * and let its run end before they finish.
 */
#include "app/MainPanelDialog.h"

#include "compose/run/BatchComposer.h"
#include "skin/SkinDialog.h"
#include "style/StyleTable.h"
#include "style/builtin/BuiltinStyles.h"
#include "tests/app/PanelDrag.h"
#include "tests/app/PanelFixture.h"
#include "tests/skin/ModalSupport.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

namespace zep {
namespace {

// Status and Detail each take a fresh snapshot of the display, so two calls may straddle a change
// made by another thread. Where a worker reports, it is joined before either is read.
class MainPanelDialogTest : public test::PanelFixture {
protected:
    bool Open(MainPanelDialog& panel) { return test::ShowAndWait(panel); }
    std::string Status(MainPanelDialog& panel) { return panel.Display().Snapshot().status; }
    std::string Detail(MainPanelDialog& panel) { return panel.Display().Snapshot().detail; }
};

// The title pads the tune number to two digits: 0 gives [00], 7 gives [07], and 99 is the largest
// one tried.
TEST_F(MainPanelDialogTest, OpensAtItsSizeTitledWithTheTuneNumber) {
    const struct {
        int tune;
        const char* title;
        bool inTray;
        const char* text;
    } cases[] = {
        {0, "ZEP [00]", true, "Compose Mode\nClick the icon on task bar\nto hide/show the window."},
        {7, "ZEP [07]", true, "Compose Mode\nClick the icon on task bar\nto hide/show the window."},
        {99, "ZEP [99]", true, "Compose Mode\nClick the icon on task bar\nto hide/show the window."},
        // Without a tray there is no icon to click: the mode's prompt stays.
        {7, "ZEP [07]", false, "Compose Mode\nPush Compose button to compose.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inTray);
        // Number and tray check are both in place before the panel is opened, because title and
        // opening text are compared straight afterwards.
        AppSettings.TuneNumber = c.tune;
        MainPanelDialog panel;
        panel.SetTrayCheck([&] { return c.inTray; });
        ASSERT_TRUE(Open(panel));
        EXPECT_EQ(panel.windowTitle(), c.title);
        EXPECT_EQ(panel.size(), QSize(400, 210));
        EXPECT_EQ(panel.Display().Text(), c.text);
    }
    EXPECT_EQ(platform.messages.Count(), 0u);
}

// HitTest needs no panel, only a mode and a point, and answers -1 where no key lies. Several
// points sit on either side of an edge: in Compose mode x 300 is still region 1, 301 belongs to
// none and 302 at the same height is region 2; in Convert mode region 10 includes x 367 but not
// 368.
TEST_F(MainPanelDialogTest, RegionsByMode) {
    const struct {
        int mode, x, y, region;
    } cases[] = {
        {kModeCompose, 169, 169, 1}, {kModeCompose, 300, 198, 1},  {kModeCompose, 301, 170, -1},
        {kModeCompose, 302, 170, 2}, {kModeCompose, 84, 200, 3},   {kModeCompose, 376, 50, 4},
        {kModeCompose, 265, 69, 5},  {kModeCompose, 13, 123, 6},   {kModeCompose, 71, 112, 7},
        {kModeCompose, 72, 84, 8},   {kModeCompose, 24, 161, 9},   {kModeCompose, 64, 189, -1},
        {kModeCompose, 300, 180, 1}, {kModeEdit, 105, 173, 1},     {kModeEdit, 225, 180, -1},
        {kModeEdit, 380, 170, -1},   {kModeEdit, 40, 130, 6},      {kModeEdit, 280, 45, -1},
        {kModeEdit, 246, 172, 10},   {kModeConvert, 367, 193, 10}, {kModeConvert, 368, 193, -1},
        {kModeConvert, 120, 180, 1}, {kModeConvert, 63, 189, 9},   {kModeConvert, 0, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainPanelDialog::HitTest(c.mode, c.x, c.y), c.region)
            << c.mode << ": " << c.x << "," << c.y;
}

// The steps depend on their order: the panel opens in Compose mode, so the first click must give
// Edit, the second Convert and the third Compose again.
TEST_F(MainPanelDialogTest, TheModeKeyCyclesTheModesWithTheirCaptionsAndKeys) {
    MainPanelDialog panel;
    panel.SetTrayCheck([] { return true; });
    ASSERT_TRUE(Open(panel));
    const struct {
        int mode;
        const char* text;
        bool nextShown, editShown;
    } steps[] = {
        {kModeEdit, "Edit Mode\nPush edit button to edit saved tune.\n", false, true},
        {kModeConvert, "Convert Mode\nPush Convert button to convert tune.\nConverts file format.", false,
         true},
        {kModeCompose, "Compose Mode\nClick the icon on task bar\nto hide/show the window.", true, false},
    };
    for (const auto& step : steps) {
        test::ClickAt(panel, kMode);
        EXPECT_EQ(AppMode.load(), step.mode);
        EXPECT_EQ(panel.Display().Text(), step.text);
        // A child of a hidden window never counts as visible in Qt, so these visibility checks
        // mean something only because the panel was opened first.
        EXPECT_EQ(panel.Control(1753)->isVisible(), step.nextShown) << step.mode;
        EXPECT_EQ(panel.Control(2071)->isVisible(), step.editShown) << step.mode;
        // Control 1752 stays on the panel in every mode but moves: its corner is at (168, 168) in
        // Compose mode and at (99, 166) in the other two.
        EXPECT_EQ(panel.Control(1752)->geometry().topLeft(),
                  step.mode == kModeCompose ? QPoint(168, 168) : QPoint(99, 166));
    }
    // While a tune plays the mode stays.
    PlayingFlag = 1;
    // The loop ended in Compose mode, so a click that was taken would show Edit here. The single
    // code also proves that the three earlier clicks raised no message.
    test::ClickAt(panel, kMode);
    EXPECT_EQ(AppMode.load(), kModeCompose);
    EXPECT_EQ(Codes(), std::vector<int>{1035});
}

// The display after the Setting key and back in Compose mode: with a tray, how to hide and show the
// panel; without one, the mode's prompt, and never the icon.
TEST_F(MainPanelDialogTest, TheTrayHintIsShownOnlyWhereThereIsATray) {
    // The same point that RegionsByMode expects in region 8.
    constexpr QPoint kSetting{72, 84};
    // Each step starts from the display the one before it left. With a tray, the Setting key
    // brings the hint in Compose and Edit mode but leaves the Convert prompt alone, and a change
    // of mode puts the new mode's own text back. Three Mode clicks bring the panel round to
    // Compose.
    const struct {
        QPoint key;
        const char *inTray, *withoutTray;
    } steps[] = {
        {kSetting, "Compose Mode\nClick the icon on task bar\nto hide/show the window.",
         "Compose Mode\nPush Compose button to compose.\n"},
        {kMode, "Edit Mode\nPush edit button to edit saved tune.\n",
         "Edit Mode\nPush edit button to edit saved tune.\n"},
        {kSetting, "Edit Mode\nClick the icon on task bar\nto hide/show the window.",
         "Edit Mode\nPush edit button to edit saved tune.\n"},
        {kMode, "Convert Mode\nPush Convert button to convert tune.\nConverts file format.",
         "Convert Mode\nPush Convert button to convert tune.\nConverts file format."},
        {kSetting, "Convert Mode\nPush Convert button to convert tune.\nConverts file format.",
         "Convert Mode\nPush Convert button to convert tune.\nConverts file format."},
        {kMode, "Compose Mode\nClick the icon on task bar\nto hide/show the window.",
         "Compose Mode\nPush Compose button to compose.\n"},
    };
    for (const bool inTray : {true, false}) {
        SCOPED_TRACE(inTray ? "in a tray" : "without a tray");
        AppMode = kModeCompose;
        MainPanelDialog panel;
        panel.SetTrayCheck([&] { return inTray; });
        ASSERT_TRUE(Open(panel));
        // The style count the Style dialog leaves is replaced by the hint.
        panel.Display().SetStatus("3 styles are selected.");
        for (const auto& step : steps) {
            // The answer has to be armed before the click, since the click does not return until
            // the dialog it opens is closed. The cast is unchecked and relies on that dialog being
            // a SkinDialog.
            if (step.key == kSetting)
                test::WhenModalOpens([](QWidget& top) { static_cast<SkinDialog&>(top).OnOK(); });
            test::ClickAt(panel, step.key);
            EXPECT_EQ(panel.Display().Text(), inTray ? step.inTray : step.withoutTray);
        }
    }
    EXPECT_TRUE(Codes().empty());
}

TEST_F(MainPanelDialogTest, NextAndPreviousMoveTheTuneNumberWithinItsRange) {
    AppSettings.TuneNumber = 98;
    MainPanelDialog panel;
    ASSERT_TRUE(Open(panel));
    // From 98 the number goes to 99, stays at 99 on the second Next instead of wrapping, and comes
    // back to 98.
    const struct {
        QPoint key;
        int tune;
        const char* title;
    } steps[] = {{kNext, 99, "ZEP [99]"}, {kNext, 99, "ZEP [99]"}, {kPrevious, 98, "ZEP [98]"}};
    for (const auto& step : steps) {
        test::ClickAt(panel, step.key);
        EXPECT_EQ(AppSettings.TuneNumber, step.tune);
        EXPECT_EQ(panel.windowTitle(), step.title);
        EXPECT_EQ(Status(panel), "");
        // to_string adds no leading zero, which suits the two-digit numbers in this table; a step
        // below 10 could not be written this way if the name is padded as the title is.
        EXPECT_EQ(Detail(panel), "Output file is MYMIDI" + std::to_string(step.tune) + ".MID");
    }
    // The number is changed behind the panel's back, while its title still reads 98. Previous
    // cannot go below 0, yet the click must bring the title up to date.
    AppSettings.TuneNumber = 0;
    test::ClickAt(panel, kPrevious);
    EXPECT_EQ(AppSettings.TuneNumber, 0);
    EXPECT_EQ(panel.windowTitle(), "ZEP [00]");
    // Outside Compose mode the keys are not there.
    test::ClickAt(panel, kMode);
    // The number is 0 here, so a Next that was still taken in Edit mode would show as 1.
    test::ClickAt(panel, kNext);
    EXPECT_EQ(AppSettings.TuneNumber, 0);
}

// Three clicks are all refused with code 71 because no style is selected; the last two are there
// to compare how long each one sleeps.
TEST_F(MainPanelDialogTest, ComposeRefusesWithoutStylesAndWaitsOnAQuickSecondClick) {
    MainPanelDialog panel;
    ASSERT_TRUE(Open(panel));
    // A melody-mail type left from a conversion gives way to the compose MIDI type.
    OutputType = 10;
    ComposeMidiType = kOutputSmfGs;
    ComposeStyleSelection.fill(0);
    test::ClickAt(panel, kCompose);
    EXPECT_EQ(OutputType.load(), kOutputSmfGs);
    ComposeMidiType = kOutputSmfGm;
    // Measures one click by the platform clock's count of time slept, so no real time has to pass.
    auto sleptByClick = [&] {
        const int64_t before = platform.clock.TotalSleptMs();
        test::ClickAt(panel, kCompose);
        return platform.clock.TotalSleptMs() - before;
    };
    const int64_t quick = sleptByClick();
    platform.clock.Advance(3000);
    const int64_t late = sleptByClick();
    EXPECT_EQ(Codes(), (std::vector<int>{71, 71, 71}));
    // Only the difference is checked, which cancels any sleep the two clicks have in common. The
    // quick one directly follows another click and sleeps 1000 ms more than the one made after the
    // clock moved on by 3000 ms.
    EXPECT_EQ(quick - late, 1000);
    EXPECT_EQ(BatchRunFlag.load(), 0);
}

// Composes a real tune for each MIDI type and searches the written file for that type's reset
// bytes.
TEST_F(MainPanelDialogTest, ComposedTunesStartWithTheResetOfTheirMidiType) {
    CurrentPlatform().programFolder = ZEP_BUILD_DIR;
    const struct {
        int32_t type;
        std::vector<uint8_t> reset;
    } cases[] = {
        {kOutputSmfXg, {0xF0, 0x08, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}},
        {kOutputSmfGs, {0xF0, 0x0A, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        AppSettings.MidiType = c.type;
        ComposeMidiType = c.type;
        // The style table is built anew after each change of MidiType, and once more at the end of
        // the test when the type goes back to GM.
        InitStyleTable();
        AppSettings.DontPlay = 1;
        AppSettings.TuneNumber = 0;
        // Neither case uses GM, so finding the case's own type here afterwards proves that the
        // Compose click set it.
        OutputType = kOutputSmfGm;
        const std::filesystem::path tune = std::filesystem::path(Folder()) / "MYMIDI00.MID";
        // The wait below ends as soon as the file exists; a tune left by the previous case would
        // satisfy it at once and then be read in place of the new one.
        std::filesystem::remove(tune);
        {
            // The composer is declared before the panel so that it is destroyed after it, as the
            // panel is given a pointer to it. The block ends both before the file is read.
            BatchComposer composer;
            MainPanelDialog panel(&composer);
            ASSERT_TRUE(Open(panel));
            test::ClickAt(panel, kCompose);
            ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(tune); }, 120));
            // Moves the clock on so that the stopping click is not taken for a quick second click,
            // which would sleep longer.
            platform.clock.Advance(5000);
            test::ClickAt(panel, kCompose);
            ASSERT_TRUE(WaitUntil([&] { return !composer.Running(); }, 120));
            composer.Join();
        }
        EXPECT_EQ(OutputType.load(), c.type);
        std::ifstream in(tune, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        // The reset may stand anywhere in the file; std::search returns the end when the bytes are
        // not found. The GM sequence below must be absent, so a tune carrying both resets fails
        // too.
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), c.reset.begin(), c.reset.end()), bytes.end());
        const std::vector<uint8_t> gmOn{0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
        EXPECT_EQ(std::search(bytes.begin(), bytes.end(), gmOn.begin(), gmOn.end()), bytes.end());
    }
    // These globals and the style table would otherwise carry the last case's type into later
    // tests.
    ComposeMidiType = kOutputSmfGm;
    AppSettings.MidiType = kOutputSmfGm;
    InitStyleTable();
}

TEST_F(MainPanelDialogTest, ComposeStartsARunAndASecondClickStopsIt) {
    CurrentPlatform().programFolder = ZEP_BUILD_DIR;
    InitStyleTable();
    AppSettings.DontPlay = 1;
    BatchComposer composer;
    MainPanelDialog panel(&composer);
    ASSERT_TRUE(Open(panel));
    test::ClickAt(panel, kCompose);
    // A refused click explains itself through a message, so the recorded texts are printed when no
    // run has started.
    EXPECT_TRUE(composer.Running()) << ::testing::PrintToString(platform.messages.Texts());
    EXPECT_EQ(BatchTuneCount.load(), kBatchTuneBudget);
    EXPECT_TRUE(WaitUntil([&] { return panel.Control(1752) && BatchRunFlag.load() == 1; }));
    // Bitmap 202 is the face of the Compose key during a run and 739 the one at rest. The key's
    // corner is at (168, 168), so panel pixel (170, 197) is the bitmap's own pixel (2, 29).
    EXPECT_EQ(test::Pixels(panel).pixelColor(170, 197), SkinBitmap(202)->toImage().pixelColor(2, 29));
    platform.clock.Advance(5000);
    test::ClickAt(panel, kCompose);
    ASSERT_TRUE(WaitUntil([&] { return !composer.Running(); }, 120));
    composer.Join();
    EXPECT_EQ(BatchRunFlag.load(), 0);
    // The resting face comes back with a later repaint, so it is waited for and not compared at
    // once.
    EXPECT_TRUE(WaitUntil([&] {
        return test::Pixels(panel).pixelColor(170, 197) == SkinBitmap(739)->toImage().pixelColor(2, 29);
    }));

    // After a stop request, while the run has not ended yet, a click anywhere only asks again.
    const int32_t tune = AppSettings.TuneNumber;
    // No run is going on, so the state between a stop request and the end of a run is built by
    // hand. StopRequestFlag is cleared so that a 1 can only come from the click, and the click is
    // on Next so that a changed tune number would betray that the key had acted.
    BatchRunFlag = 1;
    PanelStopPending = 1;
    StopRequestFlag = 0;
    test::ClickAt(panel, kNext);
    EXPECT_EQ(StopRequestFlag.load(), 1);
    EXPECT_EQ(PanelStopPending.load(), 1);
    EXPECT_FALSE(composer.Running());
    EXPECT_EQ(AppSettings.TuneNumber, tune);
    BatchRunFlag = 0;
}

// Each route is taken three times on one panel: while a tune plays (code 1030), while composing
// does not end (code 1080), and with both flags down, when the panel must really close.
TEST_F(MainPanelDialogTest, QuitRoutesRefuseWhilePlayingAndWhileTheComposerWillNotStop) {
    struct Route {
        const char* name;
        std::function<void(MainPanelDialog&)> quit;
    };
    const Route routes[] = {
        {"Power",
         [](MainPanelDialog& p) {
             test::PressAt(p, kPower);
             test::ReleaseAt(p, kPower);
         }},
        {"Esc", [](MainPanelDialog& p) { QTest::keyClick(&p, Qt::Key_Escape); }},
        {"Enter", [](MainPanelDialog& p) { QTest::keyClick(&p, Qt::Key_Return); }},
        {"close box", [](MainPanelDialog& p) { p.close(); }},
        {"menu Quit", [](MainPanelDialog& p) { p.OnCmdMsg(32800); }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        MainPanelDialog panel;
        ASSERT_TRUE(Open(panel));
        QSignalSpy ended(&panel, &MainPanelDialog::powerPressed);
        // The panel is new for each route but the recorded messages are shared, so the previous
        // route's codes have to go first.
        platform.messages.Clear();
        PlayingFlag = 1;
        route.quit(panel);
        PlayingFlag = 0;
        ComposingFlag = 1;
        const int64_t before = platform.clock.TotalSleptMs();
        route.quit(panel);
        // Runs whatever the refused quit may have queued, so that a close arriving late cannot
        // escape the visibility check below.
        QCoreApplication::processEvents();
        EXPECT_GE(platform.clock.TotalSleptMs() - before, 1100);
        ComposingFlag = 0;
        EXPECT_EQ(Codes(), (std::vector<int>{1030, 1080}));
        // Refused, the shut-down took back its stop.
        EXPECT_EQ(StopRequestFlag.load(), 0);
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(ended.count(), 0);
        route.quit(panel);
        EXPECT_TRUE(WaitUntil([&] { return !panel.isVisible(); }));
        EXPECT_EQ(ended.count(), 1);
        EXPECT_EQ(StopRequestFlag.load(), 1);
        // The successful quit leaves its stop request standing, which would fail the next route's
        // check for 0.
        StopRequestFlag = 0;
    }
}

TEST_F(MainPanelDialogTest, AClosedPanelTakesNoSecondShutDownFromALaterClose) {
    MainPanelDialog panel;
    ASSERT_TRUE(Open(panel));
    QSignalSpy ended(&panel, &MainPanelDialog::powerPressed);
    // The program's quit closes every window while the panel ends, and a close box may come late.
    QObject::connect(&panel, &MainPanelDialog::powerPressed, &panel, [&] { panel.close(); });
    test::ClickAt(panel, kPower);
    ASSERT_TRUE(WaitUntil([&] { return !panel.isVisible(); }));
    // Taken once the panel is hidden: a second shut-down would show as another signal or as more
    // time slept.
    const int64_t slept = platform.clock.TotalSleptMs();
    panel.close();
    QCoreApplication::processEvents();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(platform.clock.TotalSleptMs(), slept);
}

TEST_F(MainPanelDialogTest, TheMenusHideShowHelpAndBeepDuringAHandler) {
    MainPanelDialog panel;
    ASSERT_TRUE(Open(panel));
    bool trayShown = true;
    // The lambda reads trayShown by reference, so changing the variable later changes what the
    // panel is told.
    panel.SetTrayCheck([&] { return trayShown; });
    QSignalSpy help(&panel, &MainPanelDialog::helpRequested);
    std::vector<QString> items;
    for (QAction* action : panel.PanelMenu().actions())
        items.push_back(action->text());
    EXPECT_EQ(items, (std::vector<QString>{"Hide Panel", "Help", "Quit"}));
    // The visibility check runs only if the press returns while the menu is up, so the menu must
    // not be opened in a loop that blocks. It is hidden again before the button is released.
    QTest::mousePress(panel.windowHandle(), Qt::RightButton, {}, QPoint(200, 100));
    EXPECT_TRUE(panel.PanelMenu().isVisible());
    panel.PanelMenu().hide();
    QTest::mouseRelease(panel.windowHandle(), Qt::RightButton, {}, QPoint(200, 100));
    // The menu entries are triggered by position, in the order checked above: 0 is Hide Panel and
    // 1 is Help.
    panel.PanelMenu().actions()[0]->trigger();
    EXPECT_FALSE(panel.isVisible());
    panel.OnCmdMsg(32802);
    EXPECT_TRUE(panel.isVisible());
    panel.OnCmdMsg(kCommandHidePanel);
    // The panel has been hidden twice by now, once from the menu and once by command, yet exactly
    // one message is expected in all.
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"Click task tray icon to display again."});
    panel.OnCmdMsg(32802);
    // The tray went away meanwhile: the panel stays.
    trayShown = false;
    panel.OnCmdMsg(kCommandHidePanel);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(platform.messages.Texts().back(), "There is no task tray: the panel stays shown.");
    panel.PanelMenu().actions()[1]->trigger();
    // Help opens on the mouse-up wherever it is.
    test::PressAt(panel, kHelp);
    test::ReleaseAt(panel, {0, 0});
    // One request came from the menu and one from the Help key, which was pressed on the key but
    // released at the panel's corner.
    EXPECT_EQ(help.count(), 2);
}

TEST_F(MainPanelDialogTest, StyleSaysWhatIsSelected) {
    MainPanelDialog panel;
    ASSERT_TRUE(Open(panel));
    // The dialog is accepted untouched, so the count of 3 is that of the styles already selected
    // when it opened.
    test::WhenModalOpens([](QWidget& selection) { static_cast<SkinDialog&>(selection).OnOK(); });
    test::ClickAt(panel, kStyle);
    EXPECT_EQ(Status(panel), "3 styles are selected.");
    EXPECT_EQ(platform.messages.Count(), 0u);
}

// A worker reports 300 times while this thread keeps handling events and painting. Only the last
// round uses the short name in the title, so a title of "[07] Waltz" shows that the final report
// got through.
TEST_F(MainPanelDialogTest, StatusFromAWorkerReachesThePanelOnItsOwnThread) {
    MainPanelDialog panel;
    ASSERT_TRUE(Open(panel));
    const std::string longName(600, 's');
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 300; ++i) {
            ComposeDisplay& display = CurrentComposeDisplay();
            display.ShowComposingTitle("07", i == 299 ? "Waltz" : longName);
            AdvanceProgressStars();
            display.ShowSavedAsMessage("MYMIDI07.MID");
            display.ShowPlayingMessage(false, longName);
            display.DrawDisplay(true);
        }
        done = true;
    });
    // The panel paints all the while the worker reports.
    const QDeadlineTimer bound(std::chrono::seconds(20));
    while (!done.load() && !bound.hasExpired()) {
        QCoreApplication::processEvents();
        test::Pixels(panel);
    }
    // This has to stay an EXPECT: an ASSERT would leave the test before join, and destroying a
    // thread that is still joinable terminates the program.
    EXPECT_TRUE(done.load()) << "the worker's reports have not ended";
    worker.join();
    // The title may still be waiting in the event queue when the worker is done, hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return panel.windowTitle() == "[07] Waltz"; }));
    EXPECT_LE(panel.Display().Text().size(), kDisplayTextBytes);
    EXPECT_EQ(Detail(panel), "The file is saved as MYMIDI07.MID");
    // The last status carries the 600-character name, so it must be cut to exactly the line limit.
    EXPECT_EQ(Status(panel).size(), kDisplayLineBytes);
}

TEST_F(MainPanelDialogTest, DroppedFilesConvertOnlyLocalMidiFilesInConvertMode) {
    MainPanelDialog panel;
    ASSERT_TRUE(Open(panel));
    // All three files hold the same single byte, so the name alone can decide the answer. An
    // extension in mixed case passes and one cut short does not.
    test::WriteBytes(platform.folder / "tune.txt", {1});
    test::WriteBytes(platform.folder / "tune.MiD", {1});
    test::WriteBytes(platform.folder / "x.mi", {1});
    const std::string folder = Folder();
    const struct {
        std::string path;
        // The panel is never switched to Convert mode here, so even the good file gets a message,
        // and 1037 sets it apart from the 1038 given for an unusable path.
        int code;
    } cases[] = {
        {"", 1038},
        {folder + "missing.mid", 1038},
        {folder + "tune.txt", 1038},
        {folder + "x.mi", 1038},
        {folder, 1038},
        {folder + std::string(300, 'a') + ".mid", 1038},
        {folder + "tune.MiD", 1037},
    };
    for (const auto& c : cases) {
        platform.messages.Clear();
        panel.DropFile(c.path);
        EXPECT_EQ(Codes(), std::vector<int>{c.code}) << c.path;
    }
}

// A key is drawn pressed while the mouse holds it down and at rest once it lets go: Next and Previous,
// which act on the press, the Mode key and the Convert/Edit key, which act when it is let go. On a real
// X server the pixels are those of the screen.
TEST_F(MainPanelDialogTest, AHeldKeyIsDrawnPressedUntilItIsLetGo) {
    // modeSteps is the number of Mode clicks made from Compose before the key is tried: 1 reaches
    // Edit and 2 reaches Convert, which share one control and the same two faces.
    const struct {
        const char* key;
        int modeSteps;
        QPoint at;
        int controlId, normal, pressed;
    } cases[] = {
        {"Next", 0, kNext, 1753, 738, 203},       {"Previous", 0, kPrevious, 1754, 737, 204},
        {"Mode", 0, kMode, 2069, 730, 728},       {"Edit", 1, kConvert, 2071, 684, 669},
        {"Convert", 2, kConvert, 2071, 684, 669},
    };
    const bool onX = QGuiApplication::platformName() == "xcb";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        MainPanelDialog panel;
        ASSERT_TRUE(Open(panel));
        for (int step = 0; step < c.modeSteps; ++step)
            test::ClickAt(panel, kMode);
        const QWidget* key = panel.Control(c.controlId);
        ASSERT_TRUE(key && key->isVisible());
        // Both faces and the shot are brought to the same pixel format, so that the raw values can
        // be compared directly.
        const QImage normal = SkinBitmap(c.normal)->toImage().convertToFormat(QImage::Format_RGB32);
        const QImage pressed = SkinBitmap(c.pressed)->toImage().convertToFormat(QImage::Format_RGB32);
        // The loops below use one set of coordinates for both faces and for the shot cut to the
        // key, so all sizes must agree.
        ASSERT_EQ(normal.size(), key->size());
        ASSERT_EQ(pressed.size(), key->size());
        // The share of the pixels where the two faces differ that show the face given; the caption
        // printed over the key takes some of them.
        auto shownAs = [&](const QImage& face) {
            const QImage shot =
                (onX ? panel.screen()->grabWindow(panel.winId()).toImage() : panel.grab().toImage())
                    .convertToFormat(QImage::Format_RGB32)
                    .copy(key->geometry());
            int differing = 0, shown = 0;
            for (int y = 0; y < face.height(); ++y)
                for (int x = 0; x < face.width(); ++x)
                    if (normal.pixel(x, y) != pressed.pixel(x, y)) {
                        ++differing;
                        shown += shot.pixel(x, y) == face.pixel(x, y);
                    }
            return differing > 0 ? double(shown) / differing : 0.0;
        };
        // A differing pixel can match only one of the two faces, so their shares add up to at most
        // 1 and both can never reach 0.8 in the same shot.
        constexpr double kShown = 0.8;
        EXPECT_TRUE(WaitUntil([&] { return shownAs(normal) >= kShown; })) << "at rest: " << shownAs(normal);
        test::PressAt(panel, c.at);
        EXPECT_TRUE(WaitUntil([&] { return shownAs(pressed) >= kShown; })) << "held: " << shownAs(pressed);
        test::ReleaseAt(panel, c.at);
        EXPECT_TRUE(WaitUntil([&] { return shownAs(normal) >= kShown; })) << "let go: " << shownAs(normal);
    }
    EXPECT_EQ(platform.messages.Count(), 0u);
}

// A drag source proposing a move deletes its file after one, so the panel, which only reads a dropped
// file, answers a copy at most and refuses a drag that offers none.
TEST_F(MainPanelDialogTest, ADragProposingAMoveIsAnsweredACopyAtMost) {
    MainPanelDialog panel;
    ASSERT_TRUE(Open(panel));
    test::WriteBytes(platform.folder / "notes.txt", {1});
    test::WriteBytes(platform.folder / "tune.mid", {1});
    const struct {
        const char* name;
        Qt::DropActions offered;
        Qt::DropAction told;
        std::vector<int> codes;
    } cases[] = {
        {"notes.txt", Qt::CopyAction | Qt::MoveAction, Qt::CopyAction, {1038}},
        {"tune.mid", Qt::CopyAction | Qt::MoveAction, Qt::CopyAction, {1037}},
        {"tune.mid", Qt::CopyAction, Qt::CopyAction, {1037}},
        // Refused at its enter, the drag never drops here.
        {"tune.mid", Qt::MoveAction, Qt::IgnoreAction, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " offered as " + std::to_string(c.offered.toInt()));
        platform.messages.Clear();
        test::PanelDrag drag(panel, platform.folder / c.name, c.offered);
        EXPECT_EQ(drag.Enter(), c.told);
        EXPECT_EQ(drag.Move(), c.told);
        EXPECT_EQ(drag.Drop(), c.told);
        EXPECT_EQ(Codes(), c.codes);
    }
    // Text, no file, is refused and let go over the idle panel without a sound: only a drag refused
    // while a handler runs beeps.
    {
        test::PanelDrag text(panel, test::PanelDrag::Text{"a few words"});
        EXPECT_EQ(text.Enter(), Qt::IgnoreAction);
        EXPECT_EQ(text.Move(), Qt::IgnoreAction);
        // The argument tells whether the drag was let go over the panel (true) or moved away from
        // it (false).
        text.Leave(true);
    }
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(platform.messages.BeepCount(), 0);
}

// While a handler runs (here behind the style selection it opened) a drag is refused at each step, as
// the source learns the answer before any drop; once the handler is over the same drag is taken. One
// refused and let go over the panel beeps, as a key pressed then does; one moved away does not.
TEST_F(MainPanelDialogTest, ADragIsRefusedWhileAHandlerRunsAndTakenOnceItIsOver) {
    MainPanelDialog panel;
    ASSERT_TRUE(Open(panel));
    const auto tune = platform.folder / "tune.mid";
    test::WriteBytes(tune, {1});
    // Begun while the panel is idle and accepted, so its next move, made with the dialog open,
    // shows that an earlier yes is taken back.
    test::PanelDrag before(panel, tune);
    EXPECT_EQ(before.Enter(), Qt::CopyAction);
    // Lives outside the lambda because this drag starts while the dialog is open and has to go on
    // after it has closed.
    std::optional<test::PanelDrag> across;
    test::WhenModalOpens([&](QWidget& selection) {
        EXPECT_EQ(before.Move(), Qt::IgnoreAction);
        before.Leave(false);
        {
            test::PanelDrag letGo(panel, tune);
            EXPECT_EQ(letGo.Enter(), Qt::IgnoreAction);
            EXPECT_EQ(letGo.Move(), Qt::IgnoreAction);
            letGo.Leave(true);
        }
        across.emplace(panel, tune);
        EXPECT_EQ(across->Enter(), Qt::IgnoreAction);
        EXPECT_EQ(across->Move(), Qt::IgnoreAction);
        static_cast<SkinDialog&>(selection).OnOK();
    });
    test::ClickAt(panel, kStyle);
    // Of the three drags only letGo was released over the panel while refused; before moved away
    // and across has not left yet.
    EXPECT_EQ(platform.messages.BeepCount(), 1);
    EXPECT_TRUE(Codes().empty());
    // Also fails if the dialog never opened and the lambda with its checks was never run.
    ASSERT_TRUE(across);
    EXPECT_EQ(across->Move(), Qt::CopyAction);
    EXPECT_EQ(across->Drop(), Qt::CopyAction);
    EXPECT_EQ(Codes(), std::vector<int>{1037});
    EXPECT_EQ(platform.messages.BeepCount(), 1);
}

// The shots from a real X server are the ones to look at; others get the platform in the name.
TEST_F(MainPanelDialogTest, DrawsItsKeysAndKeepsAScreenshotOfEachMode) {
    MainPanelDialog panel;
    ASSERT_TRUE(Open(panel));
    const QString platformName = QGuiApplication::platformName();
    const std::string suffix = platformName == "xcb" ? "" : "-" + platformName.toStdString();
    const struct {
        const char* mode;
        // Each entry is a bitmap id followed by the left and top at which the panel should draw
        // it.
        std::vector<std::tuple<int, int, int>> keys;
    } modes[] = {
        {"compose", {{739, 168, 168}, {737, 83, 166}, {738, 301, 167}, {678, 14, 147}, {741, 242, 34}}},
        {"edit", {{675, 99, 166}, {684, 241, 167}, {730, 10, 90}}},
        {"convert", {{675, 99, 166}, {684, 241, 167}, {733, 10, 117}}},
    };
    // Compose first, then the cycle's order.
    for (int step = 0; step < 3; ++step) {
        const auto& m = modes[step];
        // Lets repaints left over from the last Mode click finish before the shot is taken.
        QCoreApplication::processEvents();
        const QImage shot = test::Pixels(panel);
        for (auto [id, left, top] : m.keys) {
            const QImage art = SkinBitmap(id)->toImage().convertToFormat(QImage::Format_RGB32);
            // Compares one pixel near the lower left of each key. A face 32 rows high at (168,
            // 168) would be read at (170, 197) on the panel, its own (2, 29).
            EXPECT_EQ(shot.pixelColor(left + 2, top + art.height() - 3), art.pixelColor(2, art.height() - 3))
                << m.mode << " " << id;
        }
        const auto file = test::SaveArtifact(panel, std::string("main-panel-") + m.mode + suffix + ".png");
        EXPECT_TRUE(std::filesystem::exists(file));
        std::printf("main panel screenshot: %s\n", file.string().c_str());
        // Moves on to the next entry's mode only after this one's shot has been checked and saved;
        // the third click returns to Compose.
        test::ClickAt(panel, kMode);
    }
}

} // namespace
} // namespace zep
