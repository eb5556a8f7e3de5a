#pragma once

#include "platform/WorkFolder.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace zep {

// The files the program writes into the work folder, under these names only: a Compose or Convert
// run's three, the temporary AIFF file of a WAVE export, and Edit mode's working copy, which is there
// when the program's folder is shared.
inline constexpr char kTemporaryTuneFile[] = "temp.mid";
inline constexpr char kPitchBendFile[] = "pitch.mid";
inline constexpr char kSixteenChannelFile[] = "16ch.mid";
inline constexpr char kTemporaryAiffName[] = "temp.aiff";
inline constexpr char kEditWorkingCopyName[] = "edit_temp.mid";

// What a run writes, checked before it starts.
inline constexpr std::array<std::string_view, 3> kRunWorkFiles = {kTemporaryTuneFile, kPitchBendFile,
                                                                  kSixteenChannelFile};
// Every one of them.
inline constexpr std::array<std::string_view, 5> kWorkFiles = {
    kTemporaryTuneFile, kPitchBendFile, kSixteenChannelFile, kTemporaryAiffName, kEditWorkingCopyName};

// The work folder of the settings as it is used now (UseWorkFolder), and with the files of the given
// names checked (CheckWorkFolder).
WorkFolderUse WorkFolderInUse();
WorkFolderUse CheckedWorkFolder(std::span<const std::string_view> files);
// The path of the work file in the work folder in use, for a writer: where there is no work folder, the
// user is told why as the work folder says it, and the path is empty. Never a bare name, which would
// land in the current folder.
std::string WorkFileToWrite(std::string_view name);

} // namespace zep
