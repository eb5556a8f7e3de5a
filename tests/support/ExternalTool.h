#pragma once

#include <string>

namespace zep::test {

// True when the program is on the machine (looked up on PATH).
bool ToolAvailable(const std::string& program);

// Runs the shell command and returns what it printed on standard output; the exit status goes to
// *status when asked for. A command still running at the child bound is killed and fails the test.
std::string RunCommand(const std::string& command, int* status = nullptr);

} // namespace zep::test
