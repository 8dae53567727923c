// Fuzz entry of the zarvon tool's WAD checks: -check's findings and the
// space analysis of -unused, on WADs of any content.

#include "FuzzCheck.h"
#include "FuzzEntries.h"

#include "wad/WadFile.h"
#include "zarvon/Checker.h"
#include "zarvon/Listing.h"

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
    FuzzCheck(end <= wad->bytes().size(), "wadcheck", "gaps lie inside the file");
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

} // namespace winzarv::fuzz
