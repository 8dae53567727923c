/*
 * Turns the two files a finished tool run leaves in its directory into a ToolReport, showing
 * message boxes on the way. Scan drives it: the lines of error.txt are counted through
 * ParseReportLine, shown by ShowErrorLines and the file deleted, then output.txt is read and
 * deleted in turn. Reading consumes the files, so the returned report is what a caller has to
 * keep. Whether a bad end gets a closing box of its own depends on what the error lines already
 * said and on whether the user chose Cancel.
 */
#include "app/ToolReports.h"

#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "shared/services/Services.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace winzarv {

namespace {

// For "Error: *** Bad ***", 18 characters with a head of 11 and a tail of 4, the result is mid(10,
// 4), which is " Bad".
std::optional<QString> between(const QString& line, QLatin1String head, QLatin1String tail)
{
    // head ends with the blank before the message, tail starts with the blank
    // after it; the message may be empty but the two blanks may not overlap.
    if (line.size() < head.size() + tail.size() || !line.startsWith(head) || !line.endsWith(tail))
        return std::nullopt;
    // The shown text keeps the blank that opens the message.
    return line.mid(head.size() - 1, line.size() - head.size() - tail.size() + 1);
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty list as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        // The line feed has to go first, as the CR stands before it. One CR at most is removed:
        // "a\r\r\n" keeps a CR and so would fail the exact match of a report line's tail.
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(QString::fromLocal8Bit(line));
    }
    return lines;
}

} // namespace

std::optional<ReportLine> ParseReportLine(const QString& line)
{
    if (auto shown = between(line, QLatin1String("Error: *** "), QLatin1String(" ***")))
        return ReportLine{ReportLine::Kind::Error, *shown};
    if (auto shown = between(line, QLatin1String("Warning: ** "), QLatin1String(" **")))
        return ReportLine{ReportLine::Kind::Warning, *shown};
    return std::nullopt;
}

QString ToolReports::EndedWithoutReport(const ToolEnd& end)
{
    if (end.crashed)
        return QStringLiteral(" Zarvon ended without a report: it crashed or was killed.");
    return QStringLiteral(" Zarvon ended with status %1 without a report. Check the Zarvon "
                          "command in the settings file.")
        .arg(end.exitCode);
}

QByteArray ToolReport::text() const
{
    QByteArray bytes;
    for (const QStringList* lines : {&output, &problems}) {
        for (const QString& line : *lines)
            bytes += line.toUtf8() + "\r\n";
    }
    return bytes;
}

QString ToolReports::UnwritableReason(const QString& directory)
{
    // mkstemp writes the name it made over the X's in this buffer, so the buffer must be writable,
    // and unlink later removes the file by that same name.
    QByteArray probe = QFile::encodeName(PathJoin(directory, QStringLiteral(".report-XXXXXX")));
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        // Saved at once, because the calls that build the message may change errno.
        const int code = errno;
        return QStringLiteral("%1 cannot be written: %2")
            .arg(PathJoin(directory, outputFileName()), QString::fromLocal8Bit(std::strerror(code)));
    }
    ::close(fd);
    ::unlink(probe.constData());
    return {};
}

ToolReport ToolReports::Scan(Services& services, const QString& directory, const ToolEnd& end)
{
    ToolReport report;
    report.endedBadly = end.crashed || end.exitCode != 0;
    bool errorShown = false;
    bool stopped = false;
    const QString errorFile = ExistingPath(PathJoin(directory, errorFileName()));
    if (!errorFile.isEmpty() && QFileInfo(errorFile).size() > 0) {
        report.problems = readLines(errorFile);
        for (const QString& line : report.problems) {
            // Counted before a box appears, so Cancel at the first of three warnings still leaves
            // warnings at 3.
            if (const std::optional<ReportLine> parsed = ParseReportLine(line))
                ++(parsed->kind == ReportLine::Kind::Error ? report.errors : report.warnings);
        }
        stopped = !ShowErrorLines(services, report.problems);
        errorShown = report.errors > 0;
        QString ignored;
        DeleteFileReporting(errorFile, &ignored);
    }
    // Warnings alone do not explain a bad end, so the closing box still follows them, but not
    // after a Cancel. An error.txt that exists, even empty, skips the write probe.
    if (!errorShown && !stopped && report.endedBadly) {
        // A directory that took no file meanwhile (made read-only, a full
        // disk) is why the report is missing: that is said, not a guess.
        const QString unwritable = errorFile.isEmpty() ? UnwritableReason(directory) : QString();
        const QString text =
            unwritable.isEmpty()
                ? EndedWithoutReport(end)
                : QStringLiteral(" Zarvon could not write its report: %1.").arg(unwritable);
        services.messages.show({text, QStringLiteral("Fatal Error"), MessageIcon::Stop,
                                MessageButtons::Ok, MessageAnswer::Ok});
    }
    const QString outputFile = ExistingPath(PathJoin(directory, outputFileName()));
    if (!outputFile.isEmpty()) {
        report.output = readLines(outputFile);
        QString ignored;
        DeleteFileReporting(outputFile, &ignored);
    }
    return report;
}

// False when the user chose Cancel at a warning.
bool ToolReports::ShowErrorLines(Services& services, const QStringList& lines)
{
    for (const QString& line : lines) {
        const std::optional<ReportLine> report = ParseReportLine(line);
        if (report && report->kind == ReportLine::Kind::Error) {
            services.messages.show({report->shownText, QStringLiteral("Fatal Error"),
                                    MessageIcon::Stop, MessageButtons::Ok, MessageAnswer::Ok});
        } else if (report) {
            const MessageAnswer answer = services.messages.show(
                {report->shownText, QStringLiteral("Warning"), MessageIcon::Exclamation,
                 MessageButtons::OkCancel, MessageAnswer::Ok});
            // Later lines, errors included, then go unshown, but they stay in the report's
            // problems.
            if (answer == MessageAnswer::Cancel)
                return false;
        }
        QCoreApplication::processEvents();
    }
    return true;
}

} // namespace winzarv
