#include "support/PrivateTemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace zep::test {

namespace {

struct RemovedAtExit {
    ~RemovedAtExit() {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

} // namespace

void UsePrivateTemporaryFolder() {
    static RemovedAtExit folder;
    if (!folder.path.empty())
        return;
    std::string pattern = (std::filesystem::temp_directory_path() / "zep-tests-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return;
    folder.path = pattern;
    setenv("TMPDIR", pattern.c_str(), 1);
    // The user's runtime folder would be shared by test programs run side by side.
    unsetenv("XDG_RUNTIME_DIR");
}

} // namespace zep::test
