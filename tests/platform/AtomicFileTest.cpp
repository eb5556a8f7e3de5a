#include "platform/AtomicFile.h"

#include "support/ChildProcess.h"
#include "support/FolderNames.h"
#include "support/FullDisk.h"
#include "support/OtherUser.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <barrier>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zep {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

std::span<const uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void Put(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string Text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The mode of a new file depends on the umask: set for the lifetime of the object.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }

private:
    mode_t previous_;
};

// The writers begin with a file without a name, or, as on a file system that makes none, with a named
// temporary beside the path: every case holds for both.
enum class Temporary { Nameless, Named };

class AtomicFileTest : public ::testing::TestWithParam<Temporary> {
protected:
    AtomicFileTest() { UseNamelessTemporaries(GetParam() == Temporary::Nameless); }
    ~AtomicFileTest() override { UseNamelessTemporaries(true); }
};

INSTANTIATE_TEST_SUITE_P(Temporaries, AtomicFileTest,
                         ::testing::Values(Temporary::Nameless, Temporary::Named),
                         [](const ::testing::TestParamInfo<Temporary>& info) {
                             return info.param == Temporary::Nameless ? "Nameless" : "Named";
                         });

bool MakesNamelessFiles(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

// Nobody: the ordinary user a test run as root writes as.
constexpr uid_t kOrdinaryUser = test::kNobody;
// Someone else, whose files the ordinary user meets.
constexpr uid_t kAnotherUser = kOrdinaryUser - 1;
// A group the ordinary user is made a member of besides its own, as users are of the audio group.
constexpr gid_t kUsersOtherGroup = 29;
constexpr char kNoOrdinaryUser[] = "no ordinary user here";

// A folder of the ordinary user's, removed with the object. It lies in the system's temporary folder:
// the test program's own is root's alone when the tests run as root.
class OrdinaryUsersFolder {
public:
    OrdinaryUsersFolder() {
        std::string pattern = "/tmp/zep-ordinary-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        path_ = pattern;
        if (::geteuid() == 0 && ::chown(pattern.c_str(), kOrdinaryUser, kOrdinaryUser) != 0)
            ADD_FAILURE() << "cannot give " << pattern << " to the ordinary user";
    }
    ~OrdinaryUsersFolder() {
        std::error_code ignored;
        if (!path_.empty()) {
            ::chmod(path_.c_str(), 0700);
            fs::remove_all(path_, ignored);
        }
    }
    OrdinaryUsersFolder(const OrdinaryUsersFolder&) = delete;
    OrdinaryUsersFolder& operator=(const OrdinaryUsersFolder&) = delete;
    const fs::path& Path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// In a child process: the test's own user when it is not root, else nobody, a member of the groups
// given besides its own, as a user who started the program would be (its entries in /proc its own).
// Prints kNoOrdinaryUser and ends the child when it cannot, or when that user cannot reach the folder.
void BecomeAnOrdinaryUser(const fs::path& folder, const std::vector<gid_t>& groups = {}) {
    const bool become = ::geteuid() != 0 || test::DropToNobody(groups);
    if (!become || ::geteuid() == 0 || ::access(folder.c_str(), W_OK | X_OK) != 0) {
        std::puts(kNoOrdinaryUser);
        std::fflush(stdout);
        ::_exit(0);
    }
}

// Whatever a test answers, the watch on folder flushes ends with it.
class ScopedFlushWatch {
public:
    explicit ScopedFlushWatch(FolderFlushWatch watch) { WatchFolderFlushes(std::move(watch)); }
    ~ScopedFlushWatch() { WatchFolderFlushes({}); }
};

// The folder that relative names are taken in, for the lifetime of the object.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const fs::path& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~ScopedCurrentFolder() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

TEST_P(AtomicFileTest, WhileTheFileIsWrittenItHasANameOnlyWhereTheFileSystemMakesNoNamelessFiles) {
    test::TempFolder folder;
    const fs::path path = folder / "out.wav";
    AtomicFileWriter file(path);
    ASSERT_TRUE(file.Write(BytesOf("RIFF")));
    const size_t named = GetParam() == Temporary::Named || !MakesNamelessFiles(folder.Path()) ? 1 : 0;
    EXPECT_EQ(test::NamesBeside(path).size(), named);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(test::FolderNames(folder.Path()), Names{"out.wav"});
    EXPECT_EQ(Text(path), "RIFF");
}

// A user who is not root writes by way of the nameless file too (its link takes no privilege), so that
// neither the user's nor root's killed write leaves a file.
TEST(AtomicFileTest, AWriteKilledMidWayLeavesNoFileInTheFolder) {
    if (const std::string role = test::ChildRole(); !role.empty()) {
        // The writer: a new file and a replacement under way, some megabytes each, when it is killed.
        const fs::path folder = role.substr(role.find(':') + 1);
        if (role.starts_with("ordinary:"))
            BecomeAnOrdinaryUser(folder);
        AtomicFileWriter fresh(folder / "out.wav");
        AtomicFileWriter replacing(folder / "PATTERN.DB");
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 4; ++i)
            if (!fresh.Write(BytesOf(block)) || !replacing.Write(BytesOf(block)))
                ::_exit(1);
        std::puts("mid-write");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    std::vector<std::string> users = {"ordinary"};
    if (::geteuid() == 0)
        users.insert(users.begin(), "root");
    for (const std::string& user : users) {
        SCOPED_TRACE(user);
        OrdinaryUsersFolder folder;
        ASSERT_FALSE(folder.Path().empty());
        if (!MakesNamelessFiles(folder.Path()))
            GTEST_SKIP()
                << "the file system makes no files without a name: a killed write leaves its temporary";
        Put(folder / "PATTERN.DB", "old");
        test::ChildProcess writer = test::ChildProcess::OfThisTest(user + ":" + folder.Path().string());
        if (!writer.WaitForOutput("mid-write")) {
            const test::ChildEnd end = writer.Wait();
            if (end.output.find(kNoOrdinaryUser) != std::string::npos)
                GTEST_SKIP() << "no ordinary user to write as";
            FAIL() << end.Describe();
        }
        // Nothing has a name while the files are written.
        EXPECT_EQ(test::FolderNames(folder.Path()), Names{"PATTERN.DB"});
        writer.Send(SIGKILL);
        EXPECT_EQ(writer.Wait().signal, SIGKILL);
        EXPECT_EQ(test::FolderNames(folder.Path()), Names{"PATTERN.DB"});
        EXPECT_EQ(Text(folder / "PATTERN.DB"), "old");
    }
}

// The folder's mode lets the user make files in it but not list it (0300), as a drop box: the write
// needs no listing, and the folder's flush, which needs it opened for reading, is left out without a
// failure.
TEST_P(AtomicFileTest, AFolderTheUserMayWriteButNotReadIsWrittenTo) {
    if (const std::string folder = test::ChildRole(); !folder.empty()) {
        BecomeAnOrdinaryUser(folder);
        AtomicFileWriter replacing(fs::path(folder) / "song.mid");
        const bool replaced = replacing.Write(BytesOf("new")) && replacing.Commit() && replacing.Flushed() &&
                              replacing.Error() == 0;
        const bool made = ReplaceFileAtomically(fs::path(folder) / "fresh.mid", BytesOf("new"));
        std::printf("replaced %d, made %d\n", replaced, made);
        std::fflush(stdout);
        ::_exit(0);
    }
    OrdinaryUsersFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    Put(folder / "song.mid", "old");
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0300), 0);
    const test::ChildEnd end = test::ChildProcess::OfThisTest(folder.Path().string()).Wait();
    ASSERT_EQ(::chmod(folder.Path().c_str(), 0700), 0);
    if (end.output.find(kNoOrdinaryUser) != std::string::npos)
        GTEST_SKIP() << "no ordinary user to write as";
    EXPECT_TRUE(end.exited && end.status == 0) << end.Describe();
    EXPECT_NE(end.output.find("replaced 1, made 1"), std::string::npos) << end.output;
    EXPECT_EQ(test::FolderNames(folder.Path()), (Names{"fresh.mid", "song.mid"}));
    EXPECT_EQ(Text(folder / "song.mid"), "new");
    EXPECT_EQ(Text(folder / "fresh.mid"), "new");
}

