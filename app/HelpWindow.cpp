#include "app/HelpWindow.h"

#include "app/AppIcon.h"
#include "music/common/Messages.h"

#include <QTextBrowser>
#include <QUrl>

namespace zep {

namespace {
constexpr int kFileNotFound = 5;
} // namespace

HelpWindow::HelpWindow() = default;
HelpWindow::~HelpWindow() = default;

bool HelpWindow::Show(const std::filesystem::path& programFolder) {
    std::filesystem::path top = programFolder / "help" / "top.htm";
    std::error_code error;
    if (!std::filesystem::is_regular_file(top, error)) {
        ShowErrorCode(kFileNotFound);
        ShowMessage(top.string());
        return false;
    }
    if (!browser_) {
        browser_ = std::make_unique<QTextBrowser>();
        browser_->setWindowTitle(QStringLiteral("ZEP Help"));
        browser_->setWindowIcon(MakeAppIcon());
        browser_->setOpenExternalLinks(true);
        browser_->resize(640, 560);
    }
    browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(top.string())));
    browser_->show();
    browser_->raise();
    browser_->activateWindow();
    return true;
}

void HelpWindow::Close() {
    if (browser_)
        browser_->close();
}

} // namespace zep
