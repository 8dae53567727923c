#include "platform/ui/SessionManagerRestart.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantList>

namespace winzarv {

namespace {

// A session manager may keep the call open while it asks the user.
constexpr int RequestTimeoutMs = 120 * 1000;

struct SessionManager
{
    // The name the running session manager holds on the bus.
    const char* running;
    // Where the request goes; when it is not the running name, a service the
    // session manager has the bus start for its prompt.
    const char* service;
    const char* path;
    const char* interface;
    const char* method;
    QVariantList arguments;
};

// The session managers' own requests to end the session and restart, each of
// which asks the user and the session's programs first.
QList<SessionManager> SessionManagers()
{
    return {
        {"org.gnome.SessionManager",
         "org.gnome.SessionManager",
         "/org/gnome/SessionManager",
         "org.gnome.SessionManager",
         "Reboot",
         {}},
        // Plasma's session manager ksmserver shows its prompt through the
        // logout greeter, which the bus starts on the call.
        {"org.kde.ksmserver",
         "org.kde.LogoutPrompt",
         "/LogoutPrompt",
         "org.kde.LogoutPrompt",
         "promptReboot",
         {}},
        // Restart(allow_save): the session's programs may save their work.
        {"org.xfce.SessionManager",
         "org.xfce.SessionManager",
         "/org/xfce/SessionManager",
         "org.xfce.Session.Manager",
         "Restart",
         {QVariant(true)}},
    };
}

// A reply that says the service does not offer the request (another version
// of it, say): the next session manager is tried.
bool NotOffered(const QDBusMessage& reply)
{
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           name == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") ||
           name == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
           name == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface");
}

} // namespace

SessionManagerRestart::SessionManagerRestart()
    : SessionManagerRestart(QDBusConnection::sessionBus())
{
}

SessionManagerRestart::SessionManagerRestart(const QDBusConnection& bus) : m_bus(bus) {}

RestartRequest SessionManagerRestart::requestReboot()
{
    m_askedService.clear();
    m_lastError.clear();
    if (!m_bus.isConnected() || !m_bus.interface()) {
        m_lastError = QStringLiteral("No connection to the session bus");
        return RestartRequest::NoSessionManager;
    }
    for (const SessionManager& manager : SessionManagers()) {
        if (!m_bus.interface()->isServiceRegistered(QLatin1String(manager.running)).value())
            continue;
        const QString service = QLatin1String(manager.service);
        QDBusMessage call = QDBusMessage::createMethodCall(service, QLatin1String(manager.path),
                                                           QLatin1String(manager.interface),
                                                           QLatin1String(manager.method));
        call.setArguments(manager.arguments);
        call.setAutoStartService(qstrcmp(manager.running, manager.service) != 0);
        const QDBusMessage reply = m_bus.call(call, QDBus::Block, RequestTimeoutMs);
        if (reply.type() == QDBusMessage::ErrorMessage) {
            m_lastError = reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
            if (NotOffered(reply))
                continue;
            return RestartRequest::Refused;
        }
        m_askedService = service;
        m_lastError.clear();
        return RestartRequest::Asked;
    }
    if (m_lastError.isEmpty())
        m_lastError = QStringLiteral("No session manager runs on the session bus");
    return RestartRequest::NoSessionManager;
}

} // namespace winzarv