TEST_P(AtomicFileTest, AFileNamedWithoutAFolderIsWrittenInTheCurrentFolder) {
    test::TempFolder folder;
    ScopedCurrentFolder here(folder.Path());
    std::vector<fs::path> flushed;
    ScopedFlushWatch watch([&](const fs::path& flushedFolder, int error) {
        flushed.push_back(flushedFolder);
        return error;
    });
    Put(folder / "bare.mid", "old");
    ASSERT_TRUE(ReplaceFileAtomically("bare.mid", BytesOf("new")));
    ASSERT_TRUE(ReplaceFileAtomically("fresh.mid", BytesOf("new")));
    EXPECT_EQ(test::FolderNames(folder.Path()), (Names{"bare.mid", "fresh.mid"}));
    EXPECT_EQ(Text(folder / "bare.mid"), "new");
    EXPECT_EQ(Text(folder / "fresh.mid"), "new");
    ASSERT_EQ(flushed.size(), 2u);
    for (const fs::path& flushedFolder : flushed)
        EXPECT_TRUE(fs::equivalent(flushedFolder, folder.Path())) << flushedFolder;
}

TEST_P(AtomicFileTest, TheFolderIsFlushedOnceTheNewFileIsInPlace) {
    test::TempFolder folder;
    const fs::path path = folder / "PATTERN.DB";
    Put(path, "old");
    std::vector<std::string> atTheFlush;
    ScopedFlushWatch watch([&](const fs::path& flushedFolder, int error) {
        EXPECT_EQ(flushedFolder, folder.Path());
        EXPECT_EQ(error, 0);
        atTheFlush.push_back(Text(path));
        return error;
    });
    AtomicFileWriter file(path);
    ASSERT_TRUE(file.Write(BytesOf("new")));
    EXPECT_TRUE(atTheFlush.empty());
    ASSERT_TRUE(file.Commit());
    EXPECT_TRUE(file.Flushed());
    EXPECT_EQ(file.Error(), 0);
    EXPECT_EQ(atTheFlush, std::vector<std::string>{"new"});
}

