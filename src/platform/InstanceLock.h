#pragma once
// The lock that tells a second instance of the program that another one runs:
// a lock file in the run directory, held while the program runs. A lock left
// behind by a program that crashed is taken over.

#include <QLockFile>
#include <QString>

namespace winzarv {

class InstanceLock
{
public:
    explicit InstanceLock(const QString& runDirectory);
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock. True when this instance holds it now; false when
    // another running instance holds it (anotherInstanceRuns()) or the lock
    // file cannot be made (errorString()).
    bool acquire();
    bool anotherInstanceRuns() const { return m_anotherInstance; }
    QString errorString() const { return m_error; }
    // Gives the lock up (also done on destruction).
    void release();

    static QString lockFileName(const QString& runDirectory);

private:
    QLockFile m_lock;
    bool m_anotherInstance = false;
    QString m_error;
};

} // namespace winzarv
