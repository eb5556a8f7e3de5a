/*
 * Imitates an install shared by all users on the platform in force, which must therefore be
 * installed first. The constructor saves the folder's permissions, the file places and the work
 * folder before changing them, and the destructor puts the same three back.
 */
#include "support/SharedProgramFolder.h"

#include "music/common/AppSettings.h"
#include "music/common/FixedText.h"
#include "platform/UserFolders.h"

namespace zep::test {

namespace fs = std::filesystem;

SharedProgramFolder::SharedProgramFolder(bool writable)
    : program_(CurrentPlatform().programFolder), programPerms_(fs::status(program_).permissions()),
      previousPlaces_(CurrentUserFilePlaces()), previousWorkFolder_(AppSettings.WorkFolderPath()) {
    UserPlaces user;
    user.home = home_.Path().string();
    UseUserFilePlaces({!writable, UserDataFolder(user)});
    SetFixedText(AppSettings.WorkFolder, work_.Path().string() + "/");
    if (!writable)
        fs::permissions(program_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
}

SharedProgramFolder::~SharedProgramFolder() {
    std::error_code ignored;
    // The error_code form is used because an exception must not leave a destructor.
    fs::permissions(program_, programPerms_, ignored);
    UseUserFilePlaces(previousPlaces_);
    SetFixedText(AppSettings.WorkFolder, previousWorkFolder_);
}

} // namespace zep::test
