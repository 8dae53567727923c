#include "FuzzCheck.h"

#include <cstdio>
#include <cstdlib>
#include <QFile>
#include <QTemporaryDir>

namespace winzarv::fuzz {

void FuzzFail(const char* target, const char* rule, const QString& detail)
{
    std::fprintf(stderr, "fuzz %s: broken rule: %s\n", target, rule);
    if (!detail.isEmpty()) {
        // Control characters shown as \xNN, so that a NUL does not cut the
        // message and a CR does not hide it.
        QString shown;
        for (QChar c : detail) {
            if (c.unicode() < 32 && c != QLatin1Char('\n'))
                shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                shown += c;
        }
        std::fprintf(stderr, "  %s\n", qPrintable(shown));
    }
    std::fflush(stderr);
    std::abort();
}

QString ScratchPath(const QString& name)
{
    // One directory for the life of the process; removed when it ends.
    static const QTemporaryDir directory;
    return directory.filePath(name);
}

QString WriteScratch(const QString& name, const QByteArray& data)
{
    const QString path = ScratchPath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        FuzzFail("scratch", "cannot write the scratch file", path);
    return path;
}

} // namespace winzarv::fuzz
