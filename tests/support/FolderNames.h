#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace zep::test {

// The names of everything in the folder.
std::set<std::string> FolderNames(const std::filesystem::path& folder);

// The names beside the file that begin with its own and a dot: where a write of it leaves its
// temporary.
std::set<std::string> NamesBeside(const std::filesystem::path& file);

} // namespace zep::test
