#include "platform/UserFolders.h"

#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <linux/capability.h>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace zep {

namespace {

namespace fs = std::filesystem;

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A real folder (not a link) of this user that only the user may enter, and read and write: a folder
// of ours that others could enter, or that we could not write (a tool left it 0500), is given 0700
// first.
bool IsOwnPrivateFolder(const fs::path& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & 0777) == 0700 || ::chmod(folder.c_str(), 0700) == 0;
}

bool MakePrivateFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return IsOwnPrivateFolder(folder);
}

// The folders of unique names this process made because the usual name was taken, with the folder
// each was made in: found again by its later calls, and removed at its end when they hold nothing.
struct FreshFolder {
    fs::path parent;
    fs::path folder;
};
std::mutex freshFoldersMutex;
std::vector<FreshFolder> freshFolders;

fs::path FreshPrivateFolder(const fs::path& parent, const std::string& stem, size_t longestPath) {
    std::lock_guard lock(freshFoldersMutex);
    for (const FreshFolder& made : freshFolders)
        if (made.parent == parent && IsOwnPrivateFolder(made.folder))
            return made.folder;
    std::string pattern = (parent / (stem + "-XXXXXX")).string();
    if (pattern.size() > longestPath)
        return {};
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr)
        return {};
    freshFolders.push_back({parent, fs::path(name.data())});
    return freshFolders.back().folder;
}

// Who the system takes this thread to be for a file's rights: its file-system user, and whether it may
// remove any user's file from a folder where only owners may (CAP_FOWNER).
struct FileRights {
    uid_t user;
    bool removesAnyFile;
};

FileRights ThreadFileRights() {
    FileRights rights{::geteuid(), ::geteuid() == 0};
    std::ifstream status("/proc/thread-self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("Uid:")) {
            // Real, effective, saved and file-system user.
            std::istringstream users(line.substr(4));
            unsigned long user = 0;
            for (int field = 0; field < 4 && users >> user; ++field)
                rights.user = static_cast<uid_t>(user);
        } else if (line.starts_with("CapEff:")) {
            rights.removesAnyFile = (std::strtoull(line.c_str() + 7, nullptr, 16) >> CAP_FOWNER) & 1;
        }
    }
    return rights;
}

// Why the new file that a writer renames over the path would be refused, as the system decides it for
// a rename, asked without one: 0 when it would not be.
int ReplaceError(const struct stat& folder, const fs::path& path) {
    struct stat old {};
    if (::lstat(path.c_str(), &old) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(old.st_mode))
        return EISDIR;
    if ((folder.st_mode & S_ISVTX) == 0)
        return 0;
    const FileRights rights = ThreadFileRights();
    if (old.st_uid != rights.user && folder.st_uid != rights.user && !rights.removesAnyFile)
        return EPERM;
    return 0;
}

} // namespace

UserPlaces CurrentUserPlaces() {
    UserPlaces places;
    places.runtimeFolder = Variable("XDG_RUNTIME_DIR");
    std::error_code error;
    places.temporaryFolder = fs::temp_directory_path(error);
    if (error || !places.temporaryFolder.is_absolute())
        places.temporaryFolder = "/tmp";
    places.configHome = Variable("XDG_CONFIG_HOME");
    places.home = Variable("HOME");
    places.dataHome = Variable("XDG_DATA_HOME");
    return places;
}

fs::path PrivateWorkFolder(const UserPlaces& places, size_t longestPath) {
    const std::string stem = "zep-" + std::to_string(::geteuid());
    fs::path folder = places.temporaryFolder / stem;
    // A folder too long to be used is not made, to be left behind empty.
    if (folder.string().size() > longestPath)
        return {};
    if (MakePrivateFolder(folder))
        return folder;
    // Someone else holds the name: it is left alone and never entered.
    return FreshPrivateFolder(places.temporaryFolder, stem, longestPath);
}

fs::path PrivateWorkFolder() {
    return PrivateWorkFolder(CurrentUserPlaces());
}

void RemoveFreshWorkFolders(std::span<const std::string_view> workFiles) {
    std::lock_guard lock(freshFoldersMutex);
    for (const FreshFolder& made : freshFolders) {
        // What came to stand at the name meanwhile is not ours to empty; rmdir takes only an empty
        // folder.
        if (IsOwnPrivateFolder(made.folder))
            for (std::string_view name : workFiles)
                ::unlink((made.folder / name).c_str());
        ::rmdir(made.folder.c_str());
    }
    freshFolders.clear();
}

bool FolderIsWritable(const fs::path& folder) {
    return !folder.empty() && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

int FolderFileError(const fs::path& folder) {
    // As a writer would make one, and gone with the writer.
    AtomicFileWriter probe(folder / "zep-probe");
    return probe.Ok() ? 0 : probe.Error();
}

FolderFilesProblem FolderFilesError(const fs::path& folder, std::span<const std::string_view> files) {
    if (const int error = FolderFileError(folder); error != 0)
        return {error, {}};
    struct stat parent {};
    if (::stat(folder.c_str(), &parent) != 0)
        return {errno, {}};
    for (std::string_view name : files) {
        const std::string file(name);
        const int error = ReplaceError(parent, folder / file);
        if (error != 0)
            return {error, file};
    }
    return {};
}

fs::path UserConfigFolder(const UserPlaces& places) {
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
