#include "app/MainPanelDialog.h"

#include "convert/PreviewPlayers.h"
#include "convert/audio/AudioExport.h"
#include "music/playback/MusicPlayer.h"
#include "support/PlaybackFixture.h"
#include "support/SmfBytes.h"
#include "tests/app/PanelFixture.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace zep {
namespace {

namespace fs = std::filesystem;

// Two voices in a format-0 file at 96 ticks a quarter: 60, 61, 62 on channel 0 and 70, 71 on channel 1,
// each note a quarter long.
test::Bytes TwoVoiceSong() {
    return test::Join({test::SmfHeaderBytes(0, 1, 96),
                       test::TrackChunk({0x00, 0xC0, 0,    0x00, 0xC1, 0, // programs
                                         0x00, 0x90, 60,   100,  0x00, 0x91, 70,   100,  0x60, 0x80, 60,
                                         0,    0x00, 0x81, 70,   0,    0x00, 0x90, 61,   100,  0x00, 0x91,
                                         71,   100,  0x60, 0x80, 61,   0,    0x00, 0x81, 71,   0,    0x00,
                                         0x90, 62,   100,  0x60, 0x80, 62,   0,    0x00, 0xFF, 0x2F, 0x00})});
}
const std::vector<int> kSongKeys = {60, 61, 62, 70, 71};

class MainPanelPreviewTest : public test::PanelFixture {
protected:
    MainPanelPreviewTest() {
        AppSettings.AdjustVoice = 1;
        AppSettings.WarningSize = 1 << 20;
        test::WriteBytes(Input(), TwoVoiceSong());
    }
    ~MainPanelPreviewTest() override { TheMusicPlayer().JoinWorkers(); }

    fs::path Input() const { return platform.folder / "song.mid"; }

    void OpenInConvertMode(MainPanelDialog& panel) {
        ASSERT_TRUE(test::ShowAndWait(panel));
        test::ClickAt(panel, kMode);
        test::ClickAt(panel, kMode);
        ASSERT_EQ(AppMode.load(), kModeConvert);
    }
    // Convert through the save dialog's row; the panel plays the file at the end.
    void ConvertTo(MainPanelDialog& panel, const fs::path& output, int filterIndex) {
        platform.dialogs.ScriptChoice(Input().string());
        platform.dialogs.ScriptChoice(output.string(), filterIndex);
        test::ClickAt(panel, kConvert);
    }
    static bool Ended() { return PlayingFlag.load() == 0 && TheMusicPlayer().idle.load() == 1; }

