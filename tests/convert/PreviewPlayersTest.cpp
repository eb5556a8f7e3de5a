#include "convert/PreviewPlayers.h"
#include "convert/OutputConversion.h"
#include "convert/OutputType.h"
#include "convert/PreviewOutputFile.h"
#include "convert/RingtoneDrivers.h"
#include "convert/ma1/PreviewMa1File.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "convert/smaf/SmafSingleScoreTrack.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/ComposeDisplay.h"
#include "music/common/FixedText.h"
#include "music/common/ProgressStars.h"
#include "music/playback/MusicPlayer.h"
#include "music/playback/PartListen.h"
#include "music/playback/WavePlayer.h"
#include "support/PlaybackFixture.h"
#include "tests/convert/RingtoneSongs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace zep {
namespace {

namespace fs = std::filesystem;
using test::ChordTrack;

// Keeps the detail notes and, for each forced redraw, the thread it came from and whether any preview
// slot still held a song then.
class WatchingDisplay : public ComposeDisplay {
public:
    WatchingDisplay() { SetComposeDisplay(this); }
    ~WatchingDisplay() override { SetComposeDisplay(nullptr); }

    struct Redraw {
        std::thread::id thread;
        bool slotHeld;
        int playing;
    };

    void DrawDisplay(bool force) override {
        if (!force)
            return;
        std::lock_guard lock(mutex_);
        redraws_.push_back(
            {std::this_thread::get_id(),
             MobilePreviewSong.IsSet() || MultiMobilePreviewSong.IsSet() || SmfPreviewSong.IsSet(),
             PlayingFlag.load()});
    }
    void ShowDetailNote(std::string_view text) override {
        std::lock_guard lock(mutex_);
        details_.emplace_back(text);
    }
    std::vector<Redraw> Redraws() const {
        std::lock_guard lock(mutex_);
        return redraws_;
    }
    std::vector<std::string> Details() const {
        std::lock_guard lock(mutex_);
        return details_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Redraw> redraws_;
    std::vector<std::string> details_;
};

class PreviewPlayersTest : public test::PlaybackTest {
protected:
    PreviewPlayersTest() {
        SetFixedText(AppSettings.WorkFolder, platform.folder.Path().string() + "/");
        SetFixedText(AppSettings.OutputFolder, platform.folder.Path().string() + "/");
        AppSettings.ConvertPitchBend = 0;
        AppSettings.Make16ChannelFirst = 0;
        AppSettings.UseLoopMarker = 0;
        AppSettings.ShowCopyrightDialog = 0;
        AppSettings.WarningSize = 100000;
        PlayingFlag = 0;
    }
    ~PreviewPlayersTest() override {
        StopOutputPreview(OutputType.load());
        TheMusicPlayer().JoinWorkers();
        MobilePreviewSong.Take();
        MultiMobilePreviewSong.Take();
        PlayingFlag = 0;
        OutputType = savedType;
        AppSettings = savedSettings;
        SetOutputFilePath("");
    }

    // The song converted to the type; the path Play previews (a melody mail's MFi file).
    std::string Convert(int32_t type, const std::vector<ChordTrack>& tracks) {
        const fs::path source = platform.folder / "song.mid";
        test::WriteBytes(source, test::ChordSongBytes(tracks));
        OutputType = type;
        SetOutputFilePath((platform.folder / ("out" + std::to_string(type))).string());
        std::string input = source.string();
        EXPECT_EQ(Write(type, input), 1) << ::testing::PrintToString(platform.messages.Texts());
        // Said by the drivers while the dialog that chooses the voices is not there.
        platform.messages.Clear();
        return OutputFilePath();
    }
    // The dispatch does not let these drivers write yet; their files are made by the drivers.
    static int Write(int32_t type, std::string& input) {
        switch (type) {
        case 8:
            return ConvertToMa1File(input);
        case 17:
            return ConvertToSmafSingleTrackFile(kSmafContentSingleVodafone, input, 1);
        case 19:
            return ConvertToSmafSingleTrackFile(kSmafContentSingleAu, input, 1);
        case 20:
            return ConvertToMfmFile(input, 1);
        default:
            return ConvertToOutputType(input, 1);
        }
    }

