/*
 * Checks where the program reads and writes its files when its own folder is shared and may not be
 * writable. SharedProgramFolder sets up such a case with a home folder of its own, and the place
 * functions then map a path under the program folder to one of the user's. Work copies and kept
 * files go to different folders. The places are shared state, so a test that sets them directly
 * also resets them.
 */
#include "music/common/UserFiles.h"

#include "support/SharedProgramFolder.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zep {
namespace {

namespace fs = std::filesystem;
using K = UserFileKind;

TEST(UserFilesTest, AFileOfASharedProgramFolderLivesInTheUsersFolderOfItsKind) {
    test::TestPlatform platform;
    const fs::path program = platform.folder.Path();
    for (const bool writable : {true, false}) {
        test::SharedProgramFolder shared(writable);
        const fs::path data = shared.DataFolder();
        const fs::path work = shared.WorkFolder();
        // The last column is the place expected when the program folder cannot be written; when it
        // can, each path stays as given.
        const struct {
            fs::path path;
            K kind;
            fs::path shared;
        } cases[] = {
            {program / "edit_temp.mid", K::WorkCopy, work / "edit_temp.mid"},
            {program / "chord.dat", K::Kept, data / "chord.dat"},
            {program / "sub/../PATTERN.DB", K::Kept, data / "PATTERN.DB"},
            {program / "styles/PATTERN.DB2", K::Kept, data / "styles/PATTERN.DB2"},
            // A file the user chose elsewhere is the user's already.
            {"/elsewhere/PATTERN.DB", K::Kept, "/elsewhere/PATTERN.DB"},
            {program.parent_path() / "other/RESOLUT.DB", K::Kept, program.parent_path() / "other/RESOLUT.DB"},
            {program, K::Kept, program},
        };
        // Subfolders are kept, and "sub/.." is resolved before the path is mapped. The program
        // folder itself is not moved.
        for (const auto& c : cases)
            EXPECT_EQ(UserFilePlace(c.path, c.kind), writable ? c.path : c.shared) << c.path << writable;
    }
    // Without a data folder of the user's the program folder is tried all the same.
    UseUserFilePlaces({true, {}});
    EXPECT_EQ(UserFilePlace(program / "chord.dat", K::Kept), program / "chord.dat");
    UseUserFilePlaces({});
}

TEST(UserFilesTest, TheUsersOwnFileIsReadFirstAndItsFoldersAreMadeForTheUserAtTheFirstWrite) {
    test::TestPlatform platform;
    const fs::path installed = platform.folder / "chord.dat";
    std::ofstream(installed) << "installed";
    test::SharedProgramFolder shared;
    // While the user has no copy, the installed file is read, and reading must not create any
    // folder.
    EXPECT_EQ(UserFileToRead(installed, K::Kept), installed);
    EXPECT_FALSE(fs::exists(shared.Home() / ".local"));

    const fs::path own = UserFileToWrite(platform.folder / "styles/chord.dat", K::Kept);
    EXPECT_EQ(own, shared.DataFolder() / "styles/chord.dat");
    for (const fs::path& made : {shared.Home() / ".local", shared.Home() / ".local/share",
                                 shared.DataFolder(), shared.DataFolder() / "styles"})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    // Asking for a place to write makes the folders, open to the owner only, but not the file.
    EXPECT_FALSE(fs::exists(own));
    // The stream closes at the end of this statement, so the user's copy exists by the next line
    // and wins over the installed one.
    std::ofstream(UserFileToWrite(installed, K::Kept)) << "own";
    EXPECT_EQ(UserFileToRead(installed, K::Kept), shared.DataFolder() / "chord.dat");
}

} // namespace
} // namespace zep
