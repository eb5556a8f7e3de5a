#pragma once

#include <filesystem>

namespace zep::test {

// The knowledge files that the build lays beside the program, copied into the folder as an
// installation has them.
void CopyShippedKnowledgeFiles(const std::filesystem::path& folder);

} // namespace zep::test
