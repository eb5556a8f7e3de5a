#include "app/MainPanelDialog.h"

#include "app/PanelDialogs.h"
#include "compose/run/BatchComposer.h"
#include "compose/shared/BatchControl.h"
#include "convert/OutputType.h"
#include "convert/PreviewOutputFile.h"
#include "editors/song/ChordInputDialog.h"
#include "editors/song/EditSong.h"
#include "editors/song/SongEditorOpeners.h"
#include "editors/style/DialogOpeners.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/FileHelpers.h"
#include "music/common/Messages.h"
#include "music/common/PathHelpers.h"
#include "music/common/ProgressStars.h"
#include "music/common/StopRequest.h"
#include "music/playback/MidiOutDevice.h"
#include "music/playback/WavePlayer.h"
#include "music/theory/ChordRecognition.h"
#include "platform/Platform.h"
#include "skin/SkinBitmaps.h"
#include "skin/WaitCursor.h"
#include "style/StyleSelection.h"

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <filesystem>
#include <utility>

namespace zep {

namespace {

constexpr int kCommandQuitId = 32800;
constexpr int kCommandHelpId = 32801;
constexpr int kCommandShowId = 32802;
// A click this soon after the last one waits before it starts or stops a run.
constexpr int64_t kQuickClickSeconds = 2;
constexpr int kShutdownPolls = 11;
constexpr char kEditFilter[] = "SMF files|*.mid|";
constexpr size_t kShortestDroppedName = 4;
constexpr size_t kLongestDroppedName = 256;

bool Busy() {
    return ComposingFlag.load() == 1 || PlayingFlag.load() == 1;
}

struct RegionKey {
    int controlId, normal, pressed;
};
// From kNextRegion to kConvertEditRegion.
constexpr RegionKey kRegionKeys[] = {
    {1753, 738, 203}, {1754, 737, 204}, {1942, 742, 743}, {1163, 741, 740}, {1936, 733, 734},
    {2069, 730, 728}, {1934, 731, 732}, {1932, 678, 736}, {2071, 684, 669},
};

const RegionKey* KeyOfRegion(int region) {
    return region >= kNextRegion && region <= kConvertEditRegion ? &kRegionKeys[region - kNextRegion]
                                                                 : nullptr;
}

} // namespace

int64_t MainPanelDialog::Now() const {
    return CurrentPlatform().clock->UnixSeconds();
}

void MainPanelDialog::Sleep(int ms) {
    CurrentPlatform().clock->SleepMs(ms);
}

void MainPanelDialog::EndBatchRun() {
    StopBatchComposition();
    BatchTuneCount = 0;
    WaitCursor wait;
    Sleep(1000);
}

bool MainPanelDialog::BusyGuard() {
    if (Busy()) {
        RequestStopComposing();
        return false;
    }
    if (BatchRunFlag.load() == 1)
        EndBatchRun();
    return true;
}

void MainPanelDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        activateWindow();
        menu_->popup(event->globalPosition().toPoint());
        return;
    }
    SkinDialog::mousePressEvent(event);
}

void MainPanelDialog::OnLButtonDown(int x, int y) {
    if (handlers_ > 0) {
        if (waitingForExport_ && HitTest(x, y) == kPowerRegion)
            EndAfterExport();
        else
            Beep(100, 100);
        return;
    }
    RunHandler([this, x, y] {
        const int64_t elapsed = Now() - lastClickTime_;
        if (PanelStopPending.load() == 1 && BatchRunFlag.load() == 1) {
            // The run was asked to stop and has not ended yet: a click only asks again.
            StopRequestFlag = 1;
            return;
        }
        PanelStopPending = 0;
        pressedRegion_ = HitTest(x, y);
        const RegionKey* key = KeyOfRegion(pressedRegion_);
        if (key)
            ShowOn(key->controlId, key->pressed);
        switch (pressedRegion_) {
        case kComposePlayRegion:
            if (AppMode.load() == kModeCompose) {
                ToggleBatchComposition(elapsed);
            } else {
                WaitCursor wait;
                Play(true);
            }
            break;
        case kNextRegion:
            NextTune();
            display_.SetStatus("");
            break;
        case kPreviousRegion:
            PreviousTune();
            display_.SetStatus("");
            break;
        case kPowerRegion:
            DrawLabels();
            if (PlayingFlag.load() == 1) {
                ShowNumberedError(1030);
                ShowOn(key->controlId, key->normal);
                OnPaint();
            } else {
                Shutdown();
            }
            break;
        default:
            break;
        }
        DrawLabels();
        lastClickTime_ = Now();
    });
}

