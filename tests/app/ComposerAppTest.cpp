#include "app/ComposerApp.h"

#include "app/CommandLine.h"
#include "app/MainPanelDialog.h"
#include "app/QtMessageSink.h"
#include "app/TrayIcon.h"
#include "convert/audio/AudioExport.h"
#include "music/common/AppFlags.h"
#include "music/common/Messages.h"
#include "music/common/ProgressStars.h"
#include "music/common/UserFiles.h"
#include "music/common/WorkFiles.h"
#include "platform/fakes/VirtualClock.h"
#include "support/ChildProcess.h"
#include "support/FolderNames.h"
#include "support/ScopedVariable.h"
#include "support/SmfBytes.h"
#include "tests/app/SettingsFixture.h"
#include "tests/app/WindowPlaces.h"
#include "tests/skin/SkinTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTextBrowser>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

namespace zep {
namespace {

using test::TextAt;
using test::WordAt;

class ComposerAppTest : public test::SettingsFixture {
protected:
    ComposerAppTest() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(platform.folder.Path().string()));
    }

    ComposerAppOptions Options(bool catchSignals = false) const {
        return {platform.folder / "ZEPInstance", false, catchSignals};
    }

    QAction* TrayAction(ComposerApp& app, int id) {
        for (QAction* action : app.Tray().Menu().actions())
            if (action->data().toInt() == id)
                return action;
        return nullptr;
    }
};

TEST_F(ComposerAppTest, ASecondStartShowsItsMessageAndEnds) {
    ComposerApp first(Options());
    ASSERT_TRUE(first.InitInstance({}));
    ComposerApp second(Options());
    EXPECT_EQ(second.Run({}), 1);
    ASSERT_EQ(platform.messages.Count(), 1u);
    EXPECT_EQ(platform.messages.Shown()[0].code, 1045);
    EXPECT_EQ(platform.messages.Texts()[0], "Can't execute twice!");
    EXPECT_EQ(second.Panel(), nullptr);
    ASSERT_NE(first.Panel(), nullptr);
    EXPECT_TRUE(first.Panel()->isVisible());
    first.Shutdown();
    ComposerApp third(Options());
    EXPECT_TRUE(third.InitInstance({}));
}

// Two starts of one user in two processes, the first from the desktop with a runtime folder, the second
// from su or cron without one and with a TMPDIR of its own: the second still ends, as they would share
// the settings and the tunes.
TEST_F(ComposerAppTest, ASecondStartInAnotherProcessWithoutTheRuntimeFolderEnds) {
    const auto lockOf = [](const std::string& runtime, const std::string& temporary, const std::string& home,
                           const std::string& system) {
        test::ScopedVariable temporaryVariable("TMPDIR", temporary);
        test::ScopedVariable runtimeVariable("XDG_RUNTIME_DIR", runtime);
        test::ScopedVariable configVariable("XDG_CONFIG_HOME", "");
        test::ScopedVariable homeVariable("HOME", home);
        return ComposerAppOptions{InstanceLockPath(CurrentUserPlaces(), system), false, false};
    };
    if (const std::string role = test::ChildRole(); !role.empty()) {
        // The first copy: it runs until it is killed.
        std::vector<std::string> parts;
        for (size_t from = 0, to = 0; to != std::string::npos; from = to + 1)
            parts.push_back(role.substr(from, (to = role.find('|', from)) - from));
        ComposerApp app(lockOf(parts.at(0), parts.at(1), parts.at(2), parts.at(3)));
        if (!app.InitInstance({}))
            ::_exit(1);
        std::puts("the first copy runs");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    test::TempFolder runtime, firstTemporary, secondTemporary, home, system;
    std::filesystem::permissions(runtime.Path(), std::filesystem::perms::owner_all);
    test::ChildProcess first =
        test::ChildProcess::OfThisTest(runtime.Path().string() + "|" + firstTemporary.Path().string() + "|" +
                                       home.Path().string() + "|" + system.Path().string());
    ASSERT_TRUE(first.WaitForOutput("the first copy runs")) << first.Wait().Describe();
    const ComposerAppOptions secondsOptions =
        lockOf("", secondTemporary.Path().string(), home.Path().string(), system.Path().string());
    ComposerApp second(secondsOptions);
    EXPECT_FALSE(second.InitInstance({}));
    ASSERT_EQ(platform.messages.Count(), 1u);
    EXPECT_EQ(platform.messages.Texts()[0], "Can't execute twice!");
    EXPECT_EQ(second.Panel(), nullptr);
    first.Send(SIGKILL);
    const test::ChildEnd end = first.Wait();
    EXPECT_EQ(end.signal, SIGKILL) << end.Describe();
    EXPECT_EQ(end.output.find("lock file"), std::string::npos) << end.output;
    ComposerApp third(secondsOptions);
    EXPECT_TRUE(third.InitInstance({}));
}

// Without a lock file the program runs, and says which file and why.
TEST_F(ComposerAppTest, AStartWithoutALockFileSaysWhichAndWhy) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder / "ZEPInstance");
    ComposerAppOptions options = Options();
    options.instanceLock = folder / "ZEPInstance";
    ComposerApp app(options);
    testing::internal::CaptureStderr();
    const bool started = app.InitInstance({});
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(started);
    const std::string line =
        "ZEP: cannot open the lock file " + (folder / "ZEPInstance").string() + ": it is no plain file\n";
    EXPECT_NE(printed.find(line), std::string::npos) << printed;
}

