#include "zarvon/Report.h"

#include "platform/AtomicFile.h"

#include <cstdio>
#include <QDir>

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
