#include "convert/OutputConversion.h"

#include "convert/ConversionPrePasses.h"
#include "convert/MelodyMail.h"
#include "convert/OutputFormats.h"
#include "convert/RingtoneDriverProfile.h"
#include "convert/RingtoneDrivers.h"
#include "convert/Watermark.h"
#include "convert/audio/AudioExport.h"
#include "convert/wave/MldMaker.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/FileHelpers.h"
#include "music/common/MessageScopes.h"
#include "music/common/Messages.h"
#include "music/common/PathHelpers.h"
#include "music/common/WorkFiles.h"

#include <array>
#include <filesystem>
#include <mutex>
#include <string_view>

namespace zep {

namespace {

constexpr char kWaveInputNeeded[] = "着うたに変換するにはWAVを読みこみます。";
constexpr char kMelodyMailFile[] = "mmail.mld";
constexpr char kConversionRunning[] = "A conversion is running; try again when it has ended.";
// The wave ringtone's peak at full scale: the phones play it loud, and a level of 0 would silence it.
constexpr int kRingtoneNormalizeLevel = 100;

std::mutex pathMutex;
std::mutex conversionMutex;
std::string outputFilePath;

// Refuses what has no writer, before any pass: the wave ringtone takes a WAVE file instead; 23 and
// unknown codes have no writer at all.
bool RefusedType(const OutputFormat* format) {
    if (format && format->writer != OutputWriter::None && format->kind != OutputKind::Audio)
        return false;
    if (format && format->kind == OutputKind::Audio) {
        if (AudioExportAvailable.load() == 1)
            return false;
        ShowNumberedError(kAudioNotAvailableMessage);
        return true;
    }
    if (format && format->kind == OutputKind::WaveRingtone)
        ShowPlainMessage(kWaveInputNeeded);
    else
        ShowNumberedError(0);
    return true;
}

// The export says itself what failed; a stop that was asked for is no error.
int ConvertToAudio(OutputWriter writer, const std::string& smfPath) {
    const std::string outputPath = OutputFilePath();
    if (writer == OutputWriter::Aiff)
        return MidiToAiff(smfPath, outputPath);
    const WorkFolderUse work = CheckedWorkFolder(std::array<std::string_view, 1>{kTemporaryAiffName});
    if (!work.Ok()) {
        ShowMessage(work.Message());
        return 0;
    }
    return MidiToWaveViaAiff(smfPath, work.folder.string(), outputPath);
}

// The row's driver writes the MFi file to "mmail.mld" in the output folder, where Play finds it
// afterwards; its text goes to the path chosen.
int ConvertToMelodyMail(const OutputFormat& format, const std::string& smfPath, int automatic) {
    const std::string textPath = OutputFilePath();
    SetOutputFilePath(FolderPrefix(AppSettings.OutputFolderPath()) + kMelodyMailFile);
    if (RunRingtoneDriver(*format.driver, format.writerModel, smfPath, automatic) == 0 ||
        MakeMelodyMailText(textPath) == 0)
        return 0;
    ShowMelodyMailText(textPath);
    return 1;
}

// The writer of the format's row; 1 when the file was written.
int WriteFormat(const OutputFormat& format, const std::string& smfPath, int automatic) {
    switch (format.writer) {
    case OutputWriter::Aiff:
    case OutputWriter::Wave:
        return ConvertToAudio(format.writer, smfPath);
    case OutputWriter::Ringtone:
        return RunRingtoneDriver(*format.driver, format.writerModel, smfPath, automatic);
    case OutputWriter::MelodyMail:
        return ConvertToMelodyMail(format, smfPath, automatic);
    case OutputWriter::Smf:
    case OutputWriter::None:
        break;
    }
    ShowNumberedError(0);
    return 0;
}

// The pitch-bend file of a converted song is not kept.
void RemovePitchBendFile(const std::string& smfPath) {
    if (LoadSetting(AppSettings.ConvertPitchBend) != 1 || !smfPath.ends_with("pitch.mid"))
        return;
    std::error_code error;
    if (!std::filesystem::remove(smfPath, error))
        ShowErrorCode(0);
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

int ConvertToOutputType(std::string& smfPath, int automatic) {
    // One conversion at a time: the pre-pass files and the output path are shared. A second one is
    // refused rather than waited for, since the first may itself wait for a box on this thread.
    std::unique_lock conversion(conversionMutex, std::try_to_lock);
    if (!conversion.owns_lock()) {
        ShowMessage(kConversionRunning);
        return 0;
    }
    // Each pass reads and writes the file again; it says each thing about it once.
    OnceEachMessage once;
    const OutputFormat* format = FindOutputFormat(OutputType.load());
    if (RefusedType(format))
        return 0;
    if (LoadSetting(AppSettings.ConvertPitchBend) == 1 && MakePitchBendMidi(smfPath) == 0)
        return 0;
    if (LoadSetting(AppSettings.Make16ChannelFirst) == 1 && MakeSixteenChannelMidi(smfPath) == 0)
        return 0;
    if (format->writer == OutputWriter::Smf) {
        // The pitch-bend file stays in the work folder for the Standard MIDI File types.
        // Copied and watermarked in one write, so that a failure leaves the old file.
        return WatermarkMidiFile(smfPath, OutputFilePath());
    }
    const int written = WriteFormat(*format, smfPath, automatic);
    // A failed driver keeps the pitch-bend file; MA1's result is its result.
    if (written == 1 || format->driver == &kMa1Driver)
        RemovePitchBendFile(smfPath);
    return written;
}

int ConvertSongFile(const std::string& smfPath) {
    std::string path = smfPath;
    return ConvertToOutputType(path, LoadSetting(AppSettings.AdjustVoice));
}

int ConvertWaveToMld(const std::string& wavePath, int family) {
    MldMaker input(wavePath);
    // Family 0 is the family dialog's Cancel: the WAVE file was read, nothing is made or said more.
    int made = 0;
    if (family != 0) {
        MldMaker output(&input);
        made = output.Make(family, 8000, kRingtoneNormalizeLevel);
        output.Free();
    }
    input.Free();
    return made;
}

int ConvertWaveToRingtone(const std::string& wavePath, int family) {
    return ConvertWaveToMld(wavePath, family);
}

} // namespace zep