// Once renamed the new file is in place and the old one gone: a folder that cannot be flushed then
// leaves a file written, though not yet on disk, and is told as such.
TEST_P(AtomicFileTest, AFolderThatCannotBeFlushedLeavesTheFileWrittenNotFlushed) {
    test::TempFolder folder;
    const fs::path path = folder / "PATTERN.DB";
    Put(path, "old");
    ScopedFlushWatch watch([](const fs::path&, int) { return EIO; });
    AtomicFileWriter file(path);
    ASSERT_TRUE(file.Write(BytesOf("new")));
    EXPECT_TRUE(file.Commit());
    EXPECT_FALSE(file.Flushed());
    EXPECT_EQ(file.Error(), EIO);
    EXPECT_TRUE(ReplaceFileAtomically(folder / "fresh", BytesOf("new")));
    EXPECT_EQ(test::FolderNames(folder.Path()), (Names{"PATTERN.DB", "fresh"}));
    EXPECT_EQ(Text(path), "new");
    EXPECT_EQ(Text(folder / "fresh"), "new");
}

TEST_P(AtomicFileTest, WhatOthersHoldAtTheOldTemporaryNameStaysAndThePathIsWritten) {
    enum class Held { File, Folder, Link };
    for (Held held : {Held::File, Held::Folder, Held::Link}) {
        SCOPED_TRACE(static_cast<int>(held));
        test::TempFolder folder, elsewhere;
        const fs::path path = folder / "song.mid";
        const fs::path theirs = folder / "song.mid.new";
        Put(path, "old");
        Put(elsewhere / "diary.txt", "mine");
        if (held == Held::File)
            Put(theirs, "someone's");
        else if (held == Held::Folder)
            fs::create_directory(theirs);
        else
            fs::create_symlink(elsewhere / "diary.txt", theirs);
        ASSERT_TRUE(ReplaceFileAtomically(path, BytesOf("new")));
        EXPECT_EQ(Text(path), "new");
        EXPECT_EQ(test::FolderNames(folder.Path()), (Names{"song.mid", "song.mid.new"}));
        if (held == Held::File) {
            EXPECT_EQ(Text(theirs), "someone's");
        }
        EXPECT_EQ(fs::is_directory(theirs), held == Held::Folder);
        EXPECT_EQ(fs::is_symlink(theirs), held == Held::Link);
        EXPECT_EQ(Text(elsewhere / "diary.txt"), "mine");
    }
}

