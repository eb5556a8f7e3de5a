/*
 * Exports a short MIDI song to AIFF and WAVE and checks the sound, the progress stars, the
 * messages and what is left on disk after success, refusal, a stop or a failure. A test sets
 * OutputType and the output path and calls ConvertToOutputType, which gives 1 for a written file
 * and 0 otherwise. A WAVE export goes by way of temp.aiff in the work folder, so that folder has
 * to be empty afterwards. Type, settings, flags and soundfont state belong to the whole process;
 * the fixture saves and restores them, and skips its tests where no soundfont is found.
 */
#include "convert/audio/AudioExport.h"
#include "convert/OutputConversion.h"
#include "convert/OutputType.h"
#include "convert/audio/AiffFile.h"
#include "convert/audio/WaveFileWriter.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/FixedText.h"
#include "music/common/Messages.h"
#include "music/common/ProgressStars.h"
#include "platform/AtomicFile.h"
#include "support/AppFlagsGuard.h"
#include "support/ExternalTool.h"
#include "support/FolderNames.h"
#include "support/FullDisk.h"
#include "support/RecordingComposeDisplay.h"
#include "support/SmfBytes.h"
#include "support/SoftSynthRendering.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zep {
namespace {

using test::Bytes;
namespace fs = std::filesystem;

// Two bars of 4/4 at 120 beats a minute (4 s): a piano chord held for both bars.
Bytes TwoBarSong() {
    // Delta times are variable-length numbers with seven bits a byte: 0x86 0x00 is 6 × 128 + 0 =
    // 768 ticks, which is 8 beats of 96 ticks, or 4 s at half a second a beat.
    const Bytes events{
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, // tempo 500,000 us
        0x00, 0xC0, 0x00,                         // piano
        0x00, 0x90, 60,   100,  0x00, 0x90, 64,   100, 0x00,
        0x90, 67,   100,  0x86, 0x00, 0x80, 60,   0, // 768 ticks later (two bars of 96 ticks a beat)
        0x00, 0x80, 64,   0,    0x00, 0x80, 67,   0};
    return test::Join(
        {test::SmfHeaderBytes(0, 1, 96), test::TrackChunk(test::Join({events, test::kEndEvent}))});
}

class AudioExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The detection settles AudioExportAvailable, which is read right after it.
        DetectAudioExport({});
        if (AudioExportAvailable.load() == 0)
            GTEST_SKIP() << "no soundfont";
        // The work folder lies inside the test's own temporary folder, so a test can demand that
        // it be empty.
        SetFixedText(AppSettings.WorkFolder, (folder / "work").string());
        AppSettings.ConvertPitchBend = 0;
        AppSettings.Make16ChannelFirst = 0;
        fs::create_directories(folder / "work");
        test::WriteBytes(song, TwoBarSong());
        // Stars and flags are global and could still hold what an earlier export left.
        ClearProgressStars();
        StopRequestFlag = 0;
        ProgramEndFlag = 0;
    }
    // This also runs after a skip in SetUp, so it relies only on values saved by the member
    // initialisers.
    void TearDown() override {
        OutputType = savedType;
        AppSettings = savedSettings;
        SetOutputFilePath("");
        AudioExportAvailable = savedAvailable;
    }

    // The bytes of the file as 16-bit sound, through our AIFF reader or from a WAVE file's data.
    PcmSound Sound(const fs::path& path, bool aiff) {
        const Bytes bytes = test::ReadBytes(path);
        PcmSound sound;
        if (aiff) {
            EXPECT_TRUE(ReadAiffSound(bytes, sound));
        } else {
            EXPECT_GT(bytes.size(), 44u);
            // The WAVE header takes 44 bytes and the samples follow with the low byte first, so
            // 0x34 0x12 is 0x1234. Left and right alternate, which is why callers halve the sample
            // count to get frames.
            sound.samples.resize((bytes.size() - 44) / 2);
            for (size_t i = 0; i < sound.samples.size(); ++i)
                sound.samples[i] = static_cast<int16_t>(bytes[44 + 2 * i] | bytes[45 + 2 * i] << 8);
        }
        return sound;
    }

    test::AppFlagsGuard flags;
    test::TestPlatform platform;
    test::TempFolder folder;
    // Built from folder, so it must be declared after it.
    fs::path song = folder / "song.mid";
    // The three saved values are taken before SetUp changes anything.
    int32_t savedType = OutputType.load();
    AppSettingsBlock savedSettings = AppSettings;
    int32_t savedAvailable = AudioExportAvailable.load();
};

