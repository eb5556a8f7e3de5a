#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zep::test {

// Long enough for any child of ours on a busy machine: it only keeps a hung child from hanging the
// test program, it times nothing.
inline constexpr std::chrono::seconds kChildBound{120};

// How a child process ended.
struct ChildEnd {
    bool exited = false; // of itself, with `status`
    int status = -1;
    int signal = 0;         // the signal that ended it
    bool overran = false;   // still running at the bound, and killed
    std::string startError; // why it could not be started, when it could not
    std::string output;     // what it printed
    std::string Describe() const;
};

// A process started from a fresh program image, in a process group of its own, whose standard
// output (and standard error, when captured) the parent reads. Every wait for it is bounded: past
// the bound the child is killed with its group, as it is when the object goes while it still runs.
class ChildProcess {
public:
    enum class Errors { Inherited, Captured };
    // Runs the program with the arguments (the first its name), the environment of this process
    // (less what belongs to this test program's run alone) and the extra NAME=value entries.
    ChildProcess(const std::string& program, const std::vector<std::string>& argv,
                 const std::vector<std::string>& extraEnvironment, Errors errors);
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ~ChildProcess();

    // This test program's own image started again to run only the current test, with the further
    // framework arguments, ChildRole() returning `role` there; both its outputs are captured.
    static ChildProcess OfThisTest(const std::string& role, const std::vector<std::string>& arguments = {});

    // Sends the signal to the child while it runs.
    void Send(int signal);
    // Reads what the child prints until `text` has come; false when the child ends first or the
    // bound passes.
    bool WaitForOutput(const std::string& text, std::chrono::seconds bound = kChildBound);
    // Waits for the child to end, killing it past the bound, and reads what it printed. A grandchild
    // that keeps the output open delays the end by a short grace at most.
    ChildEnd Wait(std::chrono::seconds bound = kChildBound);

private:
    using Deadline = std::chrono::steady_clock::time_point;
    // Reads one piece of output; false at the end of it or at the deadline.
    bool ReadSome(Deadline deadline);
    // Reaps the child if it has ended; true when it is gone.
    bool Reaped(ChildEnd* end);
    void KillAndReap(ChildEnd* end);

    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
    std::string startError_;
};

// A child's answer to its parent, printed between marks so that whatever else the child prints is no
// part of it, and flushed.
void PrintChildAnswer(const std::string& answer);
// The answer of a child that ran to its end and exited 0; empty, with the test failed, otherwise.
std::string ChildAnswer(const ChildEnd& end);

// The role a parent test gave this process, empty when it is no test's child.
std::string ChildRole();

// For a test that can end its process (a termination watchdog's fallback, an _exit). In the parent it
// runs the test again in a child process, expects the child to run it to its end and pass it (a skip
// there is a skip here), and returns true: the parent is done. In the child it returns false, and the
// test goes on with its body.
bool RanInAChildProcess();

} // namespace zep::test
