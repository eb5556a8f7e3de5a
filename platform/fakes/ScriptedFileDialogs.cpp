/*
 * The three kinds of dialog draw on one queue of answers through Next, so a scripted answer goes
 * to whichever dialog is asked for next, whatever its kind. Requests tells afterwards which kinds
 * were asked.
 */
#include "platform/fakes/ScriptedFileDialogs.h"

namespace zep {

FileDialogAnswer ScriptedFileDialogs::AskOpenFile(const FileDialogRequest& request) {
    return Next(Kind::Open, request);
}

FileDialogAnswer ScriptedFileDialogs::AskSaveFile(const FileDialogRequest& request) {
    return Next(Kind::Save, request);
}

FileDialogAnswer ScriptedFileDialogs::AskFolder(const FileDialogRequest& request) {
    return Next(Kind::Folder, request);
}

void ScriptedFileDialogs::ScriptChoice(const std::string& path, int filterIndex) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(FileDialogAnswer{true, path, 0, filterIndex});
}

void ScriptedFileDialogs::ScriptCancel(int extendedError) {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(FileDialogAnswer{false, "", extendedError});
}

std::vector<ScriptedFileDialogs::Asked> ScriptedFileDialogs::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
}

FileDialogAnswer ScriptedFileDialogs::Next(Kind kind, const FileDialogRequest& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Kept before the script is looked at, so a request is recorded even when no answer is left.
    asked_.push_back(Asked{kind, request});
    if (answers_.empty())
        return {};
    FileDialogAnswer answer = answers_.front();
    answers_.pop_front();
    // A choice scripted with 0 takes the request's entry, or the first when the request names
    // none: a request with 3 gives 3, one with 0 gives 1.
    if (answer.accepted && answer.filterIndex == 0)
        answer.filterIndex = request.filterIndex > 0 ? request.filterIndex : 1;
    return answer;
}

} // namespace zep