TEST_F(AudioExportTest, ASongBecomesAiffAndWaveOfItsLengthAndAudibleWhileTheStarsRise) {
    for (int32_t type : {kOutputAiff, kOutputWave}) {
        SCOPED_TRACE(type);
        const bool aiff = type == kOutputAiff;
        const fs::path output = folder / (aiff ? "song.aiff" : "song.wav");
        std::vector<int> stars;
        test::RecordingComposeDisplay display;
        // Notes the number of stars at each redraw, so the whole course of the export can be
        // checked afterwards.
        display.onRedraw = [&] { stars.push_back(static_cast<int>(ProgressStarText().size())); };
        OutputType = type;
        SetOutputFilePath(output.string());
        std::string path = song.string();
        ASSERT_EQ(ConvertToOutputType(path, 1), 1);
        EXPECT_TRUE(platform.messages.Texts().empty());

        const PcmSound sound = Sound(output, aiff);
        const double seconds = static_cast<double>(sound.samples.size() / 2) / 44100.0;
        EXPECT_GE(seconds, 4.0);
        // The chord may ring on after its 4 s: up to 3 s of tail are allowed, and 0.05 s of
        // tolerance.
        EXPECT_LE(seconds, 4.0 + 3.0 + 0.05);
        // Guards against a file of the right length that holds silence or next to it.
        EXPECT_GT(test::RmsDbfs(sound.samples), -40.0);
        // The checks below read the first and last element, so an empty list has to end the test
        // here.
        ASSERT_FALSE(stars.empty());
        EXPECT_TRUE(std::is_sorted(stars.begin(), stars.end()));
        EXPECT_EQ(stars.back(), 20);
        // Twenty stars are the full row. A first count below that shows the display was redrawn
        // during the work and not just at its end.
        EXPECT_LT(stars.front(), 20);
        // The AIFF file the WAVE export goes by is not left in the work folder.
        EXPECT_TRUE(fs::is_empty(folder / "work"));

        // Other programs read the headers as a check independent of our own reader. Where they are
        // not installed, this part is left out.
        if (test::ToolAvailable("ffprobe")) {
            const std::string probed = test::RunCommand(
                "ffprobe -v error -show_entries stream=sample_rate,channels,bits_per_sample,codec_name -of "
                "default=noprint_wrappers=1 '" +
                output.string() + "'");
            EXPECT_NE(probed.find("sample_rate=44100"), std::string::npos) << probed;
            EXPECT_NE(probed.find("channels=2"), std::string::npos) << probed;
            // AIFF stores samples with the high byte first, WAVE with the low byte first.
            EXPECT_NE(probed.find(aiff ? "codec_name=pcm_s16be" : "codec_name=pcm_s16le"), std::string::npos)
                << probed;
        }
        if (test::ToolAvailable("sox")) {
            // With these options sox prints the length in seconds.
            const std::string length = test::RunCommand("sox --i -D '" + output.string() + "'");
            EXPECT_NEAR(std::stod(length), seconds, 0.01);
        }
    }
}

