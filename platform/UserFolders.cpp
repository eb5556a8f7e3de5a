/*
 * Reads the user's places from the environment once into a UserPlaces, from which the other
 * functions build paths by text alone, creating nothing. Only FolderIsWritable asks the file
 * system.
 */
#include "platform/UserFolders.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

namespace zep {

namespace {

namespace fs = std::filesystem;

// A variable set to nothing comes out the same as an unset one.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

} // namespace

UserPlaces CurrentUserPlaces() {
    UserPlaces places;
    places.runtimeFolder = Variable("XDG_RUNTIME_DIR");
    // With an error code, a temporary folder that is missing or no directory leads to the fallback
    // instead of an exception.
    std::error_code error;
    places.temporaryFolder = fs::temp_directory_path(error);
    if (error || !places.temporaryFolder.is_absolute())
        places.temporaryFolder = "/tmp";
    places.configHome = Variable("XDG_CONFIG_HOME");
    places.home = Variable("HOME");
    places.dataHome = Variable("XDG_DATA_HOME");
    return places;
}

bool FolderIsWritable(const fs::path& folder) {
    // Making a file in a folder takes search permission as well as write permission.
    return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

fs::path UserConfigFolder(const UserPlaces& places) {
    // A relative value is ignored: "cfg" with the home /home/u gives /home/u/.config/zep.
    if (!places.configHome.empty() && fs::path(places.configHome).is_absolute())
        return fs::path(places.configHome) / "zep";
    if (!places.home.empty() && fs::path(places.home).is_absolute())
        return fs::path(places.home) / ".config" / "zep";
    return {};
}

fs::path UserDocumentFolder(const UserPlaces& places) {
    if (places.home.empty() || !fs::path(places.home).is_absolute())
        return {};
    return fs::path(places.home) / "ZEP";
}

fs::path UserDataFolder(const UserPlaces& places) {
    if (!places.dataHome.empty() && fs::path(places.dataHome).is_absolute())
        return fs::path(places.dataHome) / "zep";
    if (!places.home.empty() && fs::path(places.home).is_absolute())
        return fs::path(places.home) / ".local" / "share" / "zep";
    return {};
}

} // namespace zep
