/*
 * Gathers a run's messages in memory and, when a progress file is open, writes to it how far the
 * run has come. Errors and warnings share one list in the order they came, apart from the output
 * lines; both lists go out together, to files or to the console. openProgressFile has to succeed
 * before the phase calls write anything, and a phase has to be begun before it is stepped, since
 * the calls share its name, count and total. A progress write that fails turns into a warning and
 * the run goes on.
 */
#include "zarvon/Report.h"

#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QList>
#include <sys/stat.h>
#include <unistd.h>

namespace winzarv {

// ReportStartFailure writes the same "Error: *** ... ***" form by hand, so the two must change
// together.
void Report::error(const QString& message)
{
    ++errors_;
    problems_ << QStringLiteral("Error: *** %1 ***").arg(message);
}

void Report::warning(const QString& message)
{
    ++warnings_;
    problems_ << QStringLiteral("Warning: ** %1 **").arg(message);
}

// A line above the verbosity is dropped at once, not kept for later: verbosity 1 keeps levels 0
// and 1 and loses level 2.
void Report::progress(const QString& line, int level)
{
    if (verbosity_ >= level)
        output_ << line;
}

namespace {

// The most an earlier run's progress file is read to be recognised.
constexpr qint64 LargestProgressFile = 16 * 1024 * 1024;

// Whether bytes are whole lines "PHASE DONE TOTAL" and "written N" only, as
// a run writes them (each with one write), or none: an empty file has
// nothing to lose (a window may make it before the run).
bool HoldsProgressOnly(const QByteArray& bytes)
{
    // The newline at the end of "load 0 5\n" leaves an empty last piece, which is allowed; an
    // empty line anywhere else is not. Empty input gives a single empty piece, so it passes.
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const bool last = i == lines.size() - 1;
        if (line.isEmpty() && last)
            continue;
        const QList<QByteArray> words = line.split(' ');
        const auto number = [&](qsizetype at) {
            const QByteArray& word = words.at(at);
            return !word.isEmpty() && std::all_of(word.begin(), word.end(),
                                                  [](char c) { return c >= '0' && c <= '9'; });
        };
        const auto phase = [&] {
            const QByteArray& word = words.at(0);
            return !word.isEmpty() && std::all_of(word.begin(), word.end(),
                                                  [](char c) { return c >= 'a' && c <= 'z'; });
        };
        // The word counts are tested first, which keeps the at() calls in range. Two spaces in a
        // row give an empty word, which is neither a number nor a phase.
        const bool whole = (words.size() == 2 && words.at(0) == "written" && number(1)) ||
                           (words.size() == 3 && phase() && number(1) && number(2));
        if (!whole)
            return false;
    }
    return true;
}

QString SystemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

Report::ProgressFile Report::openProgressFile(const QString& path, QString* failure)
{
    const QByteArray name = QFile::encodeName(path);
    const auto refuse = [&](const QString& why) {
        *failure = QStringLiteral("%1 is not used for the progress: %2").arg(path, why);
        return ProgressFile::Refused;
    };
    // O_EXCL makes the open fail with EEXIST when anything has the name, even a dangling link, so
    // a file opened here is new and needs no checks.
    int fd =
        ::open(name.constData(),
               O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        // Only a progress file an earlier run left is written again; the
        // file is looked at before it is opened (opening a device may do
        // something), and the one opened is the one looked at.
        struct stat named
        {
        };
        // lstat looks at the link itself; stat would describe its target.
        if (::lstat(name.constData(), &named) != 0)
            return refuse(SystemReason(errno));
        if (S_ISLNK(named.st_mode))
            return refuse(QStringLiteral("it is a link"));
        if (!S_ISREG(named.st_mode))
            return refuse(QStringLiteral("it is not a regular file"));
        // Opened for reading too, as the old lines are read before they are cut. O_NOFOLLOW and
        // O_NONBLOCK cover a link or a device that took the name since lstat.
        fd = ::open(name.constData(),
                    O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return refuse(SystemReason(errno));
        struct stat opened
        {
        };
        QString why;
        // These checks ask the descriptor, not the name, so a later rename cannot change the
        // answer. Device and inode together identify the file; with a second hard link, emptying
        // it would empty it under the other name as well.
        if (::fstat(fd, &opened) != 0)
            why = SystemReason(errno);
        else if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino ||
                 !S_ISREG(opened.st_mode))
            why = QStringLiteral("it was replaced while it was opened");
        else if (opened.st_uid != ::geteuid())
            why = QStringLiteral("it belongs to another user");
        else if (opened.st_nlink != 1)
            why = QStringLiteral("it has other names (hard links)");
        if (why.isEmpty()) {
            QByteArray bytes;
            if (opened.st_size <= LargestProgressFile) {
                bytes.resize(opened.st_size);
                qint64 got = 0;
                while (got < bytes.size()) {
                    // pread may give fewer bytes than asked for, so each turn goes on at got.
                    const ssize_t done = ::pread(fd, bytes.data() + got,
                                                 static_cast<size_t>(bytes.size() - got), got);
                    if (done < 0 && errno == EINTR)
                        continue;
                    if (done <= 0)
                        break;
                    got += done;
                }
                bytes.truncate(got);
            }
            if (!HoldsProgressOnly(bytes))
                why = QStringLiteral("it exists and holds other lines than the progress of a "
                                     "run; name a new file");
            else if (::ftruncate(fd, 0) != 0)
                why = SystemReason(errno);
        }
        if (!why.isEmpty()) {
            ::close(fd);
            return refuse(why);
        }
    }
    if (fd < 0) {
        if (errno == ELOOP)
            return refuse(QStringLiteral("it is a link"));
        *failure = QStringLiteral("%1: %2").arg(path, SystemReason(errno));
        return ProgressFile::NotMade;
    }
    // The deleter closes the descriptor when the last owner lets go, be it through the reset in
    // writeProgress or the end of the report. A null progressFile_ means that no progress is
    // written.
    progressFile_.reset(new int(fd), [](int* opened) {
        ::close(*opened);
        delete opened;
    });
    progressPath_ = path;
    return ProgressFile::Opened;
}

void Report::writeProgress(const QByteArray& line)
{
    if (!progressFile_)
        return;
    // A regular file: the write does not wait on a reader. One that fails
    // ends the progress, and nothing else.
    const QByteArray bytes = line + '\n';
    qint64 at = 0;
    while (at < bytes.size()) {
        const ssize_t done =
            ::write(*progressFile_, bytes.constData() + at, static_cast<size_t>(bytes.size() - at));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            // A write that returns 0 sets no errno, so ENOSPC stands in. The code is saved before
            // the reset, whose close may change errno.
            const int code = done < 0 ? errno : ENOSPC;
            progressFile_.reset();
            warning(QStringLiteral("no more progress is shown: %1: %2")
                        .arg(progressPath_, SystemReason(code)));
            return;
        }
        at += done;
    }
    // Restarted after each line written in full; step measures its 50 ms from here.
    sinceWritten_.start();
}

