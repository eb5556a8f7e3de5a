#include "platform/ProgramFolder.h"

#include "support/ChildProcess.h"
#include "support/OtherUser.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zep {
namespace {

namespace fs = std::filesystem;

// Program folders as a user finds them; `runnersOwn` says whether the folder belongs to the user who
// runs the program, and `marker` what the installed-folder file in it names.
enum class Marker { None, Itself, Elsewhere };
struct ProgramFolderCase {
    const char* name;
    bool runnersOwn;
    mode_t mode;
    Marker marker;
    bool usersOwn;
};
constexpr ProgramFolderCase kCases[] = {
    {"a clone or a build of the user's", true, 0755, Marker::None, true},
    {"installed by the user who runs it", true, 0755, Marker::Itself, false},
    {"a copy of an installed folder", true, 0755, Marker::Elsewhere, true},
    {"another user's, open to all", false, 0777, Marker::None, false},
    {"installed by another user", false, 0755, Marker::Itself, false},
};

// The answers for the folders of the cases in `top`, as the running user gets them: "1" for the user's
// own.
std::string Answers(const fs::path& top) {
    std::string answers;
    for (size_t k = 0; k < std::size(kCases); ++k)
        answers += IsUsersOwnProgramFolder(top / std::to_string(k)) ? '1' : '0';
    return answers;
}

void MakeFolders(const fs::path& top, uid_t runner, uid_t other) {
    for (size_t k = 0; k < std::size(kCases); ++k) {
        const ProgramFolderCase& c = kCases[k];
        const fs::path folder = top / std::to_string(k);
        fs::create_directory(folder);
        if (c.marker != Marker::None)
            std::ofstream(folder / kInstalledFolderMarker)
                << (c.marker == Marker::Itself ? folder : top).string() << "\n";
        const uid_t owner = c.runnersOwn ? runner : other;
        ASSERT_EQ(::chown(folder.c_str(), owner, owner), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
    }
}

std::string Expected() {
    std::string expected;
    for (const ProgramFolderCase& c : kCases)
        expected += c.usersOwn ? '1' : '0';
    return expected;
}

// Whoever runs it, root among them, an installed folder is never the user's own; a folder of the user's
// that no install laid there is. As root, the same for an ordinary user through a child.
TEST(ProgramFolderTest, AnInstalledFolderIsNoUsersOwnWhoeverRunsIt) {
    if (const std::string top = test::ChildRole(); !top.empty()) {
        if (!test::DropToNobody())
            ::_exit(1);
        std::printf("answers:%s\n", Answers(top).c_str());
        std::fflush(stdout);
        ::_exit(0);
    }
    if (::geteuid() != 0) {
        test::TempFolder top;
        // Without root no folder of another user can be made: the user's own cases only.
        std::string expected, answers;
        for (size_t k = 0; k < std::size(kCases); ++k) {
            if (!kCases[k].runnersOwn)
                continue;
            const fs::path folder = top / std::to_string(k);
            fs::create_directory(folder);
            if (kCases[k].marker != Marker::None)
                std::ofstream(folder / kInstalledFolderMarker)
                    << (kCases[k].marker == Marker::Itself ? folder : top.Path()).string() << "\n";
            expected += kCases[k].usersOwn ? '1' : '0';
            answers += IsUsersOwnProgramFolder(folder) ? '1' : '0';
        }
        EXPECT_EQ(answers, expected);
        return;
    }
    test::FolderEveryUserReaches rootsTop(0755), nobodysTop(0755);
    ASSERT_FALSE(rootsTop.Path().empty() || nobodysTop.Path().empty());
    MakeFolders(rootsTop.Path(), 0, test::kNobody);
    MakeFolders(nobodysTop.Path(), test::kNobody, 0);
    EXPECT_EQ(Answers(rootsTop.Path()), Expected()) << "as root";
    const test::ChildEnd end = test::ChildProcess::OfThisTest(nobodysTop.Path().string()).Wait();
    EXPECT_TRUE(end.exited && end.status == 0) << end.Describe();
    EXPECT_NE(end.output.find("answers:" + Expected() + "\n"), std::string::npos)
        << "as nobody: " << end.output;
}

} // namespace
} // namespace zep
