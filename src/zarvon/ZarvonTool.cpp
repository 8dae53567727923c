/*
 * Turns a command line into one operation and gathers what it has to say in a Report, written out
 * at the end as files or to the console. RunZarvonTool parses, opens the progress file if one is
 * named and builds the context; RunOperation then tries the core operations and falls back on the
 * function it was given. The in-place operations look up their WADs first and start only with
 * paths that are not empty. Failures travel as lines in the Report, not as return values, so the
 * exit status comes from its error count.
 */
#include "zarvon/ZarvonTool.h"

#include "inplace/InPlaceOperations.h"
#include "zarvon/Listing.h"
#include "zarvon/ZarvonContext.h"

#include <cstdio>
#include <QDir>
#include <utility>

namespace winzarv {

namespace {

// Passes on the lines of a finished in-place change by kind: output, then warnings, then errors.
// The kind matters, since only errors decide the exit status.
void ReportInPlace(Report& report, const InPlaceResult& result)
{
    for (const QString& line : result.output)
        report.output(line);
    for (const QString& warning : result.warnings)
        report.warning(warning);
    for (const QString& error : result.errors)
        report.error(error);
}

// The main WAD's path; empty, with the reason reported, when there is none.
QString MainWadFor(const ZarvonContext& context)
{
    const QString main = context.mainWadPath();
    if (main.isEmpty())
        context.mainWad(true); // reports why there is none
    return main;
}

void RunWadir(const ZarvonContext& context)
{
    ListDirectory(context, context.options().arguments.at(0));
}

void RunUnused(const ZarvonContext& context)
{
    ReportUnused(context, context.options().arguments.at(0));
}

void RunJoin(const ZarvonContext& context)
{
    Report& report = context.report();
    const QStringList& args = context.options().arguments;
    const QString target = ExistingWadFile(report, args.at(0));
    // The second name is looked up only when the first was found. A missing target therefore
    // leaves the source empty too, and the one test below covers both.
    const QString source = target.isEmpty() ? QString() : ExistingWadFile(report, args.at(1));
    if (!source.isEmpty())
        ReportInPlace(report, JoinWads(target, source));
}

// The main WAD and the existing WAD the command line names; empty, with the
// reason reported, when either is missing.
std::pair<QString, QString> MainAndSource(const ZarvonContext& context)
{
    const QString main = MainWadFor(context);
    if (main.isEmpty())
        return {};
    // The source can come back empty although the main WAD was found, so callers test the source
    // alone: it is set only when both are there.
    return {main, ExistingWadFile(context.report(), context.options().arguments.at(0))};
}

void RunMerge(const ZarvonContext& context)
{
    const auto [main, source] = MainAndSource(context);
    if (!source.isEmpty())
        ReportInPlace(context.report(), MergeIntoMainWad(main, source));
}

void RunApp(const ZarvonContext& context)
{
    const auto [main, source] = MainAndSource(context);
    // The paths go in the reverse order of RunMerge: the WAD named on the command line first, the
    // main WAD second.
    if (!source.isEmpty())
        ReportInPlace(context.report(), CompleteSpritesAndFlats(source, main));
}

void RunRestore(const ZarvonContext& context)
{
    const QStringList& args = context.options().arguments;
    // Without an argument the main WAD is the one restored.
    const QString wad =
        args.isEmpty() ? MainWadFor(context) : ExistingWadFile(context.report(), args.at(0));
    if (!wad.isEmpty())
        ReportInPlace(context.report(), RestoreWad(wad));
}

void RunHelp(const ZarvonContext& context)
{
    for (const QString& line : ZarvonUsage().split(QLatin1Char('\n')))
        context.report().output(line);
}

void RunVersion(const ZarvonContext& context)
{
    context.report().output(QStringLiteral("zarvon %1").arg(QStringLiteral(WINZARV_VERSION)));
}

// Runs an operation of zarvon's own side; false for one of the full side's.
bool RunCoreOperation(const ZarvonContext& context)
{
    switch (context.options().operation) {
// Each row of the operation table becomes one case: a CORE row calls its function and returns
// true, a FULL row only returns false. Both macros must match the columns of the rows.
#define WINZARV_CORE_CASE(enumerator, word, least, most, arguments, usage, function)               \
    case ZarvonOperation::enumerator:                                                              \
        function(context);                                                                         \
        return true;
#define WINZARV_FULL_CASE(enumerator, ...)                                                         \
    case ZarvonOperation::enumerator:                                                              \
        return false;
        WINZARV_ZARVON_OPERATIONS(WINZARV_CORE_CASE, WINZARV_FULL_CASE)
#undef WINZARV_CORE_CASE
#undef WINZARV_FULL_CASE
    }
    return false;
}

void RunOperation(const ZarvonContext& context, FullOperation full)
{
    if (RunCoreOperation(context))
        return;
    if (full)
        full(context);
    else
        context.report().error(QStringLiteral("this operation needs zarvon-full, which reads and "
                                              "writes picture and sound files"));
}

} // namespace

bool NeedsFullTool(ZarvonOperation operation)
{
    return OperationRow(operation).needsFullTool;
}

int RunZarvonTool(const QStringList& arguments, FullOperation full)
{
    QString error;
    const std::optional<ZarvonOptions> options = ParseZarvonOptions(arguments, &error);
    // When parsing failed there are no options to ask, so the verbosity is 2 and the raw arguments
    // are searched for the wish for report files. The parse error then still goes where the caller
    // looks for it.
    Report report(options ? options->verbosity : 2);
    const bool toFiles = options ? options->toReportFiles : WantsReportFiles(arguments);
    if (!options) {
        report.error(error);
    } else {
        QString failure;
        // No progress file counts as Opened. NotMade costs a warning and the operation still runs;
        // Refused is an error and the operation is skipped.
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
        // If the report files cannot be written, the reason goes straight to stderr and the report
        // to the console, and the status is 1 even when the operation had no error.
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
