#include "app/CRingVoiceSelectionDlg.h"
#include "app/CommandLine.h"
#include "app/MainPanelDialog.h"
#include "app/PanelOutputTypes.h"
#include "skin/WaitCursor.h"

#include "compose/run/BatchComposer.h"
#include "compose/run/ConvertRun.h"
#include "convert/OutputConversion.h"
#include "convert/OutputFormats.h"
#include "convert/OutputType.h"
#include "convert/RingtoneInput.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/FileHelpers.h"
#include "music/common/Messages.h"
#include "music/common/PathHelpers.h"
#include "music/common/WorkFiles.h"
#include "platform/Platform.h"
#include "style/StyleSelection.h"

#include <filesystem>
#include <vector>

namespace zep {

namespace {

constexpr const char* kInputFilter =
    "SMF files|*.mid|MFi files|*.mld|SMAF files|*.mmf|MFM files|*.mfm|PMD files|*.pmd|WAV files|*.wav|";

// The same file: one path once both are absolute and normal (names differing in case are two files
// here), or one file by what the file system says when both exist.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code firstError, secondError, error;
    const std::filesystem::path first = std::filesystem::absolute(a, firstError).lexically_normal();
    const std::filesystem::path second = std::filesystem::absolute(b, secondError).lexically_normal();
    if (!firstError && !secondError && first == second)
        return true;
    return std::filesystem::exists(a, error) && std::filesystem::exists(b, error) &&
           std::filesystem::equivalent(a, b, error);
}

// The extension of a renamed output: the one its type is written with, so that a ringtone keeps its own.
const char* ConvertedExtension(int32_t type) {
    const OutputFormat* format = FindOutputFormat(type);
    return format && format->extension ? format->extension : "mid";
}

} // namespace

bool IsMidiFileName(const std::string& path) {
    if (path.size() < 4 || path[path.size() - 4] != '.')
        return false;
    return LowerAscii(path.substr(path.size() - 3)) == "mid";
}

int MainPanelDialog::OpenInputFileDialog(std::string& path) {
    FileDialogRequest request;
    request.defaultExtension = "mid";
    request.filter = kInputFilter;
    FileDialogAnswer answer = CurrentPlatform().dialogs->AskOpenFile(request);
    if (!answer.accepted)
        return 0;
    path = answer.path;
    return 1;
}

int MainPanelDialog::SaveOutputFileDialog(const std::string& inputPath, std::string& outputPath) {
    FileDialogRequest request;
    request.defaultExtension = "mid";
    request.filter = SaveDialogFilter();
    request.initialPath = StripExtension(inputPath);
    if (LoadSetting(AppSettings.SaveToOutputFolder) == 1)
        request.initialPath =
            std::string(AppSettings.OutputFolderPath()) + StripExtension(GetFileNameOfPath(inputPath));
    const bool formatOnly = ConvertStyleSelection[0] == 1;
    int32_t& filterIndex =
        formatOnly ? AppSettings.FormatConvertFilterIndex : AppSettings.StyleConvertFilterIndex;
    request.filterIndex = filterIndex;
    FileDialogAnswer answer = CurrentPlatform().dialogs->AskSaveFile(request);
    if (!answer.accepted) {
        if (answer.extendedError != 0)
            ShowCommonDialogError(answer.extendedError);
        return 0;
    }
    if (answer.filterIndex > 0)
        filterIndex = answer.filterIndex;
    if (SelectSaveDialogOutputType(filterIndex) != 1)
        return 0;
    outputPath = answer.path;
    return 1;
}

void MainPanelDialog::ConvertCommandLine() {
    RunHandler([this] {
        if (CommandLineArgs.size() > 1) {
            ShowNumberedError(0);
            return;
        }
        const std::optional<std::string> path = SinglePathArgument(CommandLineArgs);
        if (!path)
            return;
        CycleMode();
        CycleMode();
        ConvertFile(*path);
    });
}

