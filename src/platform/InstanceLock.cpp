#include "platform/InstanceLock.h"

#include <QDir>

namespace winzarv {

InstanceLock::InstanceLock(const QString& runDirectory) : m_lock(lockFileName(runDirectory))
{
    // Never take the lock away from a running instance because of its age;
    // a lock whose process is gone is still recognised as stale.
    m_lock.setStaleLockTime(0);
}

QString InstanceLock::lockFileName(const QString& runDirectory)
{
    return QDir(runDirectory).filePath(QStringLiteral("winzarv.lock"));
}

bool InstanceLock::acquire()
{
    m_anotherInstance = false;
    m_error.clear();
    if (m_lock.isLocked() || m_lock.tryLock(0))
        return true;
    switch (m_lock.error()) {
    case QLockFile::LockFailedError:
        m_anotherInstance = true;
        m_error = QStringLiteral("Another instance of WinZarv is already running");
        break;
    case QLockFile::PermissionError:
        m_error = QStringLiteral("Cannot create the lock file %1").arg(m_lock.fileName());
        break;
    default:
        m_error = QStringLiteral("Cannot take the lock file %1").arg(m_lock.fileName());
        break;
    }
    return false;
}

void InstanceLock::release()
{
    m_lock.unlock();
}

} // namespace winzarv
