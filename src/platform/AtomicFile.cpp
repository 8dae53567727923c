#include "platform/AtomicFile.h"

#include "platform/FileOps.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <random>
#include <set>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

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

// The files this process has made and not yet renamed into place or
// removed: what a signal that ends the process removes. Each is made under
// a shared hold of `making`, which the removal takes whole: none is made
// unseen, and the files of several threads are still made at once.
struct TemporaryFiles
{
    std::shared_mutex making;
    std::mutex lock; // of paths
    std::set<std::string> paths;
    std::set<std::string> directories; // removed with what they hold

    void add(const QByteArray& path)
    {
        const std::lock_guard<std::mutex> hold(lock);
        paths.insert(path.toStdString());
    }
};

int RemoveOne(const char* path, const struct stat*, int type, struct FTW*)
{
    if (type == FTW_DP)
        ::rmdir(path);
    else
        ::unlink(path);
    return 0;
}

// Removes the directory and everything in it; links in it are removed, not
// followed.
void RemoveTree(const char* path)
{
    ::nftw(path, RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

TemporaryFiles& Temporaries()
{
    static TemporaryFiles* files = new TemporaryFiles; // lives to the process's end
    return *files;
}

void Forget(const QString& path)
{
    if (path.isEmpty())
        return;
    TemporaryFiles& files = Temporaries();
    const std::lock_guard<std::mutex> hold(files.lock);
    files.paths.erase(QFile::encodeName(path).toStdString());
}

// The files kept by AtomicFile::ReuseReplaced, by directory: each open,
// locked, and listed among the temporary files.
struct Spare
{
    std::string path;
    int fd = -1;
    mode_t mode = 0;
    qint64 size = 0;
};

struct SpareFiles
{
    std::mutex lock;
    int users = 0;
    std::map<std::string, std::vector<Spare>> byDirectory;
};

SpareFiles& Spares()
{
    static SpareFiles* spares = new SpareFiles; // lives to the process's end
    return *spares;
}

std::optional<Spare> TakeSpare(const std::string& directory)
{
    SpareFiles& spares = Spares();
    const std::lock_guard<std::mutex> hold(spares.lock);
    const auto it = spares.byDirectory.find(directory);
    if (it == spares.byDirectory.end() || it->second.empty())
        return std::nullopt;
    Spare spare = std::move(it->second.back());
    it->second.pop_back();
    return spare;
}

void RemoveSpare(const Spare& spare)
{
    ::unlink(spare.path.c_str());
    ::close(spare.fd);
    Forget(QFile::decodeName(QByteArray::fromStdString(spare.path)));
}

// Keeps the file at path (just exchanged with the file that replaced it) as
// a spare of its directory when it may be written over; else removes it.
void KeepOrRemove(const QByteArray& path, const std::string& directory)
{
    SpareFiles& spares = Spares();
    bool keeping = false;
    {
        const std::lock_guard<std::mutex> hold(spares.lock);
        keeping = spares.users > 0;
    }
    if (keeping) {
        const int fd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
            info.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            const std::lock_guard<std::mutex> hold(spares.lock);
            if (spares.users > 0) {
                spares.byDirectory[directory].push_back(
                    {path.toStdString(), fd, info.st_mode & 07777, info.st_size});
                return;
            }
        }
        if (fd >= 0)
            ::close(fd);
    }
    ::unlink(path.constData());
    Forget(QFile::decodeName(path));
}

// ".NAME.winzarv-PID-XXXXXX": a name no user's file has by chance, which
// tells a later run the process that made it.
const QLatin1String TemporaryMark(".winzarv-");

// A new temporary name for fileName in directory.
QString TemporaryName(const QString& directory, const QString& fileName)
{
    static thread_local std::minstd_rand random(std::random_device{}());
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = directory + QLatin1String("/.") + fileName + TemporaryMark +
                   QString::number(::getpid()) + QLatin1Char('-');
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(letters[random() % (sizeof letters - 1)]);
    return name;
}

// Makes a new temporary file for fileName in directory with mode (less the umask), and
// remembers it; -1 with errno set when it cannot.
int CreateTemporary(const QString& directory, const QString& fileName, mode_t mode, QString* made)
{
    TemporaryFiles& files = Temporaries();
    for (int tries = 0; tries < 100; ++tries) {
        const QString name = TemporaryName(directory, fileName);
        const QByteArray encoded = QFile::encodeName(name);
        const std::shared_lock<std::shared_mutex> hold(files.making);
        const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno != EEXIST)
                return -1;
            continue;
        }
        // Held while it is written: what tells a later run's sweep, in
        // whatever process namespace or on whatever host it runs, that the
        // file is not left over. A file system without locks is written
        // unlocked (the sweep then leaves its files alone). A lock held
        // already means a sweep is looking at the new, empty file: it leaves
        // it, but this one takes another name rather than wait.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::unlink(encoded.constData());
            ::close(fd);
            continue;
        }
        files.add(encoded);
        *made = name;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

