/*
 * Sorts a WAD's entries into the parts a merge handles apart, working from the kinds and level
 * markers ClassifyWad finds. AnalyzeSections walks the directory once, takes a closed range as one
 * step and gives entries outside ranges their role through LooseRole. RangeMembers and levelEnd
 * then read the lists it filled, which run parallel to the directory and so hold only for that WAD
 * as it was.
 */
#include "inplace/WadSections.h"

namespace winzarv {

namespace {

EntryRole LooseRole(EntryKind kind)
{
    switch (kind) {
    case EntryKind::MapMarker:
        return EntryRole::LevelMarker;
    case EntryKind::MapData:
        return EntryRole::LevelData;
    case EntryKind::TextureList:
        return EntryRole::TextureList;
    case EntryKind::PatchNames:
        return EntryRole::PatchNames;
    default:
        return EntryRole::Plain;
    }
}

} // namespace

// Stops at the first entry that is not this marker's own: a marker at 5 with data at 6 to 15 gives
// 16, one without data gives 6.
int WadSections::levelEnd(int marker) const
{
    int i = marker + 1;
    while (i < roles.size() && roles[i] == EntryRole::LevelData && levelOf[i] == marker)
        ++i;
    return i;
}

WadSections AnalyzeSections(const WadFile& wad)
{
    // A change in place reads only the entries it takes: the sections are
    // told by names and sizes.
    const WadLayout layout = ClassifyWad(wad, ClassifyDepth::Names);
    WadSections sections;
    sections.roles.fill(EntryRole::Plain, wad.count());
    sections.rangeOf.fill(RangeKind::None, wad.count());
    sections.levelOf.fill(-1, wad.count());
    for (int i = 0; i < wad.count(); ++i) {
        bool isStart = false;
        bool nested = false;
        const RangeKind kind = MarkerRange(wad.entry(i).name, &isStart, &nested);
        const int end =
            layout.kinds[i] == EntryKind::Marker && kind != RangeKind::None && isStart && !nested
                ? FindRangeEnd(wad, i, kind, &layout.kinds)
                : -1;
        // A start marker whose end is not found opens no range; it and what follows are taken as
        // loose entries.
        if (end >= 0) {
            sections.spans[int(kind)].append(RangeSpan{i, end});
            for (int j = i; j <= end; ++j) {
                sections.rangeOf[j] = kind;
                sections.roles[j] = layout.kinds[j] == EntryKind::Marker ? EntryRole::RangeMarker
                                                                         : EntryRole::RangeMember;
            }
            // Set after the loop, which gave both outer markers the role of inner ones.
            sections.roles[i] = EntryRole::RangeStart;
            sections.roles[end] = EntryRole::RangeEnd;
            i = end;
            continue;
        }
        sections.roles[i] = LooseRole(layout.kinds[i]);
        if (sections.roles[i] == EntryRole::LevelMarker) {
            sections.levelOf[i] = i;
            sections.lastLevelEnd = i;
        } else if (sections.roles[i] == EntryRole::LevelData && layout.mapOf[i] >= 0) {
            sections.levelOf[i] = layout.mapOf[i];
            sections.lastLevelEnd = i;
        } else if (sections.roles[i] == EntryRole::LevelData) {
            // Map data that belongs to no marker becomes Plain, so a LevelData entry has a valid
            // levelOf.
            sections.roles[i] = EntryRole::Plain;
        }
    }
    return sections;
}

void NamedEntries::add(const QString& name, int index)
{
    const QString key = name.toUpper();
    // The first sighting fixes the place, the last one the index: TROOA1 at 3 and trooa1 at 9 give
    // one name with index 9.
    if (!last.contains(key))
        order.append(key);
    last.insert(key, index);
}

NamedEntries RangeMembers(const WadFile& wad, const WadSections& sections, RangeKind kind)
{
    NamedEntries members;
    for (int i = 0; i < wad.count(); ++i)
        if (sections.roles[i] == EntryRole::RangeMember && sections.rangeOf[i] == kind)
            members.add(wad.entry(i).name, i);
    return members;
}

} // namespace winzarv