void MainPanelDialog::OnLButtonUp(int, int) {
    if (handlers_ > 0)
        return;
    RunHandler([this] {
        const int region = pressedRegion_;
        pressedRegion_ = -1;
        if (const RegionKey* key = KeyOfRegion(region);
            key && region != kPowerRegion && region != kModeRegion)
            ShowOn(key->controlId, key->normal);
        switch (region) {
        case kHelpRegion:
            OpenHelp();
            break;
        case kTimerRegion:
            OpenTimer();
            break;
        case kStyleRegion:
            OpenStyleSelection();
            break;
        case kModeRegion:
            CycleMode();
            break;
        case kSettingRegion:
            OpenSettings();
            break;
        case kConvertEditRegion:
            if (AppMode.load() == kModeConvert)
                ConvertFile();
            else if (AppMode.load() == kModeEdit)
                EditFile();
            break;
        default:
            break;
        }
        if (region != -1)
            OnPaint();
    });
}

void MainPanelDialog::ToggleBatchComposition(int64_t elapsedSeconds) {
    // A second click right after the first gives the run a moment to get going or to stop.
    if (elapsedSeconds <= kQuickClickSeconds) {
        WaitCursor wait;
        Sleep(1000);
    }
    // A run the user starts says once that its tunes cannot be played.
    if (BatchRunFlag.load() == 0)
        MidiOutDevice::ForgetNoDeviceReported();
    composer_->StartStop();
    // Once no run goes on, nothing of its last tune stays on the display.
    if (BatchRunFlag.load() == 0)
        display_.ClearStatusAndDetail();
    OnPaint();
}

void MainPanelDialog::NextTune() {
    if (!BusyGuard())
        return;
    int tune = LoadSetting(AppSettings.TuneNumber);
    if (tune < 99)
        StoreSetting(AppSettings.TuneNumber, ++tune);
    display_.ShowOutputFileName(tune);
    SetTitleWithTuneNumber();
}

void MainPanelDialog::PreviousTune() {
    if (!BusyGuard())
        return;
    int tune = LoadSetting(AppSettings.TuneNumber);
    if (tune > 0)
        StoreSetting(AppSettings.TuneNumber, --tune);
    display_.ShowOutputFileName(tune);
    SetTitleWithTuneNumber();
}

void MainPanelDialog::OpenHelp() {
    // Help opens even while a tune is composed or played.
    BusyGuard();
    emit helpRequested();
}

void MainPanelDialog::OpenTimer() {
    if (BusyGuard())
        OpenTimerFromPanel(this);
}

void MainPanelDialog::OpenStyleSelection() {
    display_.ClearStatusAndDetail();
    const int mode = AppMode.load();
    if (BusyGuard() && mode != kModeEdit) {
        // A run that was just ended may still be finishing a tune from the styles the dialog edits.
        if (composer_->Running()) {
            RequestStopComposing();
        } else {
            OpenStyleSelectionFromPanel(this);
            update();
        }
    }
    if (mode == kModeCompose) {
        display_.SetStatus(std::to_string(CountSelectedStyles()) + " styles are selected.");
        display_.SetDetail("");
    } else if (mode == kModeConvert) {
        display_.SetConvertHint(ConvertStyleSelection[0] == 1);
    }
    DrawDisplay();
}

void MainPanelDialog::OpenSettings() {
    if (!BusyGuard())
        return;
    OpenSettingsFromPanel(this);
    if (AppMode.load() == kModeConvert)
        display_.SetConvertHint(ConvertStyleSelection[0] == 1);
    else
        display_.SetTrayHintText(InTray());
    DrawDisplay();
}

