#pragma once

#include "platform/FileDialogs.h"

#include <QStringList>

namespace zep {

// The open, save and folder dialogs of the desktop. Called on the interface thread only.
class QtFileDialogs : public FileDialogs {
public:
    FileDialogAnswer AskOpenFile(const FileDialogRequest& request) override;
    FileDialogAnswer AskSaveFile(const FileDialogRequest& request) override;
    FileDialogAnswer AskFolder(const FileDialogRequest& request) override;
};

// "name|*.ext|name|*.ext|" as the desktop's filter entries "name (*.ext)".
QStringList QtFilterEntries(const std::string& filter);
// The extension a name typed without one takes under the entry: its first pattern's ("mld" of
// "… (*.mld)"), empty for "*.*" and the like.
QString QtFilterSuffix(const QString& entry);

} // namespace zep
