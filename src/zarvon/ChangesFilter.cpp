#include "zarvon/ChangesFilter.h"

#include "wad/Picture.h"
#include "wad/TextureLump.h"
#include "wad/WadLayout.h"
#include "zarvon/OrderedJobs.h"

#include <iterator>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <vector>

namespace winzarv {

namespace {

// Where an engine looks a name up: sprites and flats in their merged
// ranges, every other entry (patches too: the textures find them by name)
// among all entries. Levels are found by their marker's name.
enum class Space
{
    None, // markers, and the entries of a level after its marker
    Global,
    Sprites,
    Flats,
    Levels,
    Textures, // TEXTURE1, TEXTURE2 and PNAMES, taken together
};

Space SpaceOf(EntryKind kind)
{
    switch (kind) {
    case EntryKind::Marker:
    case EntryKind::MapData:
        return Space::None;
    case EntryKind::MapMarker:
        return Space::Levels;
    case EntryKind::Sprite:
        return Space::Sprites;
    case EntryKind::Flat:
        return Space::Flats;
    case EntryKind::TextureList:
    case EntryKind::PatchNames:
        return Space::Textures;
    default:
        return Space::Global;
    }
}

bool IsPicture(EntryKind kind)
{
    return kind == EntryKind::Graphic || kind == EntryKind::Sprite || kind == EntryKind::Patch;
}

// The name an entry is found by in its space ("" for the texture lists,
// which count as one).
QString KeyOf(Space space, const QString& name)
{
    return space == Space::Textures ? QString() : name.toUpper();
}

// The last entry of each name in each space, as the engines find them.
struct SpaceIndex
{
    QHash<QString, int> names[6];
    QHash<QString, int> textureLists; // TEXTURE1, TEXTURE2, PNAMES by name

    int find(Space space, const QString& key) const
    {
        return names[static_cast<int>(space)].value(key, -1);
    }
};

SpaceIndex IndexWad(const WadFile& wad, const WadLayout& layout)
{
    SpaceIndex index;
    for (int i = 0; i < wad.count(); ++i) {
        const Space space = SpaceOf(layout.kinds.at(i));
        const QString name = wad.entry(i).name.toUpper();
        if (space == Space::Textures)
            index.textureLists.insert(name, i);
        if (space != Space::None)
            index.names[static_cast<int>(space)].insert(KeyOf(space, name), i);
    }
    return index;
}

// Same size, offsets, and the same pixels where either is opaque.
bool SamePicture(const QByteArray& a, const QByteArray& b)
{
    QString error;
    const std::optional<DoomPicture> first = DecodePicture(a, &error);
    const std::optional<DoomPicture> second = first ? DecodePicture(b, &error) : std::nullopt;
    if (!second || first->width != second->width || first->height != second->height ||
        first->leftOffset != second->leftOffset || first->topOffset != second->topOffset)
        return false;
    for (qsizetype i = 0; i < first->opaque.size(); ++i) {
        const bool opaque = first->opaque.at(i) != 0;
        if (opaque != (second->opaque.at(i) != 0) ||
            (opaque && first->pixels.at(i) != second->pixels.at(i)))
            return false;
    }
    return true;
}

// A texture as an engine draws it: its patches by name.
struct ResolvedPatch
{
    int x = 0;
    int y = 0;
    QString name;
    bool operator==(const ResolvedPatch&) const = default;
};

struct ResolvedTexture
{
    QString name;
    int flags = 0;
    int width = 0;
    int height = 0;
    QList<ResolvedPatch> patches;
    bool operator==(const ResolvedTexture&) const = default;
};

// The lists an engine takes: TEXTURE1, TEXTURE2 and PNAMES, each from the
// last WAD that has it.
struct TextureLists
{
    std::optional<QByteArray> lists[3];
    bool operator==(const TextureLists&) const = default;
};

const QString TextureListNames[3] = {QStringLiteral("TEXTURE1"), QStringLiteral("TEXTURE2"),
                                     QStringLiteral("PNAMES")};

// The textures the lists give, in order (the animations go by it): the
// engines number those of TEXTURE2 after those of TEXTURE1. nullopt when the
// lists do not decode.
std::optional<QList<ResolvedTexture>> ResolveTextures(const TextureLists& lists)
{
    QString error;
    QStringList names;
    if (lists.lists[2]) {
        const std::optional<QStringList> decoded = DecodePatchNames(*lists.lists[2], &error);
        if (!decoded)
            return std::nullopt;
        names = *decoded;
    }
    QList<ResolvedTexture> textures;
    for (int n = 0; n < 2; ++n) {
        if (!lists.lists[n])
            continue;
        const std::optional<QList<TextureLumpEntry>> decoded =
            DecodeTextureLump(*lists.lists[n], static_cast<int>(names.size()), &error);
        if (!decoded)
            return std::nullopt;
        for (const TextureLumpEntry& entry : *decoded) {
            ResolvedTexture texture{entry.name, entry.flags, entry.width, entry.height, {}};
            for (const TexturePatch& patch : entry.patches)
                texture.patches.append({patch.x, patch.y, names.at(patch.patch).toUpper()});
            textures.append(texture);
        }
    }
    return textures;
}

class ChangesFilter
{
public:
    ChangesFilter(const WadFile& full, const WadFile& main)
        // By names: an entry's data is read only to compare it, and looked
        // at as a picture only when its bytes differ.
        : full_(full), main_(main), fullLayout_(ClassifyWad(full, ClassifyDepth::Names)),
          mainLayout_(ClassifyWad(main, ClassifyDepth::Names)),
          fullIndex_(IndexWad(full, fullLayout_)), mainIndex_(IndexWad(main, mainLayout_))
    {
    }

