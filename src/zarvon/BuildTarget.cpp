#include "zarvon/BuildTarget.h"

#include "inplace/WadMerge.h"
#include "platform/AtomicFile.h"
#include "zarvon/ChangesFilter.h"
#include "zarvon/EngineWarnings.h"
#include "zarvon/OrderedJobs.h"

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

// The WAD WritePlannedWad writes of the plan, as it will read from the
// file: the same entries, a marker and a repeat as the writer makes them,
// each one's data from `source` or the plan's blocks.
WadFile PlannedWad(const WadFile& source, const WadPlan& plan)
{
    QHash<std::pair<qint64, qint64>, int> indexOf;
    for (int i = 0; i < source.count(); ++i) {
        const WadEntry& entry = source.entry(i);
        indexOf.insert({entry.offset, entry.size}, i);
    }
    QList<WadEntry> entries;
    QList<std::pair<int, int>> parts; // of each entry: its block, else -1 and its index in source
    entries.reserve(plan.entries.size());
    parts.reserve(plan.entries.size());
    std::pair<int, qint64> previous{-2, -1};
    for (const PlannedEntry& entry : plan.entries) {
        if (entry.size == 0) {
            entries.append(WadEntry{entry.name, 0, 0});
            parts.append({-1, -1});
            previous = {-2, -1};
            continue;
        }
        const std::pair<int, qint64> data{entry.block, entry.block >= 0 ? 0 : entry.offset};
        if (data == previous) {
            // A record of the previous entry's bytes.
            entries.append(WadEntry{entry.name, entries.last().offset, entries.last().size});
            parts.append(parts.last());
            continue;
        }
        previous = data;
        if (entry.block >= 0) {
            entries.append(WadEntry{entry.name, 0, plan.blocks.at(entry.block).size()});
            parts.append({entry.block, -1});
        } else {
            const int index = indexOf.value({entry.offset, entry.size});
            const qint64 size = index < source.count() ? source.entry(index).size : 0;
            entries.append(WadEntry{entry.name, entry.offset, size});
            parts.append({-1, index});
        }
    }
    return WadFile::assembled(plan.type, std::move(entries),
                              [source, blocks = plan.blocks, parts](int index) {
                                  const auto [block, at] = parts.at(index);
                                  return block >= 0 ? blocks.at(block) : source.data(at);
                              });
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

qint64 BuildTarget::holdUpTo() const
{
    // The whole build of -changes is read once, compared and dropped: most
    // builds never need to reach the disk.
    return scratch_.isEmpty() ? -1 : 256 * 1024 * 1024;
}

bool BuildTarget::finish(int* count, const std::optional<WadFile>& held)
{
    if (scratch_.isEmpty() && whole_.isEmpty())
        return true;
    QString error;
    const std::optional<WadFile> built =
        held ? held : WadFile::fromFile(fullBuildPath(), &error);
    if (!built) {
        context_.report().error(error);
        return false;
    }
    if (!context_.options().changes)
        return completeFor(*built, count);
    const std::optional<WadFile> changes = ChangedEntries(context_, *built, target_);
    return changes && completeFor(*changes, count);
}

bool BuildTarget::completeFor(const WadFile& pwad, int* count)
{
    Report& report = context_.report();
    QString error;
    const WadFile* main = context_.mainWad(true);
    if (!main)
        return false;
    WadPlan plan;
    const bool ranges = context_.options().engine == EngineTarget::Vanilla;
    if (!PlanEngineCompletion(pwad, *main, ranges, &plan, &error)) {
        report.error(error);
        return false;
    }
    // The engine check looks at the WAD as it is written, on the pool
    // while it is written.
    OrderedJobs<CheckFindings> check;
    check.run([wad = PlannedWad(pwad, plan), main, engine = context_.options().engine] {
        return BuiltWadFindings(wad, main, engine);
    });
    check.startNow();
    const bool written = WritePlannedWad(pwad, plan, target_, &error);
    findings_ = check.takeNext();
    if (!written) {
        findings_.reset();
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