bool ProcessGone(qint64 pid)
{
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// How long an empty temporary file is left alone although nothing holds it:
// the writer makes it and locks it a moment later.
constexpr time_t EmptyFileGraceSeconds = 60;

// Whether the temporary file at path can be removed: a regular file of this
// user, not a link, that no writer holds locked. Its PID alone proves
// nothing: the process that made it may run in another PID namespace or on
// another host, where the number means another process or none.
bool RemoveIfStale(const QByteArray& path)
{
    struct stat named {};
    if (::lstat(path.constData(), &named) != 0 || !S_ISREG(named.st_mode) ||
        named.st_uid != ::geteuid())
        return false;
    int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) // a replacement of a file its owner may not read
        fd = ::open(path.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        (opened.st_size > 0 || opened.st_mtime + EmptyFileGraceSeconds < ::time(nullptr))) {
        // Still the file that was tested, under the lock no writer can now take.
        struct stat again {};
        removed = ::lstat(path.constData(), &again) == 0 && again.st_dev == opened.st_dev &&
                  again.st_ino == opened.st_ino && ::unlink(path.constData()) == 0;
    }
    ::close(fd);
    return removed;
}

// Whether path is at or under root (both absolute, without links).
bool Within(const QString& root, const QString& path)
{
    return path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + '/');
}

// Where a link leads in the end, without links: the file, or for a dangling
// link the file it would make.
QString LinkDestination(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QFileInfo end(resolveTarget(path));
    const QString directory = QFileInfo(end.absolutePath()).canonicalFilePath();
    return directory.isEmpty() ? QString() : directory + QLatin1Char('/') + end.fileName();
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
    triedInPlace_ = true;
    const QString directory = QFileInfo(path_).path();
    if (markedReadOnly(directory)) {
        *done = true;
        return fail(error, cannotWrite(path_, EACCES));
    }
    // O_EXCL also refuses a link of that name, dangling or not: it is
    // followed by the write beside. A new file costs this one call and no
    // look at the name before.
    const QByteArray encoded = QFile::encodeName(path_);
    int fd = -1;
    {
        TemporaryFiles& files = Temporaries();
        const std::shared_lock<std::shared_mutex> hold(files.making);
        fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            files.add(encoded);
    }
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
    exchange_ = false;
    if (!flush_ && !triedInPlace_) {
        bool done = false;
        const bool created = createInPlace(error, &done);
        if (done)
            return created;
    }
    // A file (or link) of that name exists, or the write is flushed. When
    // the try to make it in place looked at the directory, and the look for
    // the same content at the name, neither is looked at again.
    const bool directoryChecked = triedInPlace_;
    triedInPlace_ = false;
    struct stat own {};
    const bool present = seen_ ? (own = *seen_, true)
                               : ::lstat(QFile::encodeName(path_).constData(), &own) == 0;
    seen_.reset();
    target_ = path_;
    struct stat old = own;
    bool replacing = present && !S_ISLNK(own.st_mode);
    if (present && S_ISLNK(own.st_mode)) {
        target_ = resolveTarget(path_);
        // A link that leads out of the directory the writes are kept in is
        // replaced by the file, not followed.
        if (!linkRoot_.isEmpty()) {
            const QString root = QFileInfo(ExistingPath(linkRoot_)).canonicalFilePath();
            const QString destination = LinkDestination(path_);
            if (root.isEmpty() || destination.isEmpty() || !Within(root, destination))
                target_ = path_;
        }
        replacing = target_ != path_ &&
                    ::lstat(QFile::encodeName(target_).constData(), &old) == 0 &&
                    !S_ISLNK(old.st_mode);
    }
    const QFileInfo info(target_);
    const QString directory = info.path();
    if ((replacing && !(old.st_mode & S_IWUSR)) ||
        ((!directoryChecked || target_ != path_) && markedReadOnly(directory)))
        return fail(error, cannotWrite(path_, EACCES));
    // The permissions of the file it replaces, or those of a new file.
    const mode_t mode = replacing ? (old.st_mode & 07777) : (0666 & ~processUmask());
    exchange_ = replacing && !flush_;
    spareSize_ = -1;
    if (exchange_) {
        if (std::optional<Spare> spare = TakeSpare(QFile::encodeName(directory).toStdString())) {
            fd_ = spare->fd;
            temporary_ = QFile::decodeName(QByteArray::fromStdString(spare->path));
            spareSize_ = spare->size;
            if (spare->mode != mode)
                ::fchmod(fd_, mode);
            return true;
        }
    }
    fd_ = CreateTemporary(directory, info.fileName(), mode, &temporary_);
    if (fd_ < 0)
        return fail(error, cannotWrite(path_, errno));
    // open(2) has taken the umask off: put back what it took.
    if ((mode & processUmask()) != 0)
        ::fchmod(fd_, mode);
    return true;
}

