/*
 * Moves whole files between disk and memory through C streams, reporting problems by message box.
 * A read shows success only when it ends short of the buffer's end, so a caller needs a buffer at
 * least one byte larger than the largest file it accepts. The stream is owned by a smart pointer,
 * so every return closes it.
 */
#include "music/FileHelpers.h"

#include "music/Messages.h"

#include <cstdio>
#include <memory>

namespace zep {

namespace {
constexpr int kCantOpenFile = 7;
constexpr int kDataTooLarge = 10;

// The smart pointer skips its deleter when it holds null, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
} // namespace

int ReadFileToBuffer(const std::string& path, std::span<uint8_t> buffer, int& size) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        ShowErrorCode(kCantOpenFile);
        ShowText(path);
        size = 0;
        return 0;
    }
    size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
    bool failed = std::ferror(file.get()) != 0;
    size = static_cast<int>(got);
    // With a 327680-byte buffer, a file of 327679 bytes passes and one of 327680 is refused.
    if (got == buffer.size()) {
        // A full buffer means the file did not fit: what was read is cut short.
        ShowErrorCode(kDataTooLarge);
        return 0;
    }
    return failed ? 0 : 1;
}

int WriteBufferToFile(const std::string& path, std::span<const uint8_t> bytes) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        ShowErrorCode(kCantOpenFile);
        ShowText(path);
        return 0;
    }
    // An empty span may have no data pointer, so the write is skipped; the file is still created,
    // with length 0.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        ShowErrorCode(kCantOpenFile);
        ShowText(path);
        return 0;
    }
    // fwrite may have filled only the stream's own buffer; flushing here lets a full disk show in
    // the result.
    return std::fflush(file.get()) == 0 ? 1 : 0;
}

} // namespace zep
