#include "platform/WorkFolder.h"

#include "platform/AtomicFile.h"
#include "support/FolderNames.h"
#include "support/OtherUser.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <pwd.h>
#include <set>
#include <string_view>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zep {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode;
}

bool IsPrivateFolder(const fs::path& path) {
    const mode_t mode = ModeOf(path);
    return S_ISDIR(mode) && (mode & 0777) == 0700;
}

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Replace(const fs::path& path, std::string_view text) {
    return ReplaceFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

constexpr std::string_view kWorkFiles[] = {"temp.mid", "pitch.mid", "16ch.mid"};

// While it lives, this thread has the file rights of an ordinary user ("nobody"), as a root test takes
// them: the rest of the process keeps its own.
class OrdinaryUserFileRights {
public:
    OrdinaryUserFileRights() { ::setfsuid(User()); }
    ~OrdinaryUserFileRights() { ::setfsuid(::geteuid()); }
    static uid_t User() {
        const passwd* nobody = ::getpwnam("nobody");
        return nobody ? nobody->pw_uid : 65534;
    }
};

// A stand-in of the user's work folder: a folder of the user's alone, named as mkdtemp names one, in
// the folder given, which is one of the test's own. Asserted before a test writes into it, so that a
// fault gives no path outside the test's folder (an empty one names the current folder).
bool IsStandInIn(const fs::path& folder, const fs::path& parent) {
    const std::string own = "zep-" + std::to_string(::geteuid());
    return !folder.empty() && folder.is_absolute() && folder.parent_path() == parent &&
           folder.filename().string().starts_with(own + "-") && IsPrivateFolder(folder);
}

UserPlaces PlacesIn(const fs::path& temporary, const std::string& runtime = {}) {
    UserPlaces places;
    places.temporaryFolder = temporary;
    places.runtimeFolder = runtime;
    return places;
}

TEST(WorkFolderTest, ItIsAFolderOfTheUsersInTheTemporaryFolderAndNeverInTheRuntimeFolder) {
    test::TempFolder shared, ownRuntime, openRuntime;
    fs::permissions(ownRuntime.Path(), fs::perms::owner_all);
    fs::permissions(openRuntime.Path(), fs::perms::all);
    const std::string own = "zep-" + std::to_string(::geteuid());
    for (const std::string& runtime : {std::string(), std::string("relative/run"), ownRuntime.Path().string(),
                                       openRuntime.Path().string()}) {
        SCOPED_TRACE(runtime);
        const fs::path folder = PrivateWorkFolder(PlacesIn(shared.Path(), runtime));
        EXPECT_EQ(folder, shared / own);
        EXPECT_TRUE(IsPrivateFolder(folder));
    }
    EXPECT_TRUE(fs::is_empty(ownRuntime.Path()));
    EXPECT_TRUE(fs::is_empty(openRuntime.Path()));
}

// Others could enter it, or the user could not write or enter it (a tool left it 0500).
TEST(WorkFolderTest, OneOfTheUsersOwnOfAnotherModeIsGivenTheUsersAlone) {
    test::TempFolder shared;
    const fs::path own = shared / ("zep-" + std::to_string(::geteuid()));
    ASSERT_TRUE(fs::create_directory(own));
    for (mode_t mode : {0777, 0770, 0707, 0705, 0701, 0750, 0710, 0500, 0300, 0600, 0000}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(own.c_str(), mode), 0);
        EXPECT_EQ(PrivateWorkFolder(PlacesIn(shared.Path())), own);
        EXPECT_TRUE(IsPrivateFolder(own));
    }
}

TEST(WorkFolderTest, ALinkOrAFileAtTheNameIsNeverEntered) {
    const std::string own = "zep-" + std::to_string(::geteuid());
    for (bool link : {true, false}) {
        SCOPED_TRACE(link ? "link" : "file");
        test::TempFolder shared, elsewhere;
        if (link)
            fs::create_directory_symlink(elsewhere.Path(), shared / own);
        else {
            std::ofstream(shared / own) << "planted";
        }
        const fs::path folder = PrivateWorkFolder(PlacesIn(shared.Path()));
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(folder.parent_path(), shared.Path());
        EXPECT_NE(folder.filename(), own);
        EXPECT_TRUE(folder.filename().string().starts_with(own + "-"));
        EXPECT_TRUE(IsPrivateFolder(folder));
        EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
        EXPECT_EQ(fs::is_symlink(shared / own), link);
    }
}

