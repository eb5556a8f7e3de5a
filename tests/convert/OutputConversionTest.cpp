/*
 * Runs ConvertToOutputType on small MIDI files and checks its result, the files it leaves and the
 * messages it shows. A song goes from the source through the optional pitch-bend pass and then the
 * optional sixteen-channel pass, each writing into the work folder, and last to the writer chosen
 * by the global OutputType. The path argument is passed by reference and ends up naming the file
 * that the last pass wrote. Settings, type and output path are global, so the fixture saves or
 * resets them around each test.
 */
#include "convert/OutputConversion.h"
#include "convert/OutputType.h"
#include "convert/audio/AudioExport.h"
#include "music/common/AppSettings.h"
#include "music/common/FixedText.h"
#include "music/common/Messages.h"
#include "music/midi/MidiF1Data.h"
#include "support/SmfBytes.h"
#include "support/TestPlatform.h"
#include "support/TrackRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zep {
namespace {

using test::Bytes;
namespace fs = std::filesystem;

// Two tracks on channel 0: a note bent to the top of the default range (an octave) in its middle,
// and a note of the second port (named for it).
Bytes BentSongOnTwoPorts() {
    // The note lasts 96 ticks. The bend to 16383, the highest value, comes at tick 48, and the
    // bend back to the centre 8192 follows the note off, so the song holds two bends.
    Bytes bent =
        test::Join({test::kFullVolumeEvent,
                    {0x00, 0x90, 60, 100, 0x30, 0xE0, 0x7F, 0x7F, 0x30, 0x80, 60, 0, 0x00, 0xE0, 0x00, 0x40},
                    test::kEndEvent});
    // The meta event 0x04 carries the name that puts this track on the second port. Its note is on
    // channel 0 as well, which the sixteen-channel pass has to resolve.
    Bytes portB =
        test::Join({{0x00, 0xFF, 0x04, 0x05, 'S', 'C', '8', '8', 'B', 0x00, 0x90, 64, 100, 0x60, 0x80, 64, 0},
                    test::kEndEvent});
    return test::Join({test::SmfHeaderBytes(1, 2, 48), test::TrackChunk(bent), test::TrackChunk(portB)});
}

// Notes of the velocities on channel 0, in a file of the format.
Bytes NotesSong(int format, const std::vector<int>& velocities) {
    Bytes events = test::kFullVolumeEvent;
    for (int velocity : velocities) {
        // The notes follow each other directly, 16 ticks apiece. A velocity has to fit a MIDI data
        // byte, so 1 to 127; 0 would mean note off.
        Bytes note{0x00, 0x90, 60, static_cast<uint8_t>(velocity), 0x10, 0x80, 60, 0};
        events.insert(events.end(), note.begin(), note.end());
    }
    events.insert(events.end(), test::kEndEvent.begin(), test::kEndEvent.end());
    return test::Join({test::SmfHeaderBytes(format, 1, 48), test::TrackChunk(events)});
}

// The three lists run in parallel: the same index in each describes the same note.
struct SongFacts {
    int bends = 0;
    std::vector<int> notes;      // in track order
    std::vector<int> channels;   // of the notes
    std::vector<int> velocities; // of the notes
};

// Reads the file back with the program's own reader and goes through it track by track, so notes
// of different tracks are not merged by time.
SongFacts FactsOf(const fs::path& path) {
    MidiF1Data song = MidiF1Data::FromFile(path.string());
    SongFacts facts;
    for (int k = 0; k < song.trackCount; ++k) {
        facts.bends += static_cast<int>(test::RowsOfType(*song.tracks[k], kEventPitchBend).size());
        for (const test::TrackRow& row : test::RowsOfType(*song.tracks[k], kEventNote)) {
            facts.notes.push_back(row.note);
            facts.channels.push_back(row.channel);
            facts.velocities.push_back(row.value);
        }
    }
    return facts;
}

class OutputConversionTest : public ::testing::Test {
protected:
    OutputConversionTest() {
        fs::create_directories(work);
        // The folder setting is stored with its trailing slash.
        SetFixedText(AppSettings.WorkFolder, work.string() + "/");
        AppSettings.ConvertPitchBend = 0;
        AppSettings.Make16ChannelFirst = 0;
        AppSettings.WatermarkOn = 0;
        SetOutputFilePath(output.string());
        OutputType = kOutputSmfGm;
    }
    ~OutputConversionTest() override {
        OutputType = savedType;
        AppSettings = savedSettings;
        SetOutputFilePath("");
    }

