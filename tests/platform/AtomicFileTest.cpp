#include "platform/AtomicFile.h"

#include "support/ChildProcess.h"
#include "support/FolderNames.h"
#include "support/FullDisk.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <barrier>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

TEST(AtomicFileTest, AWriteKilledMidWayLeavesNoFileInTheFolder) {
    if (const std::string folder = test::ChildRole(); !folder.empty()) {
        // The writer: a new file and a replacement under way, some megabytes each, when it is killed.
        AtomicFileWriter fresh(fs::path(folder) / "out.wav");
        AtomicFileWriter replacing(fs::path(folder) / "PATTERN.DB");
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 4; ++i)
            if (!fresh.Write(BytesOf(block)) || !replacing.Write(BytesOf(block)))
                ::_exit(1);
        std::puts("mid-write");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    test::TempFolder folder;
    if (!MakesNamelessFiles(folder.Path()))
        GTEST_SKIP() << "the file system makes no files without a name: a killed write leaves its temporary";
    Put(folder / "PATTERN.DB", "old");
    test::ChildProcess writer = test::ChildProcess::OfThisTest(folder.Path().string());
    ASSERT_TRUE(writer.WaitForOutput("mid-write")) << writer.Wait().Describe();
    writer.Send(SIGKILL);
    EXPECT_EQ(writer.Wait().signal, SIGKILL);
    EXPECT_EQ(test::FolderNames(folder.Path()), Names{"PATTERN.DB"});
    EXPECT_EQ(Text(folder / "PATTERN.DB"), "old");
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

} // namespace
} // namespace zep
