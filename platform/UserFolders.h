#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace zep {

// Where the user's own files go when the program's folder is shared with other users.
struct UserPlaces {
    std::string runtimeFolder; // XDG_RUNTIME_DIR, empty when unset; "zep" there was once the work folder
    std::filesystem::path temporaryFolder;
    std::string configHome; // XDG_CONFIG_HOME, empty when unset
    std::string home;       // HOME, empty when unset
    std::string dataHome;   // XDG_DATA_HOME, empty when unset
};

// The places of the running process, from its environment.
UserPlaces CurrentUserPlaces();

// A folder of the user's only (mode 0700), made when missing: "zep-UID" in the temporary folder, never
// in the runtime folder, which is held in memory and kept small while the work files of an audio export
// are large. A folder of the user's there of another mode (others could enter it, or the user could not
// write it) is given 0700. A name there that is a link, a file, or a folder of someone else, is never
// used: a fresh folder with a unique name ("zep-UID-XXXXXX") takes its place, the same one for the rest
// of the process. A folder whose path would be longer than `longestPath` bytes is not made. Empty when
// none could be made.
std::filesystem::path PrivateWorkFolder(const UserPlaces& places, size_t longestPath = SIZE_MAX);
std::filesystem::path PrivateWorkFolder();

// As the program ends: removes from each fresh folder that PrivateWorkFolder made in this process the
// work files of the given names, then the folder where that left it empty. Nothing else is removed.
void RemoveFreshWorkFolders(std::span<const std::string_view> workFiles);

// True when the folder takes new files of this process.
bool FolderIsWritable(const std::filesystem::path& folder);
// 0 when this process can make a file in the folder; else the error number of the try. The file tried
// is removed.
int FolderFileError(const std::filesystem::path& folder);

// Why files of the given names cannot be written into the folder by a writer that renames each new
// file over the old (AtomicFileWriter): the folder takes no new file (`file` empty), or what stands
// at a name cannot be replaced, such as another user's file in a folder where only owners may remove
// their files (/tmp). A file of the user's at a name is no hindrance. Nothing is changed, and nothing
// is left behind.
struct FolderFilesProblem {
    int error = 0; // 0 when every file can be written
    std::string file;
};
FolderFilesProblem FolderFilesError(const std::filesystem::path& folder,
                                    std::span<const std::string_view> files);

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