bool AtomicFile::write(const char* data, qint64 size, QString* error)
{
    if (!writeBytes(data, size, -1, error))
        return false;
    wrote(size);
    return true;
}

bool AtomicFile::write(const QList<QByteArray>& blocks, QString* error)
{
    if (fd_ < 0)
        return fail(error, cannotWrite(path_, EBADF));
    qint64 total = 0;
    constexpr int MostParts = 1024; // IOV_MAX
    for (qsizetype first = 0; first < blocks.size();) {
        iovec parts[MostParts];
        int count = 0;
        for (; first < blocks.size() && count < MostParts; ++first) {
            if (blocks.at(first).isEmpty())
                continue;
            parts[count].iov_base = const_cast<char*>(blocks.at(first).constData());
            parts[count].iov_len = static_cast<size_t>(blocks.at(first).size());
            ++count;
        }
        // The blocks of this call, from where the last one stopped.
        int next = 0;
        while (next < count) {
            const ssize_t done = ::writev(fd_, parts + next, count - next);
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0) {
                const int code = done < 0 ? errno : ENOSPC;
                cancel();
                return fail(error, cannotWrite(path_, code));
            }
            total += done;
            size_t left = static_cast<size_t>(done);
            while (next < count && left >= parts[next].iov_len)
                left -= parts[next++].iov_len;
            if (next < count) {
                parts[next].iov_base = static_cast<char*>(parts[next].iov_base) + left;
                parts[next].iov_len -= left;
            }
        }
    }
    wrote(total);
    return true;
}

void AtomicFile::wrote(qint64 size)
{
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
    bool synced = false;
    if (flush_) {
        if (SyncFile(fd_, false) == 0) {
            synced = true;
        } else if (errno != EINVAL && errno != EROFS) {
            const int code = errno;
            cancel();
            return fail(error, cannotWrite(path_, code));
        }
    }
    if (synced && !inPlace_) {
        // Renamed while it is still open, and so locked: no sweep of another
        // run finds it unlocked under its temporary name. Its bytes are on
        // the disk; closing it has nothing left to report.
        if (::rename(QFile::encodeName(temporary_).constData(),
                     QFile::encodeName(target_).constData()) != 0) {
            const int code = errno;
            cancel();
            return fail(error, cannotWrite(path_, code));
        }
        ::close(fd_);
        fd_ = -1;
        Forget(temporary_);
        temporary_.clear();
        return true;
    }
    // A kept file written over: what is left of its old bytes goes.
    if (spareSize_ > written_ && ::ftruncate(fd_, written_) != 0) {
        const int code = errno;
        cancel();
        return fail(error, cannotWrite(path_, code));
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int code = errno;
        cancel(); // removes the temporary file
        return fail(error, cannotWrite(path_, code));
    }
    if (inPlace_) {
        Forget(temporary_);
        temporary_.clear();
        return true;
    }
    const QByteArray from = QFile::encodeName(temporary_);
    const QByteArray to = QFile::encodeName(target_);
    // A file replaced without a flush is exchanged with the new one and then
    // removed: renaming over it would make some file systems (ext4) start
    // writing the new file out at once, which for the thousands of files of
    // an extraction costs more than the writes.
    if (exchange_ &&
        ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        KeepOrRemove(from, QFile::encodeName(QFileInfo(target_).path()).toStdString());
        temporary_.clear();
        return true;
    }
    if (::rename(from.constData(), to.constData()) != 0) {
        const int code = errno;
        cancel();
        return fail(error, cannotWrite(path_, code));
    }
    Forget(temporary_);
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
        Forget(temporary_);
        temporary_.clear();
    }
}

bool AtomicFile::write(const QString& path, const QByteArray& content, QString* error,
                       const QString& linkRoot)
{
    AtomicFile out(path);
    out.setLinkRoot(linkRoot);
    return out.open(error) && out.write(content, error) && out.commit(error);
}

