#pragma once
// The request to restart the computer: a reboot request to the desktop
// session's login manager (logind) over D-Bus, interactive so that the
// session may ask the user to authorise it. The call returns when the reboot
// is refused or fails (no logind, no right to reboot); the program goes on.

#include "platform/DesktopServices.h"

#include <QDBusConnection>
#include <QString>

namespace winzarv {

class LogindRestart : public SessionRestart
{
public:
    // The logind of the system bus.
    LogindRestart();
    // Another bus and service name answering the logind interface (tests
    // use a private bus; they never call the real service).
    LogindRestart(const QDBusConnection& bus, QString service);

    void requestReboot() override;
    // Why the last request came back, empty when it was accepted.
    const QString& lastError() const { return m_lastError; }

private:
    QDBusConnection m_bus;
    QString m_service;
    QString m_lastError;
};

} // namespace winzarv
