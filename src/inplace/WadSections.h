#pragma once
// The parts of a WAD that merging treats each its own way: levels (a map
// marker and its map entries), the sprite, patch and flat ranges, the texture
// lists, and all other entries.

#include "wad/WadFile.h"
#include "wad/WadLayout.h"

#include <array>
#include <QHash>
#include <QList>
#include <QStringList>

namespace winzarv {

enum class EntryRole
{
    Plain,
    LevelMarker,
    LevelData,
    RangeStart,  // the outer start marker of a range (S_START, SS_START, ...)
    RangeEnd,    // its end marker
    RangeMarker, // a marker inside the range (F1_START, ...)
    RangeMember,
    TextureList, // TEXTURE1, TEXTURE2
    PatchNames,  // PNAMES
};

struct RangeSpan
{
    int start = -1; // index of the start marker
    int end = -1;   // index of the end marker
};

struct WadSections
{
    QList<EntryRole> roles;
    QList<RangeKind> rangeOf;              // for the entries of a range
    QList<int> levelOf;                    // for level entries, the index of their marker
    int lastLevelEnd = -1;                 // index of the last entry of the last level
    std::array<QList<RangeSpan>, 4> spans; // by RangeKind

    const QList<RangeSpan>& spansOf(RangeKind kind) const { return spans[int(kind)]; }
    // Index after the last entry of the level whose marker is at `marker`.
    int levelEnd(int marker) const;
};

WadSections AnalyzeSections(const WadFile& wad);

// Names of entries in their first order, each with the index of its last
// occurrence (the one the engines use).
struct NamedEntries
{
    QStringList order;
    QHash<QString, int> last;

    void add(const QString& name, int index);
    bool has(const QString& name) const { return last.contains(name.toUpper()); }
    int indexOf(const QString& name) const { return last.value(name.toUpper(), -1); }
};

// The members of every range of that kind.
NamedEntries RangeMembers(const WadFile& wad, const WadSections& sections, RangeKind kind);

} // namespace winzarv
