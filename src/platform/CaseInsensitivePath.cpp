/*
 * Finds an existing file under another upper or lower case spelling by walking the path from its
 * start and listing a directory only where the exact component is missing. The write lookup first
 * tries the whole path this way, then its directory part alone, and otherwise hands the path back
 * unchanged. Nothing is cached, so each call reads the disk afresh.
 */
#include "platform/CaseInsensitivePath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace winzarv {

namespace {

bool entryExists(const QString& path)
{
    // A link counts even when its target is missing: it still takes the name.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The child of dir whose name equals name without regard to case; the
// alphabetically first one when several differ only in case.
QString matchChild(const QString& dir, const QString& name)
{
    const QDir directory(dir.isEmpty() ? QStringLiteral(".") : dir);
    const QStringList entries = directory.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

// An empty prefix adds no slash, otherwise the first component of a relative path would become
// absolute.
QString joined(const QString& prefix, const QString& name)
{
    if (prefix.isEmpty())
        return name;
    return prefix.endsWith(QLatin1Char('/')) ? prefix + name : prefix + QLatin1Char('/') + name;
}

} // namespace

QString CaseInsensitivePath::existing(const QString& path)
{
    if (path.isEmpty())
        return {};
    if (entryExists(path))
        return path;

    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        QString next = joined(current, part);
        // "." and ".." are taken as they stand because matchChild leaves them out of its listing.
        // The walk never turns back: once an exact "Data" is taken, a sibling "data" that holds
        // the rest is not tried.
        if (part != QLatin1String(".") && part != QLatin1String("..") && !entryExists(next)) {
            const QString match = matchChild(current, part);
            if (match.isEmpty())
                return {};
            next = joined(current, match);
        }
        current = next;
    }
    if (path.endsWith(QLatin1Char('/')) && !current.endsWith(QLatin1Char('/')))
        current += QLatin1Char('/');
    return entryExists(current) ? current : QString();
}

QString CaseInsensitivePath::forWrite(const QString& path)
{
    const QString found = existing(path);
    if (!found.isEmpty())
        return found;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return path;
    // The slash stays on, so "/new.cfg" looks up "/" and not an empty path. With "saves" on disk,
    // "SAVES/new.cfg" becomes "saves/new.cfg".
    const QString dir = path.left(slash + 1);
    const QString foundDir = existing(dir);
    return foundDir.isEmpty() ? path : joined(foundDir, path.mid(slash + 1));
}

} // namespace winzarv
