#pragma once
// A fault that makes the next writes of a file fail, for the length of one
// scope: the file or its directory marked read-only, or a file-size limit on
// this process (with SIGXFSZ ignored, as the programs ignore it, so that a
// write past the limit fails with "File too large"). Header only: a test
// includes it by its relative path.

#include <csignal>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <sys/resource.h>

namespace winzarv::test {

enum class WriteFault
{
    ReadOnlyFile,
    ReadOnlyDirectory,
    FileSizeLimit
};

// The system's reason a write fails with under the fault.
inline QString WriteFaultReason(WriteFault fault)
{
    return fault == WriteFault::FileSizeLimit ? QStringLiteral("File too large")
                                              : QStringLiteral("Permission denied");
}

class WriteFaultScope
{
public:
    // `limit` is the file-size limit in bytes for FileSizeLimit.
    WriteFaultScope(WriteFault fault, const QString& file, rlim_t limit = 16)
        : m_fault(fault),
          m_path(fault == WriteFault::ReadOnlyDirectory ? QFileInfo(file).absolutePath() : file)
    {
        if (fault == WriteFault::FileSizeLimit) {
            getrlimit(RLIMIT_FSIZE, &m_saved);
            m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small = m_saved;
            small.rlim_cur = limit;
            setrlimit(RLIMIT_FSIZE, &small);
            return;
        }
        m_permissions = QFile::permissions(m_path);
        QFile::setPermissions(m_path,
                              m_permissions & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                                QFileDevice::WriteGroup | QFileDevice::WriteOther));
    }
    ~WriteFaultScope() { end(); }
    WriteFaultScope(const WriteFaultScope&) = delete;
    WriteFaultScope& operator=(const WriteFaultScope&) = delete;

    // Ends the fault before the scope ends.
    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        if (m_fault == WriteFault::FileSizeLimit) {
            setrlimit(RLIMIT_FSIZE, &m_saved);
            std::signal(SIGXFSZ, m_previousHandler);
        } else {
            QFile::setPermissions(m_path, m_permissions);
        }
    }

private:
    WriteFault m_fault;
    QString m_path;
    QFileDevice::Permissions m_permissions;
    rlimit m_saved{};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_ended = false;
};

} // namespace winzarv::test
