#include "app/ComposerApp.h"

#include "app/AppConversionUi.h"
#include "app/AppIcon.h"
#include "app/ChannelRoleDialog.h"
#include "app/CommandLine.h"
#include "app/MainPanelDialog.h"
#include "app/QtMessageSink.h"
#include "app/SettingsFile.h"
#include "app/StartupDefaults.h"
#include "app/TerminationSignals.h"
#include "app/TimerStart.h"
#include "app/TrayIcon.h"
#include "compose/shared/BatchControl.h"
#include "convert/audio/AudioExport.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/Messages.h"
#include "music/common/PathHelpers.h"
#include "music/common/UserFiles.h"
#include "music/common/WorkFiles.h"
#include "platform/ProgramFolder.h"
#include "platform/UserFolders.h"
#include "skin/SkinBitmaps.h"
#include "skin/WaitCursor.h"
#include "style/StyleSourceLoading.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QSessionManager>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <thread>

namespace zep {

namespace {

constexpr int kAlreadyRunning = 1045;
constexpr int kProgramInRoot = 1063;
// How often the shut-down looks whether a stopped thread has ended, answering its boxes meanwhile.
constexpr auto kWorkerPoll = std::chrono::milliseconds(10);
// How long a terminated program may take to end through its shut-down.
constexpr auto kTerminationGrace = std::chrono::milliseconds(1500);

ComposerApp* runningApp = nullptr;

} // namespace

ComposerApp::ComposerApp(ComposerAppOptions options) : options_(std::move(options)) {}

ComposerApp::~ComposerApp() {
    Shutdown();
}

ComposerApp* ComposerApp::Instance() {
    return runningApp;
}

bool ComposerApp::InitInstance(std::span<const std::string> arguments) {
    switch (lock_.TryLock(options_.instanceLock)) {
    case SingleInstanceLock::Result::HeldElsewhere:
        ShowNumberedError(kAlreadyRunning);
        return false;
    case SingleInstanceLock::Result::Unavailable:
        // Without a lock file there is no telling; running is better than refusing.
        std::fprintf(stderr, "ZEP: %s\n", lock_.Problem().c_str());
        break;
    case SingleInstanceLock::Result::Acquired:
        break;
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Varlow_Reg"));
    QCoreApplication::setApplicationName(QStringLiteral("ZEP"));

    programFolder_ = GetProgramFolder();
    if (programFolder_.string().size() > kLongestProgramFolder) {
        ShowMessage("ZEP cannot start from this folder: its path is longer than " +
                    std::to_string(kLongestProgramFolder) +
                    " bytes, too long for the folder settings.\nMove the program to a folder with a "
                    "shorter path.\n\n" +
                    programFolder_.string());
        lock_.Release();
        return false;
    }
    started_ = true;
    runningApp = this;

    tray_ = std::make_unique<TrayIcon>();
    connect(tray_.get(), &TrayIcon::Command, this, &ComposerApp::HandleTrayCommand);
    tray_->Add();
    // Installed for all users, the program folder is not the user's, not even root's: the settings and
    // the tunes go to the user's own folders, and so do the files the editors change where the folder
    // takes none.
    const bool programFolderWritable = FolderIsWritable(programFolder_);
    const UserPlaces user = CurrentUserPlaces();
    const SettingsPlaces places =
        ChooseSettingsPlaces(programFolder_, IsUsersOwnProgramFolder(programFolder_), user);
    UseUserFilePlaces({!programFolderWritable, UserDataFolder(user)});
    settingsFilePath_ = places.writeTo;
    UseDefaultFolder(places.defaultFolder);
    if (places.defaultFolder != programFolder_) {
        std::error_code error;
        std::filesystem::create_directories(places.defaultFolder, error);
    }
    // A folder of PNG files named by bitmap id beside the program replaces the drawn skin.
    LoadSkinBitmaps(programFolder_ / "skin");
    if (options_.inhibitScreenSaver)
        KeepDisplayAwake();
    recentFiles_.Load();
    if (programFolder_ == programFolder_.root_path())
        ShowNumberedError(kProgramInRoot);
    if (places.FirstSettings())
        ReadFirstSettingsFile(places.readFrom);
    else
        ReadSettingsFile(places.readFrom);
    InitStartupDefaults();
    StartAudioExport({});
    CommandLineArgs = SplitCommandLine(arguments);
    AppMode = kModeCompose;
    SetComposeDisplay(&display_);
    InstallChannelRoleDialog();
    InstallCoreWaitCursor();
    InstallAppConversionUi();

    if (options_.catchTerminationSignals) {
        signals_ = std::make_unique<TerminationSignals>();
        connect(signals_.get(), &TerminationSignals::Received, this, &ComposerApp::EndUnattended);
        // A handler that holds the UI thread (a pause, a stuck key) must not hold the end: the
        // settings are saved from the signal's own thread, what this start made in the temporary
        // folder goes, and the program ends.
        signals_->SetFallback(
            [this] {
                QtMessageSink::SetUnattended(true);
                SaveSettingsFile(settingsFilePath_);
                RemoveFreshWorkFolders(kWorkFiles);
            },
            kTerminationGrace);
    }
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Hidden to the tray, the panel is no reason to end; the help window closing neither.
        gui->setQuitOnLastWindowClosed(false);
        connect(gui, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { EndUnattended(); });
    }

    panel_ = CreateMainPanel();
    panel_->setWindowIcon(MakeAppIcon());
    panel_->installEventFilter(this);
    QtMessageSink::KeepBoxesClearOf(panel_.get());
    if (auto* dialog = qobject_cast<QDialog*>(panel_.get()))
        connect(dialog, &QDialog::finished, this, &ComposerApp::RequestQuit);
    panel_->show();
    StartTimerThread();
    return true;
}

std::unique_ptr<QWidget> ComposerApp::CreateMainPanel() {
    auto panel = std::make_unique<MainPanelDialog>(&composer_);
    connect(panel.get(), &MainPanelDialog::powerPressed, this, &ComposerApp::RequestQuit);
    connect(panel.get(), &MainPanelDialog::helpRequested, this, &ComposerApp::ShowHelp);
    connect(panel.get(), &MainPanelDialog::hideRequested, this, &ComposerApp::HidePanel);
    connect(panel.get(), &MainPanelDialog::showRequested, this, &ComposerApp::ShowPanel);
    panel->Display().SetKeepAwake([this] { KeepDisplayAwake(); });
    panel->SetTrayCheck([this] { return tray_ && tray_->InTray(); });
    return panel;
}

bool ComposerApp::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_.get() && event->type() == QEvent::Close) {
        // A panel that refuses to close stays shown; one that closed ends the run.
        QTimer::singleShot(0, this, [this] {
            if (panel_ && !panel_->isVisible())
                RequestQuit();
        });
    }
    return QObject::eventFilter(watched, event);
}

