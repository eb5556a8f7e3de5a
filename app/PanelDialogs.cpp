#include "app/PanelDialogs.h"

#include "music/Messages.h"

namespace zep {

// Until their dialogs are in, the keys say so rather than doing nothing.

void OpenSettingsFromPanel(QWidget*) {
    ShowPlainMessage("The settings dialog is not in this version yet.");
}

void OpenTimerFromPanel(QWidget*) {
    ShowPlainMessage("The timer dialog is not in this version yet.");
}

void OpenStyleSelectionFromPanel(QWidget*) {
    ShowPlainMessage("The style selection dialog is not in this version yet.");
}

} // namespace zep
