#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <sys/types.h>

namespace zep::test {

// Nobody: the other user of a test run as root, and the user a root test's child becomes.
inline constexpr uid_t kNobody = 65534;

// In a child process: drops from root to nobody for good, a member of the groups given besides its own
// (its entries in /proc its own). False when this process is not root or the drop fails.
bool DropToNobody(std::span<const gid_t> groups = {});

// A folder of this test's own in the system's temporary folder, which every user reaches, of the
// given mode; removed with everything in it with the object.
class FolderEveryUserReaches {
public:
    explicit FolderEveryUserReaches(mode_t mode);
    ~FolderEveryUserReaches();
    FolderEveryUserReaches(const FolderEveryUserReaches&) = delete;
    FolderEveryUserReaches& operator=(const FolderEveryUserReaches&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace zep::test
