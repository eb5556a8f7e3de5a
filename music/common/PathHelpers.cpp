/*
 * Cuts paths into folder, name and extension by text alone. The disk plays no part, except that a
 * bare file name makes GetFolderOfPath ask the system for the current folder. StripExtension and
 * GetLowerCaseExtension share ExtensionDot, so they agree on where an extension starts.
 */
#include "music/common/PathHelpers.h"

#include "music/common/Messages.h"
#include "platform/Platform.h"

#include <filesystem>
#include <system_error>

namespace zep {

namespace {
constexpr int kNoCurrentDirectory = 12;

// Where the extension's dot is, or npos when the file name has none.
size_t ExtensionDot(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t separator = path.rfind('/');
    // In "a.b/c" the dot is at 1 and the separator at 3, so the dot belongs to the folder.
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return std::string::npos;
    return dot;
}

} // namespace

std::string GetFolderOfPath(const std::string& path) {
    size_t separator = path.rfind('/');
    // Cutting before a separator at 0 would leave an empty text instead of the root.
    if (separator == 0)
        return "/";
    if (separator != std::string::npos)
        return path.substr(0, separator);
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    if (error) {
        ShowErrorCode(kNoCurrentDirectory);
        return {};
    }
    return current.string();
}

std::string GetFileNameOfPath(const std::string& path) {
    size_t separator = path.rfind('/');
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string StripExtension(const std::string& path) {
    // Without a dot, npos becomes the length and substr keeps the whole path.
    return path.substr(0, ExtensionDot(path));
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string GetLowerCaseExtension(const std::string& path) {
    size_t dot = ExtensionDot(path);
    return LowerAscii(dot == std::string::npos ? path : path.substr(dot + 1));
}

std::string GetProgramFolder() {
    return CurrentPlatform().programFolder.string();
}

std::string FolderPrefix(std::string_view folder) {
    std::string prefix(folder);
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    return prefix;
}

} // namespace zep
