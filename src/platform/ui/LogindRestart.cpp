/*
 * Asks logind to reboot with one blocking D-Bus call and keeps the outcome as text in m_lastError,
 * empty when no error came back.
 */
#include "platform/ui/LogindRestart.h"

#include <QDBusMessage>
#include <utility>

namespace winzarv {

namespace {

// Time for the user to answer the session's authorisation prompt.
constexpr int RebootTimeoutMs = 120 * 1000;

} // namespace

LogindRestart::LogindRestart()
    : LogindRestart(QDBusConnection::systemBus(), QStringLiteral("org.freedesktop.login1"))
{
}

LogindRestart::LogindRestart(const QDBusConnection& bus, QString service)
    : m_bus(bus), m_service(std::move(service))
{
}

void LogindRestart::requestReboot()
{
    m_lastError.clear();
    if (!m_bus.isConnected()) {
        m_lastError = QStringLiteral("No connection to the system bus");
        return;
    }
    // org.freedesktop.login1.Manager.Reboot(b interactive), see
    // https://www.freedesktop.org/software/systemd/man/org.freedesktop.login1.html
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_service, QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Reboot"));
    // This is the interactive argument of Reboot itself; the flag set on the message next is
    // D-Bus's own permission for an authorisation prompt.
    call << true;
    call.setInteractiveAuthorizationAllowed(true);
    // Blocks the calling thread until the reply or the two-minute limit; a timeout also arrives as
    // an error message, so it ends up in m_lastError.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, RebootTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage)
        m_lastError = reply.errorName() + QStringLiteral(": ") + reply.errorMessage();
}

} // namespace winzarv
