#pragma once

#include <filesystem>

namespace zep {

// The files of the program folder that the user changes through the program ("edit_temp.mid",
// "chord.dat", the knowledge files the editor writes) stay there where the folder takes files. In a
// program folder shared by all users (installed read-only) each goes to a folder of the user's own
// by its kind, and is read there first.
enum class UserFileKind {
    WorkCopy, // worked on and thrown away: the work folder of the settings
    Kept,     // kept from run to run: the user's data folder
};

struct UserFilePlaces {
    bool programFolderShared = false;
    // Empty when the user has none: the program folder is used all the same.
    std::filesystem::path dataFolder;
};

// Chosen at start-up; until then everything stays in the program folder.
void UseUserFilePlaces(const UserFilePlaces& places);
UserFilePlaces CurrentUserFilePlaces();

// Where the user's file of the program folder at the path lives: the path itself where the program
// folder takes files, else the same name below the user's folder of its kind. A path outside the
// program folder is its own place.
std::filesystem::path UserFilePlace(const std::filesystem::path& path, UserFileKind kind);
// The user's own file when it is there, else the path.
std::filesystem::path UserFileToRead(const std::filesystem::path& path, UserFileKind kind);
// The user's place, its missing folders made for the user only (mode 0700); the place even when they
// could not be made, so that its writer says why.
std::filesystem::path UserFileToWrite(const std::filesystem::path& path, UserFileKind kind);

} // namespace zep
