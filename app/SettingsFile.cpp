/*
 * Keeps the program's options and two style selections in one file. ChooseSettingsPlaces decides
 * where that file is read and written, ReadSettingsFile lays its bytes over the defaults and
 * repairs the result, and SaveSettingsFile writes the same record back. Defaults and repairs draw
 * on one table, kNumericOptions, and on the default folder kept here. UseDefaultFolder has to come
 * before the reading if the folders are to default to anything but the program folder.
 */
#include "app/SettingsFile.h"

#include "compose/shared/ComposeWorkspace.h"
#include "music/common/Messages.h"
#include "music/common/PathHelpers.h"
#include "platform/AtomicFile.h"
#include "style/StyleSelection.h"

#include <array>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zep {

namespace {

constexpr int kSaveFailedMessage = 19;
constexpr const char* kDefaultUserName = "ZEP User";
// Guards defaultFolder: a path cannot be read while another thread assigns it.
std::mutex defaultFolderMutex;
std::filesystem::path defaultFolder;

// A numeric option: its default and the range the dialogs keep it in. DontPlay is repaired but never
// written by the defaults: a first start finds it 0.
struct NumericOption {
    int32_t AppSettingsBlock::*field;
    int32_t defaultValue;
    int32_t lowest;
    int32_t highest;
    bool writtenByDefaults = true;
};

// A flag is not normalised to 1 when it holds another non-zero value: a 7 in PopupGuide becomes
// its default 1, but a 7 in TimerOn becomes 0.
constexpr NumericOption Flag(int32_t AppSettingsBlock::*field, int32_t defaultValue) {
    return {field, defaultValue, 0, 1};
}

using B = AppSettingsBlock;
// A numeric option without a row here gets neither a default nor a range check. Each default must
// lie within its own range, or RepairOptions would put in a value that it would itself reject. The
// ranges include both ends: a WarningSize of 1000 stays, 999 becomes 5500.
constexpr std::array kNumericOptions = {
    NumericOption{&B::MidiType, 2, 0, 2},
    Flag(&B::StartAtSecondBar, 1),
    Flag(&B::ChordWriteOn, 1),
    Flag(&B::SaveRandomStyle, 1),
    Flag(&B::UseOriginalMelody, 1),
    NumericOption{&B::RandomStyleBars, 24, 16, 96},
    NumericOption{&B::DontPlay, 0, 0, 1, false},
    Flag(&B::AdjustVoice, 0),
    Flag(&B::PopupGuide, 1),
    NumericOption{&B::TuneNumber, 0, 0, 99},
    Flag(&B::SoundGenerator, 1),
    Flag(&B::UseLoopMarker, 0),
    Flag(&B::ShowCopyrightDialog, 0),
    NumericOption{&B::WarningSize, 5500, 1000, 30000},
    NumericOption{&B::FormatConvertFilterIndex, 1, 1, 23},
    NumericOption{&B::StyleConvertFilterIndex, 2, 1, 23},
    Flag(&B::SaveToOutputFolder, 0),
    NumericOption{&B::TimerStartHour, 0, 0, 23},
    NumericOption{&B::TimerStartMinute, 0, 0, 59},
    NumericOption{&B::TimerStopHour, 0, 0, 23},
    NumericOption{&B::TimerStopMinute, 0, 0, 59},
    Flag(&B::TimerOn, 0),
    Flag(&B::ConvertPitchBend, 1),
    Flag(&B::UseUndefinedVoices, 1),
    Flag(&B::WatermarkOn, 0),
    Flag(&B::PackDrum, 1),
    Flag(&B::OmitSameTone, 1),
    Flag(&B::EnhanceRhythm, 1),
    Flag(&B::Make16ChannelFirst, 1),
};

// Text that fills the whole field loses its last character; shorter text already ends earlier and
// reads the same as before.
template <size_t N> void EndText(char (&field)[N]) {
    field[N - 1] = '\0';
}

// The folder as the program uses it, or empty when it cannot be one: paths from another system
// (a drive letter, backslashes) and relative paths are refused.
template <size_t N> std::string UsableFolder(const char (&field)[N]) {
    std::string_view text = FixedTextView(field);
    if (text.empty() || text.front() != '/' || text.find('\\') != std::string_view::npos)
        return {};
    // The separator is added before the length is checked, as it needs room too. In a 256-byte
    // field, 254 characters without a separator become 255 and fit with the terminator; 255 become
    // 256 and are refused.
    std::string folder = FolderPrefix(text);
    return folder.size() < N ? folder : std::string();
}

// Three outcomes: an unusable folder takes the default, a usable one lacking its separator is
// rewritten with it, and one that is already right is not touched.
template <size_t N> void RepairFolder(char (&field)[N], const std::string& defaultText) {
    std::string folder = UsableFolder(field);
    if (folder.empty())
        SetFixedText(field, defaultText);
    else if (folder != FixedTextView(field))
        SetFixedText(field, folder);
}

// True for a folder of this user's that the user can write into, other than the program folder.
bool IsUsersOwnFolder(std::string_view folder) {
    // stat needs a terminated string, which a view does not promise. It follows symbolic links, so
    // the owner checked is that of the target. An empty or missing folder fails here and counts as
    // not the user's.
    const std::string path(folder);
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           FolderIsWritable(path) && FolderPrefix(path) != FolderPrefix(GetProgramFolder());
}

template <size_t N> void KeepOnlyTheUsersFolder(char (&field)[N], const std::string& defaultText) {
    if (!IsUsersOwnFolder(FixedTextView(field)))
        SetFixedText(field, defaultText);
}

// Reads up to the size of the destination from the stream; true when all of it came.
bool ReadBlock(std::istream& in, void* destination, size_t size) {
    // A short read still overwrites the start of the destination, so the caller must discard it.
    // It also puts the stream in a failed state, and later reads from it deliver nothing.
    in.read(static_cast<char*>(destination), static_cast<std::streamsize>(size));
    return static_cast<size_t>(in.gcount()) == size;
}

} // namespace

