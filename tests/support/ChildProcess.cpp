/*
 * Starts a program in a process group of its own, gathers what it prints through a pipe and turns
 * its wait status into a ChildEnd. The constructor leaves either a live pid with the pipe's read
 * end or a start error. WaitForOutput and Wait both read through ReadSome into one buffer, and
 * Wait also reaps the child. On top of this a test can run itself again: OfThisTest puts a role in
 * the new process's environment, and ChildRole finds it there. PrintChildAnswer and ChildAnswer
 * pass a string back through the same output.
 */
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace zep::test {

namespace {

constexpr char kRoleVariable[] = "ZEP_TEST_CHILD";

// How often a wait looks whether the child has ended while it reads what the child prints.
constexpr auto kReapStep = std::chrono::milliseconds(10);
// What the child printed is all in the pipe once it has ended; what comes after it is a grandchild's
// that inherited the pipe, and is read only this long.
constexpr auto kDrainGrace = std::chrono::milliseconds(200);

// What would make a child write the parent's reports or skip its test: the framework's own settings
// (output files, shards, repeats) and the marker of a premature end that belongs to the parent.
bool KeptFromTheChild(const std::string& entry) {
    // This process's own role is dropped too, so that a child starting another neither hands its
    // role on nor leaves two entries of that name.
    const std::string name = entry.substr(0, entry.find('='));
    return name.rfind("GTEST_", 0) == 0 || name == "TEST_PREMATURE_EXIT_FILE" || name == "XML_OUTPUT_FILE" ||
           name == kRoleVariable;
}

// The pointers lead into the strings themselves, so these must outlive the spawn unchanged. The
// null marks the end of the array for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// An exit with 3 gives exited, status 3 and signal 0; a death by SIGKILL gives not exited, status
// -1 and signal 9.
void SetEnded(int status, ChildEnd* end) {
    end->exited = WIFEXITED(status);
    end->status = end->exited ? WEXITSTATUS(status) : -1;
    end->signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

} // namespace

std::string ChildEnd::Describe() const {
    std::string text = "did not start";
    // A child killed at the bound carries a signal as well, so overran has to be tested before
    // signal.
    if (!startError.empty())
        text = "could not be started: " + startError;
    else if (overran)
        text = "ran past the bound and was killed";
    else if (exited)
        text = "exited with status " + std::to_string(status);
    else if (signal != 0)
        text = "was ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    return text + "; it printed:\n" + output;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& argv,
                           const std::vector<std::string>& extraEnvironment, Errors errors) {
    int pipe[2];
    // O_CLOEXEC keeps both ends from leaking into other programs this process starts. The copies
    // that dup2 makes in the child lack the flag and so survive its exec.
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        startError_ = std::string("no pipe for its output (") + strerror(errno) + ")";
        return;
    }
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (!KeptFromTheChild(*entry))
            environment.emplace_back(*entry);
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<std::string> arguments = argv;

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&files, pipe[1], 1);
    if (errors == Errors::Captured)
        posix_spawn_file_actions_adddup2(&files, pipe[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Blocked and ignored signals are passed on through exec, so the child gets an empty mask and
    // default handling for these five, whatever the parent has set (ScopedFullDisk ignores
    // SIGXFSZ, for one).
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int s : {SIGPIPE, SIGXFSZ, SIGTERM, SIGINT, SIGALRM})
        sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // Zero makes the child the leader of a new group whose id is its pid; KillAndReap counts on
    // that when it signals the negated pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    // An attribute set above takes effect only when its flag is named here.
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // The error number is the return value, not errno. The two pointer arrays are temporaries that
    // last until the call has returned.
    const int spawned = ::posix_spawn(&pid, program.c_str(), &files, &attributes, Pointers(arguments).data(),
                                      Pointers(environment).data());
    if (spawned == 0)
        pid_ = pid;
    else
        startError_ = "posix_spawn of " + program + " failed (" + strerror(spawned) + ")";
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
    ::close(pipe[1]);
    // The parent's writing end is closed by now; while it stayed open, reading could never come to
    // an end of file.
    if (pid_ > 0)
        out_ = pipe[0];
    else
        ::close(pipe[0]);
}

// The source is left with -1 in both, so its destructor neither kills the child nor closes the
// pipe that now belong to the new object.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), out_(other.out_), output_(std::move(other.output_)),
      startError_(std::move(other.startError_)) {
    other.pid_ = -1;
    other.out_ = -1;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0)
        KillAndReap(nullptr);
    if (out_ >= 0)
        ::close(out_);
}

