/*
 * Drives the program's panel by simulated clicks through Compose and Convert, on a virtual clock
 * and a recorded MIDI output, and checks the files, display lines and messages that come of it.
 * Most tests start the app, put a WatchingDisplay between composer and panel through
 * SetComposeDisplay, and wait for a file or for the run's end. The composer works on its own
 * thread while the test thread clicks and waits, so what the watcher keeps is guarded by a mutex.
 * The watcher is destroyed before the app, so the panel's own display has to be put back first.
 */
#include "app/ComposerApp.h"

#include "app/MainPanelDialog.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/PartTrack.h"
#include "convert/audio/AudioExport.h"
#include "convert/audio/SmfPlayingTime.h"
#include "editors/style/StyleSelectionModel.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "music/playback/MidiOutDevice.h"
#include "style/ChannelRoleChoice.h"
#include "style/StyleSelection.h"
#include "style/StyleSourceLoading.h"
#include "style/StyleTable.h"
#include "style/TuneTicks.h"
#include "style/builtin/BuiltinStyles.h"
#include "support/FolderNames.h"
#include "support/ShippedFiles.h"
#include "support/SmfBytes.h"
#include "support/SongRows.h"
#include "tests/app/PanelFixture.h"
#include "tests/skin/ModalSupport.h"

#include <QSettings>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <set>
#include <span>

namespace zep {
namespace {

// Passes every call on to the panel's display and keeps the status line the panel then shows, with
// the virtual time. On request the composer is held in its first composing or playing message until
// let go.
class WatchingDisplay : public ComposeDisplay {
public:
    enum class Moment { None, Composing, Playing };
    struct Seen {
        std::string status;
        int64_t atMs;
    };
    WatchingDisplay(PanelDisplay& panel, Clock& clock) : panel_(panel), clock_(clock) {}
    // A failed ASSERT leaves the test at once, with the composer perhaps still waiting in HoldAt;
    // this wakes it.
    ~WatchingDisplay() override { LetGo(); }

    void ShowComposingTitle(std::string_view digits, std::string_view name) override {
        // The order matters: Keep reads the status back from the panel, so the panel must have the
        // message first, and the hold comes last, so that a test which sees Held() finds the
        // message both shown and kept.
        panel_.ShowComposingTitle(digits, name);
        Keep();
        HoldAt(Moment::Composing);
    }
    void ShowPlayingMessage(bool converted, std::string_view name) override {
        panel_.ShowPlayingMessage(converted, name);
        Keep();
        HoldAt(Moment::Playing);
    }
    void ShowNotPlayedMessage(std::string_view name) override {
        panel_.ShowNotPlayedMessage(name);
        Keep();
    }
    void ShowStyleSavedMessage() override { panel_.ShowStyleSavedMessage(); }
    void ShowSavedAsMessage(std::string_view fileName) override { panel_.ShowSavedAsMessage(fileName); }
    void KeepDisplayAwake() override { panel_.KeepDisplayAwake(); }
    void DrawDisplay(bool force) override { panel_.DrawDisplay(force); }

    // Has to be called before the awaited message arrives, so the tests arm it before they press
    // Compose; a message that has already passed is not held afterwards.
    void HoldWhen(Moment moment) {
        std::lock_guard lock(mutex_);
        holdWhen_ = moment;
    }
    bool Held() const {
        std::lock_guard lock(mutex_);
        return held_;
    }
    void LetGo() {
        {
            std::lock_guard lock(mutex_);
            // None both disarms the hold and is what the waiting composer checks for. It is set
            // under the mutex, so the change cannot fall between the composer's check and its
            // going to sleep, where the notification would be lost.
            holdWhen_ = Moment::None;
        }
        letGo_.notify_all();
    }
    // Hands out a copy made under the lock, so a caller can walk through it while the composer
    // goes on adding entries.
    std::vector<Seen> Seens() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::vector<std::string> Statuses() const {
        std::vector<std::string> statuses;
        // No lock is taken here: Seens locks the mutex itself, and a second lock by the same
        // thread would hang, as the mutex is not recursive.
        for (const Seen& seen : Seens())
            statuses.push_back(seen.status);
        return statuses;
    }

private:
    void Keep() {
        std::lock_guard lock(mutex_);
        // The time is the virtual clock's, so differences between entries measure the pauses the
        // program asked for, not the speed of the machine.
        seen_.push_back({panel_.Snapshot().status, clock_.NowMs()});
    }
    void HoldAt(Moment moment) {
        std::unique_lock lock(mutex_);
        // Only the first matching message is held. Once held_ is set, later tunes of the same run
        // pass straight through.
        if (holdWhen_ == moment && !held_) {
            held_ = true;
            // Waiting gives the mutex up, so Held, Seens and LetGo can be called from the test
            // thread meanwhile.
            letGo_.wait(lock, [this] { return holdWhen_ == Moment::None; });
        }
    }
    PanelDisplay& panel_;
    Clock& clock_;
    mutable std::mutex mutex_;
    std::condition_variable letGo_;
    Moment holdWhen_ = Moment::None;
    // Stays true after LetGo: it says that the hold was reached, not that the composer is waiting
    // now.
    bool held_ = false;
    std::vector<Seen> seen_;
};

bool StartsWith(const std::string& text, const std::string& start) {
    // Something must follow the start: "Now playing " alone gives false, "Now playing x" gives
    // true. Starting rfind at 0 makes it look at the beginning of the text only.
    return text.rfind(start, 0) == 0 && text.size() > start.size();
}

class ComposeRunTest : public test::PanelFixture {
protected:
    // Both steps come before any app is started: the native user settings are directed into the
    // test's folder, and the knowledge files are in place when the program looks for them there.
    ComposeRunTest() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(platform.folder.Path().string()));
        test::CopyShippedKnowledgeFiles(platform.folder.Path());
    }

