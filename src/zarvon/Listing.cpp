/*
 * Prints a WAD's directory and reports how its bytes are used. Both reports open the file through
 * the same helper and return false if that fails. The space report first has the file's layout
 * analysed into gaps, shared data and overlaps, then prints the result, turning entry indexes back
 * into names.
 */
#include "zarvon/Listing.h"

#include "wad/WadLayout.h"

#include <algorithm>
#include <QFileInfo>
#include <QHash>

namespace winzarv {

namespace {

// Stores the path that was located in found, which callers use in their headings. The result is
// empty if no path was found or the file could not be read; a read failure is reported here.
std::optional<WadFile> OpenWad(const ZarvonContext& context, const QString& path, QString* found)
{
    *found = ExistingWadFile(context.report(), path);
    if (found->isEmpty())
        return std::nullopt;
    QString error;
    std::optional<WadFile> wad = WadFile::fromFile(*found, &error);
    if (!wad)
        context.report().error(error);
    return wad;
}

} // namespace

// Treats the header, the directory and each distinct block of entry data as a span, sorts the
// spans by offset and sweeps over them once. Covered marks the furthest end reached so far. With
// spans 0-12, 12-40, 30-50 and 60-70 in an 80-byte file, the sweep finds one overlap and gaps of
// 10 bytes at 50 and at 70, so 20 bytes are wasted.
SpaceUse AnalyseSpace(const WadFile& wad)
{
    SpaceUse use;
    struct Span
    {
        qint64 offset;
        qint64 end;
        int entry; // -1 for the header and the directory
    };
    // Widening the count to 64 bits before multiplying keeps a large directory from overflowing
    // int.
    QList<Span> spans{
        {0, WadHeaderSize, -1},
        {wad.directoryOffset(), wad.directoryOffset() + qint64(wad.count()) * WadRecordSize, -1}};
    // Only an identical offset and size counts as sharing; entries with the same offset but
    // different sizes remain separate spans and show up as an overlap.
    QHash<QPair<qint64, qint64>, QList<int>> byData;
    for (int i = 0; i < wad.count(); ++i) {
        const WadEntry& e = wad.entry(i);
        // Entries without data occupy no space, so their offsets must not affect the sweep.
        if (e.size <= 0)
            continue;
        // The first user of a block adds its span and later ones only add to the saving: three
        // entries on one 100-byte block save 200 bytes.
        QList<int>& group = byData[qMakePair(e.offset, e.size)];
        group.append(i);
        if (group.size() == 1)
            spans.append(Span{e.offset, e.offset + e.size, i});
        else
            use.sharedBytes += e.size;
    }
    for (const QList<int>& group : byData) {
        if (group.size() > 1)
            use.shared.append(group);
    }
    // QHash has no fixed order, so sorting by entry indexes keeps the report the same from run to
    // run.
    std::sort(use.shared.begin(), use.shared.end());
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
        return a.offset < b.offset || (a.offset == b.offset && a.end < b.end);
    });
    qint64 covered = 0;
    int lastEntry = -1;
    for (const Span& span : spans) {
        // Overlaps are recorded only between two entries, since the header and directory have no
        // index to name.
        if (span.offset > covered) {
            use.gaps.append(FileSpan{covered, span.offset - covered});
            use.wasted += span.offset - covered;
        } else if (span.offset < covered && span.entry >= 0 && lastEntry >= 0) {
            use.overlaps.append(qMakePair(lastEntry, span.entry));
        }
        // A span lying inside an earlier one must not pull the covered end back, or the bytes
        // after it would be counted as a gap.
        if (span.end > covered) {
            covered = span.end;
            lastEntry = span.entry;
        }
    }
    // Bytes after the last span have no following span to reveal them, so the tail is checked
    // separately.
    const qint64 size = wad.fileSize();
    if (size > covered) {
        use.gaps.append(FileSpan{covered, size - covered});
        use.wasted += size - covered;
    }
    return use;
}

bool ListDirectory(const ZarvonContext& context, const QString& path)
{
    QString found;
    const std::optional<WadFile> wad = OpenWad(context, path, &found);
    if (!wad)
        return false;
    Report& report = context.report();
    const WadLayout layout = ClassifyWad(*wad);
    report.output(
        QStringLiteral("Directory of %1 (%2, %3 entries)")
            .arg(found,
                 wad->type() == WadType::Iwad ? QStringLiteral("IWAD") : QStringLiteral("PWAD"),
                 QString::number(wad->count())));
    report.output(QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(QStringLiteral("index").rightJustified(5),
                           QStringLiteral("name").leftJustified(8),
                           QStringLiteral("size").rightJustified(9),
                           QStringLiteral("offset").rightJustified(10), QStringLiteral("kind")));
    for (int i = 0; i < wad->count(); ++i) {
        const WadEntry& e = wad->entry(i);
        const QString kind = KindName(layout.kinds[i]);
        report.output(QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(QString::number(i).rightJustified(5), e.name.leftJustified(8),
                               QString::number(e.size).rightJustified(9),
                               QString::number(e.offset).rightJustified(10), kind));
    }
    return true;
}

bool ReportUnused(const ZarvonContext& context, const QString& path)
{
    QString found;
    const std::optional<WadFile> wad = OpenWad(context, path, &found);
    if (!wad)
        return false;
    Report& report = context.report();
    const SpaceUse use = AnalyseSpace(*wad);
    report.output(QStringLiteral("Unused space of %1 (%2 bytes)")
                      .arg(found, QString::number(wad->fileSize())));
    for (const FileSpan& gap : use.gaps)
        report.output(QStringLiteral("gap of %1 bytes at offset %2")
                          .arg(QString::number(gap.size), QString::number(gap.offset)));
    for (const QList<int>& group : use.shared) {
        QStringList names;
        for (int i : group)
            names << wad->entry(i).name;
        // The first member can stand for the group because all members have the same offset and
        // size.
        report.output(QStringLiteral("shared data (%1 bytes at offset %2): %3")
                          .arg(QString::number(wad->entry(group.first()).size),
                               QString::number(wad->entry(group.first()).offset),
                               names.join(QLatin1String(", "))));
    }
    for (const auto& [first, second] : use.overlaps)
        report.output(QStringLiteral("data of %1 and %2 partly overlap")
                          .arg(wad->entry(first).name, wad->entry(second).name));
    report.output(
        QStringLiteral("%1 bytes wasted in %2 gap(s); %3 bytes saved by %4 shared entries")
            .arg(QString::number(use.wasted), QString::number(use.gaps.size()),
                 QString::number(use.sharedBytes), QString::number(use.shared.size())));
    return true;
}

} // namespace winzarv