TEST_F(ComposerAppTest, AFirstStartWritesTheDefaultsAtClose) {
    ASSERT_FALSE(std::filesystem::exists(SettingsPath()));
    {
        ComposerApp app(Options());
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(app.Panel()->windowTitle(), QStringLiteral("ZEP [00]"));
        EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
        app.Shutdown();
    }
    std::vector<uint8_t> file = test::FileBytes(SettingsPath());
    ASSERT_EQ(file.size(), 3132u);
    const std::pair<size_t, int32_t> words[] = {
        {0x000, 2}, {0x004, 1}, {0x008, 1}, {0x00c, 1}, {0x010, 1}, {0x314, 24},   {0x318, 0}, {0x31c, 0},
        {0x320, 1}, {0x324, 0}, {0x328, 1}, {0x32c, 0}, {0x330, 0}, {0x434, 5500}, {0x438, 1}, {0x43c, 2},
        {0x440, 0}, {0x444, 0}, {0x448, 0}, {0x44c, 0}, {0x450, 0}, {0x454, 0},    {0x458, 1}, {0x45c, 1},
        {0x460, 0}, {0x564, 1}, {0x568, 1}, {0x56c, 1}, {0x570, 1}, {0x574, 0},    {0x578, 0},
    };
    for (const auto& [offset, value] : words)
        EXPECT_EQ(WordAt(file, offset), value) << "at " << offset;
    EXPECT_EQ(TextAt(file, 0x014), Folder());
    EXPECT_EQ(TextAt(file, 0x114), Folder());
    EXPECT_EQ(TextAt(file, 0x214).back(), '/');
    EXPECT_EQ(TextAt(file, 0x334), "ZEP User");
    EXPECT_EQ(TextAt(file, 0x464), "");
    for (size_t entry = 0; entry < 216; ++entry) {
        EXPECT_EQ(WordAt(file, 1404 + 4 * entry), entry == 0 ? 1 : 0) << "convert " << entry;
        bool composed = entry == 8 || entry == 20 || entry == 21;
        EXPECT_EQ(WordAt(file, 2268 + 4 * entry), composed ? 1 : 0) << "compose " << entry;
    }
    EXPECT_EQ(platform.messages.Count(), 0u);
}

