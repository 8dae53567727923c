/*
 * Builds, for each map found in a WAD, a table from wall texture name to the linedefs that show
 * it. The directory walk at the end finds the maps and hands the raw bytes to a binary or a text
 * reader. Both readers first gather the textures of the sidedefs into a list indexed by sidedef
 * number, then go through the linedefs in order and look up their two sides in it. What they find
 * goes through one shared step that drops blank names and repeats.
 */
#include "wad/MapTextures.h"

#include "wad/ByteOrder.h"

namespace winzarv {

namespace {

constexpr int SideSize = 30;

struct Sides
{
    QList<QStringList> textures; // per sidedef: its upper, lower and middle
};

// The name ends at the first NUL or after 8 bytes, since a name of full length has no NUL. Bytes
// after the NUL are dropped, and upper case makes the names comparable as keys.
QString TextureName(const QByteArray& data, qsizetype at)
{
    QByteArray name = data.mid(at, 8);
    const qsizetype nul = name.indexOf('\0');
    if (nul >= 0)
        name.truncate(nul);
    return QString::fromLatin1(name).trimmed().toUpper();
}

void Note(MapTextureUse& use, const QStringList& sideTextures, int line)
{
    for (const QString& texture : sideTextures) {
        if (texture.isEmpty() || texture == QLatin1String("-"))
            continue;
        // Creates an empty list the first time a texture is met.
        QList<int>& lines = use.lines[texture];
        if (lines.isEmpty() || lines.last() != line)
            lines.append(line);
    }
}

MapTextureUse BinaryMap(const QString& map, const QByteArray& linedefs, const QByteArray& sidedefs,
                        bool hexen)
{
    MapTextureUse use;
    use.map = map;
    QList<QStringList> sides;
    for (qsizetype at = 0; HasBytes(sidedefs, at, SideSize); at += SideSize)
        sides.append({TextureName(sidedefs, at + 4), TextureName(sidedefs, at + 12),
                      TextureName(sidedefs, at + 20)});
    const int size = hexen ? 16 : 14;
    const int right = hexen ? 12 : 10;
    int line = 0;
    // The line number advances for every record, even one whose sides are unusable, so it stays
    // the linedef's number in the map.
    for (qsizetype at = 0; HasBytes(linedefs, at, size); at += size, ++line)
        for (const int side :
             {int(ReadU16(linedefs, at + right)), int(ReadU16(linedefs, at + right + 2))})
            if (side != 0xFFFF && side < sides.size())
                Note(use, sides.at(side), line);
    return use;
}

// The blocks of a UDMF text: each block's kind and its fields, values with
// their quotes taken off. Comments (// and /* */) are skipped.
struct UdmfBlock
{
    QString kind;
    QHash<QString, QString> fields;
};

QList<UdmfBlock> UdmfBlocks(const QByteArray& text)
{
    QList<UdmfBlock> blocks;
    qsizetype at = 0;
    const qsizetype end = text.size();
    // Moves past white space and comments in any mixture. A comment that is never closed runs to
    // the end of the text.
    auto skip = [&] {
        while (at < end) {
            if (QChar::fromLatin1(text.at(at)).isSpace()) {
                ++at;
            } else if (text.mid(at, 2) == "//") {
                at = text.indexOf('\n', at);
                at = at < 0 ? end : at;
            } else if (text.mid(at, 2) == "/*") {
                at = text.indexOf("*/", at + 2);
                at = at < 0 ? end : at + 2;
            } else {
                break;
            }
        }
    };
    // Reads letters, digits and underscores in lower case, so kinds and field names match without
    // regard to case. It returns an empty string, without moving, at any other character.
    auto word = [&] {
        const qsizetype from = at;
        while (at < end &&
               (QChar::fromLatin1(text.at(at)).isLetterOrNumber() || text.at(at) == '_'))
            ++at;
        return QString::fromLatin1(text.mid(from, at - from)).toLower();
    };
    // The block being filled, or null outside one. It points into the list, so an append may
    // invalidate it; the only append sets it anew at once.
    UdmfBlock* block = nullptr;
    while (at < end) {
        skip();
        if (at >= end)
            break;
        if (text.at(at) == '}') {
            block = nullptr;
            ++at;
            continue;
        }
        const QString key = word();
        if (key.isEmpty()) {
            ++at; // a character no UDMF field begins with
            continue;
        }
        skip();
        if (at < end && text.at(at) == '{') {
            blocks.append({key, {}});
            block = &blocks.last();
            ++at;
            continue;
        }
        // A word followed by neither a brace nor an equals sign is dropped; reading goes on from
        // the character after it, so the loop still advances.
        if (at >= end || text.at(at) != '=') {
            continue;
        }
        ++at;
        skip();
        QString value;
        // A quoted value runs to the next quote and may hold semicolons; an unquoted one ends at
        // the semicolon, so "sidefront = 12;" gives "12".
        if (at < end && text.at(at) == '"') {
            const qsizetype close = text.indexOf('"', at + 1);
            const qsizetype stop = close < 0 ? end : close;
            value = QString::fromLatin1(text.mid(at + 1, stop - at - 1));
            at = stop + 1;
        } else {
            const qsizetype semicolon = text.indexOf(';', at);
            const qsizetype stop = semicolon < 0 ? end : semicolon;
            value = QString::fromLatin1(text.mid(at, stop - at)).trimmed();
            at = stop;
        }
        skip();
        if (at < end && text.at(at) == ';')
            ++at;
        // Assignments outside a block are parsed but not kept. A field repeated in a block keeps
        // its last value.
        if (block)
            block->fields.insert(key, value);
    }
    return blocks;
}

MapTextureUse UdmfMap(const QString& map, const QByteArray& textmap)
{
    MapTextureUse use;
    use.map = map;
    const QList<UdmfBlock> blocks = UdmfBlocks(textmap);
    QList<QStringList> sides;
    // The sidedefs are gathered in a pass of their own, so a linedef may stand before its sidedefs
    // in the text. A missing texture field gives an empty name, which is left out later.
    for (const UdmfBlock& block : blocks)
        if (block.kind == QLatin1String("sidedef"))
            sides.append({block.fields.value(QStringLiteral("texturetop")).toUpper(),
                          block.fields.value(QStringLiteral("texturebottom")).toUpper(),
                          block.fields.value(QStringLiteral("texturemiddle")).toUpper()});
    int line = 0;
    for (const UdmfBlock& block : blocks) {
        if (block.kind != QLatin1String("linedef"))
            continue;
        for (const QString& field : {QStringLiteral("sidefront"), QStringLiteral("sideback")}) {
            bool ok = false;
            const int side = block.fields.value(field).toInt(&ok);
            // An absent field fails the conversion to a number, and a value such as -1 fails the
            // range test; both count as no side.
            if (ok && side >= 0 && side < sides.size())
                Note(use, sides.at(side), line);
        }
        ++line;
    }
    return use;
}

} // namespace

QList<MapTextureUse> ReadMapTextures(const WadFile& wad)
{
    QList<MapTextureUse> maps;
    // Starts at 1 because the map's name is taken from the entry just before its THINGS or
    // TEXTMAP.
    for (int i = 1; i < wad.count(); ++i) {
        const QString name = wad.entry(i).name.toUpper();
        const QString map = wad.entry(i - 1).name.toUpper();
        if (name == QLatin1String("TEXTMAP")) {
            maps.append(UdmfMap(map, wad.data(i)));
            continue;
        }
        if (name != QLatin1String("THINGS"))
            continue;
        // The map's entries follow its THINGS up to the next that is not one.
        int linedefs = -1;
        int sidedefs = -1;
        bool hexen = false;
        // Looks at no more than 11 entries and stops at another THINGS, so that the next map's
        // records are not taken for this one's.
        for (int j = i + 1; j < wad.count() && j <= i + 11; ++j) {
            const QString part = wad.entry(j).name.toUpper();
            if (part == QLatin1String("LINEDEFS"))
                linedefs = j;
            else if (part == QLatin1String("SIDEDEFS"))
                sidedefs = j;
            else if (part == QLatin1String("BEHAVIOR"))
                hexen = true;
            else if (part == QLatin1String("THINGS"))
                break;
        }
        // The layout is known only after the loop, as BEHAVIOR may come after LINEDEFS. A map
        // lacking either entry is left out of the result.
        if (linedefs >= 0 && sidedefs >= 0)
            maps.append(BinaryMap(map, wad.data(linedefs), wad.data(sidedefs), hexen));
    }
    return maps;
}

} // namespace winzarv
