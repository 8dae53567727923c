#include "platform/AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <memory>

namespace winzarv {

namespace {

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

QString cannotWrite(const QString& path, int code)
{
    return QStringLiteral("Cannot write %1: %2").arg(path, systemReason(code));
}

// The file a write of path replaces: links are followed to their end, so that
// a link keeps pointing at the new content. A dangling link names its target.
QString resolveTarget(const QString& path)
{
    QString current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat link {};
        if (::lstat(QFile::encodeName(current).constData(), &link) != 0 || !S_ISLNK(link.st_mode))
            return current;
        const QString next = QFileInfo(current).symLinkTarget();
        if (next.isEmpty())
            return current;
        current = next;
    }
    return current;
}

// A file or directory whose owner may not write it is read-only to this
// program too: also when the process could write it anyway (run by root), or
// replace a read-only file by renaming over it.
bool markedReadOnly(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && !(info.st_mode & S_IWUSR);
}

// The process's umask, read once: reading it means setting it, which two
// threads writing files at once must not do (one would read the other's 0
// and leave it in place).
mode_t processUmask()
{
    static const mode_t mask = [] {
        const mode_t current = ::umask(0);
        ::umask(current);
        return current;
    }();
    return mask;
}

std::atomic<AtomicFile::SyncCall> testSync{nullptr};

// Flushes the file's bytes (and, unless `dataOnly`, its size and times) to the
// disk.
int SyncFile(int fd, bool dataOnly)
{
    if (const AtomicFile::SyncCall call = testSync.load())
        return call(fd);
    return dataOnly ? ::fdatasync(fd) : ::fsync(fd);
}

} // namespace

void AtomicFile::setSyncCallForTesting(SyncCall call)
{
    testSync.store(call);
}

AtomicFile::AtomicFile(const QString& path) : path_(path) {}

AtomicFile::~AtomicFile()
{
    cancel();
}

bool AtomicFile::createInPlace(QString* error, bool* done)
{
    *done = false;
    const QString directory = QFileInfo(path_).path();
    if (markedReadOnly(directory)) {
        *done = true;
        return fail(error, cannotWrite(path_, EACCES));
    }
    // O_EXCL also refuses a link of that name, dangling or not: it is
    // followed by the write beside.
    const int fd =
        ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return false;
        *done = true;
        return fail(error, cannotWrite(path_, errno));
    }
    *done = true;
    fd_ = fd;
    target_ = path_;
    temporary_ = path_;
    inPlace_ = true;
    return true;
}

bool AtomicFile::open(QString* error)
{
    cancel();
    written_ = 0;
    flushStarted_ = 0;
    flushError_ = 0;
    inPlace_ = false;
    if (!flush_) {
        bool done = false;
        const bool created = createInPlace(error, &done);
        if (done)
            return created;
    }
    target_ = resolveTarget(path_);
    const QFileInfo info(target_);
    const QString directory = info.path();
    struct stat old {};
    const QByteArray targetName = QFile::encodeName(target_);
    const bool replacing = ::stat(targetName.constData(), &old) == 0;
    if ((replacing && !(old.st_mode & S_IWUSR)) || markedReadOnly(directory))
        return fail(error, cannotWrite(path_, EACCES));
    QByteArray pattern = QFile::encodeName(directory + QLatin1String("/.") + info.fileName() +
                                           QLatin1String(".XXXXXX"));
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0)
        return fail(error, cannotWrite(path_, errno));
    temporary_ = QFile::decodeName(pattern);

    // mkstemp makes the file 0600; give it the permissions of the file it
    // replaces, or those of a new file.
    const mode_t mode = replacing ? (old.st_mode & 07777) : (0666 & ~processUmask());
    ::fchmod(fd_, mode);
    return true;
}

bool AtomicFile::write(const char* data, qint64 size, QString* error)
{
    if (!writeBytes(data, size, -1, error))
        return false;
    written_ += size;
    // A big file is flushed to the disk while it is written, on the pool,
    // rather than all at once by commit(): the disk works while the writer
    // does, and commit() flushes only the rest.
    if (flush_ && written_ - flushStarted_ >= FlushEveryBytes &&
        (!flushing_.valid() ||
         flushing_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
        waitForFlush();
        auto done = std::make_shared<std::promise<int>>();
        flushing_ = done->get_future();
        const int fd = fd_;
        QThreadPool::globalInstance()->start(
            [fd, done] { done->set_value(SyncFile(fd, true) == 0 ? 0 : errno); }, 1);
        flushStarted_ = written_;
    }
    return true;
}

void AtomicFile::waitForFlush()
{
    if (!flushing_.valid())
        return;
    const int code = flushing_.get();
    // A file system that cannot flush (EINVAL, EROFS) has nothing to report.
    if (code != 0 && code != EINVAL && code != EROFS && flushError_ == 0)
        flushError_ = code;
}

bool AtomicFile::writeAt(qint64 offset, const QByteArray& data, QString* error)
{
    return writeBytes(data.constData(), data.size(), offset, error);
}

bool AtomicFile::writeBytes(const char* data, qint64 size, qint64 offset, QString* error)
{
    if (fd_ < 0)
        return fail(error, cannotWrite(path_, EBADF));
    while (size > 0) {
        const ssize_t done = offset < 0 ? ::write(fd_, data, static_cast<size_t>(size))
                                        : ::pwrite(fd_, data, static_cast<size_t>(size), offset);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            const int code = errno;
            cancel();
            return fail(error, cannotWrite(path_, code));
        }
        if (done == 0) {
            cancel();
            return fail(error, cannotWrite(path_, ENOSPC));
        }
        data += done;
        size -= done;
        if (offset >= 0)
            offset += done;
    }
    return true;
}

bool AtomicFile::commit(QString* error)
{
    if (fd_ < 0)
        return fail(error, cannotWrite(path_, EBADF));
    waitForFlush();
    if (flushError_ != 0) {
        const int code = flushError_;
        cancel();
        return fail(error, cannotWrite(path_, code));
    }
    if (flush_ && SyncFile(fd_, false) != 0 && errno != EINVAL && errno != EROFS) {
        const int code = errno;
        cancel();
        return fail(error, cannotWrite(path_, code));
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || (!inPlace_ && ::rename(QFile::encodeName(temporary_).constData(),
                                                   QFile::encodeName(target_).constData()) != 0)) {
        const int code = errno;
        cancel(); // removes the temporary file
        return fail(error, cannotWrite(path_, code));
    }
    temporary_.clear();
    return true;
}

void AtomicFile::cancel()
{
    // A flush under way still uses the file.
    waitForFlush();
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.isEmpty()) {
        ::unlink(QFile::encodeName(temporary_).constData());
        temporary_.clear();
    }
}

bool AtomicFile::write(const QString& path, const QByteArray& content, QString* error)
{
    AtomicFile out(path);
    return out.open(error) && out.write(content, error) && out.commit(error);
}

bool AtomicFile::writeUnflushed(const QString& path, const QByteArray& content, QString* error)
{
    AtomicFile out(path);
    out.setFlush(false);
    return out.open(error) && out.write(content, error) && out.commit(error);
}

bool AtomicFile::copy(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
    AtomicFile out(target);
    if (!out.open(error))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0)
            return fail(error, QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
        if (got == 0)
            break;
        if (!out.write(buffer, got, error))
            return false;
    }
    return out.commit(error);
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace winzarv
