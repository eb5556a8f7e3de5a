#pragma once

#include <QObject>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace zep {

// The tray menu "TaskTray" (menu 777) and its commands, which go to the panel's command handler.
inline constexpr int kTrayMenuId = 777;
inline constexpr int kCommandQuit = 32800;
inline constexpr int kCommandHelp = 32801;
inline constexpr int kCommandShowPanel = 32802;

// The program's icon in the system tray, with the tip "ZEP": a click shows the panel, the context
// menu offers Show Panel, Help and Quit. Many desktops have no tray; then nothing is shown and the
// panel stays an ordinary window.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    // Puts the icon in the tray when there is one.
    void Add();
    void Remove();
    // True while the icon is in a tray the user can reach.
    bool InTray() const;
    QMenu& Menu() { return *menu_; }

signals:
    void Command(int id);

private:
    std::unique_ptr<QMenu> menu_;
    QSystemTrayIcon* icon_ = nullptr;
};

} // namespace zep
