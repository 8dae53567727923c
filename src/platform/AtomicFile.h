#pragma once
// Writing a file so that a failure never leaves it half written: the content
// goes to a temporary file beside the target, which is renamed into place
// only when every byte has reached the disk.
//
// Every write of a file the user owns goes through this class. It writes with
// write(2) and reports the system's own reason for a failure ("No space left
// on device", "Permission denied", "File too large") together with the file's
// name. A process that writes big files should ignore SIGXFSZ (see
// IgnoreFileSizeSignal) so that a file-size limit comes back as an error
// instead of killing it.
//
// A target, or a directory, whose owner has no write permission is refused
// ("Permission denied"), also for a process that could write it anyway.
//
// The target is written through links: a link named as the target keeps
// pointing at the file, which is replaced. The temporary file is named
// ".NAME.winzarv-PID-XXXXXX", so that one a killed process left is known for
// what it is (removeLeftovers), and the writer holds it locked (flock) from
// the moment it is made until it is closed: a flushed file after it has its
// own name, one without the flush (whose close may still report an error)
// just before. A new file gets the permissions a new file would get (0666
// less the umask); a replaced file keeps its own.

#include <future>
#include <optional>
#include <sys/stat.h>
#include <QByteArray>
#include <QList>
#include <QString>

namespace winzarv {

class AtomicFile
{
public:
    // Replaces (or creates) path with content. False, with *error set
    // ("Cannot write PATH: reason"), when the file could not be written whole;
    // the old file is then untouched.
    static bool write(const QString& path, const QByteArray& content, QString* error,
                      const QString& linkRoot = QString());
    // The same without the flush to disk: for the many files of one run that
    // can be made again (an extraction's entry files). Still never half
    // written; only a crash of the whole system may lose the newest ones. A
    // file that does not exist yet is made in place rather than beside and
    // renamed (one change of its directory instead of two) and removed again
    // when the write fails.
    // A file that holds the content already is left as it is (also its
    // time).
    // Links that lead out of linkRoot (when given) are replaced by the file
    // rather than followed: a directory from someone else cannot redirect
    // the writes into it.
    static bool writeUnflushed(const QString& path, const QByteArray& content, QString* error,
                               const QString& linkRoot = QString());
    // Replaces (or creates) target with a copy of source, the same way.
    static bool copy(const QString& source, const QString& target, QString* error,
                     const QString& linkRoot = QString());

    // Streaming use: open(), any number of write(), then commit(). Until
    // commit() succeeds the target is untouched; a destroyed or cancelled
    // AtomicFile removes its temporary file.
    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool open(QString* error);
    bool write(const char* data, qint64 size, QString* error);
    bool write(const QByteArray& data, QString* error)
    {
        return write(data.constData(), data.size(), error);
    }
    // The blocks one after the other, in as few calls as it takes.
    bool write(const QList<QByteArray>& blocks, QString* error);
    // Writes over bytes already written, at offset from the start (a header
    // completed once the rest is known); size() stays as it is.
    bool writeAt(qint64 offset, const QByteArray& data, QString* error);
    // Bytes written so far.
    qint64 size() const { return written_; }
    // Flushes to disk (unless setFlush(false)) and renames over the target.
    bool commit(QString* error);
    void setFlush(bool flush) { flush_ = flush; }
    // See writeUnflushed.
    void setLinkRoot(const QString& directory);
    void cancel();

    // For tests: the call that flushes a file to the disk, in place of
    // fsync/fdatasync (nullptr for those again); it returns -1 with errno set
    // to fail.
    using SyncCall = int (*)(int fd);
    static void setSyncCallForTesting(SyncCall call);
    // While one lives, a file replaced without a flush is not removed: its
    // inode, now under the new file's temporary name (and held locked as one), is
    // kept to be written over as the temporary file of the next such
    // replacement in its directory, which spares the making of a file and the
    // freeing of one. Only a regular file of this user with no other link is
    // kept. The last ones are removed when it ends (or by the signals above).
    // For a run that replaces thousands of files, one at a time in the
    // process.
    class ReuseReplaced
    {
    public:
        ReuseReplaced();
        ~ReuseReplaced();
        ReuseReplaced(const ReuseReplaced&) = delete;
        ReuseReplaced& operator=(const ReuseReplaced&) = delete;
    };

    // Removes from directory the temporary files that a process of this
    // program left there when it was killed while it wrote; returns how many.
    // Only what is proven left over goes: a regular file (never a directory
    // or a link) of this user, of a temporary file's name, that no writer
    // holds locked, and whose PID runs no process here. An empty one is left
    // alone for its first minute, the moment between its making and its
    // lock. A file of another name is never touched.
    static int removeLeftovers(const QString& directory);

    // A new scratch directory beside target, named as a temporary file
    // (".NAME.winzarv-PID-XXXXXX"), which the signals above remove with what
    // it holds (a process killed outright leaves it: removeLeftovers removes
    // no directory); empty, with *error set ("Cannot write DIRECTORY:
    // reason"), when it cannot be made.
    static QString makeTemporaryDirectory(const QString& target, QString* error);
    // Removes it with what it holds.
    static void removeTemporaryDirectory(const QString& path);

private:
    // Whether the target is a writable file of exactly content (its
    // directory known to be writable); what it found of the name is kept
    // for open().
    bool holdsAlready(const QByteArray& content);
    // Makes the target itself when no file of its name exists (only for
    // writes without a flush), after a look at its directory's mark; false
    // when one does, or the try failed (*done then set).
    bool createInPlace(QString* error, bool* done);
    // After `size` more bytes: a big file is flushed while it is written.
    void wrote(qint64 size);
    // Every byte written at the end (offset -1) or from offset on; cancels on failure.
    bool writeBytes(const char* data, qint64 size, qint64 offset, QString* error);
    QString path_;
    QString target_;
    QString temporary_;     // the file removed on cancel(): beside the target, or the new target
    bool inPlace_ = false;  // temporary_ is the target, committed without a rename
    bool exchange_ = false; // an unflushed replacement: exchanged with the target
    qint64 spareSize_ = -1; // temporary_ is a kept file of that size, written over
    QString linkRoot_;      // empty: every link is followed
    // The target was found to exist by a try to make it in place: open()
    // writes beside it.
    bool triedInPlace_ = false;
    std::optional<struct stat> seen_; // the name's status, found just before open()
    int fd_ = -1;
    qint64 written_ = 0;
    // Waits for the flush under way, if any, keeping its error.
    void waitForFlush();
    // The flush of a big file while it is written: the system's error
    // number it ends with (0 for none), the bytes written when it started,
    // and the first error of one.
    std::future<int> flushing_;
    qint64 flushStarted_ = 0;
    int flushError_ = 0;
    static constexpr qint64 FlushEveryBytes = 8 * 1024 * 1024;
    bool flush_ = true;
};

// Makes SIGTERM, SIGHUP and SIGINT first remove the temporary files of the
// writes under way and the scratch directories, then end the process as they
// would. To be called before any other thread is started.
void RemoveTemporaryFilesOnSignals();

// Makes the process ignore SIGXFSZ: a write past the file-size limit then
// fails with "File too large" and is reported like any other write error.
void IgnoreFileSizeSignal();

} // namespace winzarv
