#include "app/ConversionDialogs.h"

#include "app/MobileDialogSelectChanel.h"
#include "convert/ConversionUi.h"

#include <QApplication>
#include <QThread>

namespace zep {

namespace {

// Runs the call on the interface thread and waits for it there when the caller is a worker.
template <class Call> void OnInterfaceThread(Call call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread())
        call();
    else
        QMetaObject::invokeMethod(app, call, Qt::BlockingQueuedConnection);
}

class ConversionDialogs : public ConversionUi {
public:
    VoiceRange SelectVoices(const VoiceSelectionRequest& request) override {
        VoiceRange range;
        OnInterfaceThread([&] {
            MobileDialogSelectChanel dialog(request, QApplication::activeWindow());
            dialog.exec();
            range = dialog.Range();
        });
        return range;
    }
    // The copyright and melody-mail dialogs are not in yet: as without any dialog, nothing is asked.
    void EditCopyright(MobileData&) override {}
    void ShowMelodyMailText(const std::string&) override {}
};

ConversionDialogs dialogs;

} // namespace

void InstallConversionDialogs() {
    InstallConversionUi(&dialogs);
}

void RemoveConversionDialogs() {
    InstallConversionUi(nullptr);
}

} // namespace zep