TEST_F(AudioExportTest, WhatCannotBeRenderedWritesNothingAndKeepsTheOldFile) {
    const fs::path output = folder / "old.wav";
    const Bytes old = test::TextBytes("an older file");
    // A file of the soundfont's name that the synthesizer cannot load.
    const fs::path brokenSoundFont = folder / "broken.sf2";
    // An empty file exists under its name but holds no soundfont.
    test::WriteBytes(brokenSoundFont, {});
    struct Case {
        const char* name;
        Bytes input;
        int32_t type;
        int available;
        std::string soundFont;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"not a MIDI file, WAVE",
         test::TextBytes("RIFF....WAVE"),
         kOutputWave,
         1,
         {},
         {"moveファイルがありません。"}},
        {"not a MIDI file, AIFF",
         test::TextBytes("junk"),
         kOutputAiff,
         1,
         {},
         {"moveファイルがありません。"}},
        {"no soundfont", TwoBarSong(), kOutputWave, 0, {}, {NumberedErrorText(1061)}},
        {"a soundfont that cannot be loaded, WAVE",
         TwoBarSong(),
         kOutputWave,
         1,
         brokenSoundFont.string(),
         {NumberedErrorText(1061)}},
        {"a soundfont that cannot be loaded, AIFF",
         TwoBarSong(),
         kOutputAiff,
         1,
         brokenSoundFont.string(),
         {NumberedErrorText(1061)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messages.Clear();
        // The old file is written anew for each case, so damage done by one case cannot hide in
        // the next.
        test::WriteBytes(output, old);
        test::WriteBytes(song, c.input);
        DetectAudioExport(c.soundFont);
        // Set after the detection, which would otherwise decide the flag itself. With 1 the broken
        // soundfont counts as available, so the export has to cope when loading fails.
        AudioExportAvailable = c.available;
        OutputType = c.type;
        SetOutputFilePath(output.string());
        std::string path = song.string();
        EXPECT_EQ(ConvertToOutputType(path, 1), 0);
        // Detects again without the case's soundfont, so the broken one does not stay in force.
        DetectAudioExport({});
        EXPECT_EQ(platform.messages.Texts(), c.messages);
        EXPECT_EQ(test::ReadBytes(output), old);
        EXPECT_TRUE(fs::is_empty(folder / "work"));
    }
    // Without a soundfont the save dialog keeps the type it had.
    AudioExportAvailable = 0;
    OutputType = kOutputSmfGm;
    platform.messages.Clear();
    // Both entries are audio types, and each refused choice shows its own message, hence two texts
    // below.
    for (int index : {2, 3}) {
        EXPECT_EQ(SelectOutputTypeByFilterIndex(index), 0);
        EXPECT_EQ(OutputType.load(), kOutputSmfGm);
    }
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>(2, NumberedErrorText(1061)));
}

TEST_F(AudioExportTest, ASongTooLongForTheFileIsRefusedBeforeAnythingIsWritten) {
    // 37 bytes: a note held for 2^28 - 1 ticks, some 388 hours of sound.
    const Bytes huge = test::Join(
        {test::SmfHeaderBytes(0, 1, 96), test::TrackChunk({0x00, 0x90, 60, 100, 0xFF, 0xFF, 0xFF, 0x7F, 0x80,
                                                           60, 0, 0x00, 0xFF, 0x2F, 0x00})});
    ASSERT_EQ(huge.size(), 37u);
    // Without a tempo event MIDI runs at 120 beats a minute: 268,435,455 ticks / 96 / 2 is about
    // 1,398,101 s. At 44,100 × 4 bytes a second that is some 247 GB, while the 32-bit sizes in
    // both formats end at 4 GB.
    test::WriteBytes(song, huge);
    const Bytes old = test::TextBytes("an older file");
    for (int32_t type : {kOutputAiff, kOutputWave}) {
        SCOPED_TRACE(type);
        platform.messages.Clear();
        const fs::path output = folder / "old.out";
        test::WriteBytes(output, old);
        OutputType = type;
        SetOutputFilePath(output.string());
        std::string path = song.string();
        EXPECT_EQ(ConvertToOutputType(path, 1), 0);
        const std::string file = type == kOutputAiff ? "The AIFF file" : "The WAVE file";
        // The reason given is EFBIG, the same as for a disk without room in the failure test
        // further down.
        EXPECT_EQ(platform.messages.Texts(),
                  std::vector<std::string>{file + " could not be written: " + std::strerror(EFBIG) + ".\n\n" +
                                           output.string()});
        EXPECT_EQ(test::ReadBytes(output), old);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 3)
            << "nothing beside the song, the old file and the work folder";
        EXPECT_TRUE(fs::is_empty(folder / "work"));
    }
}