int ComposerApp::RunPanel() {
    if (!started_)
        return 1;
    if (!shutDown_)
        QCoreApplication::exec();
    Shutdown();
    return 0;
}

int ComposerApp::Run(std::span<const std::string> arguments) {
    if (!InitInstance(arguments))
        return 1;
    int code = RunPanel();
    ExitInstance();
    return code;
}

void ComposerApp::RequestQuit() {
    // A long conversion that the panel's thread waits for, pumping events, ends with the run.
    if (!shutDown_)
        StopRequestFlag = 1;
    QCoreApplication::quit();
}

void ComposerApp::EndUnattended() {
    // No one is there to answer a box: what would have been shown goes to stderr.
    QtMessageSink::SetUnattended(true);
    unattended_ = true;
    // The end first: a run starting meanwhile keeps the stop instead of taking it back.
    if (!shutDown_) {
        ProgramEndFlag = 1;
        StopRequestFlag = 1;
    }
    // Not through quit(), which closes the panel as the user would: its shut-down waits, and while a
    // tune plays it refuses, which would cancel the end.
    QCoreApplication::exit(0);
}

void ComposerApp::ShowPanel() {
    if (!panel_)
        return;
    panel_->showNormal();
    panel_->raise();
    panel_->activateWindow();
}

void ComposerApp::HidePanel() {
    if (!panel_)
        return;
    if (tray_ && tray_->InTray())
        panel_->hide();
}

void ComposerApp::ShowHelp() {
    help_.Show(programFolder_, panel_.get());
}

void ComposerApp::HandleTrayCommand(int id) {
    // The panel's own commands decide, so that Quit takes its shut-down.
    if (auto* panel = qobject_cast<MainPanelDialog*>(panel_.get())) {
        panel->OnCmdMsg(id);
        return;
    }
    switch (id) {
    case kCommandShowPanel:
        ShowPanel();
        break;
    case kCommandHelp:
        ShowHelp();
        break;
    case kCommandQuit:
        RequestQuit();
        break;
    default:
        break;
    }
}

void ComposerApp::KeepDisplayAwake() {
    if (options_.inhibitScreenSaver)
        inhibit_.Hold();
}

void ComposerApp::AddWorkerThread(WorkerThread worker) {
    workers_.push_back(std::move(worker));
}

void ComposerApp::StopWorkers() {
    StopBatchComposition();
    BatchTuneCount = 0;
    StopRequestFlag = 1;
    for (WorkerThread& worker : workers_)
        if (worker.requestStop)
            worker.requestStop();
    auto anyRunning = [this] {
        if (composer_.Running())
            return true;
        for (WorkerThread& worker : workers_)
            if (worker.running && worker.running())
                return true;
        return false;
    };
    // A stopping thread may still show a box, which the UI thread must be free to answer. The user's
    // clicks and closes wait, never to act: the program is ending.
    while (anyRunning()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        std::this_thread::sleep_for(kWorkerPoll);
    }
    composer_.Join();
    for (WorkerThread& worker : workers_)
        if (worker.join)
            worker.join();
    workers_.clear();
    // Ended: nothing is left that the stop or the end were for.
    StopRequestFlag = 0;
    ProgramEndFlag = 0;
}

void ComposerApp::Shutdown() {
    if (!started_ || shutDown_)
        return;
    shutDown_ = true;
    StopWorkers();
    if (panel_) {
        panel_->removeEventFilter(this);
        QtMessageSink::KeepBoxesClearOf(nullptr);
        SetComposeDisplay(&display_);
        panel_.reset();
        DestroySkinBitmaps();
    }
    help_.Close();
    SaveSettingsFile(settingsFilePath_);
    StopAudioExport();
    recentFiles_.Save();
    SetComposeDisplay(nullptr);
    InstallChannelRoleAsker({});
    UninstallAppConversionUi();
    signals_.reset();
    inhibit_.Release();
    if (tray_)
        tray_->Remove();
    lock_.Release();
    // A stand-in for the user's work folder is made anew at each start: the one of this start goes.
    RemoveFreshWorkFolders(kWorkFiles);
    UseDefaultFolder({});
    UseUserFilePlaces({});
    if (unattended_)
        QtMessageSink::SetUnattended(false);
    if (runningApp == this)
        runningApp = nullptr;
}

int ComposerApp::ExitInstance() {
    CommandLineArgs.clear();
    return 0;
}

} // namespace zep
