#include "platform/SystemFile.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace winzarv {

QString NotOwnFileReason(const QString& path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return QString();
    if (real == QLatin1String("/usr") || real.startsWith(QLatin1String("/usr/")))
        return QStringLiteral("is the system's file %1 (under /usr)").arg(real);
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(real).constData(), &status) == 0 && status.st_uid != ::geteuid())
        return QStringLiteral("belongs to another user (%1)").arg(real);
    return QString();
}

} // namespace winzarv
