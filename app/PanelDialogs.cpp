/*
 * Forwards the panel's keys to the settings, timer and style selection dialogs, with the panel as
 * their parent.
 */
#include "app/PanelDialogs.h"

#include "app/SettingDialogs.h"
#include "app/TimerSetDialog.h"
#include "editors/common/StyleEditing.h"
#include "editors/style/DialogOpeners.h"
#include "editors/style/StyleSelectionDialog.h"

namespace zep {

void OpenSettingsFromPanel(QWidget* panel) {
    OpenCommonSettings(panel);
}

void OpenTimerFromPanel(QWidget* panel) {
    OpenTimerDialog(panel);
}

void OpenStyleSelectionFromPanel(QWidget* panel) {
    // Declared before the dialog, so it is destroyed after it.
    StyleEditingScope editing;
    StyleSelectionDialog dialog(ProgramEditorOpeners(), panel);
    dialog.exec();
}

} // namespace zep