// A fresh one is made at each start: it goes at the end with the work files the program wrote in it,
// never with anything else.
TEST_F(ComposerAppTest, AWorkFolderMadeUnderAUniqueNameGoesAtTheEndWithTheWorkFilesInIt) {
    test::TempFolder temporary;
    test::ScopedVariable temporaryVariable("TMPDIR", temporary.Path().string());
    // Someone holds the usual name: the run works in a fresh folder of its own.
    const std::string own = "zep-" + std::to_string(::geteuid());
    test::WriteBytes(temporary / own, {'x'});
    for (const bool somethingElse : {false, true}) {
        SCOPED_TRACE(somethingElse ? "with a file of the user's" : "work files only");
        std::filesystem::path work;
        {
            ComposerApp app(Options());
            ASSERT_TRUE(app.InitInstance({}));
            work = AppSettings.WorkFolderPath();
            EXPECT_EQ(work.parent_path().parent_path(), temporary.Path());
            EXPECT_TRUE(std::filesystem::is_directory(work));
            for (const char* name : {"temp.mid", "pitch.mid", "16ch.mid", "temp.aiff", "edit_temp.mid"})
                test::WriteBytes(work / name, {'x'});
            if (somethingElse)
                test::WriteBytes(work / "song.mid", {'x'});
            app.Shutdown();
        }
        if (somethingElse) {
            EXPECT_EQ(test::FolderNames(work), std::set<std::string>{"song.mid"});
            std::filesystem::remove_all(work);
        }
        EXPECT_EQ(test::FolderNames(temporary.Path()), std::set<std::string>{own});
    }
}

// The folder the program chose at a start is no choice of the user's: the next start chooses afresh,
// whatever the temporary folder is then, and the folder of the earlier one may be gone.
TEST_F(ComposerAppTest, TheWorkFolderOfAnEarlierStartIsChosenAfreshAtTheNext) {
    const std::string own = "zep-" + std::to_string(::geteuid());
    auto earlier = std::make_unique<test::TempFolder>();
    test::TempFolder later;
    const std::pair<const test::TempFolder*, std::filesystem::path> starts[] = {
        {earlier.get(), earlier->Path() / own}, {&later, later / own}};
    for (const auto& [temporary, expected] : starts) {
        SCOPED_TRACE(temporary->Path());
        test::ScopedVariable temporaryVariable("TMPDIR", temporary->Path().string());
        ComposerApp app(Options());
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(AppSettings.WorkFolderPath(), expected.string() + "/");
        app.Shutdown();
        EXPECT_EQ(TextAt(test::FileBytes(SettingsPath()), 0x214), expected.string() + "/");
        // As a folder held in memory is after a restart.
        earlier.reset();
    }
}

TEST_F(ComposerAppTest, TheUsersDataFolderIsTakenFromTheEnvironment) {
    const UserFilePlaces before = CurrentUserFilePlaces();
    test::TempFolder home;
    test::ScopedVariable homeVariable("HOME", home.Path().string());
    const struct {
        std::string dataHome;
        std::filesystem::path data;
    } cases[] = {
        {(home / "data").string(), home / "data/zep"},
        {"", home / ".local/share/zep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataHome);
        test::ScopedVariable dataVariable("XDG_DATA_HOME", c.dataHome);
        ComposerApp app(Options());
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_EQ(CurrentUserFilePlaces().dataFolder, c.data);
        app.Shutdown();
    }
    UseUserFilePlaces(before);
}

TEST_F(ComposerAppTest, ThreadsAreJoinedBeforeTheSettingsAreSaved) {
    ComposerApp app(Options());
    ASSERT_TRUE(app.InitInstance({}));
    std::atomic<bool> stop{false};
    std::atomic<bool> running{true};
    std::thread worker([&] {
        while (!stop.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // What a thread still writes on its way out belongs in the saved file.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        StoreSetting(AppSettings.TuneNumber, 42);
        running = false;
    });
    app.AddWorkerThread({[&] { stop = true; }, [&] { return running.load(); }, [&] { worker.join(); }});
    app.Shutdown();
    EXPECT_FALSE(worker.joinable());
    EXPECT_EQ(WordAt(test::FileBytes(SettingsPath()), 0x324), 42);
}

TEST_F(ComposerAppTest, QuitAndTerminationEndThroughTheShutDown) {
    // A late shut-down lets the termination watchdog end the process.
    if (test::RanInAChildProcess())
        return;
    struct Case {
        const char* name;
        std::function<void(ComposerApp&)> end;
    };
    const Case cases[] = {
        {"tray quit", [this](ComposerApp& app) { TrayAction(app, kCommandQuit)->trigger(); }},
        {"SIGTERM", [](ComposerApp&) { std::raise(SIGTERM); }},
        {"SIGINT", [](ComposerApp&) { std::raise(SIGINT); }},
        {"panel closed", [](ComposerApp& app) { app.Panel()->close(); }},
        {"Power",
         [](ComposerApp& app) {
             test::ClickAt(*app.Panel(), {40, 170});
         }},
        {"Esc", [](ComposerApp& app) { QTest::keyClick(app.Panel(), Qt::Key_Escape); }},
        {"Enter", [](ComposerApp& app) { QTest::keyClick(app.Panel(), Qt::Key_Return); }},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(SettingsPath());
        ComposerApp app(Options(true));
        ASSERT_TRUE(app.InitInstance({}));
        StoreSetting(AppSettings.TuneNumber, 7);
        QTimer::singleShot(0, &app, [&] { c.end(app); });
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app.RunPanel(), 0);
        EXPECT_EQ(app.Panel(), nullptr);
        EXPECT_EQ(WordAt(test::FileBytes(SettingsPath()), 0x324), 7);
    }
}

// Ends the program's run after 30 s, for a run that would otherwise not end and hold the test.
class RunRescue {
public:
    RunRescue() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            rescued_ = true;
            QCoreApplication::exit(1);
        });
        timer_.start(30000);
    }
    bool Rescued() const { return rescued_; }