    // Starts the preview and waits for its end; the keys of the notes it sounded, sorted.
    std::vector<int> PlayToTheEnd(int32_t type, const std::string& path, int expectedResult = 1) {
        platform.midiOut.Clear();
        EXPECT_EQ(PreviewOutputFile(type, path, wavePlayer, Notice()), expectedResult);
        EXPECT_TRUE(
            test::Eventually([] { return PlayingFlag.load() == 0 && TheMusicPlayer().idle.load() == 1; }));
        TheMusicPlayer().JoinWorkers();
        return PlayedKeys();
    }

    std::vector<int> PlayedKeys() const {
        std::vector<int> keys;
        for (const RecordedMidiMessage& message : platform.midiOut.Messages())
            if (message.bytes.size() == 3 && (message.bytes[0] & 0xF0) == 0x90 && message.bytes[2] > 0)
                keys.push_back(message.bytes[1]);
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    PreviewEndNotice Notice() {
        return [this] { notices.push_back(std::this_thread::get_id()); };
    }

    WavePlayer wavePlayer;
    WatchingDisplay display;
    // Written by the end of a playback, read after it was joined.
    std::vector<std::thread::id> notices;
    int32_t savedType = OutputType.load();
    AppSettingsBlock savedSettings = AppSettings;
};

// What the MA1 file holds: its notes are read back without the octave of their range, so they need
// not be the song's.
std::vector<int> Ma1Keys(const std::string& path) {
    const test::Bytes bytes = test::ReadBytes(path);
    return test::SongKeys(DecodeMa1File(bytes));
}

// Two single-note voices inside every format's range and polyphony.
const std::vector<ChordTrack> kTwoVoices = {{0, 0, 60, 1, 4}, {1, 0, 67, 1, 3}};

TEST_F(PreviewPlayersTest, EachTypePlaysTheNotesReadBackFromItsFile) {
    const int32_t types[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 24};
    for (int32_t type : types) {
        SCOPED_TRACE(type);
        notices.clear();
        const std::string path = Convert(type, kTwoVoices);
        EXPECT_EQ(PlayToTheEnd(type, path), type == 8 ? Ma1Keys(path) : test::ChordSongKeys(kTwoVoices));
        EXPECT_FALSE(MobilePreviewSong.IsSet() || MultiMobilePreviewSong.IsSet() || SmfPreviewSong.IsSet());
        // The end came once, on the playback's thread, after the slot was emptied and the flag
        // cleared.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0], std::this_thread::get_id());
        const auto redraws = display.Redraws();
        ASSERT_FALSE(redraws.empty());
        EXPECT_EQ(redraws.back().thread, notices[0]);
        EXPECT_FALSE(redraws.back().slotHeld);
        EXPECT_EQ(redraws.back().playing, 0);
    }
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{});
}

// The file is read back, but with no output nothing plays: no type may report it as playing.
TEST_F(PreviewPlayersTest, WithoutAnOutputEveryTypeSaysItDidNotPlay) {
    platform.midiOut.SetOpenStatus(MidiOutOpenStatus::NoDevice);
    for (int32_t type : {3, 4, 8, 9, 14, 17, 20}) {
        SCOPED_TRACE(type);
        const std::string path = Convert(type, kTwoVoices);
        EXPECT_EQ(PlayToTheEnd(type, path, 0), std::vector<int>{});
        EXPECT_EQ(PlayingFlag.load(), 0);
        EXPECT_FALSE(MobilePreviewSong.IsSet() || MultiMobilePreviewSong.IsSet());
    }
}

TEST_F(PreviewPlayersTest, AMissingOrEmptyFileSaysConvertFirstAndLeavesTheFlagClear) {
    const fs::path empty = platform.folder / "empty.rt";
    test::WriteBytes(empty, {});
    const fs::path missing = platform.folder / "missing.rt";
    for (int32_t type : {3, 4, 8, 9, 14, 17, 20}) {
        for (const fs::path& path : {missing, empty}) {
            SCOPED_TRACE(type);
            SCOPED_TRACE(path);
            SetProgressStars(3);
            EXPECT_EQ(PreviewOutputFile(type, path.string(), wavePlayer, Notice()), 0);
            EXPECT_EQ(PlayingFlag.load(), 0);
            EXPECT_EQ(display.Details().back(), kConvertFileFirst);
            EXPECT_EQ(ProgressStarText(), "");
            EXPECT_FALSE(MobilePreviewSong.IsSet() || MultiMobilePreviewSong.IsSet());
        }
    }
    EXPECT_EQ(platform.midiOut.Messages().size(), 0u);
    EXPECT_TRUE(notices.empty());
}

TEST_F(PreviewPlayersTest, BytesNoReaderKnowsPlayNothingAfterTheReadersMessage) {
    test::Bytes noise(300);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 37 + 11);
    const fs::path path = platform.folder / "noise.rt";
    test::WriteBytes(path, noise);
    // MA1 has no magic to tell its files by: any bytes are notes to it.
    for (int32_t type : {2, 3, 4, 5, 14, 17, 20}) {
        SCOPED_TRACE(type);
        platform.messages.Clear();
        PreviewOutputFile(type, path.string(), wavePlayer, Notice());
        EXPECT_TRUE(
            test::Eventually([] { return PlayingFlag.load() == 0 && TheMusicPlayer().idle.load() == 1; }));
        TheMusicPlayer().JoinWorkers();
        EXPECT_EQ(PlayedKeys(), std::vector<int>{});
        EXPECT_FALSE(platform.messages.Texts().empty());
        EXPECT_FALSE(MobilePreviewSong.IsSet() || MultiMobilePreviewSong.IsSet() || SmfPreviewSong.IsSet());
    }
}

TEST_F(PreviewPlayersTest, AnEndFinishesOnlyTheSongItPlayed) {
    auto first = std::make_shared<MobileData>();
    const std::weak_ptr<MobileData> firstEnded = first;
    MobilePreviewSong.Set(std::move(first));
    PlayingFlag = 1;
    // A stop took the song and let it go; a newer preview plays.
    EXPECT_TRUE(MobilePreviewSong.Take());
    EXPECT_TRUE(firstEnded.expired());
    auto second = std::make_shared<MobileData>();
    const std::weak_ptr<MobileData> secondEnded = second;
    MobilePreviewSong.Set(second);
    EXPECT_EQ(OnMobilePreviewFinished(firstEnded, Notice()), 0);
    EXPECT_EQ(MobilePreviewSong.Get(), second);
    EXPECT_EQ(PlayingFlag.load(), 1);
    EXPECT_TRUE(notices.empty());
    // Its own end takes the newer song, and it goes.
    second.reset();
    EXPECT_EQ(OnMultiMobilePreviewFinished(std::weak_ptr<MultiMobileTrackData>(), Notice()), 0);
    EXPECT_TRUE(MobilePreviewSong.IsSet());
    EXPECT_EQ(OnMobilePreviewFinished(secondEnded, Notice()), 0);
    EXPECT_FALSE(MobilePreviewSong.IsSet());
    EXPECT_TRUE(secondEnded.expired());
    EXPECT_EQ(PlayingFlag.load(), 0);
    EXPECT_EQ(notices.size(), 1u);
}

// A stop on this thread and an end on another race for the song: exactly one gets it, and it goes.
TEST_F(PreviewPlayersTest, OfAStopAndAnEndThatRaceOnlyOneTakesTheSong) {
    for (int round = 0; round < 200; ++round) {
        auto song = std::make_shared<MultiMobileTrackData>();
        const std::weak_ptr<MultiMobileTrackData> ended = song;
        MultiMobilePreviewSong.Set(std::move(song));
        std::atomic<int> takers{0};
        std::thread end([&] { OnMultiMobilePreviewFinished(ended, [&] { ++takers; }); });
        if (MultiMobilePreviewSong.Take())
            ++takers;
        end.join();
        ASSERT_EQ(takers.load(), 1);
        ASSERT_TRUE(ended.expired());
    }
}

// A song still in the slot (its end never came) is told and replaced; which slot is full shows
// which one the file plays through.
TEST_F(PreviewPlayersTest, FourTrackSmafPlaysFromTheMobileSlotAndSingleTrackFromTheMultiSlot) {
    struct Case {
        int32_t type;
        bool multi;
    };
    for (const Case c : {Case{7, false}, Case{4, false}, Case{17, true}, Case{19, true}, Case{8, false},
                         Case{20, false}, Case{18, true}}) {
        SCOPED_TRACE(c.type);
        const std::string path = Convert(c.type, kTwoVoices);
        for (bool fillMulti : {false, true}) {
            platform.messages.Clear();
            if (fillMulti)
                MultiMobilePreviewSong.Set(std::make_shared<MultiMobileTrackData>());
            else
                MobilePreviewSong.Set(std::make_shared<MobileData>());
            EXPECT_EQ(PlayToTheEnd(c.type, path),
                      c.type == 8 ? Ma1Keys(path) : test::ChordSongKeys(kTwoVoices));
            const bool told = !platform.messages.Texts().empty();
            EXPECT_EQ(told, fillMulti == c.multi);
            if (told) {
                EXPECT_EQ(platform.messages.Texts().back(), "undefined error!");
            }
            // The other slot keeps the stale song until someone takes it.
            EXPECT_EQ(MobilePreviewSong.Take() != nullptr, !fillMulti && c.multi);
            EXPECT_EQ(MultiMobilePreviewSong.Take() != nullptr, fillMulti && !c.multi);
        }
    }
}

TEST_F(PreviewPlayersTest, AStopTakesTheSongSoTheEndFindsNothingToFinish) {
    // Long enough to be stopped while it plays.
    const std::vector<ChordTrack> longSong = {{0, 0, 60, 1, 300}};
    for (int32_t type : {3, 17}) {
        SCOPED_TRACE(type);
        notices.clear();
        const std::string path = Convert(type, longSong);
        platform.midiOut.Clear();
        // The song plays only while this thread waits.
        VirtualClock::Hold hold(platform.clock);
        ASSERT_EQ(PreviewOutputFile(type, path, wavePlayer, Notice()), 1);
        ASSERT_TRUE(test::Eventually([&] { return !PlayedKeys().empty(); }));
        StopOutputPreview(type);
        EXPECT_EQ(PlayingFlag.load(), 0);
        EXPECT_FALSE(MobilePreviewSong.IsSet() || MultiMobilePreviewSong.IsSet());
        TheMusicPlayer().JoinWorkers();
        EXPECT_TRUE(notices.empty());
        EXPECT_LT(PlayedKeys().size(), 300u);
        // Nothing was left to stop: a second stop finds the slots empty.
        EXPECT_FALSE(StopRingtonePreview());
    }
}

TEST_F(PreviewPlayersTest, TheWavePreviewTogglesAndAiffIsNotPlayed) {
    // A WAVE file of silence long enough to stay queued until it is stopped.
    test::Bytes bytes = {'R',  'I',  'F',  'F', 0,   0,  0, 0, 'W', 'A', 'V',
                         'E',  'f',  'm',  't', ' ', 16, 0, 0, 0,   1,   0, // PCM
                         2,    0,                                           // stereo
                         0x44, 0xAC, 0,    0,                               // 44,100 Hz
                         0x10, 0xB1, 0x02, 0,                               // bytes per second
                         4,    0,    16,   0,                               // block align, bits
                         'd',  'a',  't',  'a', 0,   0,  2, 0};
    bytes.resize(bytes.size() + 0x20000);
    const uint32_t riffSize = static_cast<uint32_t>(bytes.size() - 8);
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    const fs::path path = platform.folder / "out.wav";
    test::WriteBytes(path, bytes);

    EXPECT_EQ(PreviewOutputFile(kOutputWave, path.string(), wavePlayer, Notice()), 1);
    EXPECT_TRUE(wavePlayer.IsPlaying());
    EXPECT_EQ(PlayingFlag.load(), 0);
    EXPECT_EQ(PreviewOutputFile(kOutputWave, path.string(), wavePlayer, Notice()), 0);
    EXPECT_FALSE(wavePlayer.IsPlaying());
    EXPECT_EQ(platform.pcmOut.CloseCount(), 1);
    // And once more from the start.
    EXPECT_EQ(PreviewOutputFile(kOutputWave, path.string(), wavePlayer, Notice()), 1);
    EXPECT_EQ(platform.pcmOut.OpenCount(), 2);
    wavePlayer.Stop();

    EXPECT_EQ(PreviewOutputFile(kOutputAiff, path.string(), wavePlayer, Notice()), 0);
    EXPECT_EQ(PreviewOutputFile(23, path.string(), wavePlayer, Notice()), 0);
    EXPECT_EQ(platform.messages.Texts(),
              (std::vector<std::string>{"Conversion has been finished. This type of file will not be played.",
                                        "undefined error!"}));
    EXPECT_EQ(platform.midiOut.Messages().size(), 0u);
}

} // namespace
} // namespace zep
