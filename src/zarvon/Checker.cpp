/*
 * Looks through a WAD for faults and doubtful points and reports them. CheckWad tests the
 * directory, sorts the entries with ClassifyWad, then walks them once, sending map markers to one
 * check and the other entries to another; the test for repeated names in a range and the engine
 * checks come after. The results gather as message texts in one CheckFindings, so the order of the
 * calls is the order of the report. RunCheck reads the WAD from disk, hands it to CheckWad with
 * the main WAD, and turns the findings into output lines, a summary and a result of true or false.
 */
#include "zarvon/Checker.h"

#include "shared/directive/Identification.h"
#include "wad/Picture.h"
#include "wad/PngFile.h"
#include "wad/Sound.h"
#include "wad/TextureLump.h"
#include "wad/WadLayout.h"
#include "zarvon/MapReferences.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace winzarv {

namespace {

// The entry number stands beside the name because a WAD may hold a name many times, as each Doom
// map has its own THINGS.
QString Label(const WadFile& wad, int index)
{
    return QStringLiteral("%1 (entry %2)").arg(wad.entry(index).name, QString::number(index));
}

void CheckStructure(const WadFile& wad, CheckFindings& findings)
{
    // The count is widened to qint64 before the multiplication, so a large directory cannot
    // overflow an int.
    const qint64 directoryEnd = wad.directoryOffset() + qint64(wad.count()) * WadRecordSize;
    static const QRegularExpression goodName(QStringLiteral("^[A-Z0-9_\\-\\[\\]\\\\^]{1,8}$"));
    for (int i = 0; i < wad.count(); ++i) {
        const WadEntry& e = wad.entry(i);
        if (e.name.isEmpty())
            findings.faults << QStringLiteral("entry %1 has no name").arg(i);
        else if (!goodName.match(e.name).hasMatch())
            findings.warnings << QStringLiteral("%1: bad name \"%2\" (upper-case letters, digits "
                                                "and _-[]\\^ only)")
                                     .arg(Label(wad, i), e.name);
        // An entry without data takes up no room in the file, so its offset is not tested; markers
        // are usually such entries.
        if (e.size <= 0)
            continue;
        // Both spans are half open, so data that ends just where the directory begins passes. With
        // a directory of 32 bytes at 1000, an entry of 10 bytes at 990 is fine, since 990 + 10 is
        // not above 1000, and one of 11 bytes is a fault.
        if (e.offset < directoryEnd && e.offset + e.size > wad.directoryOffset())
            findings.faults << QStringLiteral("%1: data overlaps the directory").arg(Label(wad, i));
    }
}

// Record sizes of the map entries, Doom layout and Hexen layout.
int RecordSize(const QString& lump, bool hexen)
{
    static const QHash<QString, int> doom{
        {QStringLiteral("THINGS"), 10},   {QStringLiteral("LINEDEFS"), 14},
        {QStringLiteral("SIDEDEFS"), 30}, {QStringLiteral("VERTEXES"), 4},
        {QStringLiteral("SEGS"), 12},     {QStringLiteral("SSECTORS"), 4},
        {QStringLiteral("NODES"), 28},    {QStringLiteral("SECTORS"), 26}};
    // Hexen's layout makes the records of these two entries longer; the other sizes in the table
    // serve both layouts.
    if (hexen && lump == QLatin1String("THINGS"))
        return 20;
    if (hexen && lump == QLatin1String("LINEDEFS"))
        return 16;
    // 0 stands for an entry that is not in the table, such as REJECT or BLOCKMAP; CheckMap then
    // leaves its length untested.
    return doom.value(lump, 0);
}

// Gathers the entries that the layout ties to this marker, then tests which are there and how long
// they are. A missing required entry is a fault; missing nodes are a warning, since a node builder
// can still make them.
void CheckMap(const WadFile& wad, const WadLayout& layout, int marker, CheckFindings& findings)
{
    QHash<QString, int> present;
    // The map ends at the first entry whose mapOf is not this marker. Of two entries with one name
    // the later replaces the earlier in the table, so its size is the one tested.
    for (int i = marker + 1; i < wad.count() && layout.mapOf[i] == marker; ++i)
        present.insert(wad.entry(i).name.toUpper(), i);
    // A UDMF map keeps its things, lines and sectors in TEXTMAP.
    if (present.contains(QStringLiteral("TEXTMAP")))
        return;
    const QString map = Label(wad, marker);
    for (const QString& required : RequiredMapLumps()) {
        if (!present.contains(required))
            findings.faults << QStringLiteral("map %1 has no %2").arg(map, required);
    }
    // The missing node entries are gathered first, so that a map without nodes gets one warning
    // and not one for each entry.
    QStringList noNodes;
    for (const QString& node : NodeMapLumps()) {
        if (!present.contains(node))
            noNodes << node;
    }
    if (!noNodes.isEmpty())
        findings.warnings << QStringLiteral("map %1 has no nodes (%2 missing): run a node builder")
                                 .arg(map, noNodes.join(QLatin1String(", ")));
    // The layout must be known before a size is tested: THINGS of 50 bytes is five Doom records of
    // 10, but not a whole number of Hexen records of 20.
    const bool hexen = present.contains(QStringLiteral("BEHAVIOR"));
    for (auto it = present.cbegin(); it != present.cend(); ++it) {
        const int record = RecordSize(it.key(), hexen);
        const qint64 size = wad.entry(it.value()).size;
        if (record > 0 && size % record != 0)
            findings.faults << QStringLiteral("map %1: %2 of %3 bytes is not a whole number of "
                                              "%4-byte records")
                                   .arg(map, it.key(), QString::number(size),
                                        QString::number(record));
    }
}

// Two tests can apply to one entry: first by the kind the layout gave it, then, outside the
// ranges, by a name that promises a picture. A decoder's reason for failing comes back in error
// and goes into the message.
void CheckEntry(const WadFile& wad, const WadLayout& layout, int i, CheckFindings& findings)
{
    const QString name = wad.entry(i).name.toUpper();
    const QByteArray data = wad.data(i);
    QString error;
    const EntryKind kind = layout.kinds[i];
    // PNG data is caught before the switch, which tests pictures with DecodePicture and flats by
    // their length; neither test suits a PNG.
    if ((kind == EntryKind::Sprite || kind == EntryKind::Patch || kind == EntryKind::Flat) &&
        IsPngData(data)) {
        if (!DecodePng(data, &error))
            findings.faults << QStringLiteral("%1: %2").arg(Label(wad, i), error);
        else
            findings.warnings << QStringLiteral("%1: a PNG picture, shown only by the engines "
                                                "that read PNG lumps")
                                     .arg(Label(wad, i));
        return;
    }
    switch (kind) {
    case EntryKind::Sprite:
    case EntryKind::Patch:
        if (!DecodePicture(data, &error))
            findings.faults
                << QStringLiteral("%1: picture does not decode: %2").arg(Label(wad, i), error);
        break;
    case EntryKind::Flat:
        // A flat must be whole rows of FlatSide bytes; whole rows that do not add up to FlatSize
        // are merely doubtful. Empty data needs a test of its own, since 0 % FlatSide is 0.
        if (data.isEmpty() || data.size() % FlatSide != 0)
            findings.faults << QStringLiteral("%1: flat of %2 bytes")
                                   .arg(Label(wad, i), QString::number(data.size()));
        else if (data.size() != FlatSize)
            findings.warnings << QStringLiteral("%1: flat of %2 bytes, not 4096")
                                     .arg(Label(wad, i), QString::number(data.size()));
        break;
    case EntryKind::Lump:
        // The order of the branches matters: data under 8 bytes ends here as a warning, so the
        // decoder in the next branch gets sounds of 8 bytes or more, and its failures are faults.
        // Entries whose kind is already Sound, PcSound or Music do not come this way.
        if (name.startsWith(QLatin1String("DS")) && data.size() < 8)
            // Freedoom keeps such stubs for the sounds it has not made yet.
            findings.warnings << QStringLiteral(
                                     "%1: %2 bytes, too short for a sound (a placeholder?)")
                                     .arg(Label(wad, i), QString::number(data.size()));
        else if (name.startsWith(QLatin1String("DS")) && !DecodeDmxSound(data, &error))
            findings.faults << QStringLiteral("%1: bad sound header: %2").arg(Label(wad, i), error);
        else if (name.startsWith(QLatin1String("DP")) && !DecodePcSpeaker(data, &error))
            findings.faults
                << QStringLiteral("%1: bad PC speaker sound header: %2").arg(Label(wad, i), error);
        else if (name.startsWith(QLatin1String("D_")) &&
                 DetectMusic(data, &error) == MusicFormat::None)
            findings.faults << QStringLiteral("%1: not a MUS or MIDI music%2")
                                   .arg(Label(wad, i),
                                        error.isEmpty() ? QString() : QStringLiteral(": ") + error);
        break;
    default:
        break;
    }
    // An entry that the graphics' identification patterns name a picture
    // (TITLEPIC, STBAR, M_DOOM, ...) outside the ranges is drawn as one by the
    // engine, whatever it holds. A raw 320 x 200 screen (Heretic keeps
    // TITLE, HELP1, CREDIT so) is read as that.
    constexpr qsizetype RawScreenSize = 320 * 200;
    // Limited to these four kinds, so that a sprite or patch already tested in the switch is not
    // reported a second time.
    const bool outsideTheRanges = kind == EntryKind::Lump || kind == EntryKind::Sound ||
                                  kind == EntryKind::PcSound || kind == EntryKind::Music;
    if (outsideTheRanges && IsPictureName(name) && data.size() != RawScreenSize) {
        if (IsPngData(data)) {
            if (!DecodePng(data, &error))
                findings.faults << QStringLiteral("%1: %2").arg(Label(wad, i), error);
        } else if (!DecodePicture(data, &error)) {
            findings.faults << QStringLiteral("%1: a picture by its name, but it does not decode "
                                              "as one: %2")
                                   .arg(Label(wad, i), error);
        } else {
            // Reached when the data does decode although the layout did not class the entry as a
            // picture, so the message speaks of sizes and offsets and has no decoder's reason to
            // give.
            findings.faults << QStringLiteral("%1: a picture by its name, but its sizes or "
                                              "offsets are not a picture's")
                                   .arg(Label(wad, i));
        }
    }
}

// A name twice in one sprite, patch or flat range: the engine takes one of
// them, and the other is never seen.
void CheckRangeNames(const WadFile& wad, const WadLayout& layout, CheckFindings& findings)
{
    QHash<QString, int> seen; // name -> first entry, in the range under way
    for (int i = 0; i < wad.count(); ++i) {
        const EntryKind kind = layout.kinds[i];
        if (kind == EntryKind::Marker) {
            bool start = false;
            bool nested = false;
            MarkerRange(wad.entry(i).name, &start, &nested);
            // The start and the end marker of an outer range both empty the table, so one name in
            // two separate ranges is no finding. A nested marker leaves the table alone, and a
            // name repeated across the inner parts of one range is still found.
            if (!nested)
                seen.clear();
            continue;
        }
        if (kind != EntryKind::Sprite && kind != EntryKind::Patch && kind != EntryKind::Flat)
            continue;
        const QString name = wad.entry(i).name.toUpper();
        const auto first = seen.constFind(name);
        if (first == seen.cend()) {
            seen.insert(name, i);
            continue;
        }
        // The first entry stays in the table, so a third copy is reported against the first one
        // too.
        findings.warnings << QStringLiteral("%1: %2 %3 stands twice in its range (also entry %4); "
                                            "the engine takes one of them")
                                 .arg(Label(wad, i), KindName(kind).toLower(), name,
                                      QString::number(*first));
    }
}

} // namespace

