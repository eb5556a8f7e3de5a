/*
 * Copies the regular files at the top of the build folder whose extension starts with ".DB" or
 * ".db"; copy_file throws if the target already exists.
 */
#include "support/ShippedFiles.h"

#include <string>

namespace zep::test {

void CopyShippedKnowledgeFiles(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(ZEP_BUILD_DIR)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension.rfind(".DB", 0) == 0 || extension.rfind(".db", 0) == 0))
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    }
}

} // namespace zep::test
