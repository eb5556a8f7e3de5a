/*
 * Runs the conversions' dialogs modally, each through RunOnUiThread with the active window as
 * parent. One static object serves all requests between InstallAppConversionUi and
 * UninstallAppConversionUi.
 */
#include "app/AppConversionUi.h"

#include "app/CopyrightDialog.h"
#include "app/MelodyMailTextDialog.h"
#include "app/UiThread.h"

#include <QApplication>

namespace zep {

// Not asked while HasVoiceSelection is false.
VoiceRange AppConversionUi::SelectVoices(const VoiceSelectionRequest&) {
    return {};
}

void AppConversionUi::EditCopyright(MobileData& song) {
    RunOnUiThread([&song] {
        CopyrightDialog dialog(QApplication::activeWindow());
        dialog.song = &song;
        dialog.exec();
    });
}

void AppConversionUi::ShowMelodyMailText(const std::string& textPath) {
    RunOnUiThread([&textPath] { ShowMelodyMailTextDialog(textPath, QApplication::activeWindow()); });
}

namespace {
AppConversionUi appUi;
} // namespace

void InstallAppConversionUi() {
    InstallConversionUi(&appUi);
}

void UninstallAppConversionUi() {
    // Clears the registration only while it still points to this object, so an interface installed
    // in the meantime stays in place.
    if (CurrentConversionUi() == &appUi)
        InstallConversionUi(nullptr);
}

} // namespace zep
