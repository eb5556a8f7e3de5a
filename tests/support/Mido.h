#pragma once

#include <filesystem>
#include <string>

namespace zep::test {

// Debian's interpreter, which sees Debian's packages; the python3 first on PATH may not.
inline constexpr char kDebianPython[] = "/usr/bin/python3";

// True when that interpreter can import mido, the independent reader of our files.
bool MidoAvailable();

// Writes the script into the folder, runs it on the file and returns what it printed (standard
// error included).
std::string RunPythonScript(const std::filesystem::path& folder, const std::string& script,
                            const std::string& file);

} // namespace zep::test
