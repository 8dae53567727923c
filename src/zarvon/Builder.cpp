/*
 * Builds a WAD from a directive file and the entry files of the data directory. BuildWad first
 * turns down input it cannot use and targets it must not overwrite, then shares the work between
 * two objects: BuildTarget says where the whole build goes and makes the target from it, and
 * WadBuild gathers the entries. Their calls depend on each other in the order prepare, run,
 * commit, finish. The engine findings are reported last.
 */
#include "zarvon/Builder.h"

#include "platform/AtomicFile.h"
#include "platform/ExtractionMark.h"
#include "platform/FileOps.h"
#include "shared/directive/DirectiveFile.h"
#include "zarvon/BuildTarget.h"
#include "zarvon/EngineWarnings.h"
#include "zarvon/WadBuild.h"

#include <QFile>
#include <QFileInfo>

namespace winzarv {

namespace {

// Goes by the first four bytes, not the file name. A file that cannot be opened or is shorter than
// that counts as no IWAD.
bool IsIwadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == "IWAD";
}

} // namespace

bool BuildWad(const ZarvonContext& context, const QString& wadinfo, const QString& target)
{
    Report& report = context.report();
    const QString dataDir = context.existingDataDir();
    if (dataDir.isEmpty())
        return false;
    // The returned text is both the answer and the message: empty means the directory can be built
    // from.
    if (const QString unfinished = UnfinishedExtraction(dataDir); !unfinished.isEmpty()) {
        report.error(unfinished);
        return false;
    }
    const QString directivePath = ExistingPath(wadinfo);
    if (directivePath.isEmpty()) {
        report.error(QStringLiteral("%1: no such directive file").arg(wadinfo));
        return false;
    }
    DirectiveDocument document;
    QString error;
    if (!ReadDirectiveFile(directivePath, &document, &error)) {
        report.error(error);
        return false;
    }
    // Sections without a single row read build an empty WAD: a file that was
    // not read as it was meant (its line ends, its text encoding) must not
    // pass as a build that succeeded.
    if (!document.sections.isEmpty() && document.rowCount() == 0) {
        report.error(QStringLiteral("%1 has %2 and no entry row in them: nothing to build")
                         .arg(directivePath,
                              document.sections.size() == 1
                                  ? QStringLiteral("a section")
                                  : QStringLiteral("%1 sections").arg(document.sections.size())));
        return false;
    }
    const QString targetPath = PathForWrite(target);
    // A name that ends in "/" or names a directory is no WAD to write: said
    // so before the build starts, not as an odd failure of its last rename.
    if (target.endsWith(QLatin1Char('/')) || QFileInfo(targetPath).isDir()) {
        report.error(QStringLiteral("Cannot write %1: Is a directory").arg(target));
        return false;
    }
    // Without an identity for the target the three checks below are skipped. Testing it first also
    // matters because two empty optionals compare equal, which would pass for the same file.
    const std::optional<FileIdentity> targetIdentity = IdentityOf(targetPath);
    if (targetIdentity && IdentityOf(directivePath) == targetIdentity) {
        report.error(QStringLiteral("%1 is the directive file %2: the build would write over its "
                                    "own input; build into another file")
                         .arg(target, directivePath));
        return false;
    }
    const QString mainPath = context.mainWadPath();
    if (targetIdentity && IdentityOf(mainPath) == targetIdentity) {
        report.error(QStringLiteral("%1 is the main WAD; build into another file").arg(target));
        return false;
    }
    // -iwad lifts this check only; the main WAD stays refused above even with it.
    if (targetIdentity && !context.options().iwad && IsIwadFile(targetPath)) {
        report.error(QStringLiteral("%1 is an IWAD, a game's own WAD: a PWAD build does not "
                                    "replace it. To build over it on purpose, delete it first "
                                    "or build an IWAD (-iwad)")
                         .arg(target));
        return false;
    }
    AtomicFile::removeLeftovers(QFileInfo(targetPath).absolutePath());
    report.progress(QStringLiteral("Building %1 from %2").arg(targetPath, directivePath));
    BuildTarget forEngine(context, targetPath);
    if (!forEngine.prepare())
        return false;
    report.beginPhase("build", WadRowCount(document));
    WadBuild build(context, document, directivePath, targetPath, forEngine.fullBuildPath());
    // Has to be set before run(). What is held in memory reaches finish() through held().
    build.holdUpTo(forEngine.holdUpTo());
    // commit() is not tried after a failed run(), which is given no error string to fill.
    if (!build.run() || !build.commit(&error)) {
        // The message may name the intermediate file, so the path the user knows is put in its
        // place.
        if (!error.isEmpty())
            report.error(error.replace(forEngine.fullBuildPath(), targetPath));
        return false;
    }
    // Starts as the count of the whole build; finish() may lower it, say from 300 to 12 with
    // -changes.
    int count = build.count();
    if (!forEngine.finish(&count, build.held()))
        return false;
    report.endPhase();
    // Without findings the build went to the target as it is, so it is checked here. Neither
    // branch changes the result.
    if (forEngine.engineFindings())
        ReportEngineFindings(context, *forEngine.engineFindings());
    else
        WarnOfEngines(context, targetPath);
    report.entriesWritten(count);
    report.progress(
        QStringLiteral("%1 written: %2 entries").arg(targetPath, QString::number(count)));
    return true;
}

} // namespace winzarv
