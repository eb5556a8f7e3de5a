#pragma once

#include "music/common/UserFiles.h"
#include "support/TestPlatform.h"

#include <filesystem>
#include <string>

namespace zep::test {

// The program folder in force as an install for all users leaves it: read-only, and the program
// told it cannot write there (a test run as root could write all the same). The user has a scratch
// home and a work folder of the settings. Given writable, the folder stays as it is and the program
// is told so, the user's folders being the same. Everything is put back when it goes.
class SharedProgramFolder {
public:
    explicit SharedProgramFolder(bool writable = false);
    ~SharedProgramFolder();
    SharedProgramFolder(const SharedProgramFolder&) = delete;
    SharedProgramFolder& operator=(const SharedProgramFolder&) = delete;

    const std::filesystem::path& Program() const { return program_; }
    std::filesystem::path Home() const { return home_.Path(); }
    // Not there until the program first writes into it.
    std::filesystem::path DataFolder() const { return home_ / ".local/share/zep"; }
    std::filesystem::path WorkFolder() const { return work_.Path(); }

private:
    std::filesystem::path program_;
    std::filesystem::perms programPerms_;
    UserFilePlaces previousPlaces_;
    std::string previousWorkFolder_;
    TempFolder home_;
    TempFolder work_;
};

} // namespace zep::test
