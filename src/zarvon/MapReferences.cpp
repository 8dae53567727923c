#include "zarvon/MapReferences.h"

#include "wad/TextureLump.h"

#include <QHash>
#include <QMap>
#include <QSet>

namespace winzarv {

namespace {

// SIDEDEFS: 30-byte records, the upper, lower and middle texture names at
// 4, 12 and 20. SECTORS: 26-byte records, floor and ceiling flats at 4 and
// 12 (Unofficial Doom Specs, "SIDEDEFS", "SECTORS").
constexpr int SidedefSize = 30;
constexpr int SectorSize = 26;

void AddTextureNames(const WadFile* wad, const QString& list, QSet<QString>& names, bool* found)
{
    if (!wad)
        return;
    const std::optional<QByteArray> data = wad->find(list);
    if (!data)
        return;
    QString error;
    const std::optional<QList<TextureLumpEntry>> textures = DecodeTextureLump(*data, -1, &error);
    if (!textures)
        return;
    *found = true;
    for (const TextureLumpEntry& texture : *textures)
        names.insert(texture.name);
}

// The texture lists the game uses: each list of the WAD replaces the main
// WAD's list of that name.
QSet<QString> KnownTextures(const WadFile& wad, const WadFile* main, bool* any)
{
    QSet<QString> names;
    for (const QString& list : {QStringLiteral("TEXTURE1"), QStringLiteral("TEXTURE2")}) {
        bool found = false;
        AddTextureNames(&wad, list, names, &found);
        if (!found)
            AddTextureNames(main, list, names, &found);
        *any = *any || found;
    }
    return names;
}

void AddFlatNames(const WadFile& wad, QSet<QString>& names)
{
    const WadLayout layout = ClassifyWad(wad, ClassifyDepth::Names);
    for (int i = 0; i < wad.count(); ++i) {
        if (layout.kinds[i] == EntryKind::Flat)
            names.insert(wad.entry(i).name.toUpper());
    }
}

using Uses = QMap<QString, int>; // unknown name -> how often

void CollectNames(const QByteArray& data, int recordSize, QList<int> fields,
                  const QSet<QString>& known, Uses& unknown)
{
    // A map names the same few textures thousands of times: each name is
    // looked up once, and its uses are counted by its key.
    QHash<quint64, int> uses; // key -> uses, -1 for a name that is not counted
    for (qsizetype at = 0; at + recordSize <= data.size(); at += recordSize) {
        for (int field : fields) {
            const quint64 key = NameFieldKey(data, at + field);
            auto found = uses.find(key);
            if (found == uses.end()) {
                const QString name = NameOfKey(key);
                const bool counted =
                    name != QLatin1String("-") && !name.isEmpty() && !known.contains(name);
                found = uses.insert(key, counted ? 0 : -1);
            }
            if (*found >= 0)
                ++*found;
        }
    }
    for (auto it = uses.cbegin(); it != uses.cend(); ++it)
        if (*it > 0)
            unknown[NameOfKey(it.key())] += *it;
}

// `lookup` is the engine's function that stops on the name.
void Describe(const QString& map, const QString& what, const QString& lookup, const Uses& unknown,
              QStringList& lines)
{
    for (auto it = unknown.cbegin(); it != unknown.cend(); ++it)
        lines << QStringLiteral("map %1: unknown %2 %3 (%4 %5): the engines stop when they load "
                                "the map (\"%6: %3 not found\")")
                     .arg(map, what, it.key(), QString::number(it.value()),
                          it.value() == 1 ? QStringLiteral("use") : QStringLiteral("uses"),
                          lookup);
}

// The name of the first texture of the TEXTURE1 the game uses; empty when
// there is none.
QString FirstTexture(const WadFile& wad, const WadFile* main)
{
    for (const WadFile* source : {&wad, main}) {
        if (!source)
            continue;
        const std::optional<QByteArray> data = source->find(QStringLiteral("TEXTURE1"));
        if (!data)
            continue;
        QString error;
        const std::optional<QList<TextureLumpEntry>> textures =
            DecodeTextureLump(*data, -1, &error);
        return textures && !textures->isEmpty() ? textures->first().name : QString();
    }
    return QString();
}

} // namespace

QStringList FirstTextureUses(const WadFile& wad, const WadLayout& layout, const WadFile* main)
{
    const QString first = FirstTexture(wad, main);
    QStringList lines;
    if (first.isEmpty())
        return lines;
    // NameField gives names of at most 8 bytes without a NUL: no sidedef
    // names another.
    const std::optional<quint64> firstKey = NameKey(first);
    if (!firstKey)
        return lines;
    for (int i = 0; i < wad.count(); ++i) {
        if (layout.mapOf[i] < 0 || wad.entry(i).name.toUpper() != QLatin1String("SIDEDEFS"))
            continue;
        const QString map = wad.entry(layout.mapOf[i]).name.toUpper();
        const QByteArray data = wad.data(i);
        for (qsizetype at = 0; at + SidedefSize <= data.size(); at += SidedefSize) {
            QStringList parts;
            for (const auto& [field, part] :
                 {std::pair{4, "upper"}, std::pair{12, "lower"}, std::pair{20, "middle"}}) {
                if (NameFieldKey(data, at + field) == *firstKey)
                    parts << QLatin1String(part);
            }
            if (!parts.isEmpty())
                lines << QStringLiteral("map %1: sidedef %2 names %3, the first texture of "
                                        "TEXTURE1, which the engines never draw (%4)")
                             .arg(map, QString::number(at / SidedefSize), first,
                                  parts.join(QLatin1String(", ")));
        }
    }
    return lines;
}

QStringList UnknownMapReferences(const WadFile& wad, const WadLayout& layout, const WadFile* main)
{
    bool anyTextures = false;
    const QSet<QString> textures = KnownTextures(wad, main, &anyTextures);
    QSet<QString> flats;
    AddFlatNames(wad, flats);
    if (main)
        AddFlatNames(*main, flats);
    QStringList lines;
    for (int i = 0; i < wad.count(); ++i) {
        if (layout.mapOf[i] < 0)
            continue;
        const QString map = wad.entry(layout.mapOf[i]).name.toUpper();
        const QString lump = wad.entry(i).name.toUpper();
        Uses unknown;
        if (lump == QLatin1String("SIDEDEFS") && anyTextures) {
            CollectNames(wad.data(i), SidedefSize, {4, 12, 20}, textures, unknown);
            Describe(map, QStringLiteral("wall texture"), QStringLiteral("R_TextureNumForName"),
                     unknown, lines);
        } else if (lump == QLatin1String("SECTORS") && !flats.isEmpty()) {
            CollectNames(wad.data(i), SectorSize, {4, 12}, flats, unknown);
            Describe(map, QStringLiteral("flat"), QStringLiteral("R_FlatNumForName"), unknown,
                     lines);
        }
    }
    return lines;
}

} // namespace winzarv