void MainPanelDialog::EditFile() {
    if (PlayingFlag.load() == 1) {
        ShowNumberedError(1035);
        return;
    }
    FileDialogRequest request;
    request.defaultExtension = "mid";
    request.filter = kEditFilter;
    const FileDialogAnswer chosen = CurrentPlatform().dialogs->AskOpenFile(request);
    if (!chosen.accepted)
        return;
    OnPaint();
    const std::string workingCopy = EditWorkingCopyPath();
    if (workingCopy.empty() || CopyFileBytes(chosen.path, workingCopy) != 1)
        return;
    CurrentEditSong = std::make_unique<EditSong>(workingCopy);
    // A file that is no song is not edited, and neither is it played: the reader has said why.
    if (CurrentEditSong->song->trackCount == 0) {
        ShowNumberedError(1043);
        CurrentEditSong.reset();
        return;
    }
    lastOutputPath_ = workingCopy;
    if (CurrentEditSong->song->chordCount == 0) {
        WaitCursor wait;
        int windowTicks = 0;
        DetectChordsToMarkers(*CurrentEditSong->song, ProgressStarCallback, ProgressResetCallback,
                              windowTicks);
        CurrentEditSong->song->Refresh(workingCopy);
        CurrentEditSong = std::make_unique<EditSong>(workingCopy);
    } else {
        Sleep(500);
    }
    {
        ChordInputDialog grid(ChordInputModel::kSongMode, CurrentEditSong.get(), ProgramEditorOpeners(),
                              ProgramSongEditorOpeners(), this);
        grid.exec();
    }
    const FileDialogAnswer saved = CurrentPlatform().dialogs->AskSaveFile(request);
    if (!saved.accepted) {
        CurrentEditSong.reset();
        return;
    }
    CurrentEditSong.reset();
    if (CopyFileBytes(workingCopy, saved.path) != 1) {
        // Nothing was saved, so nothing is played as if it had been.
        lastOutputPath_.clear();
        return;
    }
    lastOutputPath_ = saved.path;
    WaitCursor wait;
    Play();
}

void MainPanelDialog::Play(bool asked) {
    if (lastOutputPath_.empty()) {
        ShowNumberedError(1042);
        return;
    }
    ShowOn(1752, 674);
    if (PlayingFlag.load() == 1) {
        if (AppMode.load() == kModeEdit)
            OutputType = kOutputSmfGm;
        // The end of the playback may have ended the preview meanwhile; that is no error.
        StopOutputPreview(OutputType.load());
        Sleep(1000);
        display_.ClearStatusAndDetail();
        ClearProgressStars();
        OnPaint();
        return;
    }
    // The song editor writes Standard MIDI Files only.
    const int32_t type = AppMode.load() == kModeEdit ? kOutputSmfGm : OutputType.load();
    const bool audio = IsAudioOutputType(type);
    const std::string name = GetFileNameOfPath(lastOutputPath_);
    const std::string playing = name + (audio ? " has been converted!" : " is now playing.");
    display_.SetDetail(playing);
    if (!wavePlayer_)
        wavePlayer_ = std::make_unique<WavePlayer>();
    // The WAVE file a conversion has just written is the conversion's success; only the user's own
    // Play says that it cannot be heard.
    wavePlayer_->out->reportNoOutput = asked;
    previewStarted_ = true;
    // A driver's file is written whether or not it plays (the box has said why not), as a Compose
    // run's tune is.
    if (PreviewOutputFile(type, lastOutputPath_, *wavePlayer_, [this] { NoticePreviewEnd(); }) != 1 &&
        !audio && display_.Snapshot().detail == playing)
        display_.SetDetail(asked ? "" : name + " is saved, not played.");
    OnPaint();
}

// On the playback's thread, after the display was asked to repaint: the wait cursor for a second,
// shown on the panel's own thread.
void MainPanelDialog::NoticePreviewEnd() {
    QMetaObject::invokeMethod(
        this,
        [] {
            WaitCursor::Show(true);
            QTimer::singleShot(1000, qApp, [] { WaitCursor::Show(false); });
        },
        Qt::QueuedConnection);
}

bool MainPanelDialog::Shutdown() {
    WaitCursor wait;
    StopBatchComposition();
    // Refused, the shut-down takes back its own stop; one asked for before it stays with its run.
    const bool stoppingBefore = StopRequestFlag.exchange(1) == 1;
    for (int polls = 0; Busy();) {
        Sleep(100);
        if (++polls >= kShutdownPolls && Busy()) {
            if (!stoppingBefore)
                TakeBackStopRequest();
            ShowNumberedError(1080);
            lastClickTime_ = Now();
            closing_ = false;
            return false;
        }
    }
    Sleep(100);
    Sleep(1500);
    if (Busy() || BatchRunFlag.load() == 1)
        Sleep(1000);
    // The panel is closed like any window, and the close takes the shut-down once more.
    if (!closing_) {
        closing_ = true;
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
    }
    return true;
}

bool MainPanelDialog::EndPanel() {
    closing_ = false;
    ended_ = true;
    emit powerPressed();
    QDialog::done(QDialog::Rejected);
    return true;
}

void MainPanelDialog::EndAfterExport() {
    StopRequestFlag = 1;
    endAfterHandler_ = true;
}

void MainPanelDialog::RunHandler(const std::function<void()>& handler) {
    ++handlers_;
    handler();
    --handlers_;
    if (handlers_ == 0 && std::exchange(endAfterHandler_, false))
        EndAfterHandler();
}

