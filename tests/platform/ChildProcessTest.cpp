#include "support/ChildProcess.h"

#include "support/ScopedVariable.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace zep {
namespace {

using test::ChildEnd;
using test::ChildProcess;

ChildEnd RunShell(const std::string& script) {
    return ChildProcess("/bin/sh", {"sh", "-c", script}, {}, ChildProcess::Errors::Captured).Wait();
}

// Grandchildren that inherit the child's output and outlive it.
struct Grandchild {
    const char* name;
    const char* grandchild; // started in the background, its number printed after "grandchild "
};
constexpr Grandchild kGrandchildren[] = {
    {"silent", "sleep 600"},
    {"printing", "while :; do echo more; sleep 0.01; done"},
};

void EndGrandchild(const ChildEnd& end) {
    const size_t at = end.output.find("grandchild ");
    ASSERT_NE(at, std::string::npos) << end.Describe();
    ::kill(std::stoi(end.output.substr(at + 11)), SIGKILL);
}

// A grandchild that inherited the output, silent or still printing, does not hold the wait: the
// child is reaped when it ends and reported as it ended.
TEST(ChildProcessTest, AChildIsReapedAtItsEndWhileAGrandchildKeepsItsOutputOpen) {
    for (const Grandchild& c : kGrandchildren) {
        SCOPED_TRACE(c.name);
        const ChildEnd end = RunShell(std::string(c.grandchild) + " & echo grandchild $!; echo mine; exit 3");
        EndGrandchild(end);
        EXPECT_FALSE(end.overran) << end.Describe();
        EXPECT_TRUE(end.exited && end.status == 3) << end.Describe();
        EXPECT_NE(end.output.find("mine\n"), std::string::npos) << end.Describe();
    }
}

// What a child printed last is still in the pipe when it ends, far more than one read takes: the wait
// reads it all, the last line too, while a grandchild holds the output open, silent or printing.
TEST(ChildProcessTest, AllThatAChildLeftInThePipeIsReadAfterItsEnd) {
    test::TempFolder folder;
    std::string lines;
    for (int i = 0; i < 600; ++i)
        lines += "line " + std::to_string(i) + " of what the child printed at its end\n";
    ASSERT_GT(lines.size(), 16u * 1024);
    std::ofstream(folder / "lines") << lines;
    for (const Grandchild& c : kGrandchildren) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path pidFile = folder / (std::string(c.name) + ".pid");
        // One write of the whole text, then the child's number, then its end.
        ChildProcess child("/bin/sh",
                           {"sh", "-c",
                            std::string(c.grandchild) +
                                " & echo grandchild $!; cat \"$0/lines\"; echo $$ >\"$1.new\" " +
                                "&& mv \"$1.new\" \"$1\"; exit 3",
                            folder.Path().string(), pidFile.string()},
                           {}, ChildProcess::Errors::Captured);
        // Nothing is read until the child has ended, so that all it printed is left in the pipe.
        const auto bound = std::chrono::steady_clock::now() + test::kChildBound;
        pid_t pid = 0;
        siginfo_t ended{};
        while (std::chrono::steady_clock::now() < bound) {
            if (pid == 0 && std::filesystem::exists(pidFile))
                std::ifstream(pidFile) >> pid;
            if (pid > 0 &&
                ::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                ended.si_pid == pid)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(pid > 0 && ended.si_pid == pid) << "the child did not end";
        const ChildEnd end = child.Wait();
        EndGrandchild(end);
        EXPECT_TRUE(end.exited && end.status == 3) << end.Describe();
        EXPECT_NE(end.output.find(lines), std::string::npos)
            << end.output.size() << " bytes read, ending:\n"
            << end.output.substr(end.output.size() - std::min<size_t>(end.output.size(), 200));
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