    // Starts the program; its panel once it is on screen, else null.
    static MainPanelDialog* Start(ComposerApp& app) {
        if (!app.InitInstance({}))
            return nullptr;
        auto* panel = qobject_cast<MainPanelDialog*>(app.Panel());
        // A panel that is not exposed within Qt's time limit counts as not started, since the
        // tests go on to click on it. Callers must check for null.
        return panel && QTest::qWaitForWindowExposed(panel) ? panel : nullptr;
    }

    // Ticks per quarter note in the source files; a bar of four quarters takes 4 * 480 = 1920
    // ticks.
    static constexpr int kDivision = 480;

    // The rows with held chords on channel 2 and a bass on channel 3 under the root of each bar,
    // written as "source.mid" in the program folder; empty when it could not be written.
    std::filesystem::path WriteSource(std::vector<test::TrackRow> rows, std::span<const int> roots) {
        for (size_t bar = 0; bar < roots.size(); ++bar) {
            // Bar 0 starts at tick 0, bar 1 at 1920, bar 2 at 3840. The cast comes first, so that
            // the product is worked out in 64 bits.
            const int64_t at = static_cast<int64_t>(bar) * 4 * kDivision;
            // The rows count channels from 0, so 1 here is channel 2. A root of 60 gives the major
            // triad 60, 64, 67 for the whole bar, and the bass two octaves below the root at 36.
            for (int tone : {0, 4, 7})
                rows.push_back(test::NoteRow(at, 1, roots[bar] + tone, 80, 4 * kDivision));
            rows.push_back(test::NoteRow(at, 2, roots[bar] - 24, 90, 4 * kDivision));
        }
        const auto path = platform.folder / "source.mid";
        // SaveToFile answers 1 for success; with anything else the caller gets an empty path and
        // has to stop.
        if (MidiF1Data::FromF0Data(test::NotesSong(rows, kDivision)).SaveToFile(path.string()) != 1)
            return {};
        return path;
    }

    // Mode twice to Convert mode, then Convert on the source into the output, channel k's role
    // confirmed in the Channel Role dialog as items[k].
    void ConvertOnPanel(MainPanelDialog& panel, const std::filesystem::path& source,
                        const std::filesystem::path& output, std::vector<int> items) {
        // The roles are captured by value, as the asker is called later, from within the Convert
        // click. There must not be more of them than choice.items has places.
        InstallChannelRoleAsker([items](const MidiF0Data&, ChannelRoleChoice& choice) {
            // Cleared first, so a channel without an entry in items keeps the zero value and no
            // role proposed by the program.
            choice.items = {};
            for (size_t k = 0; k < items.size(); ++k)
                choice.items[k] = items[k];
            // The two results run opposite ways: Accept gives 0 when it takes the choice, while
            // the asker answers 1 for a confirmed dialog.
            return choice.Accept() == 0 ? 1 : 0;
        });
        // Two presses reach Convert mode only from the mode a new panel starts in, so this is to
        // be called once for each started app. The callers check AppMode afterwards.
        test::ClickAt(panel, kMode);
        test::ClickAt(panel, kMode);
        // The answers are queued before the click because the handler asks for them while the
        // click is being processed, the source first and the output second.
        platform.dialogs.ScriptChoice(source.string());
        platform.dialogs.ScriptChoice(output.string(), 1);
        test::ClickAt(panel, kConvert);
        // Removed again, so that these roles do not answer for a later conversion.
        InstallChannelRoleAsker({});
    }

    // Compose starts a run; Compose stops it once it has written the file. False when the file did
    // not come or the run did not end.
    bool ComposeUntilWritten(ComposerApp& app, MainPanelDialog& panel, const std::string& name) {
        test::ClickAt(panel, kCompose);
        // The file's existence shows only that this tune was reached, not that it is complete. Its
        // contents are therefore read after the run has ended.
        const bool written = WaitUntil([&] { return std::filesystem::exists(platform.folder / name); }, 240);
        platform.clock.Advance(5000);
        test::ClickAt(panel, kCompose);
        // The wait stands before "&& written", so the end of the run is awaited even when the file
        // did not come, and the caller does not go on with a composer still at work.
        return WaitUntil([&] { return !app.Composer().Running(); }, 240) && written;
    }
};

