#include "app/MainPanelDialog.h"
#include "compose/run/TuneComposition.h"
#include "convert/ConversionPrePasses.h"
#include "convert/OutputConversion.h"
#include "convert/OutputType.h"
#include "convert/audio/AudioExport.h"
#include "editors/song/EditSong.h"
#include "music/common/FileHelpers.h"
#include "music/common/UserFiles.h"
#include "music/common/WorkFiles.h"
#include "skin/SkinBitmaps.h"
#include "style/StyleSelection.h"
#include "support/ChildProcess.h"
#include "support/FolderNames.h"
#include "support/OtherUser.h"
#include "support/SmfBytes.h"
#include "tests/compose/TuneFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zep {
namespace {

namespace fs = std::filesystem;

// The other user's folder that the link at the program's name leads to.
constexpr char kTheirs[] = "theirs";

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A message on one line of the report.
std::string OneLine(std::string text) {
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.replace(at, 1, "\\n");
    return text;
}

// Another user's folder, open to all and not sticky, holding that user's own file at every work file's
// name: a write through a link to it replaces one, a removal takes one. A link to it at the program's
// work folder name for `programsUser`.
void PlantALinkAtTheProgramsName(const fs::path& system, uid_t programsUser) {
    const fs::path theirs = system / kTheirs;
    fs::create_directory(theirs);
    fs::permissions(theirs, fs::perms::all);
    for (std::string_view name : kWorkFiles) {
        std::ofstream(theirs / std::string(name)) << kTheirs;
        fs::permissions(theirs / std::string(name), fs::perms::owner_read | fs::perms::owner_write |
                                                        fs::perms::group_read | fs::perms::group_write |
                                                        fs::perms::others_read | fs::perms::others_write);
    }
    fs::create_directory_symlink(theirs, system / ("zep-" + std::to_string(programsUser)));
}

class WorkFileWritersTest : public test::TuneFixture {
protected:
    static void SetUpTestSuite() { LoadSkinBitmaps(); }
    ~WorkFileWritersTest() override {
        AppSettings = savedSettings;
        ConvertStyleSelection = savedConvert;
        OutputType = savedType;
        AppMode = savedMode;
        AudioExportAvailable = savedAvailable;
        UseUserFilePlaces(savedPlaces);
    }

    // The inputs of the writers, which every user may read: a Standard MIDI File with a pitch bend,
    // and the ringtone the program makes of it.
    void MakeInputs(const fs::path& shared) {
        const test::Bytes events{0x00, 0xC0, 0x00, 0x00, 0x90, 60,   100,  0x60, 0xE0, 0x00,
                                 0x50, 0x83, 0x00, 0x80, 60,   0x00, 0x00, 0xFF, 0x2F, 0x00};
        test::WriteBytes(shared / "song.mid",
                         test::Join({test::SmfHeaderBytes(0, 1, 480), test::TrackChunk(events)}));
        AppSettings.ConvertPitchBend = 0;
        AppSettings.Make16ChannelFirst = 0;
        OutputType = 3;
        SetOutputFilePath((shared / "tone.mld").string());
        std::string song = (shared / "song.mid").string();
        ASSERT_EQ(ConvertToOutputType(song, 1), 1) << ::testing::PrintToString(platform.messages.Texts());
        SetOutputFilePath("");
        fs::permissions(shared / "tone.mld", fs::perms::others_read, fs::perm_options::add);
        platform.messages.Clear();
    }

    // Every writer of a work file, as the program's user, with the work folder of the program's name in
    // the system's folder and the inputs and outputs in the shared one; then the end of the program.
    // A line for each: whether it wrote, whether its work file is in a stand-in of the user's, and the
    // boxes it showed.
    std::string RunTheWriters(const fs::path& system, const fs::path& shared) {
        const std::string own = "zep-" + std::to_string(::geteuid());
        SetFixedText(AppSettings.WorkFolder, (system / own).string() + "/");
        SetFixedText(AppSettings.OutputFolder, shared.string() + "/");
        AppSettings.ConvertPitchBend = 0;
        AppSettings.Make16ChannelFirst = 0;
        const std::string song = (shared / "song.mid").string();
        const struct {
            const char* name;
            const char* left; // the work file it leaves, none for the export
            std::function<bool()> write;
        } writers[] = {
            {"a Compose run's temp.mid", "temp.mid",
             [this] {
                 AppMode = kModeCompose;
                 OutputType = kOutputSmfGm;
                 UseTestStyle(0);
                 return Compose(3) == 1;
             }},
            {"a Convert run's pitch.mid", "pitch.mid",
             [&] {
                 std::string path = song;
                 return MakePitchBendMidi(path) == 1;
             }},
            {"a Convert run's 16ch.mid", "16ch.mid",
             [&] {
                 std::string path = song;
                 return MakeSixteenChannelMidi(path) == 1;
             }},
            {"a ringtone's temp.mid", "temp.mid",
             [&] {
                 AppMode = kModeConvert;
                 ConvertStyleSelection.fill(0);
                 ConvertStyleSelection[0] = 1;
                 const size_t asked = platform.dialogs.Requests().size();
                 platform.dialogs.ScriptCancel();
                 MainPanelDialog panel;
                 panel.ConvertFile((shared / "tone.mld").string());
                 // Read into the work folder, the conversion goes on to ask where to save.
                 const std::vector<ScriptedFileDialogs::Asked> requests = platform.dialogs.Requests();
                 return requests.size() > asked && requests.back().kind == ScriptedFileDialogs::Kind::Save;
             }},
            {"a WAVE export's temp.aiff", nullptr,
             [&] {
                 AudioExportAvailable = 1;
                 OutputType = kOutputWave;
                 SetOutputFilePath((shared / "song.wav").string());
                 std::string path = song;
                 const bool written = ConvertToOutputType(path, 1) == 1;
                 SetOutputFilePath("");
                 return written && fs::exists(shared / "song.wav");
             }},
            {"Edit's working copy", "edit_temp.mid",
             [&] {
                 UseUserFilePlaces({true, shared / "data"});
                 const std::string copy = EditWorkingCopyPath();
                 const bool written = !copy.empty() && CopyFileBytes(song, copy) == 1;
                 UseUserFilePlaces(savedPlaces);
                 return written;
             }},
        };
        std::ostringstream report;
        for (const auto& writer : writers) {
            platform.messages.Clear();
            const bool wrote = writer.write();
            bool inStandIn = false;
            for (const auto& entry : fs::directory_iterator(system))
                if (entry.path().filename().string().starts_with(own + "-") && !entry.is_symlink() &&
                    writer.left) {
                    inStandIn = inStandIn || fs::is_regular_file(entry.path() / writer.left);
                    fs::remove(entry.path() / writer.left);
                }
            report << writer.name << "\t" << wrote << inStandIn;
            for (const std::string& text : platform.messages.Texts())
                report << "\t" << OneLine(text);
            report << "\n";
        }
        RemoveFreshWorkFolders(kWorkFiles);
        return report.str();
    }

