#include "support/ChildProcess.h"

#include "support/ScopedVariable.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

namespace zep {
namespace {

using test::ChildEnd;
using test::ChildProcess;

ChildEnd RunShell(const std::string& script) {
    return ChildProcess("/bin/sh", {"sh", "-c", script}, {}, ChildProcess::Errors::Captured).Wait();
}

// A grandchild that inherited the output, silent or still printing, does not hold the wait: the
// child is reaped when it ends and reported as it ended.
TEST(ChildProcessTest, AChildIsReapedAtItsEndWhileAGrandchildKeepsItsOutputOpen) {
    const struct {
        const char* name;
        const char* grandchild;
    } cases[] = {
        {"silent", "sleep 600"},
        {"printing", "while :; do echo more; sleep 0.01; done"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChildEnd end = RunShell(std::string(c.grandchild) + " & echo grandchild $!; echo mine; exit 3");
        const size_t at = end.output.find("grandchild ");
        ASSERT_NE(at, std::string::npos) << end.Describe();
        ::kill(std::stoi(end.output.substr(at + 11)), SIGKILL);
        EXPECT_FALSE(end.overran) << end.Describe();
        EXPECT_TRUE(end.exited && end.status == 3) << end.Describe();
        EXPECT_NE(end.output.find("mine\n"), std::string::npos) << end.Describe();
    }
}

TEST(ChildProcessTest, AProgramThatCannotBeStartedIsReportedSo) {
    const ChildEnd end =
        ChildProcess("/nonexistent/zep-program", {"zep-program"}, {}, ChildProcess::Errors::Captured).Wait();
    EXPECT_FALSE(end.exited);
    EXPECT_FALSE(end.overran);
    EXPECT_NE(end.Describe().find("could not be started: posix_spawn of /nonexistent/zep-program failed (No "
                                  "such file or directory)"),
              std::string::npos)
        << end.Describe();
}

// A test program removes its marker of a premature end at its normal end, and writes its report where
// the run asks; a child given the parent's names would take the parent's marker away or overwrite its
// report.
TEST(ChildProcessTest, AChildCannotRemoveTheParentsMarkerNorReport) {
    test::TempFolder folder;
    for (const char* variable : {"TEST_PREMATURE_EXIT_FILE", "XML_OUTPUT_FILE"}) {
        SCOPED_TRACE(variable);
        const std::filesystem::path file = folder / variable;
        std::ofstream(file) << "the parent's";
        test::ScopedVariable parents(variable, file.string());
        const ChildEnd end = RunShell(std::string("rm -f \"$") + variable + "\"");
        EXPECT_TRUE(end.exited && end.status == 0) << end.Describe();
        EXPECT_TRUE(std::filesystem::exists(file));
    }
}

} // namespace
} // namespace zep
