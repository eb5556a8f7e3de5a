#pragma once

class QWidget;

namespace zep {

// The dialogs the main panel's keys open, each run modally over the panel.
void OpenSettingsFromPanel(QWidget* panel);
void OpenTimerFromPanel(QWidget* panel);
void OpenStyleSelectionFromPanel(QWidget* panel);

} // namespace zep