private:
    QTimer timer_;
    bool rescued_ = false;
};

// The fixture's virtual clock, counting the panel's shut-downs by the pause of 1.5 s that each takes.
class ShutDownCountingClock : public Clock {
public:
    explicit ShutDownCountingClock(VirtualClock& clock) : clock_(clock) {}
    void SleepMs(int milliseconds) override {
        if (milliseconds == 1500)
            ++shutDowns;
        clock_.SleepMs(milliseconds);
    }
    int64_t NowMs() override { return clock_.NowMs(); }
    int64_t UnixSeconds() override { return clock_.UnixSeconds(); }
    LocalTime LocalNow() override { return clock_.LocalNow(); }
    bool WaitFor(const std::function<bool()>& ready, int milliseconds) override {
        return clock_.WaitFor(ready, milliseconds);
    }
    std::atomic<int> shutDowns{0};

private:
    VirtualClock& clock_;
};

TEST_F(ComposerAppTest, QuitOrTerminationEndsAWaveExportThatThePanelWaitsForAndKeepsTheOldFile) {
    // A late shut-down lets the termination watchdog end the process.
    if (test::RanInAChildProcess())
        return;
    // Ten minutes of one note a beat: long enough to be rendering when the end comes.
    test::Bytes events = test::kFullVolumeEvent;
    for (int beat = 0; beat < 1200; ++beat)
        events.insert(events.end(), {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0});
    events.insert(events.end(), test::kEndEvent.begin(), test::kEndEvent.end());
    const std::filesystem::path input = platform.folder / "long.mid";
    const std::filesystem::path output = platform.folder / "long.wav";
    test::WriteBytes(input, test::Join({test::SmfHeaderBytes(0, 1, 96), test::TrackChunk(events)}));
    const test::Bytes old = test::TextBytes("an older file");
    ShutDownCountingClock clock(platform.clock);
    Platform counted = CurrentPlatform();
    counted.clock = &clock;
    ScopedPlatform scope(counted);
    struct Case {
        const char* name;
        // The end came while the conversion was on its way and the export had not begun; else it
        // comes while the song renders.
        bool beforeTheExport;
        // Converted as a file dropped on the panel, else by the Convert key; both handlers wait for
        // the export.
        bool dropped;
        std::function<void(ComposerApp&)> end;
        // The panel's own, taken once the handler is over; the system's end takes none.
        int shutDowns;
    };
    const Case cases[] = {
        {"SIGTERM", false, false, [](ComposerApp&) { std::raise(SIGTERM); }, 0},
        {"ended before the export", true, false, [](ComposerApp& app) { app.EndUnattended(); }, 0},
        {"tray quit", false, false, [this](ComposerApp& app) { TrayAction(app, kCommandQuit)->trigger(); },
         1},
        {"panel closed", false, false, [](ComposerApp& app) { app.Panel()->close(); }, 1},
        {"Power", false, false,
         [](ComposerApp& app) {
             test::ClickAt(*app.Panel(), {40, 170});
         },
         1},
        {"Esc", false, false, [](ComposerApp& app) { QTest::keyClick(app.Panel(), Qt::Key_Escape); }, 1},
        {"tray quit, dropped", false, true,
         [this](ComposerApp& app) { TrayAction(app, kCommandQuit)->trigger(); }, 1},
        {"panel closed, dropped", false, true, [](ComposerApp& app) { app.Panel()->close(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteBytes(output, old);
        ComposerApp app(Options(true));
        ASSERT_TRUE(app.InitInstance({}));
        if (AudioExportAvailable.load() == 0)
            GTEST_SKIP() << "no soundfont";
        auto* panel = qobject_cast<MainPanelDialog*>(app.Panel());
        ASSERT_NE(panel, nullptr);
        while (AppMode.load() != kModeConvert)
            panel->CycleMode();
        if (!c.dropped)
            platform.dialogs.ScriptChoice(input.string());
        platform.dialogs.ScriptChoice(output.string(), 2); // WAVE
        ClearProgressStars();
        clock.shutDowns = 0;
        QTimer::singleShot(0, panel, [&app, panel, &c, &input] {
            if (c.beforeTheExport)
                c.end(app);
            if (c.dropped)
                panel->DropFile(input.string());
            else
                test::ClickAt(*panel, {300, 180});
        });
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&watch, &app, &c] {
            if (!ProgressStarText().empty()) {
                watch.stop();
                c.end(app);
            }
        });
        if (!c.beforeTheExport)
            watch.start(5);
        // An end that is never taken leaves the program running: the test ends it.
        RunRescue rescue;
        EXPECT_EQ(app.RunPanel(), 0);
        EXPECT_FALSE(rescue.Rescued());
        EXPECT_EQ(clock.shutDowns.load(), c.shutDowns);
        EXPECT_EQ(test::FileBytes(output), old);
        EXPECT_TRUE(test::NamesBeside(output).empty());
        EXPECT_LT(ProgressStarText().size(), 20u);
        EXPECT_TRUE(platform.messages.Texts().empty()) << platform.messages.Texts().front();
    }
}

// Watches for message boxes while it lives: counts those it meets and closes any that is still up
// after a generous while, so that a box waiting for no one fails the test instead of hanging it.
class BoxWatch {
public:
    // Answering, it plays a user who answers every box at once.
    explicit BoxWatch(bool answering = false) {
        QObject::connect(&timer_, &QTimer::timeout, [this, answering] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != current_) {
                current_ = box;
                seen_ += box ? 1 : 0;
                upSince_.start();
            }
            if (box && answering) {
                box->done(QMessageBox::Ok);
            } else if (box && upSince_.elapsed() > 20000) {
                ++leftWaiting_;
                box->done(QMessageBox::Ok);
            }
        });
        timer_.start(10);
    }
    int Seen() const { return seen_; }
    int LeftWaiting() const { return leftWaiting_; }

