#include "zarvon/Report.h"

#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <QDir>
#include <QFile>

namespace winzarv {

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

void Report::progress(const QString& line, int level)
{
    if (verbosity_ >= level)
        output_ << line;
}

bool Report::openProgressFile(const QString& path, QString* failure)
{
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file) {
        *failure = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    progressFile_.reset(file, [](std::FILE* opened) { std::fclose(opened); });
    return true;
}

void Report::writeProgress(const QByteArray& line)
{
    if (!progressFile_)
        return;
    std::fputs(line.constData(), progressFile_.get());
    std::fputc('\n', progressFile_.get());
    std::fflush(progressFile_.get());
    sinceWritten_.start();
}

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
    if (done_ < total_ && sinceWritten_.isValid() && sinceWritten_.elapsed() < 50)
        return;
    writeProgress(phase_ + ' ' + QByteArray::number(std::min(done_, total_)) + ' ' +
                  QByteArray::number(total_));
}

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

bool WriteLines(const QString& path, const QStringList& lines, QString* failure)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return AtomicFile::write(path, bytes, failure);
}

} // namespace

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
    std::fflush(stdout);
    for (const QString& line : problems_)
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace winzarv