TEST_F(ComposeRunTest, ComposeComposesWritesAndPlaysTunesUntilPressedAgain) {
    ComposerApp app({platform.folder / "ZEPInstance", false, false});
    MainPanelDialog* panel = Start(app);
    ASSERT_NE(panel, nullptr);
    WatchingDisplay watching(panel->Display(), platform.clock);
    SetComposeDisplay(&watching);

    // Waiting for the second tune shows that the run carries on by itself after the first one,
    // MYMIDI00.MID.
    ASSERT_TRUE(ComposeUntilWritten(app, *panel, "MYMIDI01.MID")) << LastText();
    EXPECT_EQ(BatchRunFlag.load(), 0);

    for (const char* name : {"MYMIDI00.MID", "MYMIDI01.MID"}) {
        MidiF0Data song = MidiF0Data::FromFile((platform.folder / name).string());
        EXPECT_EQ(song.state, kTrackStateNotes) << name;
        ASSERT_NE(song.track, nullptr) << name;
        EXPECT_GT(song.track->EventCount(), 10) << name;
    }
    const auto statuses = watching.Statuses();
    // True when at least one kept status has this start and a name behind it.
    auto saw = [&](const std::string& start) {
        return std::any_of(statuses.begin(), statuses.end(),
                           [&](const std::string& status) { return StartsWith(status, start); });
    };
    EXPECT_TRUE(saw("Now composing ")) << ::testing::PrintToString(statuses);
    EXPECT_TRUE(saw("Now playing ")) << ::testing::PrintToString(statuses);
    EXPECT_GT(platform.midiOut.Messages().size(), 100u);
    // The watcher goes out of scope before the app does, so the composer must not be left pointing
    // at it.
    SetComposeDisplay(&panel->Display());
    app.Shutdown();
    EXPECT_TRUE(std::filesystem::exists(platform.folder / "zep.ini"));
    EXPECT_EQ(platform.messages.Count(), 0u) << LastText();
}

TEST_F(ComposeRunTest, AfterTheStyleSelectionChangesComposeComposesInTheNewlySelectedStyles) {
    ComposerApp app({platform.folder / "ZEPInstance", false, false});
    MainPanelDialog* panel = Start(app);
    ASSERT_NE(panel, nullptr);
    WatchingDisplay watching(panel->Display(), platform.clock);
    SetComposeDisplay(&watching);
    auto slot = [](int s) {
        // The point clicked lies 20 pixels inside the right edge of the slot's key, at half its
        // height.
        const SelectionKeyRect r = StyleSelectionModel::KeyRect(StyleSelectionModel::kFirstSlot + s);
        return QPoint(r.right - 20, (r.top + r.bottom) / 2);
    };
    // The three styles stored in the first group are taken off; two of the Jazz group come on.
    test::WhenModalOpens([&](QWidget& selection) {
        for (int s : {8, 20, 21})
            test::ClickAt(selection, slot(s));
        // Two presses lead from group 0 to group 2, whose entries 3 and 5 are read from the style
        // table below.
        for (int step = 0; step < 2; ++step)
            test::ClickAt(selection, {300, 80});
        test::ClickAt(selection, slot(3));
        test::ClickAt(selection, slot(5));
        test::ClickAt(selection, {540, 410});
    });
    // The dialog is modal, so the steps prepared above run inside this click, and the click comes
    // back once the dialog is closed. They have to be set up beforehand, and their last click has
    // to end the dialog.
    test::ClickAt(*panel, kStyle);
    EXPECT_EQ(panel->Display().Snapshot().status, "2 styles are selected.");

    ASSERT_TRUE(ComposeUntilWritten(app, *panel, "MYMIDI02.MID")) << LastText();
    const std::vector<std::string> chosen = {
        "Now composing " + std::string(StyleTableEntry(2, 3)->StyleName()),
        "Now composing " + std::string(StyleTableEntry(2, 5)->StyleName())};
    int composing = 0;
    for (const std::string& status : watching.Statuses()) {
        if (!StartsWith(status, "Now composing "))
            continue;
        ++composing;
        EXPECT_THAT(chosen, ::testing::Contains(status));
    }
    // MYMIDI02.MID is the third file, so at least three tunes were announced. Without this count
    // the loop above would also pass if no composing message had been seen at all.
    EXPECT_GE(composing, 3);
    SetComposeDisplay(&panel->Display());
    app.Shutdown();
    EXPECT_EQ(platform.messages.Count(), 0u) << LastText();
}

