#include "convert/OutputConversion.h"

#include "convert/ConversionPrePasses.h"
#include "convert/Watermark.h"
#include "convert/audio/AudioExport.h"
#include "convert/wave/MldMaker.h"
#include "music/common/AppSettings.h"
#include "music/common/FileHelpers.h"
#include "music/common/MessageScopes.h"
#include "music/common/Messages.h"

#include <filesystem>
#include <mutex>

namespace zep {

namespace {

constexpr char kFormatNotAvailable[] = "This output format can not be written.";
constexpr char kWaveInputNeeded[] = "着うたに変換するにはWAVを読みこみます。";
constexpr int kAudioNotAvailable = 1061;
// The wave ringtone's peak at full scale: the phones play it loud, and a level of 0 would silence it.
constexpr int kRingtoneNormalizeLevel = 100;

std::mutex pathMutex;
std::string outputFilePath;

// Refuses what has no writer yet, before anything is read or written: an old file at the output
// path must never pass for this tune. Type 25 takes a WAVE file instead; 23 and unknown codes have
// no writer at all.
bool RefusedType(int32_t type) {
    if (IsSmfOutputType(type))
        return false;
    if (IsAudioOutputType(type)) {
        if (AudioExportAvailable.load() == 1)
            return false;
        ShowNumberedError(kAudioNotAvailable);
        return true;
    }
    if (type == kOutputWaveRingtone)
        ShowPlainMessage(kWaveInputNeeded);
    else if (IsMobileOutputType(type) || IsMelodyMailOutputType(type))
        ShowMessage(kFormatNotAvailable);
    else
        ShowNumberedError(0);
    return true;
}

int ConvertToAudio(int32_t type, const std::string& smfPath) {
    const std::string workFolder(AppSettings.WorkFolderPath());
    const int written = type == kOutputAiff ? MidiToAiff(smfPath) : MidiToWaveViaAiff(smfPath, workFolder);
    if (written == 0) {
        ShowNumberedError(0);
        return 0;
    }
    if (LoadSetting(AppSettings.ConvertPitchBend) == 1 && smfPath.ends_with("pitch.mid")) {
        std::error_code error;
        if (!std::filesystem::remove(smfPath, error))
            ShowErrorCode(0);
    }
    return 1;
}

} // namespace

std::string OutputFilePath() {
    std::lock_guard lock(pathMutex);
    return outputFilePath;
}

void SetOutputFilePath(const std::string& path) {
    std::lock_guard lock(pathMutex);
    outputFilePath = path;
}

int ConvertToOutputType(std::string& smfPath, int /*automatic*/) {
    // Each pass reads and writes the file again; it says each thing about it once.
    OnceEachMessage once;
    int32_t type = OutputType.load();
    if (RefusedType(type))
        return 0;
    if (LoadSetting(AppSettings.ConvertPitchBend) == 1 && MakePitchBendMidi(smfPath) == 0)
        return 0;
    if (LoadSetting(AppSettings.Make16ChannelFirst) == 1 && MakeSixteenChannelMidi(smfPath) == 0)
        return 0;
    if (IsAudioOutputType(type))
        return ConvertToAudio(type, smfPath);
    // The pitch-bend file stays in the work folder for the Standard MIDI File types.
    std::string output = OutputFilePath();
    return CopyFileBytes(smfPath, output) == 1 && WatermarkMidiFile(output) == 1 ? 1 : 0;
}

int ConvertSongFile(const std::string& smfPath) {
    std::string path = smfPath;
    return ConvertToOutputType(path, LoadSetting(AppSettings.AdjustVoice));
}

int ConvertWaveToMld(const std::string& wavePath, int family) {
    MldMaker input(wavePath);
    MldMaker output(&input);
    const int made = output.Make(family, 8000, kRingtoneNormalizeLevel);
    output.Free();
    input.Free();
    return made;
}

int ConvertWaveToRingtone(const std::string& wavePath, int family) {
    return ConvertWaveToMld(wavePath, family);
}

} // namespace zep
