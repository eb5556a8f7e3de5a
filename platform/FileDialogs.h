#pragma once

#include <string>

namespace zep {

struct FileDialogRequest {
    std::string defaultExtension; // without the dot, "mid"
    std::string filter;           // entries separated by '|': "midi files|*.mid|"
    std::string initialPath;      // file or folder to start in, may be empty
    std::string title;
    // The 1-based filter entry shown first; 0 for the first.
    int filterIndex = 0;
};

struct FileDialogAnswer {
    bool accepted = false;
    std::string path;
    // Why a dialog closed without a file; 0 for a plain cancel.
    int extendedError = 0;
    // The 1-based filter entry chosen; 0 when the dialog does not tell.
    int filterIndex = 0;
};

// The open, save and folder dialogs.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual FileDialogAnswer AskOpenFile(const FileDialogRequest& request) = 0;
    virtual FileDialogAnswer AskSaveFile(const FileDialogRequest& request) = 0;
    virtual FileDialogAnswer AskFolder(const FileDialogRequest& request) = 0;
};

// Headless runs have nobody to ask: every dialog is cancelled.
class NoFileDialogs : public FileDialogs {
public:
    FileDialogAnswer AskOpenFile(const FileDialogRequest&) override { return {}; }
    FileDialogAnswer AskSaveFile(const FileDialogRequest&) override { return {}; }
    FileDialogAnswer AskFolder(const FileDialogRequest&) override { return {}; }
};

} // namespace zep
