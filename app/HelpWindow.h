#pragma once

#include <filesystem>
#include <memory>

class QTextBrowser;

namespace zep {

// The program's help: its own HTML pages in the "help" folder of the program folder, opened at
// "top.htm" in a window of their own that stays until the program ends.
class HelpWindow {
public:
    HelpWindow();
    ~HelpWindow();
    HelpWindow(const HelpWindow&) = delete;
    HelpWindow& operator=(const HelpWindow&) = delete;

    // Shows the top page; a missing page is reported with its path and false returned.
    bool Show(const std::filesystem::path& programFolder);
    void Close();
    // Null until the window was first shown.
    QTextBrowser* Browser() const { return browser_.get(); }

private:
    std::unique_ptr<QTextBrowser> browser_;
};

} // namespace zep