bool AtomicFile::writeUnflushed(const QString& path, const QByteArray& content, QString* error,
                                const QString& linkRoot)
{
    AtomicFile out(path);
    out.setFlush(false);
    out.setLinkRoot(linkRoot);
    // Made in place when it is new; else compared, and replaced when it
    // holds other bytes.
    bool done = false;
    if (out.createInPlace(error, &done))
        return out.write(content, error) && out.commit(error);
    if (done)
        return false;
    if (out.holdsAlready(content))
        return true;
    return out.open(error) && out.write(content, error) && out.commit(error);
}

bool AtomicFile::copy(const QString& source, const QString& target, QString* error,
                      const QString& linkRoot)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
    AtomicFile out(target);
    out.setLinkRoot(linkRoot);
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

bool AtomicFile::holdsAlready(const QByteArray& content)
{
    const QByteArray name = QFile::encodeName(path_);
    struct stat info {};
    // Its directory was found writable by the try to make it in place.
    if (::lstat(name.constData(), &info) != 0)
        return false;
    seen_ = info; // for open(), which replaces it
    if (!S_ISREG(info.st_mode) || !(info.st_mode & S_IWUSR) || info.st_size != content.size())
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    QByteArray bytes(content.size(), Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t done =
            ::pread(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got), got);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            break;
        got += done;
    }
    ::close(fd);
    return got == content.size() && bytes == content;
}

void AtomicFile::setLinkRoot(const QString& directory)
{
    linkRoot_ = directory;
}

AtomicFile::ReuseReplaced::ReuseReplaced()
{
    SpareFiles& spares = Spares();
    const std::lock_guard<std::mutex> hold(spares.lock);
    ++spares.users;
}

AtomicFile::ReuseReplaced::~ReuseReplaced()
{
    SpareFiles& spares = Spares();
    const std::lock_guard<std::mutex> hold(spares.lock);
    if (--spares.users > 0)
        return;
    for (auto& [directory, kept] : spares.byDirectory) {
        for (const Spare& spare : kept)
            RemoveSpare(spare);
    }
    spares.byDirectory.clear();
}

int AtomicFile::removeLeftovers(const QString& directory)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\..+\\.winzarv-(\\d+)-[A-Za-z0-9]{6}$"));
    QDir dir(directory);
    int removed = 0;
    const QStringList names =
        dir.entryList({QStringLiteral(".*.winzarv-*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        // A process of that number here may be the writer: left alone
        // without a look at the file.
        if (match.hasMatch() && ProcessGone(match.captured(1).toLongLong()) &&
            RemoveIfStale(QFile::encodeName(dir.filePath(name))))
            ++removed;
    }
    return removed;
}

QString AtomicFile::makeTemporaryDirectory(const QString& target, QString* error)
{
    const QFileInfo info(target);
    const QString directory = info.absolutePath();
    if (markedReadOnly(directory)) {
        fail(error, cannotWrite(directory, EACCES));
        return QString();
    }
    TemporaryFiles& files = Temporaries();
    for (int tries = 0; tries < 100; ++tries) {
        const QString name = TemporaryName(directory, info.fileName());
        const QByteArray encoded = QFile::encodeName(name);
        const std::shared_lock<std::shared_mutex> hold(files.making);
        if (::mkdir(encoded.constData(), 0700) == 0) {
            const std::lock_guard<std::mutex> listed(files.lock);
            files.directories.insert(encoded.toStdString());
            return name;
        }
        if (errno != EEXIST) {
            fail(error, cannotWrite(directory, errno));
            return QString();
        }
    }
    fail(error, cannotWrite(directory, EEXIST));
    return QString();
}

void AtomicFile::removeTemporaryDirectory(const QString& path)
{
    if (path.isEmpty())
        return;
    const QByteArray encoded = QFile::encodeName(path);
    RemoveTree(encoded.constData());
    TemporaryFiles& files = Temporaries();
    const std::lock_guard<std::mutex> hold(files.lock);
    files.directories.erase(encoded.toStdString());
}

void RemoveTemporaryFilesOnSignals()
{
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGTERM);
    sigaddset(&ending, SIGHUP);
    sigaddset(&ending, SIGINT);
    // Every thread made from now on inherits the mask: the signals reach
    // only the thread that waits for them, which can take the lock.
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    std::thread([ending] {
        int signal = 0;
        while (sigwait(&ending, &signal) != 0) {
        }
        TemporaryFiles& files = Temporaries();
        files.making.lock(); // kept: no file is made after this
        files.lock.lock();
        for (const std::string& path : files.paths)
            ::unlink(path.c_str());
        for (const std::string& path : files.directories)
            RemoveTree(path.c_str());
        // End as the signal would have ended the process.
        std::signal(signal, SIG_DFL);
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        ::raise(signal);
        std::_Exit(128 + signal);
    }).detach();
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace winzarv
