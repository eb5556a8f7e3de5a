#include "platform/WorkFolder.h"

#include "platform/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <linux/capability.h>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace zep {

namespace {

namespace fs = std::filesystem;

std::string OwnStem() {
    return "zep-" + std::to_string(::geteuid());
}

// The folder's text without its separators at the end.
std::string WithoutSeparator(std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    return std::string(folder);
}

std::string WithSeparator(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + '/';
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

// 0 when the folder is one of the user's alone, made when missing; else why not.
int MakePrivateFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    return IsOwnPrivateFolder(folder) ? 0 : EEXIST;
}

// The folders of unique names this process made because the usual name was taken, with the folder
// each was made in: found again by its later calls, and removed at its end when they hold nothing.
struct FreshFolder {
    fs::path parent;
    fs::path folder;
};
std::mutex freshFoldersMutex;
std::vector<FreshFolder> freshFolders;

fs::path FreshPrivateFolder(const fs::path& parent, size_t longestPath, int& error) {
    std::lock_guard lock(freshFoldersMutex);
    for (const FreshFolder& made : freshFolders)
        if (made.parent == parent && IsOwnPrivateFolder(made.folder))
            return made.folder;
    std::string pattern = (parent / (OwnStem() + "-XXXXXX")).string();
    if (pattern.size() > longestPath) {
        error = ENAMETOOLONG;
        return {};
    }
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) {
        error = errno;
        return {};
    }
    freshFolders.push_back({parent, fs::path(name.data())});
    return freshFolders.back().folder;
}

// True for a folder that other users may write and where anyone who may write may also rename what
// another put there (not sticky): a folder of ours there could be swapped for a link between its check
// and a write into it.
bool OthersMayReplaceIn(const fs::path& folder) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) && (info.st_mode & S_ISVTX) == 0;
}

// The folder at the name, made when missing, when it is the user's alone; else, where something else
// holds the name, which is then left alone and never entered, this process's stand-in beside it.
// Empty when neither can be had, with why in `error`; nothing is made in a folder where others may
// replace it (kOthersMayReplace).
fs::path OwnFolderAt(const fs::path& folder, size_t longestPath, int& error) {
    if (OthersMayReplaceIn(folder.parent_path())) {
        error = kOthersMayReplace;
        return {};
    }
    error = MakePrivateFolder(folder);
    if (error != EEXIST)
        return error == 0 ? folder : fs::path();
    fs::path fresh = FreshPrivateFolder(folder.parent_path(), longestPath, error);
    if (!fresh.empty())
        error = 0;
    return fresh;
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

int FolderFileError(const fs::path& folder) {
    // As a writer would make one, and gone with the writer.
    AtomicFileWriter probe(folder / "zep-probe");
    return probe.Ok() ? 0 : probe.Error();
}

// The user's number in one of the program's names of a work folder, for any user: "zep-UID" and
// "zep-UID-XXXXXX" (six letters or digits, as mkdtemp makes them); empty for any other name.
std::string_view ProgramsNameUser(std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.remove_suffix(1);
    std::string_view name = folder.substr(folder.rfind('/') + 1);
    if (!name.starts_with("zep-"))
        return {};
    name.remove_prefix(4);
    const std::string_view user = name.substr(0, name.find('-'));
    const std::string_view rest = name.substr(user.size());
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    const auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    if (user.empty() || !std::all_of(user.begin(), user.end(), digit))
        return {};
    if (!rest.empty() && (rest.size() != 7 || !std::all_of(rest.begin() + 1, rest.end(), alnum)))
        return {};
    return user;
}

// True when the folder lies, at any depth, in the user's temporary or runtime folder or in one of the
// system's temporary folders: where the program makes its work folders, and other users make theirs.
bool LiesInATemporaryFolder(const fs::path& folder, const UserPlaces& user) {
    const fs::path place = fs::path(WithoutSeparator(folder.string())).lexically_normal();
    std::vector<fs::path> temporary = {kSystemTemporaryFolder, "/var/tmp", "/dev/shm", user.temporaryFolder};
    if (!user.runtimeFolder.empty())
        temporary.emplace_back(user.runtimeFolder);
    return std::any_of(temporary.begin(), temporary.end(), [&](const fs::path& top) {
        if (!top.is_absolute())
            return false;
        const fs::path relative =
            place.lexically_relative(fs::path(WithoutSeparator(top.string())).lexically_normal());
        return !relative.empty() && *relative.begin() != "..";
    });
}

} // namespace