private:
    QTimer timer_;
    QPointer<QMessageBox> current_;
    QElapsedTimer upSince_;
    int seen_ = 0;
    int leftWaiting_ = 0;
};

// A termination whose shut-down is held past its grace ends through the watchdog, which still takes
// away the stand-in work folder that this start made, with its work files.
TEST_F(ComposerAppTest, AnEndThroughTheWatchdogRemovesTheStandInWorkFolder) {
    if (const std::string role = test::ChildRole(); !role.empty()) {
        ComposerApp app(Options(true));
        if (!app.InitInstance({}))
            ::_exit(1);
        UserPlaces places;
        places.temporaryFolder = role;
        const std::filesystem::path standIn = PrivateWorkFolder(places);
        if (standIn.empty() || standIn.parent_path() != role)
            ::_exit(2);
        test::WriteBytes(standIn / kTemporaryTuneFile, std::vector<uint8_t>{1, 2, 3});
        std::raise(SIGTERM);
        // A handler that holds the interface thread: the shut-down never comes.
        for (;;)
            ::pause();
    }
    test::TempFolder shared;
    // The usual name is taken, so a stand-in is made beside it.
    test::WriteBytes(shared / ("zep-" + std::to_string(::geteuid())), std::vector<uint8_t>{});
    const test::ChildEnd end = test::ChildProcess::OfThisTest(shared.Path().string()).Wait();
    EXPECT_TRUE(end.exited && end.status == 0) << end.Describe();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(shared.Path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"zep-" + std::to_string(::geteuid())});
}

