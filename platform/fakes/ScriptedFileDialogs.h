#pragma once

#include "platform/FileDialogs.h"

#include <deque>
#include <mutex>
#include <vector>

namespace zep {

// Test double: answers from a script in order (cancel once it is empty) and keeps the requests.
class ScriptedFileDialogs : public FileDialogs {
public:
    enum class Kind { Open, Save, Folder };
    struct Asked {
        Kind kind;
        FileDialogRequest request;
    };

    FileDialogAnswer AskOpenFile(const FileDialogRequest& request) override;
    FileDialogAnswer AskSaveFile(const FileDialogRequest& request) override;
    FileDialogAnswer AskFolder(const FileDialogRequest& request) override;

    // The filter entry chosen with the file; 0 answers with the entry the request showed first.
    void ScriptChoice(const std::string& path, int filterIndex = 0);
    void ScriptCancel(int extendedError = 0);
    std::vector<Asked> Requests() const;

private:
    FileDialogAnswer Next(Kind kind, const FileDialogRequest& request);

    mutable std::mutex mutex_;
    std::deque<FileDialogAnswer> answers_;
    std::vector<Asked> asked_;
};

} // namespace zep
