#include "support/OtherUser.h"

#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zep::test {

bool DropToNobody(std::span<const gid_t> groups) {
    return ::geteuid() == 0 && ::setgroups(groups.size(), groups.data()) == 0 &&
           ::setresgid(kNobody, kNobody, kNobody) == 0 && ::setresuid(kNobody, kNobody, kNobody) == 0 &&
           ::prctl(PR_SET_DUMPABLE, 1) == 0 && ::geteuid() != 0;
}

FolderEveryUserReaches::FolderEveryUserReaches(mode_t mode) {
    std::string pattern = "/tmp/zep-reached-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr || ::chmod(pattern.c_str(), mode) != 0)
        return;
    path_ = pattern;
}

FolderEveryUserReaches::~FolderEveryUserReaches() {
    std::error_code ignored;
    if (path_.empty())
        return;
    // What another user left in it goes too: root removes anything, a user only from its own folder.
    ::chmod(path_.c_str(), 0700);
    std::filesystem::remove_all(path_, ignored);
}

} // namespace zep::test