TEST_F(ComposerAppTest, TerminationNeverWaitsForABoxAndPrintsWhatFailed) {
    // A late shut-down lets the termination watchdog end the process.
    if (test::RanInAChildProcess())
        return;
    QtMessageSink boxes;
    Platform withBoxes = CurrentPlatform();
    withBoxes.messages = &boxes;
    ScopedPlatform scope(withBoxes);
    // The settings cannot be saved: a folder stands at their name.
    std::filesystem::create_directory(platform.folder / "zep.ini");
    enum class While { Idle, BoxUp, TunePlays };
    for (While state : {While::Idle, While::BoxUp, While::TunePlays}) {
        SCOPED_TRACE(static_cast<int>(state));
        ComposerApp app(Options(true));
        ASSERT_TRUE(app.InitInstance({}));
        BoxWatch watch;
        // The panel refuses to close while a tune plays; the end must not depend on it.
        PlayingFlag = state == While::TunePlays ? 1 : 0;
        RunRescue rescue;
        QTimer::singleShot(0, &app, [&] {
            if (state != While::BoxUp) {
                std::raise(SIGTERM);
                return;
            }
            // The signal comes while the user has not answered a box of a worker thread.
            QTimer::singleShot(100, &app, [] { std::raise(SIGTERM); });
            std::thread worker([] { ShowMessage("Midiデバイスのオープンに失敗しました。"); });
            while (watch.Seen() == 0)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            worker.join();
        });
        testing::internal::CaptureStderr();
        EXPECT_EQ(app.RunPanel(), 0);
        const std::string printed = testing::internal::GetCapturedStderr();
        PlayingFlag = 0;
        EXPECT_FALSE(rescue.Rescued());
        EXPECT_EQ(watch.Seen(), state == While::BoxUp ? 1 : 0);
        EXPECT_EQ(watch.LeftWaiting(), 0);
        EXPECT_NE(printed.find("ZEP: pro file error!"), std::string::npos) << printed;
    }
    // An end the user asks for shows its box again.
    ComposerApp app(Options(true));
    ASSERT_TRUE(app.InitInstance({}));
    BoxWatch user(true);
    QTimer::singleShot(0, &app, [&] { app.RequestQuit(); });
    EXPECT_EQ(app.RunPanel(), 0);
    EXPECT_EQ(user.Seen(), 1);
}

TEST_F(ComposerAppTest, WithoutATrayHidePanelIsRefusedAndTheTrayMenuShowsThePanel) {
    ComposerApp app(Options());
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_FALSE(app.Tray().InTray());
    auto* panel = qobject_cast<MainPanelDialog*>(app.Panel());
    ASSERT_NE(panel, nullptr);
    // No icon to click is spoken of.
    EXPECT_EQ(panel->Display().Text(), "Compose Mode\nPush Compose button to compose.\n");
    for (int i = 0; i < 2; ++i)
        panel->PanelMenu().actions()[0]->trigger();
    EXPECT_EQ(platform.messages.Texts(),
              std::vector<std::string>(2, "There is no task tray: the panel stays shown."));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isMinimized());
    app.HidePanel();
    EXPECT_TRUE(panel->isVisible());
    panel->showMinimized();
    QAction* show = TrayAction(app, kCommandShowPanel);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->text(), QStringLiteral("Show Panel"));
    show->trigger();
    EXPECT_FALSE(app.Panel()->isMinimized());
}

