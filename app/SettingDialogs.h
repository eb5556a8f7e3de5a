#pragma once

#include "app/SettingDialog.h"

namespace zep {

// The Common Setting dialog of the panel's Setting key and the dialogs it leads to.
class CommonSettingDialog : public SettingDialog {
public:
    explicit CommonSettingDialog(QWidget* parent = nullptr);
};

// The output, style and work folders, each chosen by the key of its name.
class FolderSettingsDialog : public SettingDialog {
public:
    explicit FolderSettingsDialog(QWidget* parent = nullptr);
};

class FunctionSettingDialog : public SettingDialog {
public:
    explicit FunctionSettingDialog(QWidget* parent = nullptr);
};

class DisplaySettingDialog : public SettingDialog {
public:
    explicit DisplaySettingDialog(QWidget* parent = nullptr);
};

class RingtoneSettingDialog : public SettingDialog {
public:
    explicit RingtoneSettingDialog(QWidget* parent = nullptr);
};

class ComposeModeSettingDialog : public SettingDialog {
public:
    explicit ComposeModeSettingDialog(QWidget* parent = nullptr);
};

class ConvertSettingDialog : public SettingDialog {
public:
    explicit ConvertSettingDialog(QWidget* parent = nullptr);
};

class RandomStyleSettingDialog : public SettingDialog {
public:
    explicit RandomStyleSettingDialog(QWidget* parent = nullptr);
};

// Runs the Common Setting dialog modally.
void OpenCommonSettings(QWidget* parent);

} // namespace zep
