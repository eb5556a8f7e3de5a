#include "app/TimerSetDialog.h"

#include "app/ComposerApp.h"
#include "app/MainPanelDialog.h"
#include "editors/common/StyleEditing.h"
#include "music/common/AppFlags.h"
#include "skin/NumberPairDialog.h"
#include "skin/SkinBitmaps.h"
#include "support/ShippedFiles.h"
#include "tests/app/SettingsFixture.h"
#include "tests/skin/ModalSupport.h"
#include "tests/skin/SkinTestSupport.h"

#include <QSettings>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zep {
namespace {

constexpr QPoint kOk{322, 117};
constexpr QPoint kStartKey{84, 55};
constexpr QPoint kStopKey{233, 56};
constexpr QPoint kOnOffKey{233, 107};

class TimerSetDialogTest : public test::SettingsFixture {
protected:
    static void SetUpTestSuite() { LoadSkinBitmaps(); }
    TimerSetDialogTest() {
        AppSettings.TimerStartHour = 7;
        AppSettings.TimerStartMinute = 5;
        AppSettings.TimerStopHour = 9;
        AppSettings.TimerStopMinute = 30;
        AppSettings.TimerOn = 0;
        platform.clock.SetLocalTime({2026, 12, 19, 8, 4, 0});
    }

    static std::string Caption(const TimerSetDialog& dialog, int index) {
        return dialog.Button(index).caption;
    }

    // Answers the time dialog with the values, after checking what it was opened with.
    static void AnswerTime(int shownHour, int shownMinute, int hour, int minute) {
        test::WhenModalOpens([=](QWidget& window) {
            auto* ask = dynamic_cast<NumberPairDialog*>(&window);
            ASSERT_NE(ask, nullptr);
            auto* hours = ask->ControlAs<QSpinBox>(2150);
            auto* minutes = ask->ControlAs<QSpinBox>(2152);
            EXPECT_EQ(ask->windowTitle(), "Time Setting");
            EXPECT_EQ(hours->value(), shownHour);
            EXPECT_EQ(minutes->value(), shownMinute);
            EXPECT_EQ(hours->maximum(), 23);
            EXPECT_EQ(minutes->maximum(), 59);
            EXPECT_TRUE(minutes->isVisible());
            hours->setValue(hour);
            minutes->setValue(minute);
            test::ClickAt(*ask, kOk);
        });
    }
};

TEST_F(TimerSetDialogTest, ShowsTheTimesTheSwitchAndTheTimeOfDay) {
    TimerSetDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    EXPECT_EQ(dialog.windowTitle(), "Timer Set");
    EXPECT_EQ(Caption(dialog, 1), "Off");
    EXPECT_EQ(Caption(dialog, 2), "Start 07:05");
    EXPECT_EQ(Caption(dialog, 3), "Stop 09:30");
    EXPECT_EQ(dialog.CurrentTimeText(), "Current 08:04");
    test::SaveArtifact(dialog, "timer-set.png");

    test::ClickAt(dialog, kOnOffKey);
    EXPECT_EQ(AppSettings.TimerOn, 1);
    EXPECT_EQ(Caption(dialog, 1), "On");
    test::ClickAt(dialog, kOnOffKey);
    EXPECT_EQ(AppSettings.TimerOn, 0);
    EXPECT_EQ(Caption(dialog, 1), "Off");
    test::ClickAt(dialog, kOk);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(TimerSetDialogTest, SettingATimeStoresItAndSwitchesTheTimerOnEvenWhenUnchanged) {
    TimerSetDialog dialog;
    ASSERT_TRUE(test::ShowAndWait(dialog));
    AnswerTime(7, 5, 23, 59);
    test::ClickAt(dialog, kStartKey);
    EXPECT_EQ(AppSettings.TimerStartHour, 23);
    EXPECT_EQ(AppSettings.TimerStartMinute, 59);
    EXPECT_EQ(AppSettings.TimerOn, 1);
    EXPECT_EQ(Caption(dialog, 2), "Start 23:59");

    test::ClickAt(dialog, kOnOffKey);
    ASSERT_EQ(AppSettings.TimerOn, 0);
    platform.clock.SetLocalTime({2026, 12, 19, 23, 58, 0});
    AnswerTime(9, 30, 9, 30);
    test::ClickAt(dialog, kStopKey);
    EXPECT_EQ(AppSettings.TimerStopHour, 9);
    EXPECT_EQ(AppSettings.TimerStopMinute, 30);
    EXPECT_EQ(AppSettings.TimerOn, 1);
    EXPECT_EQ(Caption(dialog, 1), "On");
    EXPECT_EQ(dialog.CurrentTimeText(), "Current 23:58");
    test::ClickAt(dialog, kOk);
}

class TimedRunInTheAppTest : public test::SettingsFixture {
protected:
    TimedRunInTheAppTest() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(platform.folder.Path().string()));
    }
};