TEST_F(ComposeRunTest, ComposePressedWhileATunePlaysEndsTheRunAndEmptiesTheDisplayLines) {
    ComposerApp app({platform.folder / "ZEPInstance", false, false});
    MainPanelDialog* panel = Start(app);
    ASSERT_NE(panel, nullptr);
    WatchingDisplay watching(panel->Display(), platform.clock);
    // Armed before Compose is pressed, so the first tune is caught at the moment it is announced
    // as playing, already saved but with the run still going.
    watching.HoldWhen(WatchingDisplay::Moment::Playing);
    SetComposeDisplay(&watching);

    test::ClickAt(*panel, kCompose);
    ASSERT_TRUE(WaitUntil([&] { return watching.Held(); }, 240)) << LastText();
    EXPECT_TRUE(StartsWith(panel->Display().Snapshot().status, "Now playing "));
    // Named as on disk, where names are case-sensitive.
    EXPECT_EQ(panel->Display().Snapshot().detail, "The file is saved as MYMIDI00.MID");
    EXPECT_TRUE(std::filesystem::exists(platform.folder / "MYMIDI00.MID"));
    platform.clock.Advance(5000);
    test::ClickAt(*panel, kCompose);
    // The composer is still held here, so it is the key press itself that clears the flag, not the
    // end of the run.
    EXPECT_EQ(BatchRunFlag.load(), 0);
    // Only now does the composer go on, and it finds the stop already made. Let go before the
    // click, it could have begun the next tune.
    watching.LetGo();
    ASSERT_TRUE(WaitUntil([&] { return !app.Composer().Running(); }, 240));
    // Display changes still queued for the interface thread are carried out before the text is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->Display().Text(), "Compose Mode\n\n");
    // The stop came during the first tune, so a second file would mean that the run had gone on
    // past it.
    EXPECT_FALSE(std::filesystem::exists(platform.folder / "MYMIDI01.MID"));
    SetComposeDisplay(&panel->Display());
    app.Shutdown();
    EXPECT_EQ(platform.messages.Count(), 0u) << LastText();
}

// A stop left from an earlier run is taken back when Compose starts the next; the stop of an end that
// has begun (a termination signal, the session's end) stays, and the run composes nothing.
TEST_F(ComposeRunTest, ComposePressedAsTheProgramEndsKeepsTheEndsStop) {
    for (bool ending : {false, true}) {
        SCOPED_TRACE(ending);
        ComposerApp app({platform.folder / "ZEPInstance", false, false});
        MainPanelDialog* panel = Start(app);
        ASSERT_NE(panel, nullptr);
        // Taken anew in each round, as the first round leaves its tune in the folder; in the
        // second, an unchanged set of names shows that nothing was written.
        const std::set<std::string> before = test::FolderNames(platform.folder.Path());
        // Both rounds begin with the same stop set, and only ProgramEndFlag tells them apart. With
        // 0 the run must clear the stop and compose; with 1 the stop must still be there
        // afterwards.
        StopRequestFlag = 1;
        ProgramEndFlag = ending ? 1 : 0;
        if (ending) {
            test::ClickAt(*panel, kCompose);
            ASSERT_TRUE(WaitUntil([&] { return !app.Composer().Running(); }, 240)) << LastText();
            EXPECT_EQ(StopRequestFlag.load(), 1);
            EXPECT_EQ(test::FolderNames(platform.folder.Path()), before);
        } else {
            ASSERT_TRUE(ComposeUntilWritten(app, *panel, "MYMIDI00.MID")) << LastText();
        }
        EXPECT_EQ(BatchRunFlag.load(), 0);
        app.Shutdown();
    }
    EXPECT_EQ(platform.messages.Count(), 0u) << LastText();
}

TEST_F(ComposeRunTest, WithAnOutputThatDoesNotOpenTheRunKeepsItsPausesAndShowsNoTunePlaying) {
    platform.midiOut.SetOpenStatus(MidiOutOpenStatus::Failed);
    ComposerApp app({platform.folder / "ZEPInstance", false, false});
    MainPanelDialog* panel = Start(app);
    ASSERT_NE(panel, nullptr);
    WatchingDisplay watching(panel->Display(), platform.clock);
    SetComposeDisplay(&watching);

    // Waiting for the third file makes sure that two whole tunes, each with its failed attempt and
    // its pause, lie behind.
    ASSERT_TRUE(ComposeUntilWritten(app, *panel, "MYMIDI02.MID")) << LastText();

    const std::vector<WatchingDisplay::Seen> seen = watching.Seens();
    int notPlayed = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_FALSE(StartsWith(seen[i].status, "Now playing ")) << seen[i].status;
        if (!StartsWith(seen[i].status, "Saved, not played "))
            continue;
        ++notPlayed;
        // A second after the attempt to play, then the half second between tunes.
        if (i + 1 < seen.size()) {
            EXPECT_TRUE(StartsWith(seen[i + 1].status, "Now composing ")) << seen[i + 1].status;
            // Virtual milliseconds: 1000 after the attempt and 500 between tunes make 1500. A run
            // that skipped its pauses because nothing sounded would fall below that.
            EXPECT_GE(seen[i + 1].atMs - seen[i].atMs, 1500) << i;
        }
    }
    // MYMIDI00.MID and MYMIDI01.MID were certainly dealt with before the third file came; the stop
    // may cut the third off before its message.
    EXPECT_GE(notPlayed, 2);
    EXPECT_EQ(platform.midiOut.OpenCount(), 0);
    EXPECT_THAT(platform.messages.Texts(),
                ::testing::Contains(::testing::StartsWith("Midiデバイスのオープンに失敗しました。\n")));
    SetComposeDisplay(&panel->Display());
    app.Shutdown();
}

