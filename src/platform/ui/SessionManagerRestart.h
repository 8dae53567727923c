#pragma once
// The request to restart the computer, made to the desktop session's own
// session manager over the session bus: GNOME's (org.gnome.SessionManager
// Reboot), KDE Plasma's (org.kde.LogoutPrompt promptReboot) or Xfce's
// (org.xfce.SessionManager Restart, with saving allowed), whichever runs.
// The session manager asks the user and lets every program save its work or
// object; the program never restarts the machine itself. Only a session
// manager that runs is asked: none is started for the request (Plasma's
// prompt, which its running session manager has the bus start, aside).

#include "platform/DesktopServices.h"

#include <QDBusConnection>
#include <QString>

namespace winzarv {

class SessionManagerRestart : public SessionRestart
{
public:
    // The session bus of the desktop.
    SessionManagerRestart();
    // Another bus (tests use a private one).
    explicit SessionManagerRestart(const QDBusConnection& bus);

    RestartRequest requestReboot() override;
    // The session manager that took the last request, empty when none did.
    const QString& askedService() const { return m_askedService; }
    // Why the last request came back refused or unanswered, empty when it
    // was taken.
    const QString& lastError() const { return m_lastError; }

private:
    QDBusConnection m_bus;
    QString m_askedService;
    QString m_lastError;
};

} // namespace winzarv
