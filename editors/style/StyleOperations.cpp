/*
 * Carries out the operations on the whole current style: copying, pasting and mixing through
 * StyleClipboard, saving and loading through file dialogs, and making a style by wizard or from a
 * MIDI file. The file operations share one path: ask for a file, leave on a cancel or error, then
 * do the work. The path of the last extraction is kept between calls.
 */
#include "editors/style/StyleOperations.h"

#include "editors/common/EditorOpeners.h"
#include "music/common/Messages.h"
#include "music/common/WaitCursorScope.h"
#include "platform/Platform.h"
#include "style/StyleExtraction.h"
#include "style/StyleFiles.h"
#include "style/StyleMixing.h"
#include "style/StyleTable.h"

#include <memory>

namespace zep {

namespace {

constexpr int kSavePauseMs = 2000;
constexpr int kLoadPauseMs = 1000;

// The extraction's open dialog keeps its file for the whole run.
std::string& ExtractFile() {
    static std::string path;
    return path;
}

FileDialogRequest StyleFileRequest() {
    FileDialogRequest request;
    // Drops the first character of the extension constant, which must therefore not be empty, as
    // substr(1) would throw.
    request.defaultExtension = std::string(kStyleFileExtension).substr(1);
    request.filter = kStyleFileFilter;
    return request;
}

// True with a file; a failed dialog's code is reported, a plain cancel says nothing.
bool Chosen(const FileDialogAnswer& answer, void (*report)(int)) {
    // An accepted answer with an empty path counts as no file. The caller passes the report
    // function, since extraction shows its dialog errors through a different one.
    if (answer.accepted && !answer.path.empty())
        return true;
    if (answer.extendedError != 0)
        report(answer.extendedError);
    return false;
}

} // namespace

void OnCopy() {
    GetCurrentStyle(StyleClipboard);
}

void OnPaste() {
    // The current style is set from a heap copy that lives until the function returns, not from
    // the clipboard object itself.
    const auto copy = std::make_unique<StyleData>(StyleClipboard);
    SetCurrentStyle(*copy);
}

void OnMix() {
    MixStyles(StyleClipboard);
}

void OnWizard(EditorOpeners& openers) {
    openers.RunStyleDialog(StyleDialog::Wizard);
    // Written after the wizard returns, so these texts replace any it left in the current style.
    CurrentStyle.SetStyleName("Original Style");
    CurrentStyle.SetDescription("Orizinal style by wizard is defined.");
}

void OnSaveParam() {
    WaitCursorScope wait;
    const FileDialogAnswer answer = CurrentPlatform().dialogs->AskSaveFile(StyleFileRequest());
    if (!Chosen(answer, ReportCommonDialogError))
        return;
    SaveStyleRecord(CurrentStyle, answer.path);
    CurrentPlatform().clock->SleepMs(kSavePauseMs);
}

void OnLoadParam() {
    WaitCursorScope wait;
    const FileDialogAnswer answer = CurrentPlatform().dialogs->AskOpenFile(StyleFileRequest());
    if (!Chosen(answer, ReportCommonDialogError))
        return;
    // A length of no layout has been reported by the loader, and the style is kept either way.
    if (LoadStyleFile(CurrentStyle, answer.path) == kStyleFileUnreadable) {
        ShowNumberedError(0);
        return;
    }
    // Only the unreadable result skips this pause; any other result of the loader reaches it.
    CurrentPlatform().clock->SleepMs(kLoadPauseMs);
}

void OnExtract() {
    WaitCursorScope wait;
    FileDialogRequest request;
    request.defaultExtension = "mid";
    request.filter = "midi files|*.mid|";
    request.initialPath = ExtractFile();
    const FileDialogAnswer answer = CurrentPlatform().dialogs->AskOpenFile(request);
    if (!Chosen(answer, ShowCommonDialogError))
        return;
    // Stored only after a file was chosen, so a cancel keeps the earlier path as the next starting
    // point.
    ExtractFile() = answer.path;
    CurrentStyle.SetStyleName("Extracted Style");
    CurrentStyle.SetDescription("Extracted style from external midi file is defined.");
    ExtractStyleFromMidiFile(answer.path);
}

const std::string& LastExtractedFile() {
    return ExtractFile();
}

void ForgetExtractedFile() {
    ExtractFile().clear();
}

} // namespace zep
