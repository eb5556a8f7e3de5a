#pragma once

#include "app/HelpWindow.h"
#include "app/RecentFileList.h"
#include "app/ScreenSaverInhibit.h"
#include "compose/run/BatchComposer.h"
#include "music/common/ComposeDisplay.h"
#include "platform/SingleInstanceLock.h"

#include <QObject>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class QWidget;

namespace zep {

class TerminationSignals;
class TrayIcon;

struct ComposerAppOptions {
    std::filesystem::path instanceLock = DefaultInstanceLockPath();
    // Tests run without the desktop's screen saver and leave the process's signals alone.
    bool inhibitScreenSaver = true;
    bool catchTerminationSignals = true;
};

// A thread that must have ended before the settings are saved: asked to stop, waited for, joined.
struct WorkerThread {
    std::function<void()> requestStop;
    std::function<bool()> running;
    std::function<void()> join;
};

// The application: start-up, the main panel while it is open, and the shut-down that saves the
// settings. One running copy per user.
class ComposerApp : public QObject {
    Q_OBJECT
public:
    explicit ComposerApp(ComposerAppOptions options = {});
    ~ComposerApp() override;

    // The copy that started; null before and after.
    static ComposerApp* Instance();

    // The whole start-up, ending with the panel shown. False when another copy runs or the program
    // cannot run from its folder; nothing is left running then.
    bool InitInstance(std::span<const std::string> arguments);
    // Runs until the panel closes, the session ends or the program is told to terminate, then shuts
    // down. Returns the exit code.
    int RunPanel();
    // Start-up, the run and the exit; the exit code.
    int Run(std::span<const std::string> arguments);
    // Stops and joins the composer and the registered threads, closes the panel, saves the settings,
    // then lets go of the tray, the screen saver and the single-instance lock. Runs once.
    void Shutdown();
    // Frees the arguments.
    int ExitInstance();

    // Ends the run through the shut-down.
    void RequestQuit();
    // The same when the system or the end of the session ends the program: no box waits for an
    // answer meanwhile, each is printed to stderr.
    void EndUnattended();
    void ShowPanel();
    // Hides the panel to the tray; without a tray it stays shown, never out of reach.
    void HidePanel();
    void ShowHelp();
    // The commands of the tray menu.
    void HandleTrayCommand(int id);
    // Keeps the monitor awake for the rest of the run; any thread.
    void KeepDisplayAwake();

    BatchComposer& Composer() { return composer_; }
    void AddWorkerThread(WorkerThread worker);

    QWidget* Panel() const { return panel_.get(); }
    const std::filesystem::path& SettingsFilePath() const { return settingsFilePath_; }
    TrayIcon& Tray() { return *tray_; }
    HelpWindow& Help() { return help_; }
    RecentFileList& RecentFiles() { return recentFiles_; }
    bool ScreenSaverInhibited() const { return inhibit_.Held(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The composer's display while no panel reports: it keeps the monitor awake.
    class AwakeDisplay : public ComposeDisplay {
    public:
        explicit AwakeDisplay(ComposerApp& app) : app_(app) {}
        void KeepDisplayAwake() override { app_.KeepDisplayAwake(); }

    private:
        ComposerApp& app_;
    };

    // The one place that says which window the main panel is.
    std::unique_ptr<QWidget> CreateMainPanel();
    void StopWorkers();

    ComposerAppOptions options_;
    SingleInstanceLock lock_;
    ScreenSaverInhibit inhibit_;
    AwakeDisplay display_{*this};
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<TerminationSignals> signals_;
    HelpWindow help_;
    RecentFileList recentFiles_;
    BatchComposer composer_;
    std::vector<WorkerThread> workers_;
    std::unique_ptr<QWidget> panel_;
    std::filesystem::path programFolder_;
    std::filesystem::path settingsFilePath_;
    bool started_ = false;
    bool shutDown_ = false;
    bool unattended_ = false;
};

} // namespace zep