TEST(WorkFolderTest, AFreshFolderServesTheWholeProcessAndGoesAtItsEndWhenEmpty) {
    test::TempFolder shared;
    const std::string own = "zep-" + std::to_string(::geteuid());
    std::ofstream(shared / own) << "planted";
    const fs::path fresh = PrivateWorkFolder(PlacesIn(shared.Path()));
    ASSERT_TRUE(IsStandInIn(fresh, shared.Path()));
    EXPECT_EQ(PrivateWorkFolder(PlacesIn(shared.Path())), fresh);
    EXPECT_EQ(test::FolderNames(shared.Path()), (std::set<std::string>{own, fresh.filename().string()}));
    RemoveFreshWorkFolders({});
    EXPECT_EQ(test::FolderNames(shared.Path()), std::set<std::string>{own});

    // One that still holds a work file stays, as does the folder of the usual name.
    const fs::path kept = PrivateWorkFolder(PlacesIn(shared.Path()));
    ASSERT_TRUE(IsStandInIn(kept, shared.Path()));
    std::ofstream(kept / "temp.aiff") << "sound";
    fs::remove(shared / own);
    EXPECT_EQ(PrivateWorkFolder(PlacesIn(shared.Path())), shared / own);
    RemoveFreshWorkFolders({});
    EXPECT_TRUE(fs::is_regular_file(kept / "temp.aiff"));
    EXPECT_TRUE(IsPrivateFolder(shared / own));
}

// As the program ends, its stand-in for the user's work folder goes with the work files in it: one
// more folder is left at no start. What else is in it stays, and keeps the folder.
TEST(WorkFolderTest, AFreshFolderGoesAtTheEndWithTheWorkFilesInItAndNothingElseIsRemoved) {
    const std::string own = "zep-" + std::to_string(::geteuid());
    for (bool somethingElse : {false, true}) {
        SCOPED_TRACE(somethingElse ? "with a file of another name" : "work files only");
        test::TempFolder shared, elsewhere;
        std::ofstream(shared / own) << "planted";
        std::ofstream(elsewhere / "diary.txt") << "mine";
        const fs::path fresh = PrivateWorkFolder(PlacesIn(shared.Path()));
        ASSERT_TRUE(IsStandInIn(fresh, shared.Path()));
        std::ofstream(fresh / "temp.mid") << "tune";
        std::ofstream(fresh / "16ch.mid") << "tune";
        // A link at a work file's name goes; what it points to stays.
        fs::create_symlink(elsewhere / "diary.txt", fresh / "pitch.mid");
        if (somethingElse)
            std::ofstream(fresh / "temp.mid.txt") << "kept";
        RemoveFreshWorkFolders(kWorkFiles);
        if (somethingElse) {
            EXPECT_EQ(test::FolderNames(fresh), std::set<std::string>{"temp.mid.txt"});
            EXPECT_EQ(test::FolderNames(shared.Path()),
                      (std::set<std::string>{own, fresh.filename().string()}));
        } else {
            EXPECT_EQ(test::FolderNames(shared.Path()), std::set<std::string>{own});
        }
        EXPECT_EQ(Contents(elsewhere / "diary.txt"), "mine");
        EXPECT_EQ(Contents(shared / own), "planted");
    }
}

// Wherever it is written into, a work folder of the program's own name is the user's alone: made
// again when it went, closed to others when it is the user's, and where a link or a file took its name,
// the process's stand-in beside it. A folder of another name, one the user chose, is used as it stands.
TEST(WorkFolderTest, AFolderOfTheProgramsNameIsTheUsersAloneWhereItIsUsedAndAChosenOneIsUsedAsItStands) {
    const std::string own = "zep-" + std::to_string(::geteuid());
    enum class Plant { Nothing, OpenFolder, Link, File };
    const struct {
        std::string name;
        Plant plant;
        bool standIn;
    } cases[] = {
        {own, Plant::Nothing, false},
        {own, Plant::OpenFolder, false},
        {own + "-AbC123", Plant::Nothing, false},
        {own, Plant::Link, true},
        {own, Plant::File, true},
        {own + "-AbC123", Plant::Link, true},
        {"mine", Plant::OpenFolder, false},
        {"mine", Plant::Link, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(static_cast<int>(c.plant)));
        test::TempFolder parent, elsewhere;
        const fs::path named = parent / c.name;
        if (c.plant == Plant::OpenFolder) {
            fs::create_directory(named);
            fs::permissions(named, fs::perms::all);
        } else if (c.plant == Plant::Link) {
            fs::create_directory_symlink(elsewhere.Path(), named);
        } else if (c.plant == Plant::File) {
            std::ofstream(named) << "planted";
        }
        const WorkFolderUse use = UseWorkFolder(named.string() + "/");
        ASSERT_TRUE(use.Ok()) << use.Message();
        const bool chosen = c.name == "mine";
        if (c.standIn) {
            EXPECT_EQ(use.folder.parent_path(), parent.Path());
            EXPECT_TRUE(use.folder.filename().string().starts_with(own + "-")) << use.folder;
            EXPECT_NE(use.folder, named);
            EXPECT_EQ(fs::is_symlink(named), c.plant == Plant::Link);
        } else {
            EXPECT_EQ(use.folder, named);
        }
        if (!chosen) {
            EXPECT_TRUE(IsPrivateFolder(use.folder));
        } else if (c.plant == Plant::OpenFolder) {
            EXPECT_EQ(ModeOf(named) & 0777, 0777u);
        }
        EXPECT_TRUE(fs::is_empty(elsewhere.Path()));
        RemoveFreshWorkFolders({});
    }
}