bool IsProgramsWorkFolderName(std::string_view folder) {
    const std::string_view user = ProgramsNameUser(folder);
    return !user.empty() && user == std::to_string(::geteuid());
}

bool IsDefaultWorkFolderPlace(std::string_view folder, const UserPlaces& user) {
    if (folder.empty() || folder.front() != '/')
        return false;
    const std::string text = WithSeparator(std::string(folder));
    if (text == WithSeparator(user.temporaryFolder.string()) || text == kSystemTemporaryFolder)
        return true;
    if (!user.runtimeFolder.empty() && text == WithSeparator(user.runtimeFolder) + "zep/")
        return true;
    if (ProgramsNameUser(text).empty())
        return false;
    // Whoever's name it has: one in a temporary folder was a start's choice, and one that is no folder of
    // this user's was another user's (settings another user wrote) or is gone.
    const fs::path path = WithoutSeparator(text);
    struct stat info {};
    return LiesInATemporaryFolder(path, user) || ::lstat(path.c_str(), &info) != 0 ||
           !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid();
}

fs::path PrivateWorkFolder(const UserPlaces& places, size_t longestPath) {
    const fs::path folder = places.temporaryFolder / OwnStem();
    // A folder too long to be used is not made, to be left behind empty.
    if (folder.string().size() > longestPath)
        return {};
    int error = 0;
    return OwnFolderAt(folder, longestPath, error);
}

fs::path ChooseWorkFolder(const UserPlaces& user, const fs::path& systemTemporary, size_t longestPath) {
    for (const fs::path& temporary : {user.temporaryFolder, systemTemporary}) {
        if (!temporary.is_absolute())
            continue;
        UserPlaces places = user;
        places.temporaryFolder = temporary;
        if (fs::path folder = PrivateWorkFolder(places, longestPath); !folder.empty())
            return folder;
    }
    return systemTemporary / OwnStem();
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

WorkFolderUse UseWorkFolder(std::string_view setting) {
    WorkFolderUse use;
    use.folder = WithoutSeparator(setting);
    if (use.folder.empty()) {
        use.error = ENOENT;
        return use;
    }
    // A folder of the program's name that the user chose elsewhere (~/Music/zep-UID) is the user's to
    // keep as it is.
    if (!IsProgramsWorkFolderName(setting) || !LiesInATemporaryFolder(use.folder, CurrentUserPlaces()))
        return use;
    // Made again where it went meanwhile (a cleaner of old files may take it); where another user or a
    // link took its place, never entered.
    const fs::path named = use.folder;
    use.folder = OwnFolderAt(named, SIZE_MAX, use.error);
    if (use.folder.empty())
        use.notMadeIn = named.parent_path();
    return use;
}

WorkFolderUse CheckWorkFolder(std::string_view setting, std::span<const std::string_view> files) {
    WorkFolderUse use = UseWorkFolder(setting);
    if (use.Ok()) {
        const FolderFilesProblem problem = FolderFilesError(use.folder, files);
        use.error = problem.error;
        use.file = problem.file;
    }
    return use;
}

std::string WorkFolderUse::Message() const {
    if (error == kOthersMayReplace)
        return "No work folder of the user's own can be made in a folder that other users may change.\n\n" +
               WithSeparator(notMadeIn.string());
    const std::string why = std::generic_category().message(error);
    if (!notMadeIn.empty())
        return "No work folder of the user's own can be made: " + why + ".\n\n" +
               WithSeparator(notMadeIn.string());
    if (!file.empty())
        return "The work file " + file + " cannot be written in the work folder: " + why + ".\n\n" +
               WithSeparator(folder.string()) + file;
    return "The work files cannot be written in the work folder: " + why + ".\n\n" +
           WithSeparator(folder.string());
}

void RemoveFreshWorkFolders(std::span<const std::string_view> workFiles) {
    std::lock_guard lock(freshFoldersMutex);
    for (const FreshFolder& made : freshFolders) {
        // What came to stand at the name meanwhile (a cleaner of old files may have taken the folder,
        // and someone else put a link there) is not ours to empty: the files go through the folder
        // opened without following a link, and only from a folder of ours alone. rmdir takes only an
        // empty folder.
        const int folder = ::open(made.folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat info {};
        if (folder >= 0 && ::fstat(folder, &info) == 0 && info.st_uid == ::geteuid() &&
            (info.st_mode & 0777) == 0700)
            for (std::string_view name : workFiles)
                ::unlinkat(folder, std::string(name).c_str(), 0);
        if (folder >= 0)
            ::close(folder);
        ::rmdir(made.folder.c_str());
    }
    freshFolders.clear();
}

} // namespace zep
