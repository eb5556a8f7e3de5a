#include "support/Mido.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace zep::test {

bool MidoAvailable() {
    std::string command = std::string(kDebianPython) + " -c 'import mido' > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string RunPythonScript(const std::filesystem::path& folder, const std::string& script,
                            const std::string& file) {
    const auto path = folder / "script.py";
    std::ofstream(path) << script;
    std::string command = std::string(kDebianPython) + " " + path.string() + " " + file + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    if (pipe != nullptr)
        pclose(pipe);
    return output;
}

} // namespace zep::test
