#include "zarvon/BuildTarget.h"

#include "inplace/WadMerge.h"
#include "platform/AtomicFile.h"
#include "zarvon/ChangesFilter.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <unistd.h>

namespace winzarv {

namespace {

// The planned WAD written through a temporary file: the entries the plan
// keeps read from `source`, the others from the plan's blocks. Entries that
// share their data share it again.
bool WritePlannedWad(const WadFile& source, const WadPlan& plan, const QString& target,
                     QString* error)
{
    QHash<std::pair<qint64, qint64>, int> indexOf;
    for (int i = 0; i < source.count(); ++i) {
        const WadEntry& entry = source.entry(i);
        indexOf.insert({entry.offset, entry.size}, i);
    }
    WadWriter writer(plan.type);
    if (!writer.open(target, error))
        return false;
    std::pair<int, qint64> previous{-2, -1}; // block or offset of the last data written
    for (const PlannedEntry& entry : plan.entries) {
        if (entry.size == 0) {
            writer.addMarker(entry.name);
            previous = {-2, -1};
            continue;
        }
        const std::pair<int, qint64> data{entry.block, entry.block >= 0 ? 0 : entry.offset};
        if (data == previous) {
            writer.addRepeat(entry.name);
            continue;
        }
        previous = data;
        if (entry.block >= 0)
            writer.add(entry.name, plan.blocks.at(entry.block));
        else
            writer.add(entry.name, source.data(indexOf.value({entry.offset, entry.size})));
    }
    if (!source.readError().isEmpty()) {
        *error = source.readError();
        return false;
    }
    return writer.commit(error);
}

} // namespace

BuildTarget::BuildTarget(const ZarvonContext& context, const QString& target)
    : context_(context), target_(target)
{
}

BuildTarget::~BuildTarget()
{
    AtomicFile::removeTemporaryDirectory(scratch_);
    if (!whole_.isEmpty())
        QFile::remove(whole_);
}

namespace {

// A file beside the target named as a temporary file of this process
// (".NAME.winzarv-PID-XXXXXX"): one that a killed run left is removed by the
// next run into the directory, as a temporary file is (a directory is not).
QString WholeBuildName(const QString& target)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(62)]);
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.%1.winzarv-%2-%3")
                                     .arg(info.fileName(), QString::number(::getpid()), suffix);
}

} // namespace

bool BuildTarget::prepare()
{
    const ZarvonOptions& options = context_.options();
    Report& report = context_.report();
    if (options.changes && options.iwad) {
        report.error(QStringLiteral("-changes builds a PWAD over the main WAD; it cannot be "
                                    "given with -iwad"));
        return false;
    }
    if (options.changes && !context_.mainWad(true))
        return false;
    // Without the main WAD there is nothing to complete a PWAD from: it is
    // built as it is, and the engine check says what it lacks.
    completes_ = !options.iwad && context_.mainWad(false);
    if (!options.changes && !completes_)
        return true;
    // Beside the target: the whole build needs the room the target has.
    if (!options.changes) {
        whole_ = WholeBuildName(target_);
        return true;
    }
    QString error;
    scratch_ = AtomicFile::makeTemporaryDirectory(target_, &error);
    if (scratch_.isEmpty()) {
        report.error(error);
        return false;
    }
    return true;
}

QString BuildTarget::fullBuildPath() const
{
    if (!scratch_.isEmpty())
        return scratch_ + QStringLiteral("/FULL.WAD");
    return whole_.isEmpty() ? target_ : whole_;
}

bool BuildTarget::finish(int* count)
{
    if (scratch_.isEmpty() && whole_.isEmpty())
        return true;
    QString built = fullBuildPath();
    if (context_.options().changes) {
        QString error;
        const std::optional<WadFile> full = WadFile::fromFile(built, &error);
        if (!full) {
            context_.report().error(error);
            return false;
        }
        const QString changes = completes_ ? scratch_ + QStringLiteral("/CHANGES.WAD") : target_;
        // Only the target is flushed: the changes go on to be completed.
        if (!WriteChangedEntries(context_, *full, changes, count, changes == target_))
            return false;
        built = changes;
    }
    return !completes_ || completeForFile(built, count);
}

bool BuildTarget::completeForFile(const QString& built, int* count)
{
    Report& report = context_.report();
    QString error;
    const std::optional<WadFile> pwad = WadFile::fromFile(built, &error);
    const WadFile* main = context_.mainWad(true);
    if (!pwad || !main) {
        if (!error.isEmpty())
            report.error(error);
        return false;
    }
    WadPlan plan;
    const bool ranges = context_.options().engine == EngineTarget::Vanilla;
    if (!PlanEngineCompletion(*pwad, *main, ranges, &plan, &error) ||
        !WritePlannedWad(*pwad, plan, target_, &error)) {
        report.error(error);
        return false;
    }
    for (const QString& warning : plan.warnings)
        report.warning(warning);
    for (const QString& line : plan.output)
        if (!line.startsWith(QLatin1String("The PWAD has no")))
            report.progress(QStringLiteral("Completed for the engines: %1").arg(line));
    *count = static_cast<int>(plan.entries.size());
    return true;
}

} // namespace winzarv
