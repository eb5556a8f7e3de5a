#pragma once

#include "music/common/AppSettings.h"
#include "platform/WorkFolder.h"
#include "style/StyleSelection.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

namespace zep {

inline constexpr const char* kSettingsFileName = "zep.ini";

// "zep.ini": the options, then the Convert-mode and the Compose-mode style selection, each as it
// lies in memory; no header, no version.
struct SettingsFileRecord {
    AppSettingsBlock settings;
    StyleSelection convertSelection;
    StyleSelection composeSelection;
};
static_assert(std::is_trivially_copyable_v<SettingsFileRecord> &&
              std::is_standard_layout_v<SettingsFileRecord>);
static_assert(sizeof(SettingsFileRecord) == 3132);
static_assert(offsetof(SettingsFileRecord, convertSelection) == 1404);
static_assert(offsetof(SettingsFileRecord, composeSelection) == 2268);

// The longest folder whose default folder texts (the folder and its separator) fit their fields.
inline constexpr size_t kLongestProgramFolder = sizeof(AppSettingsBlock::StyleFolder) - 2;

// Where the settings file is read and written and what the style and output folders default to.
// A program folder that is the user's own (IsUsersOwnProgramFolder) keeps them all; otherwise, an
// installed one above all, whoever runs it, the file goes to the user's configuration folder (read
// from the program folder until it exists there, as first settings) and the folders default to the
// user's own folder of tunes.
struct SettingsPlaces {
    std::filesystem::path readFrom;
    std::filesystem::path writeTo;
    std::filesystem::path defaultFolder;
    // The file read is not the user's own: the first settings, which another user may have written.
    bool FirstSettings() const { return readFrom != writeTo; }
};
SettingsPlaces ChooseSettingsPlaces(const std::filesystem::path& programFolder, bool programFolderIsUsers,
                                    const UserPlaces& user);

// The default of the style and output folders from now on; empty goes back to the program folder.
void UseDefaultFolder(const std::filesystem::path& folder);
// The default of the style and output folders, with its separator: the program folder unless
// UseDefaultFolder chose another.
std::string DefaultFolderText();
// The default work folder of this start, with its separator, as ChooseWorkFolder chooses it; only a
// folder whose text fits the field.
std::string DefaultWorkFolderText(const UserPlaces& user, const std::filesystem::path& systemTemporary);
std::string DefaultWorkFolderText();

// Writes the default of every option but DontPlay and the reserved words, and opens the style
// selection dialog on its first page. Texts are written with their terminator only; the bytes
// behind it keep what they held.
void SetDefaultOptions();

// Gives every option that holds what no dialog could have set its default: a text is ended at its
// last byte, a number outside its range or a flag other than 0 and 1 takes its default, and a folder
// that is empty or not an absolute path takes its default and gets its separator when it lacks it. A
// work folder in one of the default places takes the default.
void RepairOptions(AppSettingsBlock& settings);

// The options and both selections from the file: every default first, then the file's bytes over
// them. After a short options block the defaults are written again over what was read, after a short
// selection block both selections take their defaults. Then the options are repaired. A file that
// does not open leaves the defaults, without a message.
void ReadSettingsFile(const std::filesystem::path& path);

// As ReadSettingsFile, for first settings that another user may have written: a style, output or work
// folder in them that is no folder of this user's, or that this user cannot write, or the program
// folder, takes its default. Nothing of another user's is taken for the user's own.
void ReadFirstSettingsFile(const std::filesystem::path& path);

// Replaces the file with the options and both selections, making its folder when missing; "pro file
// error!" when that fails, with the old file left as it was. The chord list of composing is emptied either
// way. True when saved.
bool SaveSettingsFile(const std::filesystem::path& path);

} // namespace zep
