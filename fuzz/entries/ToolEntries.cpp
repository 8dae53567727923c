// Fuzz entries of the zarvon tool on WADs of any content: -check's findings
// and the space analysis of -unused; -extract followed by -make.

#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "wad/WadFile.h"
#include "zarvon/Builder.h"
#include "zarvon/Checker.h"
#include "zarvon/Extractor.h"
#include "zarvon/Listing.h"
#include "zarvon/Report.h"
#include "zarvon/ZarvonContext.h"

#include <QDir>
#include <QFileInfo>

namespace winzarv::fuzz {

void FuzzWadCheck(const QByteArray& data)
{
    QString error;
    const std::optional<WadFile> wad = WadFile::fromBytes(data, &error);
    if (!wad)
        return;
    CheckWad(*wad, nullptr);
    CheckWad(*wad, &*wad);

    const SpaceUse use = AnalyseSpace(*wad);
    qint64 end = 0;
    qint64 total = 0;
    for (const FileSpan& gap : use.gaps) {
        FuzzCheck(gap.size > 0 && gap.offset >= end, "wadcheck",
                  "gaps are in file order and do not overlap");
        end = gap.offset + gap.size;
        total += gap.size;
    }
    FuzzCheck(end <= wad->fileSize(), "wadcheck", "gaps lie inside the file");
    FuzzCheck(total == use.wasted, "wadcheck", "the bytes wasted are the gaps' total");
    for (const QList<int>& group : use.shared) {
        FuzzCheck(group.size() > 1, "wadcheck", "shared data is shared by several entries");
        for (int i : group)
            FuzzCheck(i >= 0 && i < wad->count() &&
                          wad->entry(i).offset == wad->entry(group.first()).offset &&
                          wad->entry(i).size == wad->entry(group.first()).size,
                      "wadcheck", "entries sharing data have the same offset and size");
    }
    for (const auto& [first, second] : use.overlaps)
        FuzzCheck(first >= 0 && first < wad->count() && second >= 0 && second < wad->count(),
                  "wadcheck", "overlapping entries are entries of the WAD");
}

namespace {

// A game directory whose main WAD holds only a palette (a grey ramp), for
// WADs that bring none of their own.
QString GameDirectory()
{
    const QString dir = ScratchPath(QStringLiteral("game"));
    if (!QFileInfo::exists(dir + QStringLiteral("/DOOM2.WAD"))) {
        QDir().mkpath(dir);
        QByteArray playpal;
        for (int i = 0; i < 256; ++i)
            playpal.append(3, static_cast<char>(i));
        WadWriter main(WadType::Iwad);
        main.add(QStringLiteral("PLAYPAL"), playpal);
        QString error;
        FuzzCheck(main.writeFile(dir + QStringLiteral("/DOOM2.WAD"), &error), "extractbuild",
                  "the scratch main WAD writes", error);
    }
    return dir;
}

} // namespace

// What -extract writes of a WAD, -make builds again: every entry file the
// directive file names is there and reads.
void FuzzExtractBuild(const QByteArray& data)
{
    QString error;
    const std::optional<WadFile> wad = WadFile::fromBytes(data, &error);
    if (!wad)
        return;
    const QString source = WriteScratch(QStringLiteral("IN.WAD"), data);
    QDir dataDir(ScratchPath(QStringLiteral("data")));
    dataDir.removeRecursively();
    QDir().mkpath(dataDir.path());

    ZarvonOptions options;
    options.verbosity = 0;
    options.dataDir = dataDir.path();
    options.doomDir = GameDirectory();
    Report extractReport(0);
    const ZarvonContext extracting(options, extractReport);
    if (!ExtractWad(extracting, source) || extractReport.errorCount() > 0)
        return;
    Report buildReport(0);
    const ZarvonContext building(options, buildReport);
    const QString target = ScratchPath(QStringLiteral("OUT.WAD"));
    const bool built = BuildWad(building, dataDir.filePath(QStringLiteral("wadinfo.txt")), target);
    // A texture may name a patch the WAD does not hold (it is the main WAD's
    // in real use, and the scratch main WAD has only a palette): that error is
    // right. Any other is a fault of the round trip.
    QStringList faults;
    for (const QString& line : buildReport.problemLines())
        if (line.startsWith(QLatin1String("Error")) &&
            !line.contains(QLatin1String("nor the main WAD")))
            faults << line;
    if (!built && faults.isEmpty())
        return;
    FuzzCheck(built && faults.isEmpty(), "extractbuild", "what -extract wrote, -make builds",
              faults.join(QLatin1Char('\n')));
    const std::optional<WadFile> rebuilt = WadFile::fromFile(target, &error);
    FuzzCheck(rebuilt.has_value(), "extractbuild", "the WAD -make wrote reads back", error);
}

} // namespace winzarv::fuzz
