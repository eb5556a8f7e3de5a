// A conversion whose write is cut short, by a full disk or by the end of the process, leaves the file
// it would have replaced as it was.
#include "convert/OutputConversion.h"
#include "convert/OutputType.h"
#include "convert/audio/AudioExport.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/FixedText.h"
#include "support/ChildProcess.h"
#include "support/FolderNames.h"
#include "support/SmfBytes.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace zep {
namespace {

using test::Bytes;
namespace fs = std::filesystem;

// A song of many short notes, so that its Standard MIDI File is some kilobytes long (two seconds).
Bytes ManyNotesSong() {
    Bytes events{0x00, 0xC0, 0x00};
    for (int i = 0; i < 400; ++i) {
        const uint8_t key = static_cast<uint8_t>(48 + i % 24);
        const Bytes note{0x00, 0x90, key, 90, 0x01, 0x80, key, 0};
        events.insert(events.end(), note.begin(), note.end());
    }
    events.insert(events.end(), test::kEndEvent.begin(), test::kEndEvent.end());
    return test::Join({test::SmfHeaderBytes(0, 1, 96), test::TrackChunk(events)});
}

enum class Cut { FullDisk, Killed };

struct Case {
    const char* name;
    int32_t type;
    const char* file;
    int watermark;
    rlim_t limit;
};

const Case kCases[] = {
    {"Standard MIDI File", kOutputSmfGm, "out.mid", 0, 1000},
    {"Standard MIDI File, watermarked", kOutputSmfXg, "out.mid", 1, 1000},
    {"WAVE", kOutputWave, "out.wav", 0, 100000},
};

struct CutEnd {
    bool killedBySizeLimit = false;
    int result = -1; // the conversion's result when the child ended by itself
};

class SafeOutputTest : public ::testing::Test {
protected:
    SafeOutputTest() {
        fs::create_directories(work);
        AppSettings.ConvertPitchBend = 0;
        AppSettings.Make16ChannelFirst = 0;
        AppSettings.WatermarkOn = 0;
        StopRequestFlag = 0;
        DetectAudioExport({});
        test::WriteBytes(source, ManyNotesSong());
    }
    // Sets the case's output into the folder, where the work folder is too: the parent's, in the
    // parent and in its children.
    static void ConvertInto(const Case& c, const fs::path& in) {
        SetFixedText(AppSettings.WorkFolder, (in / "work").string() + "/");
        OutputType = c.type;
        AppSettings.WatermarkOn = c.watermark;
        SetOutputFilePath((in / c.file).string());
    }

    // Converts the case in a fresh process whose files may not grow beyond the case's limit: a write
    // past it fails as on a full disk, or, with Cut::Killed, ends the process there and then (the
    // default of SIGXFSZ). The child works in this test's folder.
    CutEnd ConvertInChild(size_t caseIndex, Cut cut) {
        const test::ChildEnd end = test::ChildProcess::OfThisTest(std::to_string(caseIndex) + " " +
                                                                  std::to_string(static_cast<int>(cut)) +
                                                                  " " + folder.Path().string())
                                       .Wait();
        EXPECT_TRUE(end.exited || end.signal == SIGXFSZ) << "the child " << end.Describe();
        CutEnd child;
        child.killedBySizeLimit = end.signal == SIGXFSZ;
        if (end.exited)
            child.result = end.status;
        return child;
    }

    // The child's part: the cut conversion, its result the exit status.
    [[noreturn]] void ConvertAsTheChild(const std::string& role) {
        std::istringstream read(role);
        size_t caseIndex = 0;
        int cut = 0;
        std::string parentFolder;
        read >> caseIndex >> cut >> std::ws;
        std::getline(read, parentFolder);
        const Case& c = kCases[caseIndex];
        ConvertInto(c, parentFolder);
        ::signal(SIGXFSZ, static_cast<Cut>(cut) == Cut::Killed ? SIG_DFL : SIG_IGN);
        const rlimit size{c.limit, c.limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        std::string path = (fs::path(parentFolder) / "song.mid").string();
        ::_exit(ConvertToOutputType(path, 1));
    }

    ~SafeOutputTest() override {
        OutputType = savedType;
        AppSettings = savedSettings;
        SetOutputFilePath("");
        AudioExportAvailable = savedAvailable;
    }

    test::TestPlatform platform;
    test::TempFolder folder;
    fs::path source = folder / "song.mid";
    fs::path work = folder / "work";
    int32_t savedType = OutputType.load();
    AppSettingsBlock savedSettings = AppSettings;
    int32_t savedAvailable = AudioExportAvailable.load();
};

TEST_F(SafeOutputTest, AWriteCutShortByAFullDiskOrAKillLeavesTheOldFile) {
    if (const std::string role = test::ChildRole(); !role.empty())
        ConvertAsTheChild(role);
    const Bytes old = test::TextBytes("the good file of an earlier conversion");
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        if (IsAudioOutputType(c.type) && AudioExportAvailable.load() == 0)
            continue; // no soundfont
        const fs::path output = folder / c.file;
        const fs::path workFile = work / "temp.aiff";
        ConvertInto(c, folder.Path());
        for (Cut cut : {Cut::FullDisk, Cut::Killed}) {
            SCOPED_TRACE(::testing::Message() << c.name << (cut == Cut::Killed ? ", killed" : ", full disk"));
            test::WriteBytes(output, old);
            const std::set<std::string> before = test::NamesBeside(output);
            const CutEnd end = ConvertInChild(i, cut);
            if (cut == Cut::Killed) {
                EXPECT_TRUE(end.killedBySizeLimit);
            } else {
                EXPECT_EQ(end.result, 0);
            }
            // Also a kill halfway through a write leaves nothing of it beside the file or in the work
            // folder.
            EXPECT_EQ(test::NamesBeside(output), before);
            EXPECT_TRUE(test::NamesBeside(workFile).empty());
            EXPECT_EQ(test::ReadBytes(output), old);
        }
        // With room again the song is written, and nothing of the write stays beside it.
        const std::set<std::string> leftBeside = test::NamesBeside(output);
        const std::set<std::string> leftInWork = test::NamesBeside(workFile);
        std::string path = source.string();
        EXPECT_EQ(ConvertToOutputType(path, 1), 1);
        EXPECT_GT(fs::file_size(output), c.limit);
        EXPECT_EQ(test::NamesBeside(output), leftBeside);
        EXPECT_EQ(test::NamesBeside(workFile), leftInWork);
    }
}

} // namespace
} // namespace zep
