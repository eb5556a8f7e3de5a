#include "app/HelpWindow.h"

#include "app/AppIcon.h"
#include "app/BesidePanel.h"
#include "music/common/Messages.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

namespace zep {

namespace {
constexpr int kFileNotFound = 5;
// The size the window opens at where the screen has room beside the panel, and the least it is made.
constexpr QSize kHelpSize(640, 560);
constexpr QSize kLeastHelpSize(280, 200);
} // namespace

HelpWindow::HelpWindow() = default;
HelpWindow::~HelpWindow() = default;

bool HelpWindow::Show(const std::filesystem::path& programFolder, const QWidget* panel) {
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
        browser_->setMinimumSize(kLeastHelpSize);
        // Without a window manager there is no close box: the keys are the only way to close it.
        for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
            QObject::connect(new QShortcut(keys, browser_.get()), &QShortcut::activated, browser_.get(),
                             &QWidget::close);
    }
    browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(top.string())));
    if (!browser_->isVisible()) {
        browser_->resize(kHelpSize);
        PlaceBesidePanel(*browser_, panel, kLeastHelpSize);
    }
    browser_->setWindowState(browser_->windowState() & ~Qt::WindowMinimized);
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
