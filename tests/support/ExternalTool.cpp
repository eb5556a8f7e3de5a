/*
 * Runs shell commands as child processes, leaving their standard error uncaptured, and looks
 * programs up the same way.
 */
#include "support/ExternalTool.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

namespace zep::test {

bool ToolAvailable(const std::string& program) {
    int status = -1;
    RunCommand("command -v " + program + " > /dev/null 2>&1", &status);
    return status == 0;
}

std::string RunCommand(const std::string& command, int* status) {
    ChildEnd end = ChildProcess("/bin/sh", {"sh", "-c", command}, {}, ChildProcess::Errors::Inherited).Wait();
    if (end.overran || !end.startError.empty())
        ADD_FAILURE() << "`" << command << "` " << end.Describe();
    // A shell that did not start or was ended by a signal gives -1, which no exit status can be.
    if (status)
        *status = end.exited ? end.status : -1;
    return std::move(end.output);
}

} // namespace zep::test
