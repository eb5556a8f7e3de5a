/*
 * Checks how a path is split into folder, file name, stem and extension, and where a bare file
 * name and the program itself live. Splitting works on the text alone, so the table needs no real
 * files. The current folder belongs to the whole process, so the test that changes it must put it
 * back.
 */
#include "music/common/PathHelpers.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace zep {

TEST(PathHelpersTest, PathParts) {
    struct Case {
        const char* path;
        const char* folder;
        const char* fileName;
        const char* stripped;
        const char* extension;
    };
    // Only a dot after the last slash starts an extension. Without one, nothing is stripped and
    // the extension is the whole path in lower case, so "MID" gives "mid".
    const Case cases[] = {
        {"/x/tune.mid", "/x", "tune.mid", "/x/tune", "mid"},
        {"/x/TUNE.MiD", "/x", "TUNE.MiD", "/x/TUNE", "mid"},
        {"a.b/file", "a.b", "file", "a.b/file", "a.b/file"}, // the dot is in the folder name
        {"/tune.mid", "/", "tune.mid", "/tune", "mid"},
        {"/x/y/", "/x/y", "", "/x/y/", "/x/y/"},
        {"/x/a.b.c", "/x", "a.b.c", "/x/a.b", "c"},
        {"/x/dot.", "/x", "dot.", "/x/dot", ""},
        {"/x/曲.MID", "/x", "曲.MID", "/x/曲", "mid"},
        {"MID", nullptr, "MID", "MID", "mid"},
    };
    for (const auto& c : cases) {
        // A bare name has no fixed folder, as the result is the current one; the next test covers
        // it.
        if (c.folder) {
            EXPECT_EQ(GetFolderOfPath(c.path), c.folder) << c.path;
        }
        EXPECT_EQ(GetFileNameOfPath(c.path), c.fileName) << c.path;
        EXPECT_EQ(StripExtension(c.path), c.stripped) << c.path;
        EXPECT_EQ(GetLowerCaseExtension(c.path), c.extension) << c.path;
    }
}

TEST(PathHelpersTest, BareFileNameLivesInTheCurrentFolder) {
    test::TestPlatform platform;
    EXPECT_EQ(GetFolderOfPath("tune.mid"), std::filesystem::current_path().string());
    EXPECT_EQ(platform.messages.Count(), 0u);

    // A current folder that was removed cannot be had.
    std::filesystem::path previous = std::filesystem::current_path();
    test::TempFolder gone;
    std::filesystem::current_path(gone.Path());
    std::filesystem::remove(gone.Path());
    std::string folder = GetFolderOfPath("tune.mid");
    // The old folder is restored before any check, so that a failure cannot leave later tests in a
    // folder that no longer exists.
    std::filesystem::current_path(previous);
    EXPECT_EQ(folder, "");
    EXPECT_EQ(platform.messages.Texts(), std::vector<std::string>{"Can not get current directory"});
}

TEST(PathHelpersTest, ProgramFolderIsThePlatforms) {
    test::TestPlatform platform;
    EXPECT_EQ(GetProgramFolder(), platform.folder.Path().string());
}

} // namespace zep
