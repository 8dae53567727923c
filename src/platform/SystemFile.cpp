#include "platform/SystemFile.h"

#include <cerrno>
#include <fcntl.h>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <sys/stat.h>
#include <unistd.h>

namespace winzarv {

namespace {

const QString SystemRoot = QStringLiteral("/usr");

bool UnderSystem(const QString& path)
{
    return path == SystemRoot || path.startsWith(SystemRoot + QLatin1Char('/'));
}

QByteArray ReadProcFile(const QByteArray& path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A field of /proc/self/mountinfo, with its escapes ("\040" for a space)
// undone.
QByteArray Unescaped(const QByteArray& field)
{
    QByteArray plain;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                plain += char(code);
                i += 3;
                continue;
            }
        }
        plain += field.at(i);
    }
    return plain;
}

struct Mount
{
    QByteArray id;
    QByteArray device; // "MAJOR:MINOR"
    QByteArray root;   // the directory of the file system it shows
    QByteArray point;  // where it shows it
};

QList<Mount> Mounts()
{
    QList<Mount> mounts;
    for (const QByteArray& line : ReadProcFile("/proc/self/mountinfo").split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() >= 5)
            mounts.append(
                {fields.at(0), fields.at(2), Unescaped(fields.at(3)), Unescaped(fields.at(4))});
    }
    return mounts;
}

// Whether path is root or lies under it.
bool AtOrUnder(const QByteArray& path, const QByteArray& root)
{
    return root == "/" || path == root || path.startsWith(root + '/');
}

// The places the open file has in the system's tree: where each mount of
// its file system that shows it shows it. A bind mount of /usr/share/X at
// /home/u/x shows /usr/share/X/F as /home/u/x/F; the mount of the whole file
// system (or of the subvolume that holds /usr) shows it as /usr/share/X/F.
QStringList SystemPlaces(int fd, const QString& opened)
{
    QByteArray mountId;
    for (const QByteArray& line :
         ReadProcFile("/proc/self/fdinfo/" + QByteArray::number(fd)).split('\n')) {
        if (line.startsWith("mnt_id:"))
            mountId = line.mid(7).trimmed();
    }
    const QList<Mount> mounts = Mounts();
    const Mount* on = nullptr;
    for (const Mount& mount : mounts) {
        if (mount.id == mountId)
            on = &mount;
    }
    const QByteArray path = QFile::encodeName(opened);
    if (!on || !AtOrUnder(path, on->point))
        return {};
    // The file's path on its file system.
    const QByteArray rest = on->point == "/" ? path : path.mid(on->point.size());
    const QByteArray inside = on->root == "/" ? rest : on->root + rest;
    QStringList places;
    for (const Mount& mount : mounts) {
        if (mount.device != on->device || !AtOrUnder(inside, mount.root))
            continue;
        const QByteArray below = mount.root == "/" ? inside : inside.mid(mount.root.size());
        places << QFile::decodeName(mount.point == "/" ? below : mount.point + below);
    }
    return places;
}

} // namespace

QString NotOwnFileReason(int fd)
{
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0)
        return QString();
    const QString opened = [fd] {
        QByteArray path(4096, Qt::Uninitialized);
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
        const ssize_t length = ::readlink(link.constData(), path.data(), path.size());
        return length > 0 ? QFile::decodeName(path.left(length)) : QString();
    }();
    if (UnderSystem(opened))
        return QStringLiteral("is the system's file %1 (under /usr)").arg(opened);
    for (const QString& place : SystemPlaces(fd, opened)) {
        if (UnderSystem(place))
            return QStringLiteral("is the system's file %1 (under /usr)").arg(place);
    }
    if (status.st_uid != ::geteuid())
        return QStringLiteral("belongs to another user (%1)").arg(opened);
    struct stat system
    {
    };
    if (S_ISREG(status.st_mode) && status.st_nlink > 1 && status.st_uid == 0 &&
        ::stat(QFile::encodeName(SystemRoot).constData(), &system) == 0 &&
        system.st_dev == status.st_dev)
        return QStringLiteral("may be a file of the system's: it is root's, has other names (hard "
                              "links) and lies on the file system of /usr (%1)")
            .arg(opened);
    return QString();
}

QString NotOwnFileReason(const QString& path)
{
    // A regular file is decided on as opened (without waiting, and not made
    // the controlling terminal); another file, or one that cannot be opened,
    // by its path's end.
    const QByteArray name = QFile::encodeName(path);
    struct stat status
    {
    };
    if (::stat(name.constData(), &status) == 0 && S_ISREG(status.st_mode)) {
        const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            const QString reason = NotOwnFileReason(fd);
            ::close(fd);
            return reason;
        }
    }
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return QString();
    if (UnderSystem(real))
        return QStringLiteral("is the system's file %1 (under /usr)").arg(real);
    if (::stat(QFile::encodeName(real).constData(), &status) == 0 && status.st_uid != ::geteuid())
        return QStringLiteral("belongs to another user (%1)").arg(real);
    return QString();
}

} // namespace winzarv