TEST_P(AtomicFileTest, TwoWritesOfOneFileAtOnceBothEndInAWholeFile) {
    test::TempFolder folder;
    const fs::path path = folder / "zep.ini";
    Put(path, "old");
    const std::string texts[2] = {std::string(200000, 'a'), std::string(300000, 'b')};
    bool committed[2] = {};
    std::barrier step(2);
    auto write = [&](int writer) {
        AtomicFileWriter file(path);
        // Both temporaries are made before either is written, and both are whole before either is
        // renamed over the path.
        step.arrive_and_wait();
        const std::string& text = texts[writer];
        for (size_t at = 0; at < text.size(); at += 4096)
            file.Write(BytesOf(text.substr(at, 4096)));
        step.arrive_and_wait();
        committed[writer] = file.Commit();
    };
    std::thread first(write, 0);
    std::thread second(write, 1);
    first.join();
    second.join();
    EXPECT_TRUE(committed[0]);
    EXPECT_TRUE(committed[1]);
    const std::string now = Text(path);
    EXPECT_TRUE(now == texts[0] || now == texts[1]) << now.size() << " bytes, not one whole write";
    EXPECT_EQ(test::FolderNames(folder.Path()), Names{"zep.ini"});
}

TEST_P(AtomicFileTest, ANameAsLongAsAFolderTakesIsWrittenToo) {
    test::TempFolder folder;
    for (size_t length : {250, 255}) {
        const fs::path path = folder / std::string(length, 'n');
        Put(path, "old");
        ASSERT_TRUE(ReplaceFileAtomically(path, BytesOf("new"))) << length;
        EXPECT_EQ(Text(path), "new");
    }
    EXPECT_EQ(test::FolderNames(folder.Path()), (Names{std::string(250, 'n'), std::string(255, 'n')}));
}

TEST_P(AtomicFileTest, AWriteThatFailsLeavesWhatWasThereAndNoTemporary) {
    test::TempFolder folder;
    const fs::path path = folder / "PATTERN.DB";
    Put(path, "old");
    {
        test::ScopedFullDisk full;
        EXPECT_FALSE(ReplaceFileAtomically(path, BytesOf("new")));
    }
    {
        AtomicFileWriter goneWithoutCommit(path);
        EXPECT_TRUE(goneWithoutCommit.Write(BytesOf("new")));
    }
    {
        AtomicFileWriter abandoned(path);
        EXPECT_TRUE(abandoned.Write(BytesOf("new")));
        abandoned.Abandon();
        EXPECT_FALSE(abandoned.Commit());
    }
    EXPECT_EQ(Text(path), "old");
    // The rename fails where a folder stands at the path.
    fs::create_directory(folder / "style");
    Put(folder / "style" / "inner", "kept");
    EXPECT_FALSE(ReplaceFileAtomically(folder / "style", BytesOf("new")));
    EXPECT_EQ(Text(folder / "style" / "inner"), "kept");
    EXPECT_FALSE(ReplaceFileAtomically(folder / "no such folder" / "a.mid", BytesOf("new")));
    EXPECT_EQ(test::FolderNames(folder.Path()), (Names{"PATTERN.DB", "style"}));
}

