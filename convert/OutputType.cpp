#include "convert/OutputType.h"

#include "convert/audio/AudioExport.h"
#include "music/common/AppFlags.h"
#include "music/common/Messages.h"

#include <algorithm>
#include <array>

namespace zep {

namespace {

struct OutputTypeInfo {
    const char* extension; // nullptr: no extension
    const char* filter;    // nullptr: not offered by the save dialog
    int polyphony;
};

// By output type. AIFF (21) is named as such, not by the WAVE extension it shares a branch with.
constexpr std::array<OutputTypeInfo, kLastOutputType + 1> kTypes = {{
    {"mid", "midi files|*.mid|", 0},
    {"mid", "midi files|*.mid|", 0},
    {"mid", "midi files|*.mid|", 0},
    {"mld", "DOCOMO 16 Voice files|*.mld|", 16},
    {"mmf", "vodafone 16 Voice files|*.mmf|", 16},
    {"pmd", "au 16 Voice files (pmd)|*.pmd|", 16},
    {"mmf", "au 16 Voice files (mmf)|*.mmf|", 16},
    {"mmf", "vodafone 4 Voice files|*.mmf|", 4},
    {"ma1", "MA1 files|*.ma1|", 0},
    {"mld", "DOCOMO 4 Voice files|*.mld|", 4},
    {"txt", "DOCOMO 16 Voice Melody Mail files|*.txt|", 0},
    {"mld", "DOCOMO 4 Voice files (N502i)|*.mld|", 4},
    {"txt", "DOCOMO 4 Voice Melody Mail files|*.txt|", 0},
    {"mld", "DOCOMO 16 Voice files(F)|*.mld|", 16},
    {"mld", "DOCOMO 32 Voice files|*.mld|", 32},
    {"mld", "DOCOMO 32 Voice files(F)|*.mld|", 32},
    {"mld", "DOCOMO 32 Voice files(P211)|*.mld|", 32},
    {"mmf", "vodafone 40 Voice files|*.mmf|", 40},
    {"mld", "DOCOMO 64 Voice files|*.mld|", 64},
    {"mmf", "au 40/64 Voice files|*.mmf|", 40},
    {"mfm", "MFM files|*.mfm|", 0},
    {"aif", "aiff files|*.aiff|", 0},
    {"wav", "wave files|*.wav|", 0},
    {"pmd", nullptr, 0},
    {"mld", "DOCOMO 16 Voice files(PCM)|*.mld|", 16},
    {nullptr, "DOCOMO 着うたfiles|*.mld|", 0},
}};

// The types in the order the save dialog lists them; row 0 is replaced by the composed MIDI type.
constexpr std::array<int32_t, kSaveDialogTypeCount> kSaveDialogTypes = {
    kOutputSmfXg,
    kOutputWave,
    kOutputAiff,
    3,
    13,
    24,
    14,
    15,
    16,
    18,
    4,
    17,
    5,
    6,
    20,
    19,
    9,
    11,
    7,
    10,
    12,
    8,
    kOutputWaveRingtone,
};

constexpr int kAudioNotAvailableMessage = 1061;

const OutputTypeInfo* InfoOf(int32_t type) {
    if (type < 0 || type > kLastOutputType)
        return nullptr;
    return &kTypes[static_cast<size_t>(type)];
}

} // namespace

std::atomic<int32_t> OutputType{kOutputSmfGm};

void OutputTypeFilterText(int32_t type, std::string& destination) {
    const OutputTypeInfo* info = InfoOf(type);
    if (info && info->filter)
        destination = info->filter;
}

void OutputTypeExtension(std::span<char, 4> out, int32_t type) {
    const OutputTypeInfo* info = InfoOf(type);
    if (!info || !info->extension)
        return;
    std::copy_n(info->extension, 3, out.begin());
    out[3] = '\0';
}

int OutputTypePolyphony(int32_t type) {
    const OutputTypeInfo* info = InfoOf(type);
    return info ? info->polyphony : 0;
}

bool IsAudioOutputType(int32_t type) {
    return type == kOutputAiff || type == kOutputWave;
}

bool IsMelodyMailOutputType(int32_t type) {
    return type == 10 || type == 12;
}

bool IsMobileOutputType(int32_t type) {
    return (type >= 3 && type <= 9) || type == 11 || (type >= 13 && type <= 20) || type == 24;
}

bool IsSmfOutputType(int32_t type) {
    return type == kOutputSmfXg || type == kOutputSmfGs || type == kOutputSmfGm;
}

int32_t ComposedOutputType() {
    const int32_t composed = ComposeMidiType.load();
    return IsSmfOutputType(composed) ? composed : kOutputSmfGm;
}

int32_t SaveDialogOutputType(int index) {
    if (index < 1 || index > kSaveDialogTypeCount)
        return -1;
    return kSaveDialogTypes[static_cast<size_t>(index - 1)];
}

int SelectOutputTypeByFilterIndex(int index) {
    if (index < 1 || index > kSaveDialogTypeCount) {
        ShowNumberedError(0);
        return 0;
    }
    int32_t type = kSaveDialogTypes[static_cast<size_t>(index - 1)];
    if (IsAudioOutputType(type) && AudioExportAvailable.load() == 0) {
        ShowNumberedError(kAudioNotAvailableMessage);
        return 0;
    }
    if (index == 1)
        type = ComposedOutputType();
    OutputType = type;
    return 1;
}

} // namespace zep