TEST_F(AudioExportTest, AStopEndsTheExportKeepsTheOldFileAndLeavesNoWorkFile) {
    const Bytes old = test::TextBytes("an older file");
    const fs::path output = folder / "old.wav";
    const fs::path temporary = folder / "work" / "temp.aiff";
    // The stop comes while the song renders, as the panel or the shut-down asks for it, or the
    // program was told to end before the export began.
    for (bool ending : {false, true}) {
        SCOPED_TRACE(ending);
        test::WriteBytes(output, old);
        // A work file of the same name is already there, as from an earlier run. It has to be gone
        // at the end too.
        test::WriteBytes(temporary, old);
        // Stars left by the round before would spoil the check that the row was not filled.
        ClearProgressStars();
        test::RecordingComposeDisplay display;
        if (ending) {
            // Both flags are needed here: a stop request alone that is older than the export is
            // cleared at its start, as a later test shows.
            ProgramEndFlag = 1;
            StopRequestFlag = 1;
        } else {
            // The first redraw comes from within the export, so the stop is sure to arrive while
            // it is under way.
            display.onRedraw = [] { StopRequestFlag = 1; };
        }
        OutputType = kOutputWave;
        SetOutputFilePath(output.string());
        std::string path = song.string();
        EXPECT_EQ(ConvertToOutputType(path, 1), 0);
        EXPECT_LT(ProgressStarText().size(), 20u);
        // Reset here because the next round, and the fixture, use the same global flags.
        StopRequestFlag = 0;
        ProgramEndFlag = 0;
        EXPECT_TRUE(platform.messages.Texts().empty()) << "a stop asked for is no failure";
        EXPECT_EQ(test::ReadBytes(output), old);
        // Nothing may remain next to the output either, such as a half-written temporary.
        EXPECT_TRUE(test::NamesBeside(output).empty());
        EXPECT_TRUE(fs::is_empty(folder / "work"));
    }
}

// Each failure names the file that could not be written and why, and the work file goes with the
// export, before the box that may wait long: the output's folder gone before or while the song renders,
// a disk without room, a folder in the output's place once the work file is whole. Also where the file
// system gives the files their names from the start.
TEST_F(AudioExportTest, AFailedExportSaysWhichFileFailedAndWhyAndLeavesNoWorkFile) {
    const fs::path out = folder / "out";
    const fs::path temporary = folder / "work" / "temp.aiff";
    struct Case {
        const char* name;
        int32_t type;
        fs::path output;
        // The output's folder is removed at a redraw, when the export has already begun.
        bool goneMeanwhile;
        bool fullDisk;
        bool folderInItsPlace;
        std::string file;
        // The path the message must name. It differs from the output when a WAVE export fails on a
        // full disk, because the work file is written first.
        fs::path failed;
        int error;
    };
    const Case cases[] = {
        {"WAVE into a folder that is gone", kOutputWave, folder / "gone" / "song.wav", false, false, false,
         "The WAVE file", folder / "gone" / "song.wav", ENOENT},
        {"AIFF into a folder that is gone", kOutputAiff, folder / "gone" / "song.aiff", false, false, false,
         "The AIFF file", folder / "gone" / "song.aiff", ENOENT},
        {"WAVE into a folder removed meanwhile", kOutputWave, out / "song.wav", true, false, false,
         "The WAVE file", out / "song.wav", ENOENT},
        {"WAVE on a full disk", kOutputWave, out / "song.wav", false, true, false, "The work file", temporary,
         EFBIG},
        {"AIFF on a full disk", kOutputAiff, out / "song.aiff", false, true, false, "The AIFF file",
         out / "song.aiff", EFBIG},
        {"WAVE where a folder stands", kOutputWave, out / "song.wav", false, false, true, "The WAVE file",
         out / "song.wav", EISDIR},
    };
    // The destructor puts the setting back however the test is left, since it holds for the whole
    // process.
    struct KeepNamelessTemporaries {
        ~KeepNamelessTemporaries() { UseNamelessTemporaries(true); }
    } keep;
    for (const bool nameless : {true, false}) {
        UseNamelessTemporaries(nameless);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (nameless ? "" : ", named from the start"));
            platform.messages.Clear();
            fs::create_directories(out);
            // A folder with the output's own name makes the last step fail with EISDIR, after the
            // sound has been rendered.
            if (c.folderInItsPlace)
                fs::create_directories(c.output);
            test::RecordingComposeDisplay display;
            if (c.goneMeanwhile)
                display.onRedraw = [&] { fs::remove_all(out); };
            // Starts with a name no folder has, so that if no box appears the comparison with an
            // empty set fails instead of passing unnoticed.
            std::set<std::string> leftAtTheBox = {"no box"};
            // Called while the box is up, so it sees the folders as they are during the wait and
            // not after the export has returned.
            platform.messages.WhenShown([&](const MessageBoxRequest&) {
                leftAtTheBox = test::FolderNames(folder / "work");
                for (const std::string& name : test::NamesBeside(c.output))
                    leftAtTheBox.insert(name);
            });
            OutputType = c.type;
            SetOutputFilePath(c.output.string());
            std::string path = song.string();
            {
                // The full disk lasts only for the conversion; the end of this block lifts it
                // before the checks and the next case write files.
                std::optional<test::ScopedFullDisk> full;
                if (c.fullDisk)
                    full.emplace();
                EXPECT_EQ(ConvertToOutputType(path, 1), 0);
            }
            // The handler refers to locals of this round and must be taken off before they go.
            platform.messages.WhenShown({});
            EXPECT_EQ(platform.messages.Texts(),
                      std::vector<std::string>{c.file + " could not be written: " + std::strerror(c.error) +
                                               ".\n\n" + c.failed.string()});
            EXPECT_EQ(leftAtTheBox, std::set<std::string>{});
            // Asks for a regular file, since in the last case a folder rightly stands at that
            // path.
            EXPECT_FALSE(fs::is_regular_file(c.output));
            EXPECT_TRUE(fs::is_empty(folder / "work"));
            // Removes the folder or file a case put there, so the next case starts from an empty
            // one.
            fs::remove_all(out);
        }
    }
}

