#pragma once

#include "platform/UserFolders.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace zep {

// The work folder, where the program writes its work files: chosen at each start, made, checked
// wherever it is used, and removed at the end when the program made it under a unique name. A folder
// of the program's own name in a temporary folder must be the user's alone; one the user chose in
// Setting elsewhere, whatever its name, is used as the user chose it.

// True for the program's own names of the work folder: "zep-EUID", and its stand-in "zep-EUID-XXXXXX"
// (six letters or digits, as mkdtemp makes them), of this process's user, in whatever folder: the
// temporary folder of an earlier start may be gone by now. The folder may be given with its separator.
bool IsProgramsWorkFolderName(std::string_view folder);

// True for a work folder that is one of the program's default places: the temporary folder itself, the
// system's or a "zep" folder in the runtime folder (the defaults of earlier versions), or a folder of
// the program's name for any user ("zep-UID", "zep-UID-XXXXXX") that lies in a temporary or runtime
// folder, or that is no folder of this user's (settings another user wrote, or a folder gone). It is
// chosen anew at each start, never trusted as stored: another user may have put a folder of that name
// there meanwhile. A folder of the user's of that name elsewhere (~/Music/zep-2024) is the user's choice.
bool IsDefaultWorkFolderPlace(std::string_view folder, const UserPlaces& user);

// A folder of the user's only (mode 0700), made when missing: "zep-EUID" in the temporary folder, never
// in the runtime folder, which is held in memory and kept small while the work files of an audio export
// are large. A folder of the user's there of another mode (others could enter it, or the user could not
// write it) is given 0700. A name there that is a link, a file, or a folder of someone else, is never
// used: a fresh folder with a unique name ("zep-EUID-XXXXXX") takes its place, the same one for the rest
// of the process. A folder whose path would be longer than `longestPath` bytes is not made, and neither
// is one in a temporary folder that others may write and that is not sticky. Empty when none could be
// made.
std::filesystem::path PrivateWorkFolder(const UserPlaces& places, size_t longestPath = SIZE_MAX);

// The default work folder of a start: the user's private folder in the temporary folder, else in the
// system's when none can be made there (the folder unusable, or open to others and not sticky) or its
// path would be longer than `longestPath`; never a folder
// shared with other users. Where neither takes one, the program's own name in the system's, which
// every use checks (and makes when it can) and whose failure it tells.
std::filesystem::path ChooseWorkFolder(const UserPlaces& user, const std::filesystem::path& systemTemporary,
                                       size_t longestPath);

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

// Why no work folder of the program's name is made: the folder it would be made in is one that other
// users may write and that is not sticky, where they could swap it for a link between a check and a
// write. No error number of the system's.
inline constexpr int kOthersMayReplace = -1;

// The work folder of the setting as it is used now. One of the program's own names in a temporary or
// runtime folder is used only as a real folder of the user's alone: it is made when missing and closed
// to others when it is the user's; where something else stands at the name, this process's stand-in
// beside it is used instead. Any other folder is used as it stands.
struct WorkFolderUse {
    std::filesystem::path folder;    // the folder to write into; empty when there is none
    int error = 0;                   // why there is none (an error number, or kOthersMayReplace), or why
                                     // the files cannot be written in it
    std::string file;                // the work file that cannot be written, when that is the hindrance
    std::filesystem::path notMadeIn; // the folder where no work folder of the user's could be made
    bool Ok() const { return error == 0; }
    // What the user is told, in a sentence and the path it is about.
    std::string Message() const;
};
WorkFolderUse UseWorkFolder(std::string_view setting);
// As UseWorkFolder, and the files of the given names checked as FolderFilesError checks them.
WorkFolderUse CheckWorkFolder(std::string_view setting, std::span<const std::string_view> files);

// As the program ends: removes from each fresh folder that this process made under a unique name the
// work files of the given names, then the folder where that left it empty. Nothing else is removed.
void RemoveFreshWorkFolders(std::span<const std::string_view> workFiles);

} // namespace zep