TEST_F(ComposerAppTest, HelpOpensTheTopPageOfTheProgramFolder) {
    ComposerApp app(Options());
    ASSERT_TRUE(app.InitInstance({}));
    QAction* help = TrayAction(app, kCommandHelp);
    ASSERT_NE(help, nullptr);
    help->trigger();
    EXPECT_EQ(app.Help().Browser(), nullptr);
    ASSERT_EQ(platform.messages.Count(), 2u);
    EXPECT_EQ(platform.messages.Texts()[0], "Cant find file!");

    std::filesystem::create_directory(platform.folder / "help");
    test::WriteBytes(platform.folder / "help" / "top.htm",
                     {'<', 'h', '1', '>', 'F', 'i', 'x', 't', 'u', 'r', 'e', '<', '/', 'h', '1', '>'});
    help->trigger();
    ASSERT_NE(app.Help().Browser(), nullptr);
    EXPECT_TRUE(app.Help().Browser()->isVisible());
    EXPECT_EQ(app.Help().Browser()->toPlainText(), QStringLiteral("Fixture"));

    // The program's own pages lie beside the built program.
    HelpWindow built;
    EXPECT_TRUE(built.Show(ZEP_BUILD_DIR));
    EXPECT_TRUE(built.Browser()->toPlainText().contains(QStringLiteral("Can't execute twice!")));
}

// The program hands its panel to the boxes that hold no one and to the help: without it the box that
// says there is no output would open in the middle of the screen, over the Compose key.
TEST_F(ComposerAppTest, TheBoxesThatHoldNoOneAndTheHelpOpenClearOfThePanel) {
    ComposerApp app(Options());
    ASSERT_TRUE(app.InitInstance({}));
    QWidget* panel = app.Panel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    QtMessageSink::SetUnattended(false);
    QtMessageSink boxes;
    QPointer<QMessageBox> box = test::ShowNoWaitBox(boxes, "Midiデバイスのオープンに失敗しました。");
    ASSERT_FALSE(box.isNull());
    EXPECT_TRUE(test::ComesClearOf(*box, *panel));
    box->button(QMessageBox::Ok)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 5000));

    std::filesystem::create_directory(platform.folder / "help");
    test::WriteBytes(platform.folder / "help" / "top.htm",
                     {'<', 'p', '>', 'H', 'e', 'l', 'p', '<', '/', 'p', '>'});
    QAction* help = TrayAction(app, kCommandHelp);
    ASSERT_NE(help, nullptr);
    help->trigger();
    ASSERT_NE(app.Help().Browser(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app.Help().Browser()));
    EXPECT_TRUE(test::ComesClearOf(*app.Help().Browser(), *panel));
}

TEST_F(ComposerAppTest, AProgramFolderTooLongForTheFolderSettingsRefusesToStart) {
    std::filesystem::path folder = "/" + std::string(255, 'p');
    ScopedPlatform longFolder(Platform{&platform.messages, &platform.clock, nullptr, folder});
    ComposerApp app(Options());
    EXPECT_FALSE(app.InitInstance({}));
    ASSERT_EQ(platform.messages.Count(), 1u);
    EXPECT_NE(platform.messages.Texts()[0].find("too long"), std::string::npos);
    EXPECT_EQ(app.Panel(), nullptr);
    // Nothing was left held.
    SingleInstanceLock probe;
    EXPECT_EQ(probe.TryLock(platform.folder / "ZEPInstance"), SingleInstanceLock::Result::Acquired);
}

TEST_F(ComposerAppTest, TheArgumentsAreKeptForThePanelUntilExit) {
    ComposerApp app(Options());
    std::vector<std::string> arguments = {"/music/song.mid"};
    ASSERT_TRUE(app.InitInstance(arguments));
    EXPECT_EQ(CommandLineArgs, arguments);
    app.Shutdown();
    app.ExitInstance();
    EXPECT_TRUE(CommandLineArgs.empty());
}

} // namespace
} // namespace zep