SettingsPlaces ChooseSettingsPlaces(const std::filesystem::path& programFolder, bool programFolderIsUsers,
                                    const UserPlaces& user) {
    const std::filesystem::path beside = programFolder / kSettingsFileName;
    const std::filesystem::path config = UserConfigFolder(user);
    const std::filesystem::path documents = UserDocumentFolder(user);
    // Without a configuration folder there is nowhere else to write, so the program folder serves
    // even when it is not the user's own.
    if (programFolderIsUsers || config.empty())
        return {beside, beside, programFolder};
    // When the existence check itself fails, it counts as "does not exist" and the settings beside
    // the program are read. Reading and writing places then differ, which is what FirstSettings
    // reports.
    const std::filesystem::path own = config / kSettingsFileName;
    std::error_code error;
    // Until the user's own file exists, the one installed beside the program gives the first settings.
    const std::filesystem::path readFrom = std::filesystem::exists(own, error) ? own : beside;
    return {readFrom, own, documents.empty() ? programFolder : documents};
}

void UseDefaultFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(defaultFolderMutex);
    defaultFolder = folder;
}

std::string DefaultFolderText() {
    {
        // The lock covers only the stored path; the program folder is looked up after it is
        // released.
        std::lock_guard lock(defaultFolderMutex);
        if (!defaultFolder.empty())
            return FolderPrefix(defaultFolder.string());
    }
    return FolderPrefix(GetProgramFolder());
}

// The limit passed on is 254 characters, which leaves two bytes of a 256-byte field for the
// separator and the terminator.
std::string DefaultWorkFolderText(const UserPlaces& user, const std::filesystem::path& systemTemporary) {
    // Only a folder whose text, with its separator, fits the field is made.
    return FolderPrefix(ChooseWorkFolder(user, systemTemporary, kLongestProgramFolder).string());
}

std::string DefaultWorkFolderText() {
    return DefaultWorkFolderText(CurrentUserPlaces(), kSystemTemporaryFolder);
}

void SetDefaultOptions() {
    // DontPlay is skipped, so when the defaults are written a second time after a short read it
    // keeps the bytes that came from the file. RepairOptions then brings it to 0 or 1.
    for (const NumericOption& option : kNumericOptions)
        if (option.writtenByDefaults)
            StoreSetting(AppSettings.*option.field, option.defaultValue);
    std::string folder = DefaultFolderText();
    SetFixedText(AppSettings.StyleFolder, folder);
    SetFixedText(AppSettings.OutputFolder, folder);
    SetFixedText(AppSettings.WorkFolder, DefaultWorkFolderText());
    SetFixedText(AppSettings.UserName, kDefaultUserName);
    SelectionGroupPage = 0;
}