CheckFindings CheckWad(const WadFile& wad, const WadFile* main, EngineTarget engine)
{
    CheckFindings findings;
    CheckStructure(wad, findings);
    // The layout is made once and shared by the checks below, which index its kinds and mapOf by
    // entry number; it must therefore come from this same WAD.
    const WadLayout layout = ClassifyWad(wad);
    findings.faults += layout.problems;
    for (int i = 0; i < wad.count(); ++i) {
        if (layout.kinds[i] == EntryKind::MapMarker)
            CheckMap(wad, layout, i, findings);
        else
            CheckEntry(wad, layout, i, findings);
    }
    CheckRangeNames(wad, layout, findings);
    const CheckFindings engines = EngineChecks(wad, layout, main, engine);
    findings.faults += engines.faults;
    findings.warnings += engines.warnings;
    return findings;
}

// Gives false when no WAD is found, when it cannot be read, or when there is any fault; warnings
// alone still give true.
bool RunCheck(const ZarvonContext& context, const QString& path)
{
    Report& report = context.report();
    const QString found = ExistingWadFile(report, path);
    if (found.isEmpty())
        return false;
    QString error;
    const std::optional<WadFile> wad = WadFile::fromFile(found, &error);
    if (!wad) {
        report.error(error);
        return false;
    }
    const WadFile* main = context.mainWad(false);
    const CheckFindings findings = CheckWad(*wad, main, context.options().engine);
    report.output(
        QStringLiteral("Check of %1: %2 entries, %3")
            .arg(found, QString::number(wad->count()),
                 wad->type() == WadType::Iwad ? QStringLiteral("IWAD") : QStringLiteral("PWAD")));
    for (const QString& fault : findings.faults)
        report.output(QStringLiteral("fault: %1").arg(fault));
    for (const QString& warning : findings.warnings)
        report.output(QStringLiteral("doubtful: %1").arg(warning));
    const QString summary =
        QStringLiteral("%1: %2 fault(s), %3 warning(s)")
            .arg(QFileInfo(found).fileName(), QString::number(findings.faults.size()),
                 QString::number(findings.warnings.size()));
    report.output(summary);
    // The findings have gone to the output one by one by now, so the error or warning carries just
    // the counts.
    if (!findings.faults.isEmpty()) {
        report.error(summary + QStringLiteral(" (see the check report)"));
        return false;
    }
    if (!findings.warnings.isEmpty())
        report.warning(summary + QStringLiteral(" (see the check report)"));
    return true;
}

} // namespace winzarv
