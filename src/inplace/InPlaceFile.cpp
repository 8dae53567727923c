/*
 * Wraps one file descriptor for changing an existing file at given offsets. open must succeed
 * before writeAt, sync or truncate is called; these report failure by returning false with a text
 * built from errno, and an earlier write is not rolled back. A finished writeAt or truncate goes
 * through countWrite, where the test hook can end the process.
 */
#include "inplace/InPlaceFile.h"

#include "platform/SystemFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace winzarv {

// An unset or non-numeric variable reads as 0, which leaves the hook off.
InPlaceFile::InPlaceFile()
    : faultAfterWrites_(qEnvironmentVariableIntValue("ZARVON_FAULT_AFTER_WRITES"))
{
}

InPlaceFile::~InPlaceFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool InPlaceFile::open(const QString& path, QString* error,
                       const std::optional<FileIdentity>& expected)
{
    path_ = path;
    // O_NONBLOCK and O_NOCTTY keep the open from waiting on a device or acquiring a controlling
    // terminal, since the file's type is checked only afterwards.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        *error = failure(QStringLiteral("cannot open"));
        return false;
    }
    struct stat status
    {
    };
    QString reason;
    if (::fstat(fd_, &status) != 0)
        reason = QString::fromLocal8Bit(std::strerror(errno));
    else if (!S_ISREG(status.st_mode))
        reason = QStringLiteral("is not a regular file");
    else
        reason = NotOwnFileReason(fd_);
    // An empty reason means that the checks passed; only then are device and inode compared with
    // those expected.
    if (!reason.isEmpty()) {
        *error = NotChangedInPlace(path, reason);
    } else if (expected && !(*expected == FileIdentity{status.st_dev, status.st_ino})) {
        *error = QStringLiteral("%1 was replaced by another file while the change was planned: "
                                "it is not changed; run the change again")
                     .arg(path);
    } else {
        return true;
    }
    ::close(fd_);
    // Reset so that the destructor does not close the descriptor a second time.
    fd_ = -1;
    return false;
}

QString NotChangedInPlace(const QString& path, const QString& reason)
{
    return QStringLiteral("%1 %2: it is not changed in place. Copy it into a directory of your own "
                          "and change the copy (the game's WAD into a game directory of your own, "
                          "given with -doom)")
        .arg(path, reason);
}

bool InPlaceFile::writeAt(qint64 pos, const QByteArray& data, QString* error)
{
    // pwrite may take only part of the data: if 60 of 100 bytes for offset 500 are written, the
    // next turn writes 40 at 560.
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t written =
            ::pwrite(fd_, data.constData() + done, size_t(data.size() - done), off_t(pos + done));
        if (written < 0 && errno == EINTR)
            continue;
        // A result of zero counts as failure too, otherwise the loop might never end.
        if (written <= 0) {
            *error = failure(QStringLiteral("cannot write"));
            return false;
        }
        done += written;
    }
    // Counted once per finished block, however many pwrite calls it took.
    countWrite();
    return true;
}

bool InPlaceFile::sync(QString* error)
{
    if (::fsync(fd_) != 0) {
        *error = failure(QStringLiteral("cannot flush to disk"));
        return false;
    }
    return true;
}

bool InPlaceFile::truncate(qint64 length, QString* error)
{
    int result = 0;
    do {
        result = ::ftruncate(fd_, off_t(length));
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        *error = failure(QStringLiteral("cannot cut back"));
        return false;
    }
    countWrite();
    return true;
}

void InPlaceFile::countWrite()
{
    // _exit skips destructors and exit handlers, so nothing is tidied up, much as in a crash.
    ++writes_;
    if (faultAfterWrites_ > 0 && writes_ == faultAfterWrites_)
        ::_exit(kFaultExitStatus);
}

QString InPlaceFile::failure(const QString& what) const
{
    // Saved first, because building the strings may change errno.
    const int code = errno;
    return QStringLiteral("%1 %2: %3")
        .arg(what, path_, QString::fromLocal8Bit(std::strerror(code)));
}

} // namespace winzarv