    test::TestPlatform platform;
    test::TempFolder folder;
    fs::path source = folder / "temp.mid";
    fs::path work = folder / "work";
    fs::path output = folder / "out.mid";
    // Member initialisers run before the constructor's body, so these two hold the values from
    // before the changes above.
    int32_t savedType = OutputType.load();
    AppSettingsBlock savedSettings = AppSettings;
};

TEST_F(OutputConversionTest, PrePassesRewriteTheSongIntoTheWorkFolder) {
    const Bytes original = BentSongOnTwoPorts();
    struct Case {
        const char* name;
        int pitchBend, sixteen;
        const char* converted; // the file the path names after
        bool pitchFile, sixteenFile;
        int bends;
        std::vector<int> channels;
    };
    // The pitch-bend pass splits the bent note at its middle into 60 and 72, an octave up, and
    // leaves no bends, which makes three notes of two. The sixteen-channel pass moves the note of
    // the second port from channel 0 to channel 1.
    const Case cases[] = {
        {"no pass", 0, 0, "temp.mid", false, false, 2, {0, 0}},
        {"pitch bends", 1, 0, "work/pitch.mid", true, false, 0, {0, 0, 0}},
        {"sixteen channels", 0, 1, "work/16ch.mid", false, true, 2, {0, 1}},
        // The second pass reads what the first wrote; the pitch-bend file stays.
        {"both", 1, 1, "work/16ch.mid", true, true, 0, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that a pass file found afterwards was written by this case.
        fs::remove_all(work);
        fs::create_directories(work);
        fs::remove(output);
        test::WriteBytes(source, original);
        AppSettings.ConvertPitchBend = c.pitchBend;
        AppSettings.Make16ChannelFirst = c.sixteen;
        std::string path = source.string();
        EXPECT_EQ(ConvertToOutputType(path, 0), 1);
        EXPECT_EQ(fs::path(path), folder / c.converted);
        EXPECT_EQ(fs::exists(work / "pitch.mid"), c.pitchFile);
        EXPECT_EQ(fs::exists(work / "16ch.mid"), c.sixteenFile);
        // For a MIDI type without a watermark the last step is a plain copy, so the output equals
        // the file the path now names, byte for byte.
        EXPECT_EQ(test::ReadBytes(output), test::ReadBytes(path));
        EXPECT_EQ(test::ReadBytes(source), original);
        SongFacts facts = FactsOf(output);
        EXPECT_EQ(facts.bends, c.bends);
        EXPECT_THAT(facts.channels, ::testing::ElementsAreArray(c.channels));
        if (c.pitchBend == 1) {
            EXPECT_THAT(facts.notes, ::testing::ElementsAre(60, 72, 64));
        }
        EXPECT_EQ(platform.messages.Count(), 0u);
    }
}

TEST_F(OutputConversionTest, MidiTypesWriteTheWatermarkedSong) {
    AppSettings.WatermarkOn = 1;
    SetFixedText(AppSettings.WatermarkText, "AB");
    // Eight ones as a lead-in, then the text with the highest bit first: A is 0x41, 01000001, and
    // B is 0x42, 01000010.
    const std::vector<int> bits = {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0};
    std::vector<int> velocities;
    // Velocities alternate between 100 and 101, so that both values of the lowest bit meet ones
    // and zeros of the mark.
    for (int i = 0; i < 30; ++i)
        velocities.push_back(100 + i % 2);
    std::vector<int> expected;
    // Each note carries one bit in the lowest bit of its velocity: note 0 has bit 1 and goes from
    // 100 to 101, note 11 has bit 0 and goes from 101 to 100. The 24 bits start over at note 24,
    // which is why there are 30 notes.
    for (size_t i = 0; i < velocities.size(); ++i)
        expected.push_back(bits[i % bits.size()] ? (velocities[i] | 1) : (velocities[i] & ~1));
    for (int format : {0, 1}) {
        for (int32_t type : {kOutputSmfXg, kOutputSmfGs, kOutputSmfGm}) {
            SCOPED_TRACE(::testing::Message() << "format " << format << ", type " << type);
            fs::remove(output);
            test::WriteBytes(source, NotesSong(format, velocities));
            OutputType = type;
            std::string path = source.string();
            EXPECT_EQ(ConvertToOutputType(path, 1), 1);
            Bytes written = test::ReadBytes(output);
            // 14 bytes are the whole MIDI header chunk; byte 9 is the low byte of its format
            // field.
            ASSERT_GE(written.size(), 14u);
            EXPECT_EQ(written[9], 1) << "written back as format 1";
            EXPECT_THAT(FactsOf(output).velocities, ::testing::ElementsAreArray(expected));
            EXPECT_EQ(test::ReadBytes(source), NotesSong(format, velocities));
        }
    }
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(OutputConversionTest, FailuresNeverReportSuccess) {
    const Bytes garbage{'n', 'o', 't', ' ', 'm', 'i', 'd', 'i'};
    const Bytes song = BentSongOnTwoPorts();
    struct Case {
        const char* name;
        Bytes input;
        int pitchBend, sixteen, watermark;
        bool workFolder;
        fs::path target;
        bool outputLeft;
    };
    const fs::path missing = folder / "missing" / "out.mid";
    // Each row breaks one step: unreadable input, a work folder that does not exist, or a target
    // in a missing folder. The last row gets past the copy, which needs no valid song, and fails
    // at the watermark; the copied file must not remain.
    const Case cases[] = {
        {"the pitch-bend pass cannot read", garbage, 1, 0, 0, true, output, false},
        {"the sixteen-channel pass cannot read", garbage, 0, 1, 0, true, output, false},
        {"the pitch-bend pass cannot write", song, 1, 1, 0, false, output, false},
        {"the sixteen-channel pass cannot write", song, 0, 1, 0, false, output, false},
        {"the copy fails", song, 0, 0, 0, true, missing, false},
        {"the copy cannot be watermarked", garbage, 0, 0, 1, true, output, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform.messages.Clear();
        fs::remove_all(work);
        if (c.workFolder)
            fs::create_directories(work);
        // Removing a file that is not there is no error, even when its folder is missing too.
        fs::remove(c.target);
        test::WriteBytes(source, c.input);
        AppSettings.ConvertPitchBend = c.pitchBend;
        AppSettings.Make16ChannelFirst = c.sixteen;
        AppSettings.WatermarkOn = c.watermark;
        SetOutputFilePath(c.target.string());
        std::string path = source.string();
        EXPECT_EQ(ConvertToOutputType(path, 1), 0);
        // After a failure the caller's path still names the source, not a work file.
        EXPECT_EQ(path, source.string());
        EXPECT_EQ(fs::exists(c.target), c.outputLeft);
        EXPECT_GE(platform.messages.Count(), 1u);
    }
}

TEST_F(OutputConversionTest, AMidiFileThatCannotBeWrittenIsNamedNotTheWorkFileItCameFrom) {
    const fs::path missing = folder / "missing" / "chosen.mid";
    SetOutputFilePath(missing.string());
    // With the pass on, the file being copied is the one in the work folder, yet the message must
    // name the target the user chose.
    for (int sixteen : {0, 1}) {
        SCOPED_TRACE(sixteen);
        platform.messages.Clear();
        test::WriteBytes(source, BentSongOnTwoPorts());
        AppSettings.Make16ChannelFirst = sixteen;
        std::string path = source.string();
        EXPECT_EQ(ConvertToOutputType(path, 1), 0);
        EXPECT_EQ(platform.messages.Texts(), (std::vector<std::string>{"Cant open file!", missing.string()}));
    }
}

// The ringtone types that came last have their writers behind the same dispatch as the others.
TEST_F(OutputConversionTest, MfmMa1AndSingleTrackSmafTypesWriteTheirFiles) {
    const struct {
        int32_t type;
        std::string head; // empty where the format has no tag of its own
    } cases[] = {{8, ""}, {17, "MMMD"}, {19, "MMMD"}, {20, "mfmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        fs::remove(output);
        test::WriteBytes(source, NotesSong(1, std::vector<int>(8, 100)));
        OutputType = c.type;
        std::string path = source.string();
        EXPECT_EQ(ConvertToOutputType(path, 1), 1);
        const Bytes written = test::ReadBytes(output);
        // More than the tag must have been written; this also keeps the range read below inside
        // the buffer.
        ASSERT_GT(written.size(), c.head.size() + 8);
        EXPECT_EQ(std::string(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(c.head.size())),
                  c.head);
    }
    // The messages are not cleared between the types, so this covers all four conversions.
    EXPECT_THAT(platform.messages.Texts(),
                ::testing::Not(::testing::Contains("This output format can not be written.")));
}

TEST_F(OutputConversionTest, TypesWithoutAWriterAreRefusedBeforeAnyPass) {
    // Both passes are switched on so that the empty work folder checked below shows that the
    // refusal came before them.
    AppSettings.ConvertPitchBend = 1;
    AppSettings.Make16ChannelFirst = 1;
    test::WriteBytes(source, BentSongOnTwoPorts());
    // The audio types while no soundfont was found.
    const std::string noSoundFont = NumberedErrorText(1061);
    // exchange sets the flag to 0 and hands back the old value in one step. The checks in the loop
    // are EXPECTs, which do not leave the test, so a failed one still reaches the restore at the
    // end.
    const int32_t savedAvailable = AudioExportAvailable.exchange(0);
    const std::pair<int32_t, std::string> cases[] = {
        {21, noSoundFont},        {22, noSoundFont},
        {23, "undefined error!"}, {25, "着うたに変換するにはWAVを読みこみます。"},
        {26, "undefined error!"},
    };
    for (const auto& [type, message] : cases) {
        SCOPED_TRACE(type);
        platform.messages.Clear();
        OutputType = type;
        std::string path = source.string();
        EXPECT_EQ(ConvertToOutputType(path, 1), 0);
        // Exactly one message: the refusal is not followed by a second, general error.
        EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{message});
        EXPECT_FALSE(fs::exists(output));
        EXPECT_TRUE(fs::is_empty(work));
    }
    AudioExportAvailable = savedAvailable;
}

} // namespace
} // namespace zep
