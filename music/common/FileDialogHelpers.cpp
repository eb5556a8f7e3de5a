/*
 * Passes each request to the platform's dialogs and writes the caller's string only when the
 * answer was accepted.
 */
#include "music/common/FileDialogHelpers.h"

#include "platform/Platform.h"

namespace zep {

namespace {
// Nonzero, unlike the 0 of a cancelled AskOpenFileName, so callers must compare the result of
// BrowseForFolder with 1.
constexpr int kBrowseCancelled = 2;
}

int AskOpenFileName(const std::string& defaultExtension, const std::string& filter, std::string& path) {
    FileDialogAnswer answer = CurrentPlatform().dialogs->AskOpenFile({defaultExtension, filter, "", ""});
    if (!answer.accepted)
        return 0;
    path = answer.path;
    return 1;
}

int BrowseForFolder(const std::string& initialFolder, std::string& folder, const std::string& title) {
    FileDialogAnswer answer = CurrentPlatform().dialogs->AskFolder({"", "", initialFolder, title});
    if (!answer.accepted)
        return kBrowseCancelled;
    folder = answer.path;
    return 1;
}

} // namespace zep
