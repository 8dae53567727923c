#include "app/ToolReports.h"

#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "shared/services/ExternalTools.h"
#include "shared/services/Services.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace winzarv {

namespace {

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
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (line.endsWith('\n'))
            line.chop(1);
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

void ToolReports::Scan(Services& services, ExternalTools& tools, const ToolEnd& end)
{
    ErrorFileResult result = ErrorFileResult::NoError;
    const QString errorFile = ExistingPath(PathJoin(services.runDirectory, errorFileName()));
    if (!errorFile.isEmpty() && QFileInfo(errorFile).size() > 0) {
        result = ShowErrorFile(services, errorFile);
        QString ignored;
        DeleteFileReporting(errorFile, &ignored);
    }
    if (result == ErrorFileResult::NoError && (end.crashed || end.exitCode != 0)) {
        services.messages.show({EndedWithoutReport(end), QStringLiteral("Fatal Error"),
                                MessageIcon::Stop, MessageButtons::Ok, MessageAnswer::Ok});
    }
    const QString outputFile = ExistingPath(PathJoin(services.runDirectory, outputFileName()));
    if (!outputFile.isEmpty()) {
        HandOverOutput(services, tools, outputFile);
        QString ignored;
        DeleteFileReporting(outputFile, &ignored);
    }
}

ToolReports::ErrorFileResult ToolReports::ShowErrorFile(Services& services,
                                                        const QString& errorFile)
{
    ErrorFileResult result = ErrorFileResult::NoError;
    for (const QString& line : readLines(errorFile)) {
        const std::optional<ReportLine> report = ParseReportLine(line);
        if (report && report->kind == ReportLine::Kind::Error) {
            services.messages.show({report->shownText, QStringLiteral("Fatal Error"),
                                    MessageIcon::Stop, MessageButtons::Ok, MessageAnswer::Ok});
            result = ErrorFileResult::ErrorShown;
        } else if (report) {
            const MessageAnswer answer = services.messages.show(
                {report->shownText, QStringLiteral("Warning"), MessageIcon::Exclamation,
                 MessageButtons::OkCancel, MessageAnswer::Ok});
            if (answer == MessageAnswer::Cancel)
                return ErrorFileResult::Stopped;
        }
        QCoreApplication::processEvents();
    }
    return result;
}

void ToolReports::HandOverOutput(Services& services, ExternalTools& tools,
                                 const QString& outputFile)
{
    // The editor gets nothing for an empty report, as for a missing one.
    if (QFileInfo(outputFile).size() <= 0)
        return;
    const QString copy = PathJoin(services.runDirectory, outputCopyName());
    QString error;
    if (!CopyFileReplacing(outputFile, copy, &error)) {
        services.messages.error(error);
        return;
    }
    tools.RunEditText(copy);
}

} // namespace winzarv