    std::vector<int> PlayedKeys() const {
        std::vector<int> keys;
        for (const auto& message : platform.midiOut.Messages())
            if (message.bytes.size() == 3 && (message.bytes[0] & 0xF0) == 0x90 && message.bytes[2] > 0)
                keys.push_back(message.bytes[1]);
        std::sort(keys.begin(), keys.end());
        return keys;
    }
};

TEST_F(MainPanelPreviewTest, PlayAfterAConversionPlaysTheRingtoneReadBackAndPlaysItAgain) {
    struct Case {
        int filterIndex;
        int32_t type;
        const char* name;
    };
    const Case cases[] = {
        {4, 3, "docomo.mld"}, {11, 4, "vodafone.mmf"}, {13, 5, "au.pmd"}, {7, 14, "docomo32.mld"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.midiOut.Clear();
        MainPanelDialog panel;
        OpenInConvertMode(panel);
        const fs::path output = platform.folder / c.name;
        ConvertTo(panel, output, c.filterIndex);
        EXPECT_EQ(OutputType.load(), c.type);
        EXPECT_EQ(panel.LastOutputPath(), output.string());
        EXPECT_EQ(panel.Display().Snapshot().detail, std::string(c.name) + " is now playing.");
        ASSERT_TRUE(WaitUntil(Ended));
        EXPECT_EQ(PlayedKeys(), kSongKeys);
        EXPECT_FALSE(MobilePreviewSong.IsSet() || MultiMobilePreviewSong.IsSet());

        // Once it ended by itself, Play reads the file again and plays it again.
        fs::remove(Input());
        platform.midiOut.Clear();
        test::ClickAt(panel, kPlay);
        ASSERT_TRUE(WaitUntil(Ended));
        EXPECT_EQ(PlayedKeys(), kSongKeys);
        // Play while a preview counts as playing stops it, even when its end took the song first.
        PlayingFlag = 1;
        test::ClickAt(panel, kPlay);
        EXPECT_EQ(PlayingFlag.load(), 0);
        EXPECT_EQ(panel.Display().Snapshot().detail, "");
        EXPECT_EQ(platform.messages.Count(), 0u) << LastText();
        test::WriteBytes(Input(), TwoVoiceSong());
    }
}

TEST_F(MainPanelPreviewTest, AFileGoneSinceTheConversionSaysConvertFirst) {
    MainPanelDialog panel;
    OpenInConvertMode(panel);
    const fs::path output = platform.folder / "four.mld";
    ConvertTo(panel, output, 17);
    ASSERT_TRUE(WaitUntil(Ended));
    fs::remove(output);
    platform.messages.Clear();
    test::ClickAt(panel, kPlay);
    EXPECT_EQ(PlayingFlag.load(), 0);
    EXPECT_EQ(panel.Display().Snapshot().detail, "Convert file first.");
    // The reader said what it could not open.
    EXPECT_EQ(platform.messages.Texts(), (std::vector<std::string>{"Cant open file!", output.string()}));
}

// The end comes on the player's thread; the panel shows the wait cursor for a second on its own
// thread, through its event queue.
TEST_F(MainPanelPreviewTest, TheEndOfAPreviewShowsTheWaitCursorForASecondThroughTheQueue) {
    MainPanelDialog panel;
    OpenInConvertMode(panel);
    ConvertTo(panel, platform.folder / "cursor.mld", 4);
    ASSERT_TRUE(WaitUntil(Ended));
    ASSERT_TRUE(WaitUntil([] { return QApplication::overrideCursor() == nullptr; }));
    // Played again, its end is waited for without running the queue: nothing is shown yet.
    panel.Play();
    ASSERT_TRUE(test::Eventually(Ended));
    TheMusicPlayer().JoinWorkers();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_TRUE(WaitUntil([] { return QApplication::overrideCursor() != nullptr; }));
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_TRUE(WaitUntil([] { return QApplication::overrideCursor() == nullptr; }));
}

TEST_F(MainPanelPreviewTest, PlayOfAWaveFileStartsItAndPlayAgainStopsIt) {
    const int32_t savedAvailable = AudioExportAvailable.exchange(1);
    MainPanelDialog panel;
    OpenInConvertMode(panel);
    const fs::path output = platform.folder / "song.wav";
    ConvertTo(panel, output, 2);
    ASSERT_TRUE(fs::exists(output));
    EXPECT_EQ(panel.Display().Snapshot().detail, "song.wav has been converted!");
    EXPECT_TRUE(platform.pcmOut.IsOpen());
    EXPECT_EQ(PlayingFlag.load(), 0);
    test::ClickAt(panel, kPlay);
    EXPECT_FALSE(platform.pcmOut.IsOpen());
    EXPECT_EQ(platform.pcmOut.CloseCount(), 1);
    test::ClickAt(panel, kPlay);
    EXPECT_TRUE(platform.pcmOut.IsOpen());
    EXPECT_EQ(platform.pcmOut.OpenCount(), 2);
    EXPECT_EQ(platform.messages.Count(), 0u) << LastText();
    AudioExportAvailable = savedAvailable;
}

TEST_F(MainPanelPreviewTest, WithoutAnAudioOutputAWaveConversionSaysOnlyThatItWroteTheFile) {
    const int32_t savedAvailable = AudioExportAvailable.exchange(1);
    platform.pcmOut.RefuseOpen(true);
    MainPanelDialog panel;
    OpenInConvertMode(panel);
    const fs::path output = platform.folder / "song.wav";
    ConvertTo(panel, output, 2);
    ASSERT_TRUE(fs::exists(output));
    EXPECT_EQ(panel.Display().Snapshot().detail, "song.wav has been converted!");
    EXPECT_EQ(platform.messages.Count(), 0u) << LastText();
    // The user's own Play says, each time, that it cannot be heard and why.
    for (int press = 1; press <= 2; ++press) {
        test::ClickAt(panel, kPlay);
        ASSERT_EQ(platform.messages.Count(), static_cast<size_t>(press));
        EXPECT_TRUE(LastText().starts_with("Error\nThe WAVE file is not played: the audio output"))
            << LastText();
    }
    AudioExportAvailable = savedAvailable;
}

// The panel shows what the export says of its failure, and plays nothing.
TEST_F(MainPanelPreviewTest, AWaveExportThatFailsSaysWhichFileAndWhyAndPlaysNothing) {
    const int32_t savedAvailable = AudioExportAvailable.exchange(1);
    MainPanelDialog panel;
    OpenInConvertMode(panel);
    const fs::path output = platform.folder / "gone" / "song.wav";
    ConvertTo(panel, output, 2);
    EXPECT_EQ(platform.messages.Texts(),
              std::vector<std::string>{"The WAVE file could not be written: " +
                                       std::string(std::strerror(ENOENT)) + ".\n\n" + output.string()});
    EXPECT_NE(panel.Display().Snapshot().detail, "song.wav has been converted!");
    EXPECT_FALSE(platform.pcmOut.IsOpen());
    EXPECT_EQ(platform.pcmOut.OpenCount(), 0);
    AudioExportAvailable = savedAvailable;
}

TEST_F(MainPanelPreviewTest, WithoutAMidiOutputEveryPlaySaysWhichOutputDidNotOpen) {
    platform.midiOut.SetOpenStatus(MidiOutOpenStatus::NoDevice);
    MainPanelDialog panel;
    OpenInConvertMode(panel);
    ConvertTo(panel, platform.folder / "out.mid", 1);
    ASSERT_TRUE(WaitUntil([&] { return platform.messages.Count() == 1; }, 5)) << LastText();
    // The box says why it is not heard, the display what became of the file.
    EXPECT_EQ(panel.Display().Snapshot().detail, "out.mid is saved, not played.");
    for (int press = 2; press <= 3; ++press) {
        const int64_t before = platform.clock.TotalSleptMs();
        test::ClickAt(panel, kPlay);
        // The panel is not held while the player finds no output.
        EXPECT_LT(platform.clock.TotalSleptMs() - before, 1000);
        ASSERT_TRUE(WaitUntil([&] { return platform.messages.Count() == static_cast<size_t>(press); }, 5));
        EXPECT_EQ(LastText(), "Midiデバイスのオープンに失敗しました。\nMIDI output -1 did not open.");
        EXPECT_EQ(PlayingFlag.load(), 0);
        // The Play the user pressed empties its line as it does when no preview starts: "is saved, not
        // played." is said by the Play that ends a conversion.
        EXPECT_EQ(panel.Display().Snapshot().detail, "");
    }
    // The box comes before the player's thread has ended.
    EXPECT_TRUE(WaitUntil(Ended));
}

} // namespace
} // namespace zep