// A stop left by an earlier run is not this export's: the song is written whole.
TEST_F(AudioExportTest, AStopLeftFromBeforeTheExportStopsNothing) {
    for (int32_t type : {kOutputAiff, kOutputWave}) {
        SCOPED_TRACE(type);
        const bool aiff = type == kOutputAiff;
        const fs::path output = folder / (aiff ? "late.aiff" : "late.wav");
        // Set before the call, with ProgramEndFlag left at 0: that makes it a leftover and not a
        // request for this export.
        StopRequestFlag = 1;
        OutputType = type;
        SetOutputFilePath(output.string());
        std::string path = song.string();
        EXPECT_EQ(ConvertToOutputType(path, 1), 1);
        // The export cleared the flag itself.
        EXPECT_EQ(StopRequestFlag.load(), 0);
        EXPECT_TRUE(platform.messages.Texts().empty());
        ASSERT_TRUE(fs::exists(output));
        EXPECT_GE(static_cast<double>(Sound(output, aiff).samples.size() / 2) / 44100.0, 4.0);
    }
}

TEST(AiffFileTest, ReadsBackWhatItWritesAndRefusesWhatIsNotWhole) {
    // Three frames of two channels, with both ends of the 16-bit range among the samples.
    PcmSound sound{2, 44100, {0, 1, -1, 32767, -32768, 1234}};
    // The rate stands at byte 28: 12 bytes of FORM header, 8 of chunk header, then 2 for channels,
    // 4 for frames and 2 for the sample size. Its exponent is stored with 16383 added, so 15
    // becomes 0x400E, and 0xAC44 is 44,100.
    const Bytes bytes = AiffFileBytes(sound);
    // The rate as an 80-bit extended number: 44,100 = 1.3458... x 2^15.
    EXPECT_EQ(Bytes(bytes.begin() + 28, bytes.begin() + 38),
              (Bytes{0x40, 0x0E, 0xAC, 0x44, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
    PcmSound read;
    ASSERT_TRUE(ReadAiffSound(bytes, read));
    EXPECT_EQ(read.samples, sound.samples);
    EXPECT_EQ(read.sampleRate, 44100);
    EXPECT_EQ(read.channels, 2);
    // A cut file keeps the whole frames it still holds; one without its sound chunk is refused.
    ASSERT_TRUE(ReadAiffSound(std::span(bytes).first(bytes.size() - 3), read));
    // Three bytes less leave 9 of the 12 bytes of sound. A frame takes 4, so two frames, four
    // samples, survive and the odd byte is dropped.
    EXPECT_EQ(read.samples, (std::vector<int16_t>{0, 1, -1, 32767}));
    // The format chunk ends at byte 38, so 40 bytes break off inside the header of the sound
    // chunk.
    EXPECT_FALSE(ReadAiffSound(std::span(bytes).first(40), read));
    // A size field far larger than the data must not lead the reader past the end. The literal is
    // split because an A right after \xFF would be read as another hex digit.
    EXPECT_FALSE(ReadAiffSound(test::TextBytes("FORM\xFF\xFF\xFF\xFF"
                                               "AIFF"),
                               read));
    const Bytes wave = WaveFileBytes(sound);
    EXPECT_EQ(wave.size(), 44u + 12u);
    // The WAVE header keeps the rate at byte 24 as a plain integer, low byte first: 0x0000AC44 is
    // 44,100.
    EXPECT_EQ(Bytes(wave.begin() + 24, wave.begin() + 28), (Bytes{0x44, 0xAC, 0x00, 0x00}));
}

} // namespace
} // namespace zep
