/*
 * Joins the work folder of the settings to the platform's folder checks; the path is read from the
 * settings at each call, so a changed setting counts from the next call.
 */
#include "music/common/WorkFiles.h"

#include "music/common/AppSettings.h"
#include "music/common/Messages.h"

namespace zep {

WorkFolderUse WorkFolderInUse() {
    return UseWorkFolder(AppSettings.WorkFolderPath());
}

WorkFolderUse CheckedWorkFolder(std::span<const std::string_view> files) {
    return CheckWorkFolder(AppSettings.WorkFolderPath(), files);
}

std::string WorkFileToWrite(std::string_view name) {
    const WorkFolderUse use = WorkFolderInUse();
    if (use.Ok())
        return (use.folder / name).string();
    ShowMessage(use.Message());
    return {};
}

} // namespace zep