void MainPanelDialog::ConvertFile(std::optional<std::string> path) {
    if (PlayingFlag.load() == 1) {
        ShowNumberedError(1035);
        return;
    }
    if (CountSelectedStyles() != 1) {
        ShowNumberedError(1029);
        return;
    }
    std::string input;
    if (path)
        input = *path;
    else if (OpenInputFileDialog(input) != 1)
        return;
    OnPaint();
    const std::string firstInput = input;
    const bool ringtoneInput = RingtoneInputKindOfPath(input) != RingtoneInputKind::None;
    if (ringtoneInput) {
        // The ringtone becomes a Standard MIDI File in the work folder, which the rest converts.
        const std::string midiPath = WorkFileToWrite(kTemporaryTuneFile);
        if (midiPath.empty() || RingtoneFileToMidi(input, midiPath) != 1)
            return;
        input = midiPath;
    }
    const bool waveInput = !ringtoneInput && GetLowerCaseExtension(input) == "wav";
    if (!waveInput && !ringtoneInput) {
        // A file that cannot be read, or is too large to be read whole, is not converted.
        std::vector<uint8_t> bytes(kFileImageCapacity);
        int size = 0;
        if (ReadFileToBuffer(input, bytes, size) != 1)
            return;
    }
    std::string output;
    if (SaveOutputFileDialog(firstInput, output) != 1)
        return;
    if (waveInput && GetLowerCaseExtension(output) != "mld") {
        ShowPlainMessage("WAVから着うたへの変換は、MLD(着うた)しか選べません。");
        return;
    }
    if (SameFile(firstInput, output)) {
        output = StripExtension(output) + "_conv." + ConvertedExtension(OutputType.load());
        ShowNumberedError(1052);
    }
    lastOutputPath_ = output;
    if (OutputType.load() == kOutputWaveRingtone && !waveInput) {
        ShowPlainMessage("着うたへの変換は、WAVを読み込んでください。");
        lastOutputPath_.clear();
        return;
    }
    if (waveInput) {
        ConvertWave(input);
        return;
    }
    const bool converted = ConvertStyleSelection[0] == 1 ? ConvertFormat(input) : ConvertStyle(input);
    if (!converted) {
        // Nothing was written, so there is nothing to play.
        lastOutputPath_.clear();
        return;
    }
    // The end came during the export, too late to stop it: the program ends without a preview.
    if (endAfterHandler_)
        return;
    WaitCursor wait;
    Play();
}

// A WAVE file becomes a wave ringtone beside it, for the phone family chosen; it is not previewed.
void MainPanelDialog::ConvertWave(const std::string& inputPath) {
    // Nothing of it is played.
    lastOutputPath_.clear();
    if (ConvertStyleSelection[0] != 1) {
        ShowNumberedError(1093);
        return;
    }
    if (ConvertWaveToRingtone(inputPath, ChooseRingVoiceFamily()) == 1)
        ShowPlainMessage("変換を行いました。再生はできません。");
}

int MainPanelDialog::ChooseRingVoiceFamily() {
    return AskRingVoiceFamily(this);
}

bool MainPanelDialog::ConvertFormat(const std::string& inputPath) {
    SetOutputFilePath(lastOutputPath_);
    const bool converted = ConvertSongFileFromPanel(inputPath) == 1;
    // A melody mail leaves the path on its MFi file, which Play previews.
    lastOutputPath_ = OutputFilePath();
    return converted;
}

// The tune composed anew in the selected style, first into "sty_conv.mid" in the output folder, then
// converted or copied to the chosen file.
bool MainPanelDialog::ConvertStyle(const std::string& inputPath) {
    const std::string styleOutput = FolderPrefix(AppSettings.OutputFolderPath()) + "sty_conv.mid";
    SetOutputFilePath(styleOutput);
    const bool composed = RunComposerOnce(inputPath) == 1;
    SetOutputFilePath(lastOutputPath_);
    if (!composed)
        return false;
    const int32_t type = OutputType.load();
    bool written = false;
    if (IsMobileOutputType(type) || IsMelodyMailOutputType(type) || IsAudioOutputType(type)) {
        written = ConvertSongFileFromPanel(styleOutput) == 1;
        lastOutputPath_ = OutputFilePath();
    } else {
        written = CopyFileBytes(styleOutput, lastOutputPath_) == 1;
    }
    std::error_code error;
    std::filesystem::remove(styleOutput, error);
    return written;
}

} // namespace zep