    AppSettingsBlock savedSettings = AppSettings;
    StyleSelection savedConvert = ConvertStyleSelection;
    int32_t savedType = OutputType.load();
    int32_t savedMode = AppMode.load();
    int32_t savedAvailable = AudioExportAvailable.load();
    UserFilePlaces savedPlaces = CurrentUserFilePlaces();
};

// Every writer of a work file, with another user's link at the program's name of the work folder:
// nothing is written through the link, at the end nothing is removed through it either, and where no
// stand-in of the user's own can be made beside it the writer says why, as the work folder says it.
// As root, one side is a child that drops to nobody: root as the other user of nobody's program, and
// nobody as the other user of root's.
TEST_F(WorkFileWritersTest, NoWriterWritesThroughAnotherUsersLinkAndEachSaysWhyWhereItCannotWrite) {
    if (const std::string role = test::ChildRole(); !role.empty()) {
        std::istringstream read(role);
        std::string part, system, shared;
        read >> part >> system >> shared;
        if (!test::DropToNobody()) {
            test::PrintChildAnswer("cannot become nobody");
            ::_exit(1);
        }
        const std::string said = part == "plant" ? (PlantALinkAtTheProgramsName(system, 0), "planted")
                                                 : RunTheWriters(system, shared);
        test::PrintChildAnswer(said);
        ::_exit(0);
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's link takes another user, which only root can make or become";
    DetectAudioExport({});
    if (AudioExportAvailable.load() == 0)
        GTEST_SKIP() << "the WAVE export needs a soundfont";
    const auto inChild = [](const std::string& role) {
        return test::ChildAnswer(test::ChildProcess::OfThisTest(role).Wait());
    };
    const struct {
        const char* name;
        bool nobodysProgram; // else the program runs as root, and nobody is the other user
        mode_t systemMode;   // of the system's temporary folder, root's
        bool made;           // a stand-in of the program's user's can be made there
    } cases[] = {
        {"root's program, nobody's link, in a folder as /tmp", false, 01777, true},
        {"nobody's program, root's link, in a folder as /tmp", true, 01777, true},
        {"nobody's program, root's link, in a folder closed to nobody", true, 0755, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::FolderEveryUserReaches system(c.systemMode);
        test::FolderEveryUserReaches shared(0777);
        ASSERT_FALSE(system.Path().empty() || shared.Path().empty());
        MakeInputs(shared.Path());
        const uid_t programsUser = c.nobodysProgram ? test::kNobody : 0;
        std::string said;
        if (c.nobodysProgram) {
            PlantALinkAtTheProgramsName(system.Path(), programsUser);
            said = inChild("program " + system.Path().string() + " " + shared.Path().string());
        } else {
            ASSERT_EQ(inChild("plant " + system.Path().string()), "planted");
            said = RunTheWriters(system.Path(), shared.Path());
        }
        const std::string told = c.made ? ""
                                        : "\t" + OneLine("No work folder of the user's own can be made: " +
                                                         std::string(std::strerror(EACCES)) + ".\n\n" +
                                                         system.Path().string() + "/");
        EXPECT_EQ(said, std::string("a Compose run's temp.mid\t") + (c.made ? "11" : "00") + told + "\n" +
                            "a Convert run's pitch.mid\t" + (c.made ? "11" : "00") + told + "\n" +
                            "a Convert run's 16ch.mid\t" + (c.made ? "11" : "00") + told + "\n" +
                            "a ringtone's temp.mid\t" + (c.made ? "11" : "00") + told + "\n" +
                            "a WAVE export's temp.aiff\t" + (c.made ? "10" : "00") + told + "\n" +
                            "Edit's working copy\t" + (c.made ? "11" : "00") + told + "\n");
        const fs::path theirs = system / kTheirs;
        std::set<std::string> names;
        for (std::string_view name : kWorkFiles) {
            names.insert(std::string(name));
            EXPECT_EQ(Contents(theirs / std::string(name)), kTheirs) << name;
        }
        EXPECT_EQ(test::FolderNames(theirs), names);
        // The stand-in went at the end with the work files in it.
        const std::string own = "zep-" + std::to_string(programsUser);
        EXPECT_EQ(test::FolderNames(system.Path()), (std::set<std::string>{own, kTheirs}));
        EXPECT_TRUE(fs::is_symlink(system / own));
    }
}

} // namespace
} // namespace zep
