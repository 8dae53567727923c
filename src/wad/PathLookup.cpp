/*
 * Resolves a path whose letter case may differ from the names on disk by walking it one component
 * at a time from the root or the current directory. The lookup for writing builds on the one for
 * reading, so an existing file is found under its own spelling before a new name is made.
 */
#include "wad/PathLookup.h"

#include <QDir>
#include <QFileInfo>

namespace winzarv {

QString FindExistingPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    if (QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        QString next = QDir(current).filePath(part);
        // The listing below leaves these two out, so they are taken as they stand.
        if (part == QLatin1String(".") || part == QLatin1String("..") || QFileInfo::exists(next)) {
            current = next;
            continue;
        }
        const QStringList names = QDir(current).entryList(QDir::AllEntries | QDir::Hidden |
                                                          QDir::System | QDir::NoDotAndDotDot);
        QString found;
        for (const QString& name : names) {
            if (name.compare(part, Qt::CaseInsensitive) == 0) {
                found = name;
                break;
            }
        }
        if (found.isEmpty())
            return QString();
        current = QDir(current).filePath(found);
    }
    if (!absolute && current.startsWith(QLatin1String("./")))
        current = current.mid(2);
    return current;
}

QString PathToWrite(const QString& path)
{
    const QString existing = FindExistingPath(path);
    if (!existing.isEmpty())
        return existing;
    // Only the file is new: with Maps on disk, maps/new.wad becomes Maps/new.wad.
    const QFileInfo info(path);
    const QString directory = FindExistingPath(info.path());
    return directory.isEmpty() ? path : QDir(directory).filePath(info.fileName());
}

} // namespace winzarv
