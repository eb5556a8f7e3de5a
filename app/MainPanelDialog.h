#pragma once

#include "app/PanelDisplay.h"
#include "skin/SkinDialog.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QMenu;

namespace zep {

class BatchComposer;
class WavePlayer;

// The menu of a right click on the panel ("Main Panel", 778) and its commands; the tray menu (777)
// sends its commands here too.
inline constexpr int kPanelMenuId = 778;
inline constexpr int kCommandHidePanel = 32799;

// The panel's click regions, as HitTest gives them. The first is Compose in Compose mode and Play in the
// others; the last, Convert or Edit, is there only outside Compose mode.
enum PanelRegion : int {
    kComposePlayRegion = 1,
    kNextRegion,
    kPreviousRegion,
    kHelpRegion,
    kTimerRegion,
    kStyleRegion,
    kModeRegion,
    kSettingRegion,
    kPowerRegion,
    kConvertEditRegion,
};

// The program's main window: the skinned panel with its ten keys, its three-line display and its
// three modes, Compose, Edit and Convert.
class MainPanelDialog : public SkinDialog {
    Q_OBJECT
public:
    // Without a composer of the application's the panel keeps one of its own.
    explicit MainPanelDialog(BatchComposer* composer = nullptr, QWidget* parent = nullptr);
    ~MainPanelDialog() override;

    // The click region of a point in the mode, 1..10, or -1.
    static int HitTest(int mode, int x, int y);
    int HitTest(int x, int y) const;

    void CycleMode();
    void SetComposeModeCaption();
    void SetEditModeCaption();
    void SetConvertModeCaption();
    void SetTitleWithTuneNumber();

    PanelDisplay& Display() { return display_; }
    const std::string& LastOutputPath() const { return lastOutputPath_; }

    // The commands of the keys and the menus.
    // Asked is the user's own Play; the drivers' Play at their end says less when nothing sounds.
    void Play(bool asked = false);
    void NextTune();
    void PreviousTune();
    void OpenHelp();
    void OpenTimer();
    void OpenStyleSelection();
    void OpenSettings();
    // The shut-down wait; false after 1080, with the time of the refusal in the click time.
    bool Shutdown();
    void ConvertFile(std::optional<std::string> path = std::nullopt);
    void EditFile();
    void OnCmdMsg(int id);
    // A file dropped on the panel, by its local path; empty for anything that is not a local file.
    void DropFile(const std::string& path);
    QMenu& PanelMenu() { return *menu_; }
    // Tells whether the program's icon is in a tray the user can reach; without one (or without
    // this) Hide Panel is refused.
    void SetTrayCheck(std::function<bool()> trayShown) { trayShown_ = std::move(trayShown); }

    static int OpenInputFileDialog(std::string& path);
    static int SaveOutputFileDialog(const std::string& inputPath, std::string& outputPath);

    void PaintCaptionsOn(const QWidget* control, QPainter& painter) const override;

signals:
    // The panel has closed through its shut-down.
    void powerPressed();
    void helpRequested();
    void hideRequested();
    void showRequested();

protected:
    void OnInitDialog() override;
    void OnPaint() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnCancel() override;
    void OnOK() override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Runs a handler of the user's input, counted, so that a click or a menu command arriving meanwhile
    // (from behind a modal dialog the handler opened, or while it waits for an export) is turned away.
    // An end asked for during an export is taken here, once the last handler is over.
    void RunHandler(const std::function<void()>& handler);

    // Answers a drag over the panel, or its drop; true when the panel takes it.
    bool AnswerDrag(QDropEvent* event);
    void InitialLayout();
    void PlaceComposeButton(bool composeMode);
    void DrawLabels();
    void DrawDisplay();
    // Runs on the panel's thread for a repaint a worker asked for.
    void ApplyDisplayRequest();
    void PaintLabels(const QWidget* control, QPainter& painter) const;
    void PaintDisplay(QPainter& painter) const;
    void ShowOn(int controlId, int bitmapId);
    // The common start of the handlers; false when the handler ends there.
    bool BusyGuard();
    void EndBatchRun();
    void ToggleBatchComposition(int64_t elapsedSeconds);
    void Sleep(int ms);
    void ConvertCommandLine();
    bool ConvertFormat(const std::string& inputPath);
    bool ConvertStyle(const std::string& inputPath);
    void ConvertWave(const std::string& inputPath);
    // Told by a preview that ended by itself, on the playback's thread.
    void NoticePreviewEnd();
    // The phone family a WAVE file is made into a ringtone for.
    int ChooseRingVoiceFamily();
    int64_t Now() const;
    bool EndPanel();
    // Power, the close box, Enter, Esc or Quit while a handler waits for an export: the export stops
    // now and keeps the old file, the program ends once the handler is over.
    void EndAfterExport();
    // That end, with one shut-down; refused (a run that will not stop), the program goes on.
    void EndAfterHandler();
    bool InTray() const { return trayShown_ && trayShown_(); }

    BatchComposer* composer_;
    std::unique_ptr<BatchComposer> ownComposer_;
    std::unique_ptr<WavePlayer> wavePlayer_;
    std::unique_ptr<QMenu> menu_;
    std::function<bool()> trayShown_;
    PanelDisplay display_;
    std::string lastOutputPath_;
    int pressedRegion_ = -1;
    int handlers_ = 0;
    // The drag over the panel was refused because a handler ran.
    bool dragRefused_ = false;
    // While a handler waits for an audio export rendering beside the panel: no dialog of it is open.
    bool waitingForExport_ = false;
    bool endAfterHandler_ = false;
    int64_t lastClickTime_ = 0;
    bool hideNoticeShown_ = false;
    bool closing_ = false;
    // The panel has ended: a close arriving during the program's end takes no second shut-down.
    bool ended_ = false;
    bool previewStarted_ = false;
    std::atomic<bool> repaintPending_{false};
};

// True for a name ending in ".mid" in any case of the three letters.
bool IsMidiFileName(const std::string& path);

} // namespace zep
