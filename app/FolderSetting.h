#pragma once

#include <string>

class QWidget;

namespace zep {

// Stores a chosen folder in a folder setting with its separator: "/" is added unless it is last
// already, so the root stays "/". An empty choice and one too long for the field leave the field
// as it was, the second with a message. True when stored.
bool StoreFolderSetting(char (&field)[256], const std::string& chosen);

// The folder browser from the field's folder; a choice replaces the field. True when it did.
bool ChooseSettingFolder(QWidget* owner, char (&field)[256]);

} // namespace zep