TEST_P(AtomicFileTest, AReplacedFileKeepsItsModeAndALinkAtThePathBecomesAFileOfItsOwn) {
    ScopedUmask umask(022);
    test::TempFolder folder, elsewhere;
    for (mode_t mode : {0600, 0640, 0755}) {
        SCOPED_TRACE(mode);
        const fs::path path = folder / ("mode" + std::to_string(mode));
        Put(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(ReplaceFileAtomically(path, BytesOf("new")));
        EXPECT_EQ(Text(path), "new");
        EXPECT_EQ(ModeOf(path), mode);
    }
    // A new file has the mode any new file would have.
    ASSERT_TRUE(ReplaceFileAtomically(folder / "fresh", BytesOf("new")));
    EXPECT_EQ(ModeOf(folder / "fresh"), 0644u);
    {
        ScopedUmask shared(002);
        ASSERT_TRUE(ReplaceFileAtomically(folder / "fresh for the group", BytesOf("new")));
    }
    EXPECT_EQ(ModeOf(folder / "fresh for the group"), 0664u);

    // The link is replaced by a new file; neither its target's bytes nor its mode pass to it.
    const fs::path target = elsewhere / "diary.txt";
    const fs::path link = folder / "link.mid";
    Put(target, "mine");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    fs::create_symlink(target, link);
    ASSERT_TRUE(ReplaceFileAtomically(link, BytesOf("new")));
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(Text(link), "new");
    EXPECT_EQ(ModeOf(link), 0644u);
    EXPECT_EQ(Text(target), "mine");
    EXPECT_EQ(ModeOf(target), 0600u);
}

// Root replacing a file gives the new one the old one's owner, group and mode, less the set-id bits
// where the file goes to another user, whatever its group: root would otherwise make a program that
// runs as that user. A file that stays root's keeps them, whatever its group.
TEST_P(AtomicFileTest, AFileReplacedByRootKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root makes a file that is another user's";
    test::TempFolder folder;
    // The group a file that root makes here is given.
    const gid_t rootsGroup = ::getegid();
    const gid_t otherGroup = rootsGroup == kOrdinaryUser + 1 ? kOrdinaryUser + 2 : kOrdinaryUser + 1;
    const struct {
        const char* file;
        uid_t owner;
        gid_t group;
        mode_t mode;
        mode_t kept;
    } cases[] = {
        {"theirs", kOrdinaryUser, otherGroup, 0640, 0640},
        {"theirs-setuid", kOrdinaryUser, otherGroup, 04750, 0750},
        {"theirs-setgid", kOrdinaryUser, otherGroup, 02750, 0750},
        {"theirs-both", kOrdinaryUser, otherGroup, 06755, 0755},
        {"theirs-roots-group-setuid", kOrdinaryUser, rootsGroup, 04755, 0755},
        {"theirs-roots-group-setgid", kOrdinaryUser, rootsGroup, 02755, 0755},
        {"roots-other-group-setgid", 0, otherGroup, 02755, 02755},
        {"roots-other-group-setuid", 0, otherGroup, 04755, 04755},
        {"roots-both", 0, rootsGroup, 06755, 06755},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = folder / c.file;
        Put(path, "old");
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        ASSERT_TRUE(ReplaceFileAtomically(path, BytesOf("new")));
        struct stat info {};
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, c.owner);
        EXPECT_EQ(info.st_gid, c.group);
        EXPECT_EQ(info.st_mode & 07777, c.kept);
        EXPECT_EQ(Text(path), "new");
    }
}

// A writer that is no root keeps a replaced file's group where the group is one of its own: its own
// file of another of its groups stays in it, and another user's file in a folder shared by a group
// keeps that group, though the new file is the writer's.
TEST_P(AtomicFileTest, AReplacedFileKeepsItsGroup) {
    const struct {
        const char* file;
        uid_t owner;
        mode_t mode;
    } cases[] = {
        {"own.mid", kOrdinaryUser, 0640},
        {"shared/theirs.mid", kAnotherUser, 0664},
    };
    if (const std::string folder = test::ChildRole(); !folder.empty()) {
        BecomeAnOrdinaryUser(folder, {kUsersOtherGroup});
        for (const auto& c : cases)
            std::printf("%s replaced %d\n", c.file,
                        ReplaceFileAtomically(fs::path(folder) / c.file, BytesOf("new")));
        std::fflush(stdout);
        ::_exit(0);
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root makes a writer a member of another group";
    OrdinaryUsersFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const fs::path shared = folder / "shared";
    ASSERT_TRUE(fs::create_directory(shared));
    ASSERT_EQ(::chown(shared.c_str(), 0, kUsersOtherGroup), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0770), 0);
    for (const auto& c : cases) {
        const fs::path path = folder / c.file;
        Put(path, "old");
        ASSERT_EQ(::chown(path.c_str(), c.owner, kUsersOtherGroup), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    }
    const test::ChildEnd end = test::ChildProcess::OfThisTest(folder.Path().string()).Wait();
    if (end.output.find(kNoOrdinaryUser) != std::string::npos)
        GTEST_SKIP() << "no ordinary user to write as";
    EXPECT_TRUE(end.exited && end.status == 0) << end.Describe();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = folder / c.file;
        EXPECT_NE(end.output.find(std::string(c.file) + " replaced 1"), std::string::npos) << end.output;
        EXPECT_EQ(Text(path), "new");
        struct stat info {};
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, kOrdinaryUser);
        EXPECT_EQ(info.st_gid, kUsersOtherGroup);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
    }
    EXPECT_EQ(test::FolderNames(folder.Path()), (Names{"own.mid", "shared"}));
    EXPECT_EQ(test::FolderNames(shared), Names{"theirs.mid"});
}

} // namespace
} // namespace zep