// The check looks at the work folder itself, given with its separator or without, and at what stands
// at each work file's name in it; it changes nothing and leaves nothing.
TEST(WorkFolderTest, TheWorkFilesCheckTellsWhatKeepsAFileFromTheFolderItselfAndNamesIt) {
    test::TempFolder parent;
    std::ofstream(parent / "a file") << "not a folder";
    const fs::path work = parent / "work";
    ASSERT_TRUE(fs::create_directory(work));
    fs::create_directory(work / "pitch.mid");
    // The user's own file, even one the user may not write, is replaced as a writer replaces it.
    std::ofstream(work / "temp.mid") << "old";
    fs::permissions(work / "temp.mid", fs::perms::owner_read);
    const struct {
        fs::path folder;
        int error;
        const char* file;
    } cases[] = {
        {parent / "gone", ENOENT, ""},    {parent.Path().string() + "/gone/", ENOENT, ""},
        {parent / "a file", ENOTDIR, ""}, {parent.Path().string() + "/a file/", ENOTDIR, ""},
        {work, EISDIR, "pitch.mid"},      {work.string() + "/", EISDIR, "pitch.mid"},
        {parent.Path(), 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const FolderFilesProblem problem = FolderFilesError(c.folder, kWorkFiles);
        EXPECT_EQ(problem.error, c.error);
        EXPECT_EQ(problem.file, c.file);
    }
    EXPECT_EQ(FolderFilesError(work, std::span(kWorkFiles).first(1)).error, 0);
    EXPECT_EQ(test::FolderNames(parent.Path()), (std::set<std::string>{"a file", "work"}));
    EXPECT_EQ(test::FolderNames(work), (std::set<std::string>{"pitch.mid", "temp.mid"}));
    EXPECT_EQ(Contents(work / "temp.mid"), "old");
    EXPECT_EQ(fs::status(work / "temp.mid").permissions(), fs::perms::owner_read);
    EXPECT_TRUE(fs::is_empty(work / "pitch.mid"));
}

// In a folder where only owners may remove their files, as /tmp, another user's work file cannot be
// replaced however open its mode; the user's own can. The check says what the writer then meets.
TEST(WorkFolderTest, AnotherUsersWorkFileInASharedFolderIsNamedAndTheUsersOwnIsNot) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    test::FolderEveryUserReaches folder(01777);
    const fs::path& shared = folder.Path();
    ASSERT_FALSE(shared.empty());
    const fs::path tune = shared / "temp.mid";
    std::ofstream(tune) << "theirs";
    ASSERT_EQ(::chmod(tune.c_str(), 0666), 0);
    {
        OrdinaryUserFileRights user;
        const FolderFilesProblem problem = FolderFilesError(shared, kWorkFiles);
        EXPECT_EQ(problem.error, EPERM);
        EXPECT_EQ(problem.file, "temp.mid");
        EXPECT_FALSE(Replace(tune, "new"));
    }
    EXPECT_EQ(Contents(tune), "theirs");

    ASSERT_EQ(::chown(tune.c_str(), OrdinaryUserFileRights::User(), static_cast<gid_t>(-1)), 0);
    {
        OrdinaryUserFileRights user;
        EXPECT_EQ(FolderFilesError(shared, kWorkFiles).error, 0);
        EXPECT_TRUE(Replace(tune, "new"));
    }
    EXPECT_EQ(Contents(tune), "new");
    EXPECT_EQ(test::FolderNames(shared), std::set<std::string>{"temp.mid"});
}