// Nobody is at the screen: a box that holds its caller is not answered while the run is watched.
TEST_F(ComposeRunTest, WithoutASoundDeviceARunSaysSoOnceAndGoesOnWithoutAnAnswer) {
    platform.midiOut.SetOpenStatus(MidiOutOpenStatus::NoDevice);
    std::mutex mutex;
    std::condition_variable back;
    bool away = true;
    // Plays the absent user: a box that holds its caller blocks the thread that shows it until
    // comeBack(true), while any other box returns at once.
    platform.messages.WhenShown([&](const MessageBoxRequest& box) {
        std::unique_lock lock(mutex);
        if (box.holdsCaller)
            back.wait(lock, [&] { return !away; });
    });
    auto comeBack = [&](bool comes) {
        {
            std::lock_guard lock(mutex);
            // Changed under the mutex that the waiting box uses, so the wake-up that follows is
            // not missed.
            away = !comes;
        }
        back.notify_all();
    };
    const std::string noDevice = "Midiデバイスのオープンに失敗しました。\n";
    for (const bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "started by the timer" : "started by Compose");
        comeBack(false);
        platform.messages.Clear();
        // That a missing device was reported is remembered beyond one app. Forgotten here, it
        // makes each round start unreported and expect its own single message.
        MidiOutDevice::ForgetNoDeviceReported();
        // The tune number outlives the round too; from 0 the files are named MYMIDI00.MID onwards
        // again, which the waits and the removal below rely on.
        StoreSetting(AppSettings.TuneNumber, 0);
        ComposerApp app({platform.folder / "ZEPInstance", false, false});
        MainPanelDialog* panel = Start(app);
        ASSERT_NE(panel, nullptr);
        WatchingDisplay watching(panel->Display(), platform.clock);
        SetComposeDisplay(&watching);
        if (timed)
            ASSERT_TRUE(app.Composer().StartTimedRun());
        else
            test::ClickAt(*panel, kCompose);
        // The second tune comes after the first, which was saved and not played.
        EXPECT_TRUE(
            WaitUntil([&] { return std::filesystem::exists(platform.folder / "MYMIDI01.MID"); }, 240));
        // Comes before the stop: had a box held the run after all, it is released here, so the
        // test fails on its checks instead of waiting for a run that cannot end.
        comeBack(true);
        platform.clock.Advance(5000);
        test::ClickAt(*panel, kCompose);
        ASSERT_TRUE(WaitUntil([&] { return !app.Composer().Running(); }, 240));

        std::vector<MessageBoxRequest> said;
        for (const MessageBoxRequest& box : platform.messages.Shown())
            if (box.text.rfind(noDevice, 0) == 0)
                said.push_back(box);
        // At least two tunes were tried without a device, yet the message may appear only once.
        ASSERT_EQ(said.size(), 1u) << LastText();
        EXPECT_FALSE(said[0].holdsCaller);
        EXPECT_THAT(watching.Statuses(), ::testing::Contains(::testing::StartsWith("Saved, not played ")));
        SetComposeDisplay(&panel->Display());
        app.Shutdown();
        // The third name is included because the run may have got that far before the stop.
        // Removing a file that does not exist is no error.
        for (const char* name : {"MYMIDI00.MID", "MYMIDI01.MID", "MYMIDI02.MID"})
            std::filesystem::remove(platform.folder / name);
    }
    // The handler refers to the mutex, the condition and the flag of this test, so it is taken out
    // before they are destroyed.
    platform.messages.WhenShown({});
}

