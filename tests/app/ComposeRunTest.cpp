#include "app/ComposerApp.h"

#include "app/MainPanelDialog.h"
#include "music/MidiF0Data.h"
#include "tests/app/PanelFixture.h"

#include <QSettings>
#include <gtest/gtest.h>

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

} // namespace
} // namespace zep
