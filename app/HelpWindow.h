#pragma once

#include <filesystem>
#include <memory>

class QTextBrowser;
class QWidget;

namespace zep {

// The program's help: its own HTML pages in the "help" folder of the program folder, opened at
// "top.htm" in a window of their own that stays until the program ends or the user closes it (Esc,
// Ctrl+W).
class HelpWindow {
public:
    HelpWindow();
    ~HelpWindow();
    HelpWindow(const HelpWindow&) = delete;
    HelpWindow& operator=(const HelpWindow&) = delete;

    // Shows the top page in front, opening the window beside the panel (when one is given and shown),
    // clear of its keys; a missing page is reported with its path and false returned.
    bool Show(const std::filesystem::path& programFolder, const QWidget* panel = nullptr);
    void Close();
    // Null until the window was first shown.
    QTextBrowser* Browser() const { return browser_.get(); }

private:
    std::unique_ptr<QTextBrowser> browser_;
};

} // namespace zep