TEST_F(ComposeRunTest, ConvertComposesATuneAnewInTheSelectedStyleKeepingItsMelody) {
    using test::NoteRow;
    // Four bars of melody on channel 1 over held chords on channel 2 and a bass on channel 3.
    std::vector<test::TrackRow> rows = {test::ProgramRow(0, 0, 73), test::ProgramRow(0, 2, 33)};
    std::vector<int> melody;
    const int roots[] = {60, 65, 67, 60};
    for (int bar = 0; bar < 4; ++bar) {
        const int64_t at = int64_t{bar} * 4 * kDivision;
        for (int beat = 0; beat < 4; ++beat) {
            // The root an octave up, and four semitones higher on every second beat: a root of 60
            // gives 72, 76, 72, 76.
            const int note = roots[bar] + 12 + (beat % 2) * 4;
            melody.push_back(note);
            rows.push_back(NoteRow(at + beat * kDivision, 0, note, 100, kDivision));
        }
    }
    const auto source = WriteSource(rows, roots);
    ASSERT_FALSE(source.empty());

    ComposerApp app({platform.folder / "ZEPInstance", false, false});
    MainPanelDialog* panel = Start(app);
    ASSERT_NE(panel, nullptr);
    InitStyleTable();
    // With this at 1 the source melody has to come through the conversion, which is what the
    // search below checks.
    StoreSetting(AppSettings.UseOriginalMelody, 1);
    // Cleared before one entry is set, so that exactly one style is selected and the outcome does
    // not depend on an earlier choice.
    ConvertStyleSelection.fill(0);
    ConvertStyleSelection[8] = 1; // "Parro Glint"
    const auto output = platform.folder / "restyled.mid";
    // The roles follow the channels of the source: melody on the first, chords on the second, bass
    // on the third.
    ConvertOnPanel(*panel, source, output, {kRoleItemMelody, kRoleItemHarmony, kRoleItemBass});
    ASSERT_EQ(AppMode.load(), kModeConvert);

    MidiF1Data tune = MidiF1Data::FromFile(output.string());
    ASSERT_EQ(tune.state, kTrackStateNotes) << LastText();
    std::vector<int> composed;
    auto byChannel = test::NotesByChannel(tune);
    for (const test::TrackRow& row : byChannel[kPartMelody])
        if (row.type == kEventNote)
            composed.push_back(row.note);
    // Every source note is kept, in order; the style's ornaments may decorate them (its blues figures
    // run on from an earlier tune of the session).
    auto kept = composed.begin();
    for (int note : melody) {
        // Each search goes on from behind the last match, so order counts and a repeated note
        // needs a counterpart of its own: 72, 76, 72 is not satisfied by 72, 76 alone.
        kept = std::find(kept, composed.end(), note);
        ASSERT_NE(kept, composed.end()) << ::testing::PrintToString(composed);
        ++kept;
    }
    // The source has 4 * 4 = 16 melody notes, so at most 16 + 8 = 24 may be written, which leaves
    // room for eight ornament notes.
    EXPECT_LE(composed.size(), melody.size() + melody.size() / 2) << ::testing::PrintToString(composed);
    EXPECT_FALSE(std::filesystem::exists(platform.folder / "sty_conv.mid"));
    EXPECT_EQ(panel->LastOutputPath(), output.string());
    // The tune plays on after the click has returned, so its end is awaited before the shut-down.
    ASSERT_TRUE(WaitUntil([] { return PlayingFlag.load() == 0; }, 60));
    app.Shutdown();
    EXPECT_EQ(platform.messages.Count(), 0u) << LastText();
}