// Numbers outside their range are not clamped: a RandomStyleBars of 100 becomes 24, not 96. All
// texts are ended before the folders are examined, so the folder checks work on terminated fields.
void RepairOptions(AppSettingsBlock& settings) {
    for (const NumericOption& option : kNumericOptions) {
        int32_t& value = settings.*option.field;
        if (value < option.lowest || value > option.highest)
            value = option.defaultValue;
    }
    EndText(settings.StyleFolder);
    EndText(settings.OutputFolder);
    EndText(settings.WorkFolder);
    EndText(settings.UserName);
    EndText(settings.WatermarkText);
    std::string folder = DefaultFolderText();
    RepairFolder(settings.StyleFolder, folder);
    RepairFolder(settings.OutputFolder, folder);
    // A default place is chosen anew for this start instead of being kept from the file; a folder
    // elsewhere is the user's choice and is only repaired.
    if (IsDefaultWorkFolderPlace(FixedTextView(settings.WorkFolder), CurrentUserPlaces()))
        SetFixedText(settings.WorkFolder, DefaultWorkFolderText());
    else
        RepairFolder(settings.WorkFolder, DefaultWorkFolderText());
}

void ReadSettingsFile(const std::filesystem::path& path) {
    // Selections and options get their defaults first, so every early way out leaves a complete
    // state.
    ResetStyleSelections();
    SetDefaultOptions();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    // The bytes go straight into AppSettings, so a short file leaves a mixture of old and new that
    // the second call replaces.
    if (!ReadBlock(in, &AppSettings, sizeof(AppSettings)))
        SetDefaultOptions();
    // A short block of either keeps the defaults of both.
    StyleSelection convert{};
    StyleSelection compose{};
    // The reads follow the order of SettingsFileRecord, with the selections at bytes 1404 and
    // 2268. A file of 2500 bytes fills the first but has only 232 of the 864 bytes of the second,
    // so neither is taken.
    if (ReadBlock(in, convert.data(), sizeof(convert)) && ReadBlock(in, compose.data(), sizeof(compose))) {
        SetSelection(ConvertStyleSelection, convert);
        SetSelection(ComposeStyleSelection, compose);
    }
    RepairOptions(AppSettings);
}

// The folder checks come after the repair, when the texts are ended and have their separators.
// Only the three folders are judged by owner; numbers, other texts and selections stay as read.
void ReadFirstSettingsFile(const std::filesystem::path& path) {
    ReadSettingsFile(path);
    const std::string folder = DefaultFolderText();
    KeepOnlyTheUsersFolder(AppSettings.StyleFolder, folder);
    KeepOnlyTheUsersFolder(AppSettings.OutputFolder, folder);
    KeepOnlyTheUsersFolder(AppSettings.WorkFolder, DefaultWorkFolderText());
}

bool SaveSettingsFile(const std::filesystem::path& path) {
    // With an error code these calls do not throw. Their failures are passed over, and the result
    // of the write below decides what is reported.
    std::error_code error;
    // The user's configuration folder is made at the first save; only the user may read it.
    if (!path.parent_path().empty() && !std::filesystem::exists(path.parent_path(), error)) {
        // Permissions are set only on a folder made here, and only on the last one of the path; an
        // existing folder keeps its own.
        std::filesystem::create_directories(path.parent_path(), error);
        std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all, error);
    }
    // The record is filled completely before the file is touched, in the layout that
    // ReadSettingsFile expects.
    SettingsFileRecord record;
    std::memcpy(&record.settings, &AppSettings, sizeof(AppSettings));
    record.convertSelection = SelectionSnapshot(ConvertStyleSelection);
    record.composeSelection = SelectionSnapshot(ComposeStyleSelection);
    bool saved =
        ReplaceFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(&record), sizeof(record)));
    if (!saved)
        ShowNumberedError(kSaveFailedMessage);
    Workspace.ClearChordList();
    return saved;
}

} // namespace zep
