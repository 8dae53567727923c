/*
 * Finds, compares, copies, moves and deletes files for callers whose spelling of a name may differ
 * in case from the one on disk. ExistingPath does the lookup, and the existence tests,
 * PathForWrite, SameFile, the copy and DeleteFileReporting build on it, so they act on the
 * spelling found. IdentityOf, the removal of directories and the move to the trash take their path
 * literally instead. Directory removal works on open descriptors and checks the owner before it
 * goes into a directory.
 */
#include "platform/FileOps.h"

#include "platform/AtomicFile.h"
#include "platform/MessageService.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <sys/stat.h>
#include <unistd.h>

namespace winzarv {

namespace {

// A guard that keeps ReplaceText finite whatever the texts: no command line
// or name of the program comes near this length.
constexpr qsizetype ReplaceTextLimit = 1 << 20;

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
    // System brings in broken links, which entryExists counts too. The name order respects case,
    // so of DOOM.WAD and doom.wad the first is taken.
    const QStringList entries = directory.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

QString joined(const QString& prefix, const QString& name)
{
    if (prefix.isEmpty())
        return name;
    return prefix.endsWith(QLatin1Char('/')) ? prefix + name : prefix + QLatin1Char('/') + name;
}

} // namespace

bool FileExists(const QString& path)
{
    if (path.isEmpty() || path == QLatin1String(".") || path.endsWith(QLatin1Char('/')))
        return false;
    const QString found = ExistingPath(path);
    if (found.isEmpty())
        return false;
    // ExistingPath also returns a link whose target is gone; isFile follows the link and so turns
    // it down.
    const QFileInfo info(found);
    return info.isFile() && info.fileName() != QLatin1String(".");
}

bool DirExists(const QString& path)
{
    if (path.isEmpty() || FileExists(path))
        return false;
    QString dir = path;
    // The size test keeps "/" itself from becoming an empty path.
    if (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    const QString found = ExistingPath(dir);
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
    // A DOS drive colon and a backslash separate as well as a slash: "C:DOOM2.WAD" and
    // "C:\WADS\DOOM2.WAD" both give "DOOM2.WAD". With no separator the largest index is -1 and the
    // whole text is the name.
    const qsizetype cut =
        std::max({path.lastIndexOf(QLatin1Char(':')), path.lastIndexOf(QLatin1Char('\\')),
                  path.lastIndexOf(QLatin1Char('/'))});
    return cut < 0 ? path : path.mid(cut + 1);
}

QString ReplaceText(const QString& text, const QString& find, const QString& repl)
{
    // An empty find matches everywhere, and a repl that holds find would bring it back with each
    // replacement; both leave the text as it is.
    if (find.isEmpty() || repl.contains(find))
        return text;
    QString result = text;
    qsizetype at = result.indexOf(find);
    while (at >= 0 && result.size() <= ReplaceTextLimit) {
        result.replace(at, find.size(), repl);
        // The search starts again from the front, so a match formed by a replacement is replaced
        // too: "a///b" with "//" to "/" becomes "a//b", then "a/b".
        at = result.indexOf(find);
    }
    return result;
}

QString ExistingPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    if (entryExists(path))
        return path;

    // Walks down from the root or the current directory and corrects one component at a time. With
    // /wads/doom2.wad on disk, "/WADS/Doom2.wad" goes from "/" to "/wads" to "/wads/doom2.wad".
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        QString next = joined(current, part);
        // matchChild leaves out "." and "..", so these are taken as given; the existence test at
        // the end covers them.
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

QString PathForWrite(const QString& path)
{
    const QString found = ExistingPath(path);
    if (!found.isEmpty())
        return found;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return path;
    // The slash stays with the directory, so that "/new.wad" looks up "/" and not an empty path.
    // With wads on disk, "WADS/New.wad" gives "wads/New.wad": the new name keeps its case.
    const QString dir = path.left(slash + 1);
    const QString foundDir = ExistingPath(dir);
    return foundDir.isEmpty() ? path : joined(foundDir, path.mid(slash + 1));
}

QString ExistingFile(const QString& path)
{
    return FileExists(path) ? ExistingPath(path) : QString();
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

bool CopyFileReplacing(const QString& source, const QString& target, QString* error,
                       const QString& linkRoot)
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
    if (SameFile(from, to))
        return true;

    return AtomicFile::copy(from, to, error, linkRoot);
}

std::optional<FileIdentity> IdentityOf(const QString& path)
{
    struct stat info = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino};
}

bool SameFile(const QString& a, const QString& b)
{
    const std::optional<FileIdentity> first = IdentityOf(ExistingPath(a));
    // Two empty optionals compare equal, so without the test of first two missing files would
    // count as the same.
    return first && first == IdentityOf(ExistingPath(b));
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

namespace {

// Empties the directory open as `dir` (which this closes) entry by entry,
// each looked at where it stands without following a link.
bool EmptyOwnDirectory(int dir)
{
    // From here the stream owns the descriptor: closedir closes it, and fstatat, unlinkat and
    // openat may use it until then.
    DIR* stream = ::fdopendir(dir);
    if (!stream) {
        ::close(dir);
        return false;
    }
    bool whole = true;
    while (const dirent* item = ::readdir(stream)) {
        const char* name = item->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat info = {};
        if (::fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            whole = false;
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            // The removal stands before whole, so an earlier failure does not short-circuit it and
            // the remaining entries are still tried.
            whole = ::unlinkat(dir, name, 0) == 0 && whole;
            continue;
        }
        // A directory of another owner gets -1, which skips emptying it and counts as a failure.
        const int inner = info.st_uid == ::geteuid()
                              ? ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                              : -1;
        whole = inner >= 0 && EmptyOwnDirectory(inner) &&
                ::unlinkat(dir, name, AT_REMOVEDIR) == 0 && whole;
    }
    ::closedir(stream);
    return whole;
}

} // namespace

bool IsOwnDirectory(const QString& path)
{
    struct stat info = {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0 &&
           S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

bool RemoveOwnDirectory(const QString& path)
{
    if (!IsOwnDirectory(path))
        return false;
    const QByteArray name = QFile::encodeName(path);
    const int dir = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return false;
    // The directory opened is the one checked, not a link put in its place
    // meanwhile (O_NOFOLLOW); its owner is checked again on the descriptor.
    struct stat info = {};
    if (::fstat(dir, &info) != 0 || info.st_uid != ::geteuid()) {
        ::close(dir);
        return false;
    }
    // EmptyOwnDirectory closes dir whether it succeeds or not, so there is no close here; rmdir
    // runs only once the directory has been emptied.
    return EmptyOwnDirectory(dir) && ::rmdir(name.constData()) == 0;
}

bool MoveToDesktopTrash(const QString& path, QString* trashed)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return false;
    QDir trash(data + QStringLiteral("/Trash"));
    if (!trash.mkpath(QStringLiteral("files")) || !trash.mkpath(QStringLiteral("info")))
        return false;
    QString into;
    if (!QFile::moveToTrash(path, &into))
        return false;
    // The slash at the end of the prefix keeps a sibling such as "Trash-1" from passing as the
    // trash. An empty result is not absolute and is turned down too.
    if (!QFileInfo(into).isAbsolute() ||
        !into.startsWith(trash.absolutePath() + QLatin1Char('/'))) {
        // Not the trash the desktop knows: the file goes back where it was.
        QFile::rename(into, path);
        return false;
    }
    if (trashed)
        *trashed = into;
    return true;
}

} // namespace winzarv
