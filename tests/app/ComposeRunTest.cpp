#include "app/ComposerApp.h"

#include "app/MainPanelDialog.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "style/ChannelRoleChoice.h"
#include "style/StyleSelection.h"
#include "style/StyleSourceLoading.h"
#include "style/StyleTable.h"
#include "support/SongRows.h"
#include "tests/app/PanelFixture.h"

#include <QSettings>
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace zep {
namespace {

// Passes every call on to the panel's display and keeps the status line the panel then shows.
class WatchingDisplay : public ComposeDisplay {
public:
    explicit WatchingDisplay(PanelDisplay& panel) : panel_(panel) {}
    void ShowComposingTitle(std::string_view digits, std::string_view name) override {
        panel_.ShowComposingTitle(digits, name);
        Keep();
    }
    void ShowPlayingMessage(bool converted, std::string_view name) override {
        panel_.ShowPlayingMessage(converted, name);
        Keep();
    }
    void ShowStyleSavedMessage() override { panel_.ShowStyleSavedMessage(); }
    void ShowSavedAsMessage(std::string_view digits) override { panel_.ShowSavedAsMessage(digits); }
    void KeepDisplayAwake() override { panel_.KeepDisplayAwake(); }
    void DrawDisplay(bool force) override { panel_.DrawDisplay(force); }

    std::vector<std::string> Statuses() const {
        std::lock_guard lock(mutex_);
        return statuses_;
    }

private:
    void Keep() {
        std::lock_guard lock(mutex_);
        statuses_.push_back(panel_.Snapshot().status);
    }
    PanelDisplay& panel_;
    mutable std::mutex mutex_;
    std::vector<std::string> statuses_;
};

class ComposeRunTest : public test::PanelFixture {
protected:
    ComposeRunTest() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(platform.folder.Path().string()));
        // The shipped knowledge files, in the program folder as an installation has them.
        for (const auto& entry : std::filesystem::directory_iterator(ZEP_BUILD_DIR)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension.rfind(".DB", 0) == 0 || extension.rfind(".db", 0) == 0))
                std::filesystem::copy_file(entry.path(), platform.folder / entry.path().filename());
        }
    }
};

TEST_F(ComposeRunTest, ComposeComposesWritesAndPlaysTunesUntilPressedAgain) {
    ComposerApp app({platform.folder / "ZEPInstance", false, false});
    ASSERT_TRUE(app.InitInstance({}));
    auto* panel = qobject_cast<MainPanelDialog*>(app.Panel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    WatchingDisplay watching(panel->Display());
    SetComposeDisplay(&watching);

    test::ClickAt(*panel, kCompose);
    EXPECT_TRUE(app.Composer().Running());
    const auto second = platform.folder / "MYMIDI01.MID";
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(second); }, 240)) << LastText();
    platform.clock.Advance(5000);
    test::ClickAt(*panel, kCompose);
    ASSERT_TRUE(WaitUntil([&] { return !app.Composer().Running(); }, 240));
    EXPECT_EQ(BatchRunFlag.load(), 0);

    for (const char* name : {"MYMIDI00.MID", "MYMIDI01.MID"}) {
        MidiF0Data song = MidiF0Data::FromFile((platform.folder / name).string());
        EXPECT_EQ(song.state, kTrackStateNotes) << name;
        ASSERT_NE(song.track, nullptr) << name;
        EXPECT_GT(song.track->EventCount(), 10) << name;
    }
    const auto statuses = watching.Statuses();
    auto saw = [&](const std::string& start) {
        for (const std::string& status : statuses)
            if (status.rfind(start, 0) == 0 && status.size() > start.size())
                return true;
        return false;
    };
    EXPECT_TRUE(saw("Now composing ")) << ::testing::PrintToString(statuses);
    EXPECT_TRUE(saw("Now playing ")) << ::testing::PrintToString(statuses);
    EXPECT_GT(platform.midiOut.Messages().size(), 100u);
    SetComposeDisplay(&panel->Display());
    app.Shutdown();
    EXPECT_TRUE(std::filesystem::exists(platform.folder / "zep.ini"));
    EXPECT_EQ(platform.messages.Count(), 0u) << LastText();
}

TEST_F(ComposeRunTest, ConvertComposesATuneAnewInTheSelectedStyleKeepingItsMelody) {
    using test::NoteRow;
    constexpr int kDivision = 480;
    // Four bars of melody on channel 1 over held chords on channel 2 and a bass on channel 3.
    std::vector<test::TrackRow> rows = {test::ProgramRow(0, 0, 73), test::ProgramRow(0, 2, 33)};
    std::vector<int> melody;
    const int roots[] = {60, 65, 67, 60};
    for (int bar = 0; bar < 4; ++bar) {
        const int64_t at = int64_t{bar} * 4 * kDivision;
        for (int beat = 0; beat < 4; ++beat) {
            const int note = roots[bar] + 12 + (beat % 2) * 4;
            melody.push_back(note);
            rows.push_back(NoteRow(at + beat * kDivision, 0, note, 100, kDivision));
        }
        for (int tone : {0, 4, 7})
            rows.push_back(NoteRow(at, 1, roots[bar] + tone, 80, 4 * kDivision));
        rows.push_back(NoteRow(at, 2, roots[bar] - 24, 90, 4 * kDivision));
    }
    const auto source = platform.folder / "source.mid";
    ASSERT_EQ(MidiF1Data::FromF0Data(test::NotesSong(rows, kDivision)).SaveToFile(source.string()), 1);

    ComposerApp app({platform.folder / "ZEPInstance", false, false});
    ASSERT_TRUE(app.InitInstance({}));
    auto* panel = qobject_cast<MainPanelDialog*>(app.Panel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    InitStyleTable();
    StoreSetting(AppSettings.UseOriginalMelody, 1);
    ConvertStyleSelection.fill(0);
    ConvertStyleSelection[8] = 1; // "Parro Glint"
    // The roles as a user confirms them in the Channel Role dialog.
    InstallChannelRoleAsker([](const MidiF0Data&, ChannelRoleChoice& choice) {
        choice.items = {};
        choice.items[0] = kRoleItemMelody;
        choice.items[1] = kRoleItemHarmony;
        choice.items[2] = kRoleItemBass;
        return choice.Accept() == 0 ? 1 : 0;
    });
    test::ClickAt(*panel, kMode);
    test::ClickAt(*panel, kMode);
    ASSERT_EQ(AppMode.load(), kModeConvert);
    const auto output = platform.folder / "restyled.mid";
    platform.dialogs.ScriptChoice(source.string());
    platform.dialogs.ScriptChoice(output.string(), 1);
    test::ClickAt(*panel, kConvert);
    InstallChannelRoleAsker({});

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
        kept = std::find(kept, composed.end(), note);
        ASSERT_NE(kept, composed.end()) << ::testing::PrintToString(composed);
        ++kept;
    }
    EXPECT_LE(composed.size(), melody.size() + melody.size() / 2) << ::testing::PrintToString(composed);
    EXPECT_FALSE(std::filesystem::exists(platform.folder / "sty_conv.mid"));
    EXPECT_EQ(panel->LastOutputPath(), output.string());
    ASSERT_TRUE(WaitUntil([] { return PlayingFlag.load() == 0; }, 60));
    app.Shutdown();
    EXPECT_EQ(platform.messages.Count(), 0u) << LastText();
}

} // namespace
} // namespace zep