ChildProcess ChildProcess::OfThisTest(const std::string& role, const std::vector<std::string>& arguments) {
    // Call it only while a test is running: outside one this pointer is null.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::error_code unknown;
    // For the test Reads of suite Files the filter is --gtest_filter=Files.Reads. The link's
    // target serves only as the program's name, and an error in reading it leaves that name empty.
    std::vector<std::string> argv = {std::filesystem::read_symlink("/proc/self/exe", unknown).string(),
                                     std::string("--gtest_filter=") + test->test_suite_name() + "." +
                                         test->name()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The image itself, which a rebuild of the file does not change.
    return ChildProcess("/proc/self/exe", argv, {std::string(kRoleVariable) + "=" + role}, Errors::Captured);
}

void ChildProcess::Send(int signal) {
    // After reaping, pid_ is -1, and kill with -1 would signal every process this one is allowed
    // to.
    if (pid_ > 0)
        ::kill(pid_, signal);
}

bool ChildProcess::ReadSome(Deadline deadline) {
    if (out_ < 0)
        return false;
    for (;;) {
        // The cast drops fractions, so less than a whole millisecond left counts as the deadline
        // passed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd ready{out_, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        // A timeout leaves the pipe open for a later call. An end of file also wakes poll; read
        // then gives 0, and out_ becomes -1 so that later calls return at once.
        if (polled <= 0)
            return false;
        char buffer[4096];
        const ssize_t got = ::read(out_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ::close(out_);
            out_ = -1;
            return false;
        }
        output_.append(buffer, static_cast<size_t>(got));
        return true;
    }
}

bool ChildProcess::WaitForOutput(const std::string& text, std::chrono::seconds bound) {
    const Deadline deadline = std::chrono::steady_clock::now() + bound;
    // The search covers everything read so far, so text that came before the call, or was split
    // between two reads, is found.
    while (output_.find(text) == std::string::npos)
        if (!ReadSome(deadline))
            return false;
    return true;
}

// Call it once: reaping sets pid_ to -1, so a second call would return the output without how the
// child ended. A child that never started passes straight through both loops.
ChildEnd ChildProcess::Wait(std::chrono::seconds bound) {
    ChildEnd end;
    end.startError = startError_;
    const Deadline deadline = std::chrono::steady_clock::now() + bound;
    // The output is read while the child runs, so that it never blocks on a full pipe, but its end is
    // the child's own: a grandchild may hold the pipe open long after.
    while (pid_ > 0 && !Reaped(&end)) {
        const Deadline now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            end.overran = true;
            KillAndReap(&end);
            break;
        }
        // A child may close its output and run on; with nothing left to poll, the sleep keeps this
        // loop from spinning.
        if (out_ < 0)
            std::this_thread::sleep_for(kReapStep);
        else
            ReadSome(std::min(deadline, now + kReapStep));
    }
    // ReadSome returns false at the end of file, so the grace is used up only when someone else
    // still holds the pipe.
    const Deadline drained = std::chrono::steady_clock::now() + kDrainGrace;
    while (ReadSome(drained)) {
    }
    end.output = output_;
    return end;
}

bool ChildProcess::Reaped(ChildEnd* end) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == 0 || (done < 0 && errno == EINTR))
        return false;
    // Any other failure, such as no such child, also counts as gone and leaves the exit fields at
    // their defaults.
    if (done == pid_)
        SetEnded(status, end);
    pid_ = -1;
    return true;
}

// Needs pid_ above 0. The negated pid reaches the whole group, so grandchildren that stayed in it
// die too, and the wait can block because SIGKILL cannot be caught.
void ChildProcess::KillAndReap(ChildEnd* end) {
    ::kill(-pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    if (end != nullptr)
        SetEnded(status, end);
    pid_ = -1;
}

std::string ChildRole() {
    const char* role = std::getenv(kRoleVariable);
    return role != nullptr ? role : "";
}

bool RanInAChildProcess() {
    if (!ChildRole().empty())
        return false;
    const ChildEnd end = ChildProcess::OfThisTest("the whole test").Wait();
    const bool exitedWell = end.exited && end.status == 0;
    if (exitedWell && end.output.find("[  SKIPPED ] 1 test") != std::string::npos) {
        // GTEST_SKIP returns from the function it stands in without a value, which a bool function
        // cannot do, hence the lambda.
        [&] { GTEST_SKIP() << "skipped in its child process:\n" << end.output; }();
        return true;
    }
    // Status 0 alone proves little, since a body calling _exit(0) halfway gives it too; the
    // framework's summary line shows that the test came to its end.
    if (!exitedWell || end.output.find("[  PASSED  ] 1 test.") == std::string::npos)
        ADD_FAILURE() << "The test, run in a child process, did not pass to its end: it " << end.Describe();
    return true;
}

namespace {
constexpr char kAnswerStart[] = "answer:";
constexpr char kAnswerEnd[] = "\n:end";
} // namespace

void PrintChildAnswer(const std::string& answer) {
    std::printf("%s%s%s\n", kAnswerStart, answer.c_str(), kAnswerEnd);
    // Output to a pipe is buffered, and a child that leaves by _exit would lose it without this.
    std::fflush(stdout);
}

std::string ChildAnswer(const ChildEnd& end) {
    // In "noise\nanswer:42\n:end" the marks are found at 6 and 15, so the answer is the 15 - 6 - 7
    // = 2 characters from 13. The first end mark counts, so an answer must not contain one.
    const size_t from = end.output.find(kAnswerStart);
    const size_t to = end.output.find(kAnswerEnd);
    const bool answered = from != std::string::npos && to != std::string::npos && from < to;
    EXPECT_TRUE(end.exited && end.status == 0 && answered) << end.Describe();
    return answered
               ? end.output.substr(from + std::strlen(kAnswerStart), to - from - std::strlen(kAnswerStart))
               : std::string();
}

} // namespace zep::test
