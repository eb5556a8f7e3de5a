/*
 * Lists the entry names of a folder as a sorted set.
 */
#include "support/FolderNames.h"

#include <system_error>

namespace zep::test {

std::set<std::string> FolderNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    // With the error code, a folder that cannot be opened gives an empty set instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

std::set<std::string> NamesBeside(const std::filesystem::path& file) {
    // For song.mid this is "song.mid.", which song.mid.tmp matches and song.mid itself does not.
    const std::string stem = file.filename().string() + ".";
    std::set<std::string> names;
    for (const std::string& name : FolderNames(file.parent_path()))
        if (name.starts_with(stem))
            names.insert(name);
    return names;
}

} // namespace zep::test