    // The entries of the whole build to write, in order.
    std::vector<int> keptEntries();
    // One line for each entry kept: its name, its kind and why it is kept.
    QStringList reasons(const std::vector<int>& kept) const;

private:
    QString reason(int at) const;
    // Whether the entry at `at` differs from the main WAD's of its name;
    // called on the pool, for several names at once.
    bool differs(Space space, int at) const;
    bool levelDiffers(int marker) const;
    bool texturesDiffer() const;
    QList<std::pair<QString, QByteArray>> level(const WadFile& wad, const WadLayout& layout,
                                                int marker) const;

    const WadFile& full_;
    const WadFile& main_;
    const WadLayout fullLayout_;
    const WadLayout mainLayout_;
    const SpaceIndex fullIndex_;
    const SpaceIndex mainIndex_;
};

QList<std::pair<QString, QByteArray>>
ChangesFilter::level(const WadFile& wad, const WadLayout& layout, int marker) const
{
    QList<std::pair<QString, QByteArray>> entries{{QString(), wad.data(marker)}};
    for (int i = marker + 1; i < wad.count() && layout.mapOf.at(i) == marker; ++i)
        entries.append({wad.entry(i).name.toUpper(), wad.data(i)});
    return entries;
}

bool ChangesFilter::levelDiffers(int marker) const
{
    const int other = mainIndex_.find(Space::Levels, full_.entry(marker).name.toUpper());
    if (other < 0)
        return true;
    // Levels of other entries, or of entries of other sizes, differ without
    // a byte of them read.
    const auto shape = [](const WadFile& wad, const WadLayout& layout, int at) {
        QList<std::pair<QString, qint64>> entries{{QString(), wad.entry(at).size}};
        for (int i = at + 1; i < wad.count() && layout.mapOf.at(i) == at; ++i)
            entries.append({wad.entry(i).name.toUpper(), wad.entry(i).size});
        return entries;
    };
    return shape(full_, fullLayout_, marker) != shape(main_, mainLayout_, other) ||
           level(full_, fullLayout_, marker) != level(main_, mainLayout_, other);
}

bool ChangesFilter::texturesDiffer() const
{
    TextureLists ours;
    TextureLists game;
    for (int n = 0; n < 3; ++n) {
        const int mine = fullIndex_.textureLists.value(TextureListNames[n], -1);
        const int theirs = mainIndex_.textureLists.value(TextureListNames[n], -1);
        if (theirs >= 0)
            game.lists[n] = main_.data(theirs);
        // A list the build lacks is the main WAD's under it.
        ours.lists[n] = mine >= 0 ? std::optional<QByteArray>(full_.data(mine)) : game.lists[n];
    }
    if (ours == game)
        return false;
    const std::optional<QList<ResolvedTexture>> built = ResolveTextures(ours);
    const std::optional<QList<ResolvedTexture>> main = ResolveTextures(game);
    return !built || !main || *built != *main;
}

bool ChangesFilter::differs(Space space, int at) const
{
    switch (space) {
    case Space::None:
        return false;
    case Space::Levels:
        return levelDiffers(at);
    case Space::Textures:
        return texturesDiffer();
    default:
        break;
    }
    const int other = mainIndex_.find(space, full_.entry(at).name.toUpper());
    if (other < 0)
        return true;
    const QByteArray ours = full_.data(at);
    const QByteArray theirs = main_.data(other);
    if (ours == theirs)
        return false;
    EntryKind kind = fullLayout_.kinds.at(at);
    if (kind == EntryKind::Lump)
        kind = ClassifyLooseEntry(full_.entry(at).name, ours);
    return !(IsPicture(kind) && SamePicture(ours, theirs));
}

std::vector<int> ChangesFilter::keptEntries()
{
    // Each name is decided on its last entry, the one the engines find: the
    // earlier ones are hidden behind it and go or stay with it. The names
    // are compared on the pool, each reading its two entries.
    QHash<QString, bool> keep[6];
    {
        OrderedJobs<bool> compared;
        std::vector<std::pair<int, QString>> asked; // the space and name of each job
        const auto takeOne = [&] {
            const std::pair<int, QString>& next = asked.at(asked.size() - compared.pending());
            keep[next.first].insert(next.second, compared.takeNext());
        };
        for (int s = 0; s < 6; ++s) {
            for (auto it = fullIndex_.names[s].cbegin(); it != fullIndex_.names[s].cend(); ++it) {
                while (compared.full())
                    takeOne();
                const Space space = static_cast<Space>(s);
                const int at = it.value();
                asked.emplace_back(s, it.key());
                compared.run([this, space, at] { return differs(space, at); },
                             2 * full_.entry(at).size);
            }
        }
        while (!compared.empty())
            takeOne();
    }
    struct Open
    {
        int index;
        RangeKind range;
        bool nested;
        bool written;
    };
    std::vector<Open> open; // the ranges around the entry, outermost first
    std::vector<int> kept;
    int levelKept = -1; // the marker of the level whose entries are written
    for (int i = 0; i < full_.count(); ++i) {
        const EntryKind kind = fullLayout_.kinds.at(i);
        const QString& name = full_.entry(i).name;
        if (kind == EntryKind::Marker) {
            bool start = false;
            bool nested = false;
            const RangeKind range = MarkerRange(name, &start, &nested);
            if (start) {
                open.push_back({i, range, nested, false});
                continue;
            }
            // The end closes the innermost range it matches, and any left
            // open inside it; an end that matches none is left out.
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                if (it->range == range && it->nested == nested) {
                    if (it->written)
                        kept.push_back(i);
                    open.erase(std::prev(it.base()), open.end());
                    break;
                }
            }
            continue;
        }
        bool keepIt = false;
        if (kind == EntryKind::MapData) {
            keepIt = fullLayout_.mapOf.at(i) == levelKept;
        } else {
            const Space space = SpaceOf(kind);
            keepIt = keep[static_cast<int>(space)].value(KeyOf(space, name));
            levelKept = kind == EntryKind::MapMarker && keepIt ? i : -1;
        }
        if (!keepIt)
            continue;
        for (Open& range : open) {
            if (!range.written) {
                kept.push_back(range.index);
                range.written = true;
            }
        }
        kept.push_back(i);
    }
    return kept;
}

QStringList ChangesFilter::reasons(const std::vector<int>& kept) const
{
    QStringList lines;
    for (const int i : kept)
        lines << QStringLiteral("  %1 %2 %3")
                     .arg(full_.entry(i).name.leftJustified(8),
                          KindName(fullLayout_.kinds.at(i)).leftJustified(16), reason(i));
    return lines;
}

QString ChangesFilter::reason(int at) const
{
    const EntryKind kind = fullLayout_.kinds.at(at);
    if (kind == EntryKind::Marker)
        return QStringLiteral("kept around the entries of its range");
    if (kind == EntryKind::MapData)
        return QStringLiteral("kept with its level %1")
            .arg(full_.entry(fullLayout_.mapOf.at(at)).name);
    const QString name = full_.entry(at).name.toUpper();
    const Space space = SpaceOf(kind);
    if (space == Space::Textures) {
        // The three lists go together: a list the game has as it is goes
        // with the one that changed.
        const int theirs = mainIndex_.textureLists.value(name, -1);
        if (theirs < 0)
            return QStringLiteral("new");
        return main_.data(theirs) == full_.data(at) ? QStringLiteral("kept with the texture lists")
                                                    : QStringLiteral("changed");
    }
    if (fullIndex_.find(space, KeyOf(space, name)) != at)
        return QStringLiteral("kept with the later entry of its name");
    return mainIndex_.find(space, KeyOf(space, name)) < 0 ? QStringLiteral("new")
                                                          : QStringLiteral("changed");
}

} // namespace

std::optional<WadFile> ChangedEntries(const ZarvonContext& context, const WadFile& full,
                                      const QString& target)
{
    Report& report = context.report();
    const WadFile* main = context.mainWad(true);
    if (!main)
        return std::nullopt;
    ChangesFilter filter(full, *main);
    const std::vector<int> kept = filter.keptEntries();
    // A failed read of the main WAD would have kept an entry that is the
    // same; one of the build's is told when its entry is written.
    if (const QString failure = main->readError(); !failure.isEmpty()) {
        report.error(failure);
        return std::nullopt;
    }
    report.progress(QStringLiteral("%1 of the %2 entries built differ from the main WAD's%3")
                        .arg(QString::number(kept.size()), QString::number(full.count()),
                             kept.empty() ? QString() : QStringLiteral(":")));
    for (const QString& line : filter.reasons(kept))
        report.progress(line);
    if (kept.empty())
        report.warning(
            QStringLiteral("no entry differs from the main WAD's: %1 holds no entry").arg(target));
    return full.selected(QList<int>(kept.cbegin(), kept.cend()), WadType::Pwad);
}

} // namespace winzarv
