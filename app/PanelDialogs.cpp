#include "app/PanelDialogs.h"

#include "app/SettingDialogs.h"
#include "app/TimerSetDialog.h"
#include "music/common/Messages.h"

namespace zep {

void OpenSettingsFromPanel(QWidget* panel) {
    OpenCommonSettings(panel);
}

void OpenTimerFromPanel(QWidget* panel) {
    OpenTimerDialog(panel);
}

// Until the style selection dialog is in, the key says so rather than doing nothing.
void OpenStyleSelectionFromPanel(QWidget*) {
    ShowPlainMessage("The style selection dialog is not in this version yet.");
}

} // namespace zep