// The timer set to start at the current minute, 10:00, and to stop at 11:00.
void SetTimerToNow(test::TestPlatform& platform) {
    platform.clock.SetLocalTime({2026, 12, 19, 10, 0, 0});
    // The timer thread reads the settings already.
    StoreSetting(AppSettings.DontPlay, 1);
    StoreSetting(AppSettings.TuneNumber, 42);
    StoreSetting(AppSettings.TimerStartHour, 10);
    StoreSetting(AppSettings.TimerStartMinute, 0);
    StoreSetting(AppSettings.TimerStopHour, 11);
    StoreSetting(AppSettings.TimerStopMinute, 0);
    StoreSetting(AppSettings.TimerOn, 1);
}

TEST_F(TimedRunInTheAppTest, TheProgramsTimerStartsARunAtTheSetMinuteAndTheShutdownEndsBoth) {
    ComposerApp app({platform.folder / "ZEPInstance", false, false});
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_EQ(AppMode.load(), kModeCompose);
    SetTimerToNow(platform);
    // The timer ticks in real seconds; the run it starts counts its tunes from 0.
    EXPECT_TRUE(QTest::qWaitFor([] { return BatchRunFlag.load() == 1; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([] { return LoadSetting(AppSettings.TuneNumber) < 42; }, 20000));
    app.Shutdown();
    EXPECT_EQ(BatchRunFlag.load(), 0);
    EXPECT_FALSE(app.Composer().Running());
    EXPECT_EQ(platform.messages.Count(), 0u);
}

// A timed run begins at tune 0: the title says so also when the run composes nothing (its work folder
// is gone), and Next goes on from there.
TEST_F(TimedRunInTheAppTest, ATimedRunThatComposesNothingTitlesThePanelWithTheNumberTheProgramHolds) {
    ComposerApp app({platform.folder / "ZEPInstance", false, false});
    ASSERT_TRUE(app.InitInstance({}));
    auto* panel = qobject_cast<MainPanelDialog*>(app.Panel());
    ASSERT_NE(panel, nullptr);
    SetFixedText(AppSettings.WorkFolder, (platform.folder / "gone").string());
    SetTimerToNow(platform);
    panel->SetTitleWithTuneNumber();
    ASSERT_EQ(panel->windowTitle().toStdString(), "ZEP [42]");
    EXPECT_TRUE(QTest::qWaitFor([&] { return platform.messages.Count() > 0; }, 20000));
    // One run is enough: the start minute would start it again.
    StoreSetting(AppSettings.TimerOn, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !app.Composer().Running(); }, 20000));
    QCoreApplication::processEvents();
    ASSERT_FALSE(platform.messages.Texts().empty());
    EXPECT_TRUE(
        platform.messages.Texts()[0].starts_with("The work files cannot be written in the work folder"))
        << platform.messages.Texts()[0];
    EXPECT_EQ(LoadSetting(AppSettings.TuneNumber), 0);
    EXPECT_EQ(panel->windowTitle().toStdString(), "ZEP [00]");
    test::ClickAt(*panel, {340, 180});
    EXPECT_EQ(LoadSetting(AppSettings.TuneNumber), 1);
    EXPECT_EQ(panel->windowTitle().toStdString(), "ZEP [01]");
    app.Shutdown();
}

// A stop left from an earlier run is taken back when the timer starts the next; the stop of an end that
// has begun (a termination signal, the session's end) stays, and the timed run composes nothing.
TEST_F(TimedRunInTheAppTest, ATimedStartAsTheProgramEndsKeepsTheEndsStop) {
    test::CopyShippedKnowledgeFiles(platform.folder.Path());
    const std::filesystem::path tune = platform.folder / "MYMIDI00.MID";
    for (bool ending : {false, true}) {
        SCOPED_TRACE(ending);
        // Each a first start: the timer of the last one is not yet set.
        std::filesystem::remove(SettingsPath());
        std::filesystem::remove(tune);
        ComposerApp app({platform.folder / "ZEPInstance", false, false});
        ASSERT_TRUE(app.InitInstance({}));
        StopRequestFlag = 1;
        ProgramEndFlag = ending ? 1 : 0;
        SetTimerToNow(platform);
        if (ending) {
            // Started, the run numbers its tunes from 0; then it ends.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return LoadSetting(AppSettings.TuneNumber) < 42 && !app.Composer().Running(); },
                20000));
            EXPECT_EQ(StopRequestFlag.load(), 1);
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(tune); }, 240000));
        }
        app.Shutdown();
        EXPECT_EQ(std::filesystem::exists(tune), !ending);
    }
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(TimedRunInTheAppTest, ATimedStartWaitsUntilTheStyleEditorsAreClosed) {
    ComposerApp app({platform.folder / "ZEPInstance", false, false});
    ASSERT_TRUE(app.InitInstance({}));
    {
        StyleEditingScope editing;
        SetTimerToNow(platform);
        // Two ticks of the start minute go by with the editors open; a run would number its
        // tunes from 0.
        QTest::qWait(2500);
        EXPECT_EQ(LoadSetting(AppSettings.TuneNumber), 42);
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return LoadSetting(AppSettings.TuneNumber) < 42; }, 20000));
    app.Shutdown();
    EXPECT_FALSE(app.Composer().Running());
}

} // namespace
} // namespace zep
