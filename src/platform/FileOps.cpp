#include "platform/FileOps.h"

#include "platform/AtomicFile.h"
#include "platform/CaseInsensitivePath.h"
#include "platform/MessageService.h"

#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace winzarv {

namespace {

// A guard that keeps ReplaceText finite whatever the texts: no command line
// or name of the program comes near this length.
constexpr qsizetype ReplaceTextLimit = 1 << 20;

} // namespace

bool FileExists(const QString& path)
{
    if (path.isEmpty() || path == QLatin1String(".") || path.endsWith(QLatin1Char('/')))
        return false;
    const QString found = CaseInsensitivePath::existing(path);
    if (found.isEmpty())
        return false;
    const QFileInfo info(found);
    return info.isFile() && info.fileName() != QLatin1String(".");
}

bool DirExists(const QString& path)
{
    if (path.isEmpty() || FileExists(path))
        return false;
    QString dir = path;
    if (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    const QString found = CaseInsensitivePath::existing(dir);
    return !found.isEmpty() && QFileInfo(found).isDir();
}

QString PathJoin(const QString& dir, const QString& name)
{
    if (dir.endsWith(QLatin1Char('/')))
        return dir + name;
    return dir + QLatin1Char('/') + name;
}

QString FileNamePart(const QString& path)
{
    const qsizetype cut =
        std::max({path.lastIndexOf(QLatin1Char(':')), path.lastIndexOf(QLatin1Char('\\')),
                  path.lastIndexOf(QLatin1Char('/'))});
    return cut < 0 ? path : path.mid(cut + 1);
}

QString ReplaceText(const QString& text, const QString& find, const QString& repl)
{
    if (find.isEmpty() || repl.contains(find))
        return text;
    QString result = text;
    qsizetype at = result.indexOf(find);
    while (at >= 0 && result.size() <= ReplaceTextLimit) {
        result.replace(at, find.size(), repl);
        at = result.indexOf(find);
    }
    return result;
}

QString ExistingPath(const QString& path)
{
    return CaseInsensitivePath::existing(path);
}

QString PathForWrite(const QString& path)
{
    return CaseInsensitivePath::forWrite(path);
}

void AskDeleteFile(MessageService& messages, const QString& file)
{
    if (!FileExists(file))
        return;
    const MessageAnswer answer =
        messages.show({file, QStringLiteral("File Deletion"), MessageIcon::Question,
                       MessageButtons::OkCancel, MessageAnswer::Cancel});
    if (answer != MessageAnswer::Ok)
        return;
    QString error;
    if (!DeleteFileReporting(file, &error))
        messages.error(error);
}

bool CopyFileReplacing(const QString& source, const QString& target, QString* error)
{
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    const QString from = ExistingPath(source);
    if (from.isEmpty() || !QFileInfo(from).isFile())
        return fail(QStringLiteral("%1 not found").arg(source));
    const QString to = PathForWrite(target);
    const QFileInfo toInfo(to);
    if (toInfo.exists() && toInfo.canonicalFilePath() == QFileInfo(from).canonicalFilePath())
        return true;

    return AtomicFile::copy(from, to, error);
}

bool SameFile(const QString& a, const QString& b)
{
    const QString first = ExistingPath(a);
    const QString second = ExistingPath(b);
    if (first.isEmpty() || second.isEmpty())
        return false;
    struct stat one
    {
    };
    struct stat other
    {
    };
    if (::stat(QFile::encodeName(first).constData(), &one) != 0 ||
        ::stat(QFile::encodeName(second).constData(), &other) != 0)
        return false;
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool DeleteFileReporting(const QString& path, QString* error)
{
    const QString found = ExistingPath(path);
    if (found.isEmpty())
        return true;
    QFile file(found);
    if (file.remove())
        return true;
    if (error)
        *error = QStringLiteral("Cannot delete %1: %2").arg(found, file.errorString());
    return false;
}

} // namespace winzarv
