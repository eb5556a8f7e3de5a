#include "music/common/WorkFiles.h"

#include "music/common/AppSettings.h"

namespace zep {

WorkFolderUse WorkFolderInUse() {
    return UseWorkFolder(AppSettings.WorkFolderPath());
}

WorkFolderUse CheckedWorkFolder(std::span<const std::string_view> files) {
    return CheckWorkFolder(AppSettings.WorkFolderPath(), files);
}

std::string WorkFilePath(std::string_view name) {
    const WorkFolderUse use = WorkFolderInUse();
    return use.Ok() ? (use.folder / name).string() : std::string();
}

} // namespace zep
