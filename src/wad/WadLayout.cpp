#include "wad/WadLayout.h"

#include "wad/ByteOrder.h"
#include "wad/Picture.h"
#include "wad/Sound.h"


namespace winzarv {

QString KindName(EntryKind kind)
{
    switch (kind) {
    case EntryKind::MapMarker:
        return QStringLiteral("level");
    case EntryKind::MapData:
        return QStringLiteral("level data");
    case EntryKind::Marker:
        return QStringLiteral("marker");
    case EntryKind::Lump:
        return QStringLiteral("lump");
    case EntryKind::Sound:
        return QStringLiteral("sound");
    case EntryKind::PcSound:
        return QStringLiteral("PC speaker sound");
    case EntryKind::Music:
        return QStringLiteral("music");
    case EntryKind::TextureList:
        return QStringLiteral("textures");
    case EntryKind::PatchNames:
        return QStringLiteral("patch names");
    case EntryKind::Graphic:
        return QStringLiteral("graphic");
    case EntryKind::Sprite:
        return QStringLiteral("sprite");
    case EntryKind::Patch:
        return QStringLiteral("patch");
    case EntryKind::Flat:
        return QStringLiteral("flat");
    }
    return QString();
}

// ExMy (x, y 1 to 9) or MAPxx (two digits), in any case. Told by hand:
// every entry of every WAD is asked.
bool IsMapName(const QString& name)
{
    const auto is = [&name](int at, char upper) { return name[at].toUpper() == QLatin1Char(upper); };
    const auto digit = [&name](int at, char least) {
        return name[at] >= QLatin1Char(least) && name[at] <= QLatin1Char('9');
    };
    if (name.size() == 4)
        return is(0, 'E') && digit(1, '1') && is(2, 'M') && digit(3, '1');
    return name.size() == 5 && is(0, 'M') && is(1, 'A') && is(2, 'P') && digit(3, '0') &&
           digit(4, '0');
}

const QStringList& MapLumpNames()
{
    static const QStringList names{
        QStringLiteral("THINGS"),   QStringLiteral("LINEDEFS"), QStringLiteral("SIDEDEFS"),
        QStringLiteral("VERTEXES"), QStringLiteral("SEGS"),     QStringLiteral("SSECTORS"),
        QStringLiteral("NODES"),    QStringLiteral("SECTORS"),  QStringLiteral("REJECT"),
        QStringLiteral("BLOCKMAP"), QStringLiteral("BEHAVIOR")};
    return names;
}

const QStringList& RequiredMapLumps()
{
    static const QStringList names{QStringLiteral("THINGS"), QStringLiteral("LINEDEFS"),
                                   QStringLiteral("SIDEDEFS"), QStringLiteral("VERTEXES"),
                                   QStringLiteral("SECTORS")};
    return names;
}

const QStringList& NodeMapLumps()
{
    static const QStringList names{QStringLiteral("SEGS"), QStringLiteral("SSECTORS"),
                                   QStringLiteral("NODES")};
    return names;
}

bool IsMapLumpName(const QString& name)
{
    return MapLumpNames().contains(name, Qt::CaseInsensitive);
}

// S_, SS_, P_, PP_, P1_ ... P3_, F_, FF_, F1_ ... F3_ with START or END, in any
// case. Told by hand: every entry of every WAD is asked.
RangeKind MarkerRange(const QString& name, bool* start, bool* nested)
{
    const qsizetype bar = name.indexOf(QLatin1Char('_'));
    if (bar < 1 || bar > 2)
        return RangeKind::None;
    const QStringView end = QStringView(name).mid(bar + 1);
    const bool isStart = end.compare(QLatin1String("START"), Qt::CaseInsensitive) == 0;
    if (!isStart && end.compare(QLatin1String("END"), Qt::CaseInsensitive) != 0)
        return RangeKind::None;
    const QChar first = name[0].toUpper();
    const RangeKind kind = first == QLatin1Char('S')   ? RangeKind::Sprites
                           : first == QLatin1Char('P') ? RangeKind::Patches
                           : first == QLatin1Char('F') ? RangeKind::Flats
                                                       : RangeKind::None;
    if (kind == RangeKind::None)
        return RangeKind::None;
    bool isNested = false;
    if (bar == 2) {
        const QChar second = name[1].toUpper();
        isNested = kind != RangeKind::Sprites && second >= QLatin1Char('1') &&
                   second <= QLatin1Char('3');
        if (!isNested && second != first)
            return RangeKind::None;
    }
    *start = isStart;
    *nested = isNested;
    return kind;
}

bool IsMarkerName(const QString& name)
{
    bool start = false;
    bool nested = false;
    return MarkerRange(name, &start, &nested) != RangeKind::None;
}

namespace {

bool IsKnownLump(const QString& name)
{
    static const QStringList names{
        QStringLiteral("PLAYPAL"), QStringLiteral("COLORMAP"), QStringLiteral("ENDOOM"),
        QStringLiteral("GENMIDI"), QStringLiteral("DMXGUS"),   QStringLiteral("DMXGUSC"),
        QStringLiteral("ENDTEXT"), QStringLiteral("ENDSTRF"),  QStringLiteral("TINTTAB")};
    return names.contains(name, Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("DEMO"), Qt::CaseInsensitive);
}

bool IsDmxSound(const QByteArray& data)
{
    if (data.size() < 8 || ReadU16(data, 0) != 3)
        return false;
    const qint64 rate = ReadU16(data, 2);
    const qint64 count = ReadU32(data, 4);
    return rate >= 1000 && HasBytes(data, 8, count);
}

// A PC speaker sound: its "DP" name and header; an entry of a wave
// sound's "DS" name is one too when it holds exactly a PC speaker sound (the
// Freedoom IWADs hold empty ones for sounds they have not made yet).
bool IsPcSound(const QString& name, const QByteArray& data)
{
    if (data.size() < 4 || ReadU16(data, 0) != 0)
        return false;
    const qint64 tones = ReadU16(data, 2);
    if (name.startsWith(QLatin1String("DP"), Qt::CaseInsensitive))
        return HasBytes(data, 4, tones);
    return name.startsWith(QLatin1String("DS"), Qt::CaseInsensitive) && data.size() == 4 + tones;
}

EntryKind ClassifyLoose(const QString& name, const QByteArray& data)
{
    if (name.compare(QLatin1String("TEXTURE1"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("TEXTURE2"), Qt::CaseInsensitive) == 0)
        return EntryKind::TextureList;
    if (name.compare(QLatin1String("PNAMES"), Qt::CaseInsensitive) == 0)
        return EntryKind::PatchNames;
    if (IsKnownLump(name) || data.isEmpty())
        return EntryKind::Lump;
    if (IsPcSound(name, data))
        return EntryKind::PcSound;
    if (IsDmxSound(data))
        return EntryKind::Sound;
    if (DetectMusic(data) != MusicFormat::None)
        return EntryKind::Music;
    if (LooksLikePicture(data))
        return EntryKind::Graphic;
    return EntryKind::Lump;
}

EntryKind RangeEntryKind(RangeKind range)
{
    switch (range) {
    case RangeKind::Sprites:
        return EntryKind::Sprite;
    case RangeKind::Patches:
        return EntryKind::Patch;
    case RangeKind::Flats:
        return EntryKind::Flat;
    case RangeKind::None:
        break;
    }
    return EntryKind::Lump;
}

// Entries that ports and node builders write inside a level's block, beside
// the classic ones: Hexen's script source, ZDoom's compressed nodes,
// Strife's dialogue, Doom 64's leafs, lights and macros, and the first and
// last entry of a UDMF map.
bool IsPortLevelLump(const QString& name)
{
    static const QStringList names{
        QStringLiteral("SCRIPTS"), QStringLiteral("ZNODES"),  QStringLiteral("DIALOGUE"),
        QStringLiteral("LEAFS"),   QStringLiteral("LIGHTS"),  QStringLiteral("MACROS"),
        QStringLiteral("TEXTMAP"), QStringLiteral("ENDMAP")};
    return names.contains(name, Qt::CaseInsensitive);
}

// The entries a GL node builder (glBSP and its followers) writes after its
// GL_ExMy / GL_MAPxx marker.
bool IsGlNodeLump(const QString& name)
{
    static const QStringList names{QStringLiteral("GL_VERT"), QStringLiteral("GL_SEGS"),
                                   QStringLiteral("GL_SSECT"), QStringLiteral("GL_NODES"),
                                   QStringLiteral("GL_PVS")};
    return names.contains(name, Qt::CaseInsensitive);
}

bool IsLevelLump(const QString& name)
{
    return IsMapLumpName(name) || IsPortLevelLump(name);
}

// Marks the entries of the map whose marker is at `marker`; returns the
// index after its last entry. A level's block: the map entries (classic and
// those of the ports, each once, in any order; a UDMF map up to its ENDMAP),
// any other entry standing between them, then the GL node builder's
// GL_ marker of the level and the GL_ entries after it.
int ClaimMap(const WadFile& wad, int marker, WadLayout& layout)
{
    layout.kinds[marker] = EntryKind::MapMarker;
    const int count = wad.count();
    const QString mapName = wad.entry(marker).name.toUpper();
    auto nameAt = [&wad](int i) { return wad.entry(i).name.toUpper(); };
    // An entry that opens something else: the next map, or a marker range.
    auto opensOther = [&](int i) {
        const QString name = nameAt(i);
        const bool nextIsThings = i + 1 < count && nameAt(i + 1) == QLatin1String("THINGS");
        return IsMapName(name) || IsMarkerName(name) || (nextIsThings && !IsLevelLump(name));
    };
    auto isGlMarker = [&](int i) {
        const QString name = nameAt(i);
        return name == QLatin1String("GL_") + mapName || name == QLatin1String("GL_LEVEL");
    };
    QStringList seen;
    int end = marker + 1;
    int i = marker + 1;
    const bool udmf = i < count && nameAt(i) == QLatin1String("TEXTMAP");
    while (i < count) {
        const QString name = nameAt(i);
        if (udmf) {
            if (opensOther(i))
                break;
            end = ++i;
            if (name == QLatin1String("ENDMAP"))
                break;
            continue;
        }
        if (IsLevelLump(name) && !seen.contains(name)) {
            seen << name;
            end = ++i;
            continue;
        }
        // A few entries of other names between two map entries belong to
        // the level; after its last map entry they do not.
        int j = i;
        while (j < count && j - i < 4 && !IsLevelLump(nameAt(j)) && !isGlMarker(j) &&
               !opensOther(j))
            ++j;
        if (j > i && j < count && IsLevelLump(nameAt(j)) && !seen.contains(nameAt(j))) {
            i = j;
            continue;
        }
        break;
    }
    i = end;
    if (i < count && isGlMarker(i)) {
        ++i;
        while (i < count && IsGlNodeLump(nameAt(i)))
            ++i;
        end = i;
    }
    for (int k = marker + 1; k < end; ++k) {
        layout.kinds[k] = EntryKind::MapData;
        layout.mapOf[k] = marker;
    }
    return end;
}

} // namespace

EntryKind ClassifyLooseEntry(const QString& name, const QByteArray& data)
{
    return ClassifyLoose(name, data);
}

int FindRangeEnd(const WadFile& wad, int start, RangeKind kind, const QList<EntryKind>* kinds)
{
    for (int i = start + 1; i < wad.count(); ++i) {
        if (kinds && kinds->at(i) != EntryKind::Marker)
            continue;
        bool isStart = false;
        bool nested = false;
        if (MarkerRange(wad.entry(i).name, &isStart, &nested) == kind && !nested)
            return isStart ? -1 : i;
    }
    return -1;
}

WadLayout ClassifyWad(const WadFile& wad, ClassifyDepth depth)
{
    WadLayout layout;
    layout.kinds.fill(EntryKind::Lump, wad.count());
    layout.mapOf.fill(-1, wad.count());
    RangeKind range = RangeKind::None;
    QString rangeStart;
    int i = 0;
    while (i < wad.count()) {
        const QString name = wad.entry(i).name;
        bool isStart = false;
        bool nested = false;
        const RangeKind marker = MarkerRange(name, &isStart, &nested);
        if (marker != RangeKind::None && wad.entry(i).size == 0) {
            layout.kinds[i] = EntryKind::Marker;
            if (range == RangeKind::None && isStart && !nested) {
                if (FindRangeEnd(wad, i, marker) >= 0) {
                    range = marker;
                    rangeStart = name;
                } else {
                    layout.problems << QStringLiteral("%1 has no end marker").arg(name);
                }
            } else if (range == marker && !isStart && !nested) {
                range = RangeKind::None;
            } else if (range == RangeKind::None && !isStart && !nested) {
                layout.problems << QStringLiteral("%1 has no start marker").arg(name);
            }
            ++i;
            continue;
        }
        if (range != RangeKind::None) {
            layout.kinds[i] = RangeEntryKind(range);
            ++i;
            continue;
        }
        const bool nextIsThings =
            i + 1 < wad.count() &&
            wad.entry(i + 1).name.compare(QLatin1String("THINGS"), Qt::CaseInsensitive) == 0;
        if (IsMapName(name) || (nextIsThings && !IsMapLumpName(name))) {
            i = ClaimMap(wad, i, layout);
            continue;
        }
        layout.kinds[i] =
            ClassifyLoose(name, depth == ClassifyDepth::Contents ? wad.data(i) : QByteArray());
        ++i;
    }
    return layout;
}

} // namespace winzarv
