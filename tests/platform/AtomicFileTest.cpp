#include "platform/AtomicFile.h"

#include "support/FolderNames.h"
#include "support/FullDisk.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <barrier>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>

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

TEST(AtomicFileTest, WhatOthersHoldAtTheOldTemporaryNameStaysAndThePathIsWritten) {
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

TEST(AtomicFileTest, TwoWritesOfOneFileAtOnceBothEndInAWholeFile) {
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

TEST(AtomicFileTest, ANameAsLongAsAFolderTakesIsWrittenToo) {
    test::TempFolder folder;
    for (size_t length : {250, 255}) {
        const fs::path path = folder / std::string(length, 'n');
        Put(path, "old");
        ASSERT_TRUE(ReplaceFileAtomically(path, BytesOf("new"))) << length;
        EXPECT_EQ(Text(path), "new");
    }
    EXPECT_EQ(test::FolderNames(folder.Path()), (Names{std::string(250, 'n'), std::string(255, 'n')}));
}

TEST(AtomicFileTest, AWriteThatFailsLeavesWhatWasThereAndNoTemporary) {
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

TEST(AtomicFileTest, AReplacedFileKeepsItsModeAndALinkAtThePathBecomesAFileOfItsOwn) {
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
    ASSERT_TRUE(ReplaceFileAtomically(folder / "fresh", BytesOf("new")));
    EXPECT_EQ(ModeOf(folder / "fresh"), 0644u);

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