TEST_F(ComposeRunTest, ConvertFitsTheSecondVoiceAndTheObligatoToTheSourceLinesAndPlaysThem) {
    using test::NoteRow;
    constexpr int kBars = 8;
    // A melody in quarters on channel 1, a second line in halves on channel 4 a second above each
    // root (no chord tone), held chords on channel 2 and a bass on channel 3.
    std::vector<test::TrackRow> rows = {test::ProgramRow(0, 0, 73), test::ProgramRow(0, 2, 33),
                                        test::ProgramRow(0, 3, 71)};
    const int roots[kBars] = {60, 65, 67, 60, 57, 62, 67, 60};
    for (int bar = 0; bar < kBars; ++bar) {
        const int64_t at = int64_t{bar} * 4 * kDivision;
        for (int beat = 0; beat < 4; ++beat)
            rows.push_back(
                NoteRow(at + beat * kDivision, 0, roots[bar] + 12 + (beat % 2) * 4, 100, kDivision));
        // Over a root of 60 these are 62 and 65, neither of them in the chord 60, 64, 67. A part
        // that merely copied this line would fail the chord check below.
        for (int half = 0; half < 2; ++half)
            rows.push_back(
                NoteRow(at + half * 2 * kDivision, 3, roots[bar] + 2 + half * 3, 90, 2 * kDivision));
    }
    const auto source = WriteSource(rows, roots);
    ASSERT_FALSE(source.empty());

    ComposerApp app({platform.folder / "ZEPInstance", false, false});
    MainPanelDialog* panel = Start(app);
    ASSERT_NE(panel, nullptr);
    InitStyleTable();
    // The first built-in style with a second voice and an Obligato; its ornaments and effects off,
    // so that the notes written are the fitted ones.
    int chosen = -1;
    // The table is walked as one row of numbers: dividing by kStyleSlots gives the group and the
    // remainder the slot. The search ends at the first match, as chosen is then no longer
    // negative.
    for (int entry = 0; entry < kStyleGroups * kStyleSlots && chosen < 0; ++entry) {
        const StyleData* style = StyleTableEntry(entry / kStyleSlots, entry % kStyleSlots);
        if (style && style->randomKind == 0 && style->partParams[kPartMelody].voicing != 0 &&
            style->partVoice[kPartObligato] != kVoiceOff)
            chosen = entry;
    }
    ASSERT_GE(chosen, 0);
    // A reference, not a copy: the changes below must reach the table entry that the conversion
    // uses.
    StyleData& style = *StyleTableEntry(chosen / kStyleSlots, chosen % kStyleSlots);
    for (int part : {kPartMelody, kPartObligato, kPartSecondVoice}) {
        style.partParams[part].ornament = 0;
        style.partParams[part].effect = 0;
    }
    style.partParams[kPartMelody].dissonance = 0;
    // At 0, unlike in the test before, the parts are to be fitted to the source and not taken over
    // from it.
    StoreSetting(AppSettings.UseOriginalMelody, 0);
    ConvertStyleSelection.fill(0);
    // The selection uses the same running number as the search above, group * kStyleSlots + slot.
    ConvertStyleSelection[static_cast<size_t>(chosen)] = 1;
    const auto output = platform.folder / "restyled.mid";
    ConvertOnPanel(*panel, source, output,
                   {kRoleItemMelody, kRoleItemHarmony, kRoleItemBass, kRoleItemSubMelody});
    ASSERT_EQ(AppMode.load(), kModeConvert);
    // Awaited before the recorded messages are counted, as notes still to be played would be
    // missing from them.
    ASSERT_TRUE(WaitUntil([] { return PlayingFlag.load() == 0; }, 60));

    MidiF1Data tune = MidiF1Data::FromFile(output.string());
    ASSERT_EQ(tune.state, kTrackStateNotes) << LastText();
    // With this division the ticks of the rows are in the same unit as kBarTicks and the chord
    // lengths, so they can be compared without conversion.
    ASSERT_EQ(tune.division, kQuarterTicks);
    // The chord list that the conversion just made has left in the shared workspace; it is read
    // before anything else composes.
    const std::vector<ChordTones>& chords = Workspace.ChordList;
    ASSERT_FALSE(chords.empty());
    const int64_t leadIn = LeadInTicks();
    // The chord under a tick of the tune; null past the last.
    auto chordAt = [&](int64_t tick) -> const ChordTones* {
        // The running end of the chords, counted from the lead-in. With a lead-in of 100 and two
        // chords of 200, tick 299 falls under the first, 300 under the second, and 500 gives null.
        // A tick within the lead-in gets the first chord.
        int64_t end = leadIn;
        for (const ChordTones& chord : chords) {
            end += chord.length;
            if (tick < end)
                return &chord;
        }
        return nullptr;
    };
    auto byChannel = test::NotesByChannel(tune);
    for (int part : {kPartObligato, kPartSecondVoice}) {
        SCOPED_TRACE(part);
        std::set<int64_t> bars;
        std::set<const ChordTones*> begun;
        int sounding = 0;
        for (const test::TrackRow& row : byChannel[part]) {
            // Other events and rows with a zero value or note number do not count as sounding
            // notes.
            if (row.type != kEventNote || row.value == 0 || row.note == 0)
                continue;
            ++sounding;
            // Bars are counted from the end of the lead-in, so bar 0 here is the first bar of the
            // source.
            bars.insert((row.tick - leadIn) / kBarTicks);
            const ChordTones* chord = chordAt(row.tick);
            ASSERT_NE(chord, nullptr) << row.tick;
            if (part == kPartSecondVoice) {
                EXPECT_EQ(chord->HasPitchClass(row.note), 1) << row.tick << " " << row.note;
            }
            // The insertion succeeds only the first time a chord is met, so just the first
            // Obligato note under each chord is held to its root, third or fifth; later ones may
            // pass between. The second voice is checked at every note.
            if (part == kPartObligato && begun.insert(chord).second) {
                // Octaves are set aside: 64 and 76 both give 4.
                const int pitchClass = row.note % 12;
                EXPECT_TRUE(pitchClass == chord->root % 12 || pitchClass == chord->third % 12 ||
                            pitchClass == chord->fifth % 12)
                    << row.tick << " " << row.note;
            }
        }
        // Every bar of the source has notes of the part, not only the ending.
        for (int64_t bar = 0; bar < kBars; ++bar)
            EXPECT_TRUE(bars.count(bar)) << bar;
        // The player sent every note of the part.
        int played = 0;
        for (const RecordedMidiMessage& message : platform.midiOut.Messages())
            if (message.bytes.size() == 3 && message.bytes[0] == (0x90 | part) && message.bytes[2] > 0)
                ++played;
        EXPECT_EQ(played, sounding);
        EXPECT_GE(sounding, kBars);
    }
    app.Shutdown();
    EXPECT_EQ(platform.messages.Count(), 0u) << LastText();
}

