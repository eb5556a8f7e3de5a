#include "app/TimerStart.h"

#include "app/ComposerApp.h"
#include "app/MainPanelDialog.h"
#include "compose/run/TimerThread.h"
#include "editors/common/StyleEditing.h"

#include <QMetaObject>

#include <atomic>
#include <memory>

namespace zep {

void StartTimerThread() {
    ComposerApp* app = ComposerApp::Instance();
    if (!app)
        return;
    // Closed when the shut-down begins: a start posted just before must not run during its wait.
    auto open = std::make_shared<std::atomic<bool>>(true);
    TimerThread::Hooks hooks;
    hooks.keepDisplayAwake = [app] { app->KeepDisplayAwake(); };
    // Runs are started on the UI thread, like the Compose key's, so that the two never race. While
    // a style editor is open the start waits: the timer asks again every second of its minute.
    hooks.startRun = [app, open] {
        QMetaObject::invokeMethod(
            app,
            [app, open] {
                if (!open->load() || StyleEditingScope::Active() || !app->Composer().StartTimedRun())
                    return;
                // A timed run begins at tune 0: the title says so, also when the run composes nothing.
                if (auto* panel = qobject_cast<MainPanelDialog*>(app->Panel()))
                    panel->SetTitleWithTuneNumber();
            },
            Qt::QueuedConnection);
    };
    auto timer = std::make_shared<TimerThread>(std::move(hooks));
    timer->Start();
    app->AddWorkerThread({[timer, open] {
                              open->store(false);
                              timer->RequestStop();
                          },
                          [timer] { return timer->Running(); }, [timer] { timer->Join(); }});
}

} // namespace zep
