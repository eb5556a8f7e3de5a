#pragma once

#include <filesystem>
#include <string>

namespace zep {

// Where the user's own files go when the program's folder is shared with other users.
struct UserPlaces {
    std::string runtimeFolder; // XDG_RUNTIME_DIR, empty when unset; "zep" there was once the work folder
    std::filesystem::path temporaryFolder;
    std::string configHome; // XDG_CONFIG_HOME, empty when unset
    std::string home;       // HOME, empty when unset
    std::string dataHome;   // XDG_DATA_HOME, empty when unset
};

// The system's temporary folder, shared by every user: where the user's own work folder and lock file
// go when no place of the user's own takes them; never the work folder itself.
inline constexpr const char* kSystemTemporaryFolder = "/tmp/";

// The places of the running process, from its environment.
UserPlaces CurrentUserPlaces();

// True when the folder takes new files of this process.
bool FolderIsWritable(const std::filesystem::path& folder);

// The user's configuration folder of the program: XDG_CONFIG_HOME/zep, else ~/.config/zep. Empty
// without either variable. Not made here.
std::filesystem::path UserConfigFolder(const UserPlaces& places);

// The folder of the user's tunes and styles when the program's folder is not writable: ~/ZEP. Empty
// without a home.
std::filesystem::path UserDocumentFolder(const UserPlaces& places);

// The user's data folder of the program: XDG_DATA_HOME/zep, else ~/.local/share/zep. Empty without
// either variable. Not made here.
std::filesystem::path UserDataFolder(const UserPlaces& places);

} // namespace zep
