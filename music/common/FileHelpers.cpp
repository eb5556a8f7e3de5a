#include "music/common/FileHelpers.h"

#include "music/common/Messages.h"
#include "platform/AtomicFile.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

namespace zep {

namespace {
constexpr int kCantOpenFile = 7;
constexpr int kCantOpenForPlay = 1041;
constexpr int kFileOpenError = 1002;
constexpr int kFileSizeError = 1003;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The number of bytes read into the buffer, or nothing when the file cannot be opened or read (a
// folder opens but cannot be read).
std::optional<size_t> ReadAtMost(const std::string& path, std::span<uint8_t> buffer) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return std::nullopt;
    size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
    if (std::ferror(file.get()))
        return std::nullopt;
    return got;
}

int ShowCantOpen(const std::string& path) {
    ShowErrorCode(kCantOpenFile);
    ShowText(path);
    return 0;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

enum class CopyFailure { None, Source, Destination };

CopyFailure CopyContents(const std::string& source, const std::string& destination) {
    File in(std::fopen(source.c_str(), "rb"));
    if (!in)
        return CopyFailure::Source;
    AtomicFileWriter out(destination);
    uint8_t block[16384];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, in.get())) > 0) {
        if (!out.Write(std::span<const uint8_t>(block, got)))
            return CopyFailure::Destination;
    }
    if (std::ferror(in.get()))
        return CopyFailure::Source;
    return out.Commit() ? CopyFailure::None : CopyFailure::Destination;
}
} // namespace

int ReadFileToBuffer(const std::string& path, std::span<uint8_t> buffer, int& size) {
    std::optional<size_t> got = ReadAtMost(path, buffer);
    size = static_cast<int>(got.value_or(0));
    if (!got)
        return ShowCantOpen(path);
    if (*got == buffer.size()) {
        // A full buffer means the file did not fit: what was read is cut short.
        ShowErrorCode(kErrorDataTooLarge);
        return 0;
    }
    return 1;
}

int ReadFileExact(const std::string& path, std::span<uint8_t> buffer) {
    std::optional<size_t> got = ReadAtMost(path, buffer);
    if (!got)
        return ShowCantOpen(path);
    if (*got != buffer.size()) {
        ShowErrorCode(kErrorDataTooLarge);
        return 0;
    }
    return 1;
}

int WriteBufferToFile(const std::string& path, std::span<const uint8_t> bytes) {
    // A full disk or a kill halfway leaves the old file, not a fragment of the new one.
    return ReplaceFileAtomically(path, bytes) ? 1 : ShowCantOpen(path);
}

int WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    return WriteBufferToFile(path, bytes);
}

int CopyFileBytes(const std::string& source, const std::string& destination) {
    // A copy onto the file itself has nothing to do.
    if (SameFile(source, destination))
        return 1;
    switch (CopyContents(source, destination)) {
    case CopyFailure::None:
        return 1;
    case CopyFailure::Source:
        ShowNumberedError(kCantOpenForPlay);
        ShowText(source);
        return 0;
    case CopyFailure::Destination:
        break;
    }
    // The file that could not be written is the one to name: the source is often a work file.
    return ShowCantOpen(destination);
}

int ReadMidiFileOrAsk(std::string& path, std::span<uint8_t> buffer, int& size) {
    std::fill(buffer.begin(), buffer.end(), 0);
    size = 0;
    if (path.empty()) {
        FileDialogAnswer answer =
            CurrentPlatform().dialogs->AskOpenFile({"mid", "midi files|*.mid|", "", ""});
        if (!answer.accepted) {
            if (answer.extendedError != 0)
                ShowCommonDialogError(answer.extendedError);
            return 0;
        }
        path = answer.path;
    }
    std::optional<size_t> got = ReadAtMost(path, buffer);
    if (!got) {
        ShowNumberedError(kFileOpenError);
        return 0;
    }
    size = static_cast<int>(*got);
    if (*got == 0 || *got == buffer.size()) {
        ShowNumberedError(kFileSizeError);
        return 0;
    }
    return 1;
}

} // namespace zep