// A stop belongs to the run it stops. After Compose was pressed again while a tune was being
// composed, or Power was refused meanwhile, Convert composes the source in its style and plays it,
// and a WAVE file of it is written whole.
TEST_F(ComposeRunTest, AStopEndsWithItsRunAndLeavesTheConversionsAfterItWhole) {
    std::vector<test::TrackRow> rows;
    const int roots[] = {60, 65, 67, 60};
    for (int bar = 0; bar < 4; ++bar)
        rows.push_back(test::NoteRow(int64_t{bar} * 4 * kDivision, 0, roots[bar] + 12, 100, 4 * kDivision));
    const auto source = WriteSource(rows, roots);
    ASSERT_FALSE(source.empty());
    // Measured from the source file, as the shortest time the WAVE file made from it may last.
    const std::optional<double> seconds = SmfPlayingSeconds(test::ReadBytes(source));
    ASSERT_TRUE(seconds);
    const auto restyled = platform.folder / "restyled.mid";
    const auto wave = platform.folder / "source.wav";
    enum class Stop { ComposeAgain, PowerRefused };
    for (Stop stop : {Stop::ComposeAgain, Stop::PowerRefused}) {
        SCOPED_TRACE(stop == Stop::ComposeAgain ? "Compose again" : "Power refused");
        platform.messages.Clear();
        ComposerApp app({platform.folder / "ZEPInstance", false, false});
        MainPanelDialog* panel = Start(app);
        ASSERT_NE(panel, nullptr);
        if (AudioExportAvailable.load() == 0)
            GTEST_SKIP() << "no soundfont";
        WatchingDisplay watching(panel->Display(), platform.clock);
        // The stop has to arrive while a tune is being composed, so the run is held at its
        // composing message, before anything plays.
        watching.HoldWhen(WatchingDisplay::Moment::Composing);
        SetComposeDisplay(&watching);
        test::ClickAt(*panel, kCompose);
        ASSERT_TRUE(WaitUntil([&] { return watching.Held(); }, 240)) << LastText();
        platform.clock.Advance(5000);
        // Power: the shut-down waits in vain for the tune held in composing, and refuses.
        test::ClickAt(*panel, stop == Stop::ComposeAgain ? kCompose : kPower);
        watching.LetGo();
        ASSERT_TRUE(WaitUntil([&] { return !app.Composer().Running(); }, 240));
        // Only the refused Power shows a message, code 1080; stopping by Compose is silent.
        EXPECT_EQ(Codes(), stop == Stop::ComposeAgain ? std::vector<int>{} : std::vector<int>{1080});
        platform.messages.Clear();
        SetComposeDisplay(&panel->Display());

        InitStyleTable();
        ConvertStyleSelection.fill(0);
        ConvertStyleSelection[8] = 1; // "Parro Glint"
        // Emptied, so that the messages found after the conversion cannot be left over from the
        // stopped run.
        platform.midiOut.Clear();
        ConvertOnPanel(*panel, source, restyled, {kRoleItemMelody, kRoleItemHarmony, kRoleItemBass});
        ASSERT_EQ(AppMode.load(), kModeConvert);
        EXPECT_EQ(MidiF1Data::FromFile(restyled.string()).state, kTrackStateNotes) << LastText();
        EXPECT_EQ(panel->Display().Snapshot().detail, "restyled.mid is now playing.");
        ASSERT_TRUE(WaitUntil([] { return PlayingFlag.load() == 0; }, 60));
        EXPECT_FALSE(platform.midiOut.Messages().empty());

        ConvertStyleSelection.fill(0);
        ConvertStyleSelection[0] = 1; // "Format Change"
        platform.dialogs.ScriptChoice(source.string());
        platform.dialogs.ScriptChoice(wave.string(), 2); // WAVE
        // No Mode presses are needed this time: the panel is still in Convert mode from the
        // conversion before.
        test::ClickAt(*panel, kConvert);
        const test::Bytes written = test::ReadBytes(wave);
        // 44 bytes is the size of a plain WAVE header, so a longer file has sound in it.
        ASSERT_GT(written.size(), 44u);
        // Four bytes make one frame of two 16-bit channels, at 44100 frames a second: 176444 bytes
        // would be 176400 / 4 = 44100 frames, one second. A file cut short by a leftover stop
        // would last less than the source.
        EXPECT_GE(static_cast<double>((written.size() - 44) / 4) / 44100.0, *seconds);
        // The one box says that the source has no master volume.
        EXPECT_EQ(platform.messages.Texts(),
                  std::vector<std::string>{"There is no master volume! 127 has been set!"});
        app.Shutdown();
        // Both outputs go before the next round, which must not pass on the files of this one.
        std::filesystem::remove(restyled);
        std::filesystem::remove(wave);
    }
}

} // namespace
} // namespace zep
