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

// A shell command line that starts the grandchild, prints its number, writes its own number into the
// file named by $1 once the rest of `script` has run, and ends with status 3.
std::string ScriptEndingWithItsNumber(const Grandchild& c, const std::string& script) {
    return std::string(c.grandchild) + " & echo grandchild $!; " + script +
           "echo $$ >\"$1.new\" && mv \"$1.new\" \"$1\"; exit 3";
}

// Waits, reading nothing, until the child that wrote its number into the file has ended; it is left
// for the wait to reap. False when it did not end within the bound.
bool AwaitTheEndOf(const std::filesystem::path& pidFile) {
    const auto bound = std::chrono::steady_clock::now() + test::kChildBound;
    pid_t pid = 0;
    while (std::chrono::steady_clock::now() < bound) {
        if (pid == 0 && std::filesystem::exists(pidFile))
            std::ifstream(pidFile) >> pid;
        siginfo_t ended{};
        if (pid > 0 && ::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            ended.si_pid == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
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
                           {"sh", "-c", ScriptEndingWithItsNumber(c, "cat \"$0/lines\"; "),
                            folder.Path().string(), pidFile.string()},
                           {}, ChildProcess::Errors::Captured);
        // Nothing is read until the child has ended, so that all it printed is left in the pipe.
        ASSERT_TRUE(AwaitTheEndOf(pidFile)) << "the child did not end";
        const ChildEnd end = child.Wait();
        EndGrandchild(end);
        EXPECT_TRUE(end.exited && end.status == 3) << end.Describe();
        EXPECT_NE(end.output.find(lines), std::string::npos)
            << end.output.size() << " bytes read, ending:\n"
            << end.output.substr(end.output.size() - std::min<size_t>(end.output.size(), 200));
    }
}

// The wait ends soon after the child's own end, whatever a grandchild does with the output it holds:
// what it reads after the end it reads only briefly, never to the bound. The margin is wide for a
// loaded machine, and still far short of the bound.
TEST(ChildProcessTest, TheWaitEndsWithinSecondsOfTheChildsEndWhileAGrandchildKeepsItsOutputOpen) {
    constexpr auto kSoon = test::kChildBound / 4;
    test::TempFolder folder;
    for (const Grandchild& c : kGrandchildren) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path pidFile = folder / (std::string(c.name) + ".pid");
        ChildProcess child("/bin/sh",
                           {"sh", "-c", ScriptEndingWithItsNumber(c, "echo mine; "), "sh", pidFile.string()},
                           {}, ChildProcess::Errors::Captured);
        ASSERT_TRUE(AwaitTheEndOf(pidFile)) << "the child did not end";
        const auto ended = std::chrono::steady_clock::now();
        const ChildEnd end = child.Wait();
        const auto waited = std::chrono::steady_clock::now() - ended;
        EndGrandchild(end);
        EXPECT_LT(waited, kSoon) << std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()
                                 << " ms after the child's end; " << end.Describe();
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