void MainPanelDialog::EndAfterHandler() {
    // One shut-down, the panel closed at its end, not by a close that would take it once more.
    closing_ = true;
    if (Shutdown())
        EndPanel();
}

void MainPanelDialog::OnCancel() {
    if (ended_)
        return;
    if (waitingForExport_) {
        EndAfterExport();
        return;
    }
    if (PlayingFlag.load() == 1) {
        ShowNumberedError(1030);
        return;
    }
    const bool closeAfterShutdown = closing_;
    if (Shutdown() && closeAfterShutdown)
        EndPanel();
}

void MainPanelDialog::OnOK() {
    OnCancel();
}

void MainPanelDialog::OnCmdMsg(int id) {
    const bool inHandler = handlers_ > 0;
    switch (id) {
    case kCommandHidePanel:
        if (inHandler) {
            Beep(100, 100);
            return;
        }
        // Hidden without a tray, the panel could not be shown again.
        if (!InTray()) {
            ShowPlainMessage("There is no task tray: the panel stays shown.");
            return;
        }
        if (!hideNoticeShown_) {
            hideNoticeShown_ = true;
            ShowMessage("Click task tray icon to display again.");
        }
        if (isSignalConnected(QMetaMethod::fromSignal(&MainPanelDialog::hideRequested)))
            emit hideRequested();
        else
            hide();
        break;
    case kCommandQuitId:
        if (waitingForExport_) {
            EndAfterExport();
            return;
        }
        // Refused behind a handler's dialog.
        if (inHandler) {
            Beep(100, 100);
            return;
        }
        if (PlayingFlag.load() == 1) {
            ShowNumberedError(1030);
            return;
        }
        Shutdown();
        break;
    case kCommandHelpId:
        OpenHelp();
        break;
    case kCommandShowId:
        if (isSignalConnected(QMetaMethod::fromSignal(&MainPanelDialog::showRequested)))
            emit showRequested();
        else
            showNormal();
        break;
    default:
        break;
    }
}

bool MainPanelDialog::AnswerDrag(QDropEvent* event) {
    // The panel only reads a dropped file: a copy at most, since after a move the source deletes its
    // file. While a handler runs the drag itself is refused; on X the source takes its answer from
    // the moves, before any drop.
    const bool taken =
        handlers_ == 0 && event->mimeData()->hasUrls() && (event->possibleActions() & Qt::CopyAction);
    dragRefused_ = !taken && handlers_ > 0;
    event->setDropAction(taken ? Qt::CopyAction : Qt::IgnoreAction);
    // The enter of a drag refused for a handler is still taken, with no action: Qt sends the moves and
    // the leave only to a widget that took the enter, so each move is answered afresh and a drag let
    // go here is heard.
    event->setAccepted(taken || (dragRefused_ && event->type() == QEvent::DragEnter));
    return taken;
}

void MainPanelDialog::dragEnterEvent(QDragEnterEvent* event) {
    AnswerDrag(event);
}

void MainPanelDialog::dragMoveEvent(QDragMoveEvent* event) {
    AnswerDrag(event);
}

void MainPanelDialog::dragLeaveEvent(QDragLeaveEvent*) {
    // A drag refused for a handler and let go over the panel beeps, as a key pressed then does.
    if (std::exchange(dragRefused_, false) && rect().contains(mapFromGlobal(QCursor::pos())))
        Beep(100, 100);
}

void MainPanelDialog::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    std::string path;
    if (!urls.isEmpty() && urls.front().isLocalFile())
        path = urls.front().toLocalFile().toStdString();
    const bool taken = AnswerDrag(event);
    dragRefused_ = false;
    if (taken || handlers_ > 0)
        DropFile(path);
}

void MainPanelDialog::DropFile(const std::string& path) {
    // A drop while a handler runs (an export it waits for lets it through) starts nothing.
    if (handlers_ > 0) {
        Beep(100, 100);
        return;
    }
    RunHandler([this, &path] {
        std::error_code error;
        const std::string name = GetFileNameOfPath(path);
        const bool usable = !path.empty() && std::filesystem::is_regular_file(path, error) &&
                            name.size() >= kShortestDroppedName && path.size() <= kLongestDroppedName;
        if (!usable || !IsMidiFileName(path)) {
            ShowNumberedError(1038);
            return;
        }
        if (AppMode.load() == kModeConvert)
            ConvertFile(path);
        else
            ShowNumberedError(1037);
    });
}

} // namespace zep
