#include "convert/OutputConversion.h"

#include "convert/OutputType.h"
#include "music/FileHelpers.h"
#include "music/Messages.h"

#include <array>
#include <mutex>

namespace zep {

namespace {

constexpr int32_t kLastExtensionType = 24;

// By output type. AIFF (21) is named as such, not by the WAVE extension it shares a branch with.
constexpr std::array<const char*, kLastExtensionType + 1> kExtensions = {
    "mid", "mid", "mid", "mld", "mmf", "pmd", "mmf", "mmf", "ma1", "mld", "txt", "mld", "txt",
    "mld", "mld", "mld", "mld", "mmf", "mld", "mmf", "mfm", "aif", "wav", "pmd", "mld",
};

constexpr const char* kFormatNotAvailable = "This output format can not be written.";

std::mutex pathMutex;
std::string outputFilePath;

} // namespace

std::string OutputFilePath() {
    std::lock_guard lock(pathMutex);
    return outputFilePath;
}

void SetOutputFilePath(const std::string& path) {
    std::lock_guard lock(pathMutex);
    outputFilePath = path;
}

void OutputTypeExtension(std::span<char, 4> out, int32_t type) {
    if (type < 0 || type > kLastExtensionType)
        return;
    const char* extension = kExtensions[static_cast<size_t>(type)];
    for (size_t i = 0; i < 3; ++i)
        out[i] = extension[i];
    out[3] = '\0';
}

int ConvertToOutputType(const std::string& smfPath, int /*automatic*/) {
    int32_t type = OutputType.load();
    if (IsSmfOutputType(type))
        return CopyFileBytes(smfPath, OutputFilePath());
    // Only the Standard MIDI File types have a writer here. Any other is refused, so that an old file
    // at the path never passes for this tune.
    ShowMessage(kFormatNotAvailable);
    return 0;
}

} // namespace zep
