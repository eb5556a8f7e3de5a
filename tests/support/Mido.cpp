/*
 * Runs Debian's Python through the shell, to look for mido and to run scripts.
 */
#include "support/Mido.h"

#include "support/ExternalTool.h"

#include <fstream>

namespace zep::test {

bool MidoAvailable() {
    int status = -1;
    RunCommand(std::string(kDebianPython) + " -c 'import mido' > /dev/null 2>&1", &status);
    return status == 0;
}

std::string RunPythonScript(const std::filesystem::path& folder, const std::string& script,
                            const std::string& file) {
    const auto path = folder / "script.py";
    // The temporary stream closes at the end of this statement, so the script is written out
    // before the interpreter opens it.
    std::ofstream(path) << script;
    return RunCommand(std::string(kDebianPython) + " " + path.string() + " " + file + " 2>&1");
}

} // namespace zep::test
