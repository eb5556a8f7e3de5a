/*
 * Turns both menu choices and icon clicks into one Command signal carrying a command number, so
 * that a receiver needs a single handler.
 */
#include "app/TrayIcon.h"

#include "app/AppIcon.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>

namespace zep {

TrayIcon::TrayIcon(QObject* parent)
    : QObject(parent), menu_(std::make_unique<QMenu>(QStringLiteral("TaskTray"))) {
    const std::pair<const char*, int> items[] = {
        {"Show Panel", kCommandShowPanel}, {"Help", kCommandHelp}, {"Quit", kCommandQuit}};
    for (const auto& [caption, id] : items) {
        QAction* action = menu_->addAction(QString::fromLatin1(caption));
        action->setData(id);
        // The id is copied into the lambda, since the loop's variables are gone by the time the
        // action fires.
        connect(action, &QAction::triggered, this, [this, id = id] { emit Command(id); });
    }
    icon_ = new QSystemTrayIcon(MakeAppIcon(), this);
    icon_->setToolTip(QStringLiteral("ZEP"));
    // QSystemTrayIcon does not take ownership of the menu; menu_ keeps it.
    icon_->setContextMenu(menu_.get());
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            emit Command(kCommandShowPanel);
    });
}

TrayIcon::~TrayIcon() {
    // Hidden first, because the members, the menu among them, are destroyed before the QObject
    // base deletes icon_.
    Remove();
}

void TrayIcon::Add() {
    if (QSystemTrayIcon::isSystemTrayAvailable())
        icon_->show();
}

void TrayIcon::Remove() {
    icon_->hide();
}

bool TrayIcon::InTray() const {
    return icon_->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace zep