// What the check says of another user's work file is what the writer meets, as the system decides it
// by the folder: in a sticky one, as /tmp, only the file's owner, the folder's owner and root (who may
// remove anyone's file) may replace it; in one that is not sticky, whoever may write the folder. Every
// work file is looked at, the last too.
TEST(WorkFolderTest, TheCheckOfAnotherUsersWorkFileSaysWhatTheWriterMeets) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const uid_t nobody = OrdinaryUserFileRights::User();
    constexpr uid_t kThirdUser = 65533;
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t fileOwner;
        const char* theirs; // open to all
        bool byRoot;        // else by nobody
        int error;
        const char* named;
    } cases[] = {
        {"nobody, in root's sticky folder", 01777, 0, 0, "16ch.mid", false, EPERM, "16ch.mid"},
        {"nobody, in its own sticky folder", 01777, nobody, 0, "temp.mid", false, 0, ""},
        {"nobody, in its own sticky folder, the last file", 01777, nobody, 0, "16ch.mid", false, 0, ""},
        {"root, in a third user's sticky folder", 01777, kThirdUser, nobody, "temp.mid", true, 0, ""},
        {"nobody, in root's open folder, not sticky", 0777, 0, 0, "pitch.mid", false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + c.theirs);
        test::FolderEveryUserReaches folder(c.folderMode);
        const fs::path& shared = folder.Path();
        ASSERT_FALSE(shared.empty());
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, static_cast<gid_t>(-1)), 0);
        const fs::path tune = shared / c.theirs;
        std::ofstream(tune) << "theirs";
        ASSERT_EQ(::chmod(tune.c_str(), 0666), 0);
        ASSERT_EQ(::chown(tune.c_str(), c.fileOwner, static_cast<gid_t>(-1)), 0);
        {
            std::optional<OrdinaryUserFileRights> user;
            if (!c.byRoot)
                user.emplace();
            const FolderFilesProblem problem = FolderFilesError(shared, kWorkFiles);
            EXPECT_EQ(problem.error, c.error);
            EXPECT_EQ(problem.file, c.named);
            // The writer meets what the check said.
            EXPECT_EQ(Replace(tune, "new"), c.error == 0);
        }
        EXPECT_EQ(Contents(tune), c.error == 0 ? "new" : "theirs");
        EXPECT_EQ(test::FolderNames(shared), std::set<std::string>{c.theirs});
    }
}

// A cleaner of old files may take the stand-in, and another user then put a link at its name: the
// link is never used as the stand-in again, and at the end nothing is removed through it.
TEST(WorkFolderTest, AStandInACleanerTookAndALinkReplacedIsNeitherUsedNorEmptiedAtTheEnd) {
    test::TempFolder shared, elsewhere;
    const std::string own = "zep-" + std::to_string(::geteuid());
    std::ofstream(shared / own) << "planted";
    const fs::path first = PrivateWorkFolder(PlacesIn(shared.Path()));
    ASSERT_TRUE(IsStandInIn(first, shared.Path()));
    fs::remove_all(first);
    for (std::string_view name : kWorkFiles)
        std::ofstream(elsewhere / std::string(name)) << "theirs";
    fs::create_directory_symlink(elsewhere.Path(), first);

    const fs::path second = PrivateWorkFolder(PlacesIn(shared.Path()));
    ASSERT_TRUE(IsStandInIn(second, shared.Path()));
    EXPECT_NE(second, first);
    EXPECT_EQ(UseWorkFolder((shared / own).string()).folder, second);
    RemoveFreshWorkFolders(kWorkFiles);
    EXPECT_TRUE(fs::is_symlink(first));
    EXPECT_EQ(test::FolderNames(shared.Path()), (std::set<std::string>{own, first.filename().string()}));
    for (std::string_view name : kWorkFiles)
        EXPECT_EQ(Contents(elsewhere / std::string(name)), "theirs") << name;
}

// A temporary folder that others may write and that is not sticky lets them swap the user's folder in
// it for a link between its check and a write: it is passed over for the system's, as one that takes
// no folder is, and a work folder of the program's name stored there is not used, the user told why.
// A sticky one, as /tmp, serves.
TEST(WorkFolderTest, ATemporaryFolderOthersMayChangeIsPassedOverUnlessItIsSticky) {
    const std::string own = "zep-" + std::to_string(::geteuid());
    for (mode_t mode : {0777, 0770, 0757, 0755, 01777, 01770}) {
        SCOPED_TRACE(mode);
        test::TempFolder temporary, system;
        ASSERT_EQ(::chmod(temporary.Path().c_str(), mode), 0);
        const bool passedOver = (mode & 022) != 0 && (mode & S_ISVTX) == 0;
        const fs::path folder = ChooseWorkFolder(PlacesIn(temporary.Path()), system.Path(), SIZE_MAX);
        EXPECT_EQ(folder, (passedOver ? system.Path() : temporary.Path()) / own);
        EXPECT_TRUE(IsPrivateFolder(folder));
        const WorkFolderUse use = UseWorkFolder((temporary / own).string() + "/");
        if (passedOver) {
            EXPECT_FALSE(use.Ok());
            EXPECT_TRUE(use.folder.empty());
            EXPECT_EQ(use.Message(), "No work folder of the user's own can be made in a folder that other "
                                     "users may change.\n\n" +
                                         temporary.Path().string() + "/");
            EXPECT_TRUE(fs::is_empty(temporary.Path()));
        } else {
            EXPECT_EQ(use.folder, temporary / own);
        }
        RemoveFreshWorkFolders({});
    }
}

} // namespace
} // namespace zep
