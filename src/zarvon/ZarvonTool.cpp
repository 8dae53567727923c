#include "zarvon/ZarvonTool.h"

#include "inplace/InPlaceOperations.h"
#include "zarvon/Listing.h"
#include "zarvon/ZarvonContext.h"

#include <cstdio>
#include <QDir>

namespace winzarv {

namespace {

bool ReportInPlace(Report& report, const InPlaceResult& result)
{
    for (const QString& line : result.output)
        report.output(line);
    for (const QString& warning : result.warnings)
        report.warning(warning);
    for (const QString& error : result.errors)
        report.error(error);
    return result.ok();
}

bool RunInPlace(const ZarvonContext& context)
{
    Report& report = context.report();
    const QStringList& args = context.options().arguments;
    const ZarvonOperation operation = context.options().operation;
    if (operation == ZarvonOperation::Join) {
        const QString target = ExistingWadFile(report, args.at(0));
        const QString source = target.isEmpty() ? QString() : ExistingWadFile(report, args.at(1));
        return !source.isEmpty() && ReportInPlace(report, JoinWads(target, source));
    }
    if (operation == ZarvonOperation::Restore && !args.isEmpty()) {
        const QString wad = ExistingWadFile(report, args.at(0));
        return !wad.isEmpty() && ReportInPlace(report, RestoreWad(wad));
    }
    const QString main = context.mainWadPath();
    if (main.isEmpty()) {
        context.mainWad(true); // reports why there is none
        return false;
    }
    if (operation == ZarvonOperation::Restore)
        return ReportInPlace(report, RestoreWad(main));
    const QString source = ExistingWadFile(report, args.at(0));
    if (source.isEmpty())
        return false;
    if (operation == ZarvonOperation::Merge)
        return ReportInPlace(report, MergeIntoMainWad(main, source));
    return ReportInPlace(report, CompleteSpritesAndFlats(source, main));
}

void RunOperation(const ZarvonContext& context, FullOperation full)
{
    const ZarvonOptions& options = context.options();
    switch (options.operation) {
    case ZarvonOperation::Wadir:
        ListDirectory(context, options.arguments.at(0));
        return;
    case ZarvonOperation::Unused:
        ReportUnused(context, options.arguments.at(0));
        return;
    case ZarvonOperation::Join:
    case ZarvonOperation::Merge:
    case ZarvonOperation::App:
    case ZarvonOperation::Restore:
        RunInPlace(context);
        return;
    case ZarvonOperation::Help:
        for (const QString& line : ZarvonUsage().split(QLatin1Char('\n')))
            context.report().output(line);
        return;
    case ZarvonOperation::Version:
        context.report().output(QStringLiteral("zarvon %1").arg(QStringLiteral(WINZARV_VERSION)));
        return;
    default:
        break;
    }
    if (full)
        full(context);
    else
        context.report().error(QStringLiteral("this operation needs zarvon-full, which reads and "
                                              "writes picture and sound files"));
}

} // namespace

bool NeedsFullTool(ZarvonOperation operation)
{
    switch (operation) {
    case ZarvonOperation::Wadir:
    case ZarvonOperation::Unused:
    case ZarvonOperation::Join:
    case ZarvonOperation::Merge:
    case ZarvonOperation::App:
    case ZarvonOperation::Restore:
    case ZarvonOperation::Help:
    case ZarvonOperation::Version:
        return false;
    default:
        return true;
    }
}

int RunZarvonTool(const QStringList& arguments, FullOperation full)
{
    QString error;
    const std::optional<ZarvonOptions> options = ParseZarvonOptions(arguments, &error);
    Report report(options ? options->verbosity : 2);
    const bool toFiles = options ? options->toReportFiles : WantsReportFiles(arguments);
    if (!options) {
        report.error(error);
    } else {
        QString failure;
        const Report::ProgressFile progress =
            options->progressFile.isEmpty()
                ? Report::ProgressFile::Opened
                : report.openProgressFile(options->progressFile, &failure);
        if (progress == Report::ProgressFile::NotMade)
            report.warning(QStringLiteral("no progress is shown: %1").arg(failure));
        if (progress == Report::ProgressFile::Refused) {
            report.error(failure);
        } else {
            const ZarvonContext context(*options, report);
            RunOperation(context, full);
        }
    }
    if (toFiles) {
        QString failure;
        if (!report.writeFiles(QDir::currentPath(), &failure)) {
            std::fprintf(stderr, "zarvon: %s\n", failure.toLocal8Bit().constData());
            report.writeConsole();
            return 1;
        }
    } else {
        report.writeConsole();
    }
    return report.errorCount() > 0 ? 1 : 0;
}

} // namespace winzarv
