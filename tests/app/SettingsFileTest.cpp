#include "app/SettingsFile.h"

#include "music/common/PathHelpers.h"
#include "support/ChildProcess.h"
#include "support/FolderNames.h"
#include "support/FullDisk.h"
#include "support/OtherUser.h"
#include "support/ScopedVariable.h"
#include "tests/app/SettingsFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace zep {
namespace {

using test::PutText;
using test::PutWord;
using test::TextAt;
using test::WordAt;

// Where the fields lie in the file.
constexpr size_t kMidiType = 0x000;
constexpr size_t kStyleFolder = 0x014;
constexpr size_t kOutputFolder = 0x114;
constexpr size_t kWorkFolder = 0x214;
constexpr size_t kRandomStyleBars = 0x314;
constexpr size_t kDontPlay = 0x318;
constexpr size_t kPopupGuide = 0x320;
constexpr size_t kTuneNumber = 0x324;
constexpr size_t kUserName = 0x334;
constexpr size_t kWarningSize = 0x434;
constexpr size_t kFormatFilter = 0x438;
constexpr size_t kStyleFilter = 0x43c;
constexpr size_t kTimerStartHour = 0x444;
constexpr size_t kTimerStopMinute = 0x450;
constexpr size_t kWatermarkText = 0x464;
constexpr size_t kMake16ChannelFirst = 0x570;
constexpr size_t kReserved = 0x574;
constexpr size_t kConvertSelection = 1404;
constexpr size_t kComposeSelection = 2268;
constexpr size_t kFileSize = 3132;

std::vector<uint8_t> SettingsMemory() {
    std::vector<uint8_t> bytes(sizeof(AppSettings));
    std::memcpy(bytes.data(), &AppSettings, bytes.size());
    return bytes;
}

class SettingsFileTest : public test::SettingsFixture {
protected:
    // A file as a run of the program could have left it: values away from the defaults, old bytes
    // behind the text terminators, the reserved words used, selections of the user's own.
    std::vector<uint8_t> StoredImage() const {
        std::vector<uint8_t> bytes(kFileSize, 0);
        PutWord(bytes, kMidiType, 1);
        PutWord(bytes, kRandomStyleBars, 96);
        PutWord(bytes, kDontPlay, 1);
        PutWord(bytes, kTuneNumber, 99);
        PutWord(bytes, kWarningSize, 30000);
        PutWord(bytes, kFormatFilter, 23);
        PutWord(bytes, kStyleFilter, 1);
        PutWord(bytes, kTimerStartHour, 23);
        PutWord(bytes, kTimerStopMinute, 59);
        PutWord(bytes, kReserved, -12345);
        PutWord(bytes, kReserved + 4, 0x7fffffff);
        for (size_t field : {kStyleFolder, kOutputFolder, kWorkFolder, kUserName, kWatermarkText})
            std::memset(bytes.data() + field, 'x', 255);
        PutText(bytes, kStyleFolder, "/home/user/styles/");
        PutText(bytes, kOutputFolder, "/home/user/tunes/");
        PutText(bytes, kWorkFolder, "/var/tmp/");
        PutText(bytes, kUserName, "\xe5\xb1\xb1\xe7\x94\xb0");
        PutText(bytes, kWatermarkText, "(c) 2026");
        PutWord(bytes, kConvertSelection + 4 * 30, 1);
        for (size_t entry : {1, 2, 3, 215})
            PutWord(bytes, kComposeSelection + 4 * entry, 1);
        return bytes;
    }
};

TEST_F(SettingsFileTest, AStoredFileComesBackByteForByte) {
    std::vector<uint8_t> image = StoredImage();
    test::WriteBytes(SettingsPath(), image);
    ReadSettingsFile(SettingsPath());
    std::filesystem::path copy = platform.folder / "copy.ini";
    ASSERT_TRUE(SaveSettingsFile(copy));
    EXPECT_EQ(test::FileBytes(copy), image);
    EXPECT_TRUE(test::NamesBeside(copy).empty());
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(SettingsFileTest, ShortBlocksTakeTheirDefaults) {
    struct Case {
        size_t size;
        int32_t midiType;
        int32_t dontPlay;
        bool storedSelections;
    };
    const Case cases[] = {
        // A short first block gets the defaults back over what was read; DontPlay is not among them
        // and keeps what the file gave it (when the file reached it).
        {0, 2, 0, false},        {100, 2, 0, false},
        {1000, 2, 1, false},     {1404, 1, 1, false},
        {2268, 1, 1, false},     {kFileSize - 1, 1, 1, false},
        {kFileSize, 1, 1, true}, {kFileSize + 500, 1, 1, true},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = StoredImage();
        image.resize(c.size, 0xee);
        test::WriteBytes(SettingsPath(), image);
        AppSettings = {};
        ReadSettingsFile(SettingsPath());
        SCOPED_TRACE(c.size);
        EXPECT_EQ(AppSettings.MidiType, c.midiType);
        EXPECT_EQ(AppSettings.DontPlay, c.dontPlay);
        EXPECT_EQ(ConvertStyleSelection[0], c.storedSelections ? 0 : 1);
        EXPECT_EQ(ConvertStyleSelection[30], c.storedSelections ? 1 : 0);
        EXPECT_EQ(ComposeStyleSelection[8], c.storedSelections ? 0 : 1);
        EXPECT_EQ(ComposeStyleSelection[215], c.storedSelections ? 1 : 0);
        if (c.size < 1404) {
            EXPECT_EQ(AppSettings.UserNameText(), "ZEP User");
        }
    }
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(SettingsFileTest, AMissingFileLeavesTheDefaults) {
    ReadSettingsFile(SettingsPath());
    EXPECT_EQ(AppSettings.MidiType, 2);
    EXPECT_EQ(AppSettings.DontPlay, 0);
    EXPECT_EQ(AppSettings.TuneNumber, 0);
    EXPECT_EQ(AppSettings.StyleFolderPath(), Folder());
    EXPECT_EQ(AppSettings.WorkFolderPath().back(), '/');
    EXPECT_EQ(AppSettings.UserNameText(), "ZEP User");
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(SettingsFileTest, ValuesNoDialogCouldSetAreRepairedInMemoryOnly) {
    struct Word {
        size_t offset;
        int32_t stored;
        int32_t used;
    };
    const Word words[] = {
        {kMidiType, 3, 2},           {kMidiType, -1, 2},          {kRandomStyleBars, 15, 24},
        {kDontPlay, 7, 0},           {kPopupGuide, -1, 1},        {kTuneNumber, 100, 0},
        {kWarningSize, 999, 5500},   {kWarningSize, 30001, 5500}, {kFormatFilter, 0, 1},
        {kStyleFilter, 24, 2},       {kTimerStartHour, 24, 0},    {kTimerStopMinute, 60, 0},
        {kMake16ChannelFirst, 2, 1},
    };
    struct Text {
        size_t offset;
        std::string stored;
        std::string used;
    };
    std::string longFolder = "/" + std::string(254, 'f');
    const Text texts[] = {
        {kStyleFolder, "", Folder()},
        {kOutputFolder, "C:\\ZEP\\", Folder()},
        {kStyleFolder, "/home/user\\tunes/", Folder()},
        {kOutputFolder, "tunes/", Folder()},
        {kWorkFolder, "/var/tmp", "/var/tmp/"},
        {kStyleFolder, longFolder, Folder()},
        {kOutputFolder, longFolder.substr(0, 254) + "/", longFolder.substr(0, 254) + "/"},
    };
    for (const Word& word : words) {
        std::vector<uint8_t> image = StoredImage();
        PutWord(image, word.offset, word.stored);
        test::WriteBytes(SettingsPath(), image);
        ReadSettingsFile(SettingsPath());
        SCOPED_TRACE(word.offset);
        EXPECT_EQ(WordAt(SettingsMemory(), word.offset), word.used);
        EXPECT_EQ(test::FileBytes(SettingsPath()), image);
    }
    for (const Text& text : texts) {
        std::vector<uint8_t> image = StoredImage();
        PutText(image, text.offset, text.stored);
        test::WriteBytes(SettingsPath(), image);
        ReadSettingsFile(SettingsPath());
        SCOPED_TRACE(text.stored);
        EXPECT_EQ(TextAt(SettingsMemory(), text.offset), text.used);
    }
    // A text without a terminator ends at its last byte.
    std::vector<uint8_t> image = StoredImage();
    std::memset(image.data() + kUserName, 'u', 256);
    std::memset(image.data() + kWatermarkText, 'w', 256);
    test::WriteBytes(SettingsPath(), image);
    ReadSettingsFile(SettingsPath());
    EXPECT_EQ(AppSettings.UserNameText(), std::string(255, 'u'));
    EXPECT_EQ(AppSettings.WatermarkTextView(), std::string(255, 'w'));
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(SettingsFileTest, AFailedSaveKeepsTheOldFile) {
    std::vector<uint8_t> image = StoredImage();
    test::WriteBytes(SettingsPath(), image);
    ReadSettingsFile(SettingsPath());
    AppSettings.TuneNumber = 5;
    {
        test::ScopedFullDisk full;
        EXPECT_FALSE(SaveSettingsFile(SettingsPath()));
    }
    EXPECT_EQ(test::FileBytes(SettingsPath()), image);
    ASSERT_EQ(platform.messages.Count(), 1u);
    EXPECT_EQ(platform.messages.Shown()[0].code, 19);
    EXPECT_EQ(platform.messages.Texts()[0], "pro file error!");
}

TEST_F(SettingsFileTest, AProgramFolderThatTakesNoFilesLeavesTheSettingsAndTunesToTheUser) {
    test::TempFolder home;
    UserPlaces user;
    user.home = home.Path().string();
    const std::filesystem::path program = platform.folder.Path();
    const std::filesystem::path own = home / ".config/zep/zep.ini";

    SettingsPlaces places = ChooseSettingsPlaces(program, true, user);
    EXPECT_EQ(places.readFrom, program / "zep.ini");
    EXPECT_EQ(places.writeTo, program / "zep.ini");
    EXPECT_EQ(places.defaultFolder, program);

    // The file installed beside the program gives the first settings, until the user's own exists.
    places = ChooseSettingsPlaces(program, false, user);
    EXPECT_EQ(places.readFrom, program / "zep.ini");
    EXPECT_EQ(places.writeTo, own);
    EXPECT_EQ(places.defaultFolder, home / "ZEP");

    ReadSettingsFile(places.readFrom);
    AppSettings.TuneNumber = 42;
    ASSERT_TRUE(SaveSettingsFile(places.writeTo));
    EXPECT_EQ((std::filesystem::status(own.parent_path()).permissions() & std::filesystem::perms::all),
              std::filesystem::perms::owner_all);
    places = ChooseSettingsPlaces(program, false, user);
    EXPECT_EQ(places.readFrom, own);
    ReadSettingsFile(places.readFrom);
    EXPECT_EQ(AppSettings.TuneNumber, 42);
    EXPECT_FALSE(std::filesystem::exists(program / "zep.ini"));

    user.configHome = (home / "xdg").string();
    EXPECT_EQ(ChooseSettingsPlaces(program, false, user).writeTo, home / "xdg/zep/zep.ini");
    EXPECT_EQ(platform.messages.Count(), 0u);
}

TEST_F(SettingsFileTest, TheDefaultFolderOfTunesAndStylesIsTheOneInUse) {
    test::TempFolder documents;
    UseDefaultFolder(documents.Path());
    SetDefaultOptions();
    EXPECT_EQ(AppSettings.OutputFolderPath(), documents.Path().string() + "/");
    EXPECT_EQ(AppSettings.StyleFolderPath(), documents.Path().string() + "/");
    UseDefaultFolder({});
    SetDefaultOptions();
    EXPECT_EQ(AppSettings.OutputFolderPath(), Folder());
}

// A folder of this test's own outside every temporary folder, as a home is: in the folder the test
// runs in, where that lies outside them (a build in a clone under /tmp has none). Removed with everything
// in it.
class FolderOutsideTheTemporaryFolders {
public:
    FolderOutsideTheTemporaryFolders() {
        const std::filesystem::path here = std::filesystem::current_path().lexically_normal();
        for (const std::filesystem::path temporary :
             {std::filesystem::path("/tmp"), std::filesystem::path("/var/tmp"),
              std::filesystem::path("/dev/shm"), CurrentUserPlaces().temporaryFolder.lexically_normal()}) {
            const std::filesystem::path relative = here.lexically_relative(temporary);
            if (!relative.empty() && *relative.begin() != "..")
                return;
        }
        std::string pattern = (here / "zep-home-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr && ::chmod(pattern.c_str(), 0755) == 0)
            path_ = pattern;
    }
    ~FolderOutsideTheTemporaryFolders() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Any user's numbers in the program's names in a temporary folder, or on a folder that is not this
// user's, are a start's default, another user's or gone: found afresh. Every other folder is one the
// user chose, and a restart keeps it, a folder of the program's name in the home among them, used
// with its mode as it is.
TEST_F(SettingsFileTest, AWorkFolderInADefaultPlaceIsFoundAnewAndOneOfTheUsersIsKept) {
    UserPlaces user = CurrentUserPlaces();
    const std::string temporary = user.temporaryFolder.string() + "/";
    const std::string fresh = DefaultWorkFolderText();
    ASSERT_NE(fresh, temporary);
    const std::string own = "zep-" + std::to_string(::geteuid());
    // Another user's number, as a year or a count in a name of the user's would be.
    const std::string other = "zep-" + std::to_string(::geteuid() + 1024);
    FolderOutsideTheTemporaryFolders home;
    const std::string music = (home.Path() / "Music").string() + "/";
    std::vector<std::string> made = {temporary + "zep-2024", temporary + other};
    if (!home.Path().empty())
        made.insert(made.end(), {music + "zep-2024", music + own, music + own + "-AbC123"});
    for (const std::string& folder : made) {
        std::filesystem::create_directories(folder);
        ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    }
    struct Case {
        std::string stored;
        bool defaultPlace;
    };
    std::vector<Case> cases = {
        {temporary, true},
        {"/tmp/", true},
        {temporary + own + "-AbC123/", true},
        {temporary + own + "/", true},
        {"/tmp/" + own + "/", true},
        // Made in the temporary folder of an earlier start, which may be gone.
        {"/gone/" + own + "/", true},
        {"/run/user/1000/tmp/" + own + "-x9Yz0q", true},
        // Another user's default, or gone.
        {temporary + other + "/", true},
        {"/tmp/" + other + "-AbC123/", true},
        {"/home/me/Music/" + other + "/", true},
        {"/home/me/" + own + "0/", true},
        // In a temporary folder, though the user made it.
        {temporary + "zep-2024/", true},
        {"/home/me/" + own + "-tunes/", false},
        {"/home/me/" + own + "-mysongs/", false},
        {"/home/me/" + own + "-tune!/", false},
        {temporary + own + "/inner/", false},
        {temporary + "zep-songs/", false},
        {"/home/me/my-" + own + "/", false},
        {"/home/me/zep-/", false},
        {temporary + "mine/", false},
        {"/var/tmp/", false},
        {Folder(), false},
    };
    if (!home.Path().empty())
        cases.insert(
            cases.end(),
            {{music + "zep-2024/", false}, {music + own + "/", false}, {music + own + "-AbC123", false}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(IsDefaultWorkFolderPlace(c.stored, user), c.defaultPlace);
        SetFixedText(AppSettings.WorkFolder, c.stored);
        ASSERT_TRUE(SaveSettingsFile(SettingsPath()));
        SetFixedText(AppSettings.WorkFolder, "");
        ReadSettingsFile(SettingsPath());
        EXPECT_EQ(AppSettings.WorkFolderPath(), c.defaultPlace ? fresh : FolderPrefix(c.stored));
    }
    user.runtimeFolder = "/run/user/1000";
    EXPECT_TRUE(IsDefaultWorkFolderPlace("/run/user/1000/zep/", user));
    EXPECT_TRUE(IsDefaultWorkFolderPlace("/run/user/1000/" + other + "/", user));
    EXPECT_FALSE(IsDefaultWorkFolderPlace("/run/user/1000/other/", user));
    RemoveFreshWorkFolders({});
    if (home.Path().empty())
        GTEST_SKIP()
            << "the folders a user chose outside the temporary folders need a folder outside them to "
               "run in, and this test runs in "
            << std::filesystem::current_path();
    // Where it is used, the chosen folder of the program's name stays as the user made it.
    for (const std::string& chosen : {music + own + "/", music + own + "-AbC123/"}) {
        SCOPED_TRACE(chosen);
        const WorkFolderUse use = UseWorkFolder(chosen);
        EXPECT_TRUE(use.Ok()) << use.Message();
        EXPECT_EQ(FolderPrefix(use.folder.string()), chosen);
        EXPECT_EQ(std::filesystem::status(chosen).permissions(), std::filesystem::perms(0755));
    }
    RemoveFreshWorkFolders({});
}

// What a test run as root or as nobody stores and what it reads back: the style, output and work folders
// of first settings another user wrote, and of the user's own file.
struct FoldersRead {
    std::string style, output, work;
};

// The first settings beside the program, written by another user (root for an ordinary user, an
// ordinary user for root), name that user's folders and the program folder: none of them is taken,
// and a folder of the user's own is. The user's own file keeps what it names.
FoldersRead ReadFolders(const std::filesystem::path& file, const FoldersRead& stored, bool firstSettings) {
    std::vector<uint8_t> bytes(kFileSize, 0);
    PutText(bytes, kStyleFolder, stored.style);
    PutText(bytes, kOutputFolder, stored.output);
    PutText(bytes, kWorkFolder, stored.work);
    test::WriteBytes(file, bytes);
    if (firstSettings)
        ReadFirstSettingsFile(file);
    else
        ReadSettingsFile(file);
    return {std::string(AppSettings.StyleFolderPath()), std::string(AppSettings.OutputFolderPath()),
            std::string(AppSettings.WorkFolderPath())};
}

TEST_F(SettingsFileTest, FirstSettingsOfAnotherUserGiveNoneOfTheirFolders) {
    namespace fs = std::filesystem;
    // Folders of the user who reads, and of the other user: "mine", "theirs" (open to all), "private"
    // (the other user's alone); a home, its ~/ZEP the default and a temporary folder of the reader's.
    const auto read = [](const fs::path& top, const fs::path& program, const std::string& other) {
        test::ScopedVariable temporaryVariable("TMPDIR", (top / "mine" / "tmp").string());
        UseDefaultFolder(top / "mine" / "ZEP");
        const std::string mine = (top / "mine").string() + "/";
        const std::string theirs = (top / other / "theirs").string() + "/";
        const std::string privateFolder = (top / other / "private").string() + "/";
        const std::string defaults = mine + "ZEP/";
        const std::string work = DefaultWorkFolderText();
        std::string failures;
        const auto expect = [&](const char* what, const FoldersRead& got, const FoldersRead& wanted) {
            if (got.style != wanted.style || got.output != wanted.output || got.work != wanted.work)
                failures += std::string(what) + ": " + got.style + " " + got.output + " " + got.work + "\n";
        };
        const fs::path file = top / "mine" / "zep.ini";
        const std::string programFolder = FolderPrefix(program.string());
        expect("the program folder and a private one",
               ReadFolders(file, {programFolder, privateFolder, privateFolder}, true),
               {defaults, defaults, work});
        expect("folders open to all", ReadFolders(file, {theirs, theirs, theirs}, true),
               {defaults, defaults, work});
        expect("folders gone", ReadFolders(file, {mine + "gone/", mine + "gone/", "/gone/zep-0/"}, true),
               {defaults, defaults, work});
        expect("the reader's own", ReadFolders(file, {mine, mine, mine}, true), {mine, mine, mine});
        expect("the user's own file", ReadFolders(file, {theirs, theirs, theirs}, false),
               {theirs, theirs, theirs});
        UseDefaultFolder({});
        RemoveFreshWorkFolders({});
        return failures;
    };
    if (const std::string role = test::ChildRole(); !role.empty()) {
        const size_t bar = role.find('|');
        if (!test::DropToNobody())
            ::_exit(1);
        std::printf("failures:%s:end\n", read(role.substr(0, bar), role.substr(bar + 1), "root").c_str());
        std::fflush(stdout);
        ::_exit(0);
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's folders need root to make them";
    test::FolderEveryUserReaches top(0755);
    ASSERT_FALSE(top.Path().empty());
    const auto make = [&](const fs::path& folder, uid_t owner, mode_t mode) {
        fs::create_directories(folder);
        ASSERT_EQ(::chown(folder.c_str(), owner, owner), 0);
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
    };
    // For each reader its own folders, and the other user's beside them.
    const fs::path rootsTop = top.Path() / "as-root", nobodysTop = top.Path() / "as-nobody";
    make(rootsTop, 0, 0755);
    make(nobodysTop, 0, 0755);
    for (const auto& [reader, readerTop, otherName, otherUser] :
         {std::tuple{uid_t{0}, rootsTop, "nobody", test::kNobody},
          std::tuple{test::kNobody, nobodysTop, "root", uid_t{0}}}) {
        for (const char* folder : {"mine", "mine/tmp", "mine/ZEP"})
            make(readerTop / folder, reader, 0700);
        make(readerTop / otherName, otherUser, 0755);
        make(readerTop / otherName / "theirs", otherUser, 0777);
        make(readerTop / otherName / "private", otherUser, 0700);
    }
    // The program folder, which root installed and nobody reads beside.
    EXPECT_EQ(read(rootsTop, platform.folder.Path(), "nobody"), "") << "as root";
    const test::ChildEnd end =
        test::ChildProcess::OfThisTest(nobodysTop.string() + "|" + platform.folder.Path().string()).Wait();
    EXPECT_TRUE(end.exited && end.status == 0) << end.Describe();
    EXPECT_NE(end.output.find("failures::end"), std::string::npos) << "as nobody: " << end.output;
}

} // namespace
} // namespace zep
