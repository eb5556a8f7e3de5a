#pragma once

#include <string>
#include <vector>

namespace zep {

// The four most recently used files, newest first, kept in the user's settings under the
// organisation "Varlow_Reg"; nothing else of the program is kept there.
class RecentFileList {
public:
    static constexpr size_t kEntries = 4;

    void Load();
    void Save() const;
    // Puts the path first; an entry it repeats goes, and the oldest beyond four.
    void Add(const std::string& path);
    const std::vector<std::string>& Entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
};

} // namespace zep