// The name must be lowercase letters a to z and the total not negative: HoldsProgressOnly would
// not know other lines again, and the next run would refuse the file.
void Report::beginPhase(const char* phase, qint64 total)
{
    phase_ = phase;
    done_ = 0;
    total_ = total;
    writeProgress(phase_ + ' ' + QByteArray::number(done_) + ' ' + QByteArray::number(total_));
}

void Report::step()
{
    if (!progressFile_)
        return;
    ++done_;
    // Steps within 50 ms of the last line are counted but not written; the one that reaches the
    // total is written regardless. With 1000 steps of 1 ms, about every 50th gives a line. Steps
    // beyond the total show the total.
    if (done_ < total_ && sinceWritten_.isValid() && sinceWritten_.elapsed() < 50)
        return;
    writeProgress(phase_ + ' ' + QByteArray::number(std::min(done_, total_)) + ' ' +
                  QByteArray::number(total_));
}

// Writes the total even when fewer steps were made, for instance when a phase skipped some of its
// work.
void Report::endPhase()
{
    done_ = total_;
    writeProgress(phase_ + ' ' + QByteArray::number(done_) + ' ' + QByteArray::number(total_));
}

void Report::entriesWritten(qint64 entries)
{
    writeProgress("written " + QByteArray::number(entries));
}

namespace {

// Every line ends in CR LF, the last one too; an empty list gives an empty file.
bool WriteLines(const QString& path, const QStringList& lines, QString* failure)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return AtomicFile::write(path, bytes, failure);
}

} // namespace

// When output.txt fails, error.txt is not tried; when error.txt fails, output.txt has been written
// already.
bool Report::writeFiles(const QString& directory, QString* failure) const
{
    const QDir dir(directory);
    return WriteLines(dir.filePath(QStringLiteral("output.txt")), output_, failure) &&
           WriteLines(dir.filePath(QStringLiteral("error.txt")), problems_, failure);
}

void Report::writeConsole() const
{
    for (const QString& line : output_)
        std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    // Flushed before the problems are printed, so that on a terminal they follow the output. Text
    // here is in the local encoding, while the files get UTF-8.
    std::fflush(stdout);
    for (const QString& line : problems_)
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace winzarv
