#include "app/ScreenSaverInhibit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariant>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace zep {

namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kObject = "/org/freedesktop/ScreenSaver";
// A desktop that does not answer soon is taken to have no service: start-up must not wait on it.
constexpr int kCallTimeoutMs = 2000;

// Asking for the session bus where none is set up would make the bus library try to launch one.
bool SessionBusConfigured() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    return runtime && ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

QDBusMessage Call(const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kObject, kService, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, kCallTimeoutMs);
}

} // namespace

ScreenSaverInhibit::~ScreenSaverInhibit() {
    Release();
}

void ScreenSaverInhibit::Hold() {
    std::lock_guard lock(mutex_);
    if (cookie_ || !SessionBusConfigured())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kService).value())
        return;
    QDBusMessage reply = Call(QStringLiteral("Inhibit"),
                              {QStringLiteral("ZEP"), QStringLiteral("Composing and playing tunes")});
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1)
        cookie_ = reply.arguments().front().toUInt();
}

void ScreenSaverInhibit::Release() {
    std::lock_guard lock(mutex_);
    if (!cookie_)
        return;
    Call(QStringLiteral("UnInhibit"), {QVariant::fromValue(*cookie_)});
    cookie_.reset();
}

bool ScreenSaverInhibit::Held() const {
    std::lock_guard lock(mutex_);
    return cookie_.has_value();
}

} // namespace zep
