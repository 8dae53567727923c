/*
 * Converts the patch-name list and the texture lists of a WAD between their bytes and Qt values,
 * in both directions. Each decoder checks the count against the size of the data before it
 * reserves or reads, and the first fault ends it with a message in *error and no partial result.
 * Name fields pass through a packed 64-bit key, which the decoders turn back into a string. The
 * encoders cast counts, sizes and coordinates to their field widths without a check, so the values
 * must already fit.
 */
#include "wad/TextureLump.h"

#include "wad/ByteOrder.h"
#include "wad/WadFile.h"

#include <algorithm>

namespace winzarv {

quint64 NameFieldKey(const QByteArray& data, qsizetype pos)
{
    // The bytes QByteArray::mid(pos, 8) would give.
    const qsizetype begin = std::max<qsizetype>(pos, 0);
    // A field cut off by the end of the data gives a shorter name, and one wholly outside it gives
    // key 0, the empty name.
    const qsizetype end = std::min<qsizetype>(pos + 8, data.size());
    quint64 key = 0;
    for (qsizetype at = begin; at < end; ++at) {
        char c = data.at(at);
        if (c == '\0')
            break;
        // The engines upper-case names with the C library's toupper: ASCII
        // letters only, so that every other byte keeps its Latin-1 value.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        // The first byte lands lowest: "AB" gives 0x41 | 0x42 << 8 = 0x4241. The cast to uint8_t
        // keeps a byte of 0x80 or more from being sign-extended over the bytes above it.
        key |= quint64(static_cast<uint8_t>(c)) << (8 * (at - begin));
    }
    return key;
}

QString NameOfKey(quint64 key)
{
    char raw[8];
    int size = 0;
    // The size test comes first because a shift by 64 bits is undefined. 0x4241 gives "A", "B" and
    // then stops at the zero byte.
    for (; size < 8 && (key >> (8 * size)) & 0xFF; ++size)
        raw[size] = static_cast<char>((key >> (8 * size)) & 0xFF);
    return QString::fromLatin1(raw, size);
}

std::optional<quint64> NameKey(const QString& name)
{
    if (name.size() > 8)
        return std::nullopt;
    quint64 key = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (c == 0 || c > 0xFF)
            return std::nullopt;
        // Case is kept here, while NameFieldKey folds ASCII letters to upper case: a name with "a"
        // to "z" in it gets a key that equals no field's.
        key |= quint64(c) << (8 * i);
    }
    return key;
}

QString NameField(const QByteArray& data, qsizetype pos)
{
    return NameOfKey(NameFieldKey(data, pos));
}

std::optional<QStringList> DecodePatchNames(const QByteArray& data, QString* error)
{
    if (data.size() < 4) {
        *error = QStringLiteral("PNAMES too short (%1 bytes)").arg(data.size());
        return std::nullopt;
    }
    const qint64 count = ReadS32(data, 0);
    // The count is held in 64 bits, so count * 8 cannot overflow. Testing it before reserve()
    // keeps a forged count from asking for gigabytes.
    if (count < 0 || !HasBytes(data, 4, count * 8)) {
        *error = QStringLiteral("PNAMES count %1 does not fit its %2 bytes")
                     .arg(QString::number(count), QString::number(data.size()));
        return std::nullopt;
    }
    QStringList names;
    names.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        names << NameField(data, 4 + 8 * i);
    return names;
}

QByteArray EncodePatchNames(const QStringList& names)
{
    QByteArray out;
    AppendU32(out, static_cast<uint32_t>(names.size()));
    for (const QString& name : names)
        out.append(EncodeWadName(name));
    return out;
}

namespace {

constexpr int TextureHeaderSize = 22;
constexpr int PatchRecordSize = 10;

// Decodes the one texture that starts at pos. The index serves only the first message, where the
// name cannot be read yet.
std::optional<TextureLumpEntry> DecodeTexture(const QByteArray& data, qint64 pos, int index,
                                              int patchCount, QString* error)
{
    if (!HasBytes(data, pos, TextureHeaderSize)) {
        *error = QStringLiteral("texture %1 at offset %2 lies outside the entry")
                     .arg(QString::number(index), QString::number(pos));
        return std::nullopt;
    }
    TextureLumpEntry texture;
    texture.name = NameField(data, pos);
    texture.flags = ReadS32(data, pos + 8);
    texture.width = ReadS16(data, pos + 12);
    texture.height = ReadS16(data, pos + 14);
    // The four bytes at pos + 16 are the obsolete field and are skipped.
    const int patches = ReadS16(data, pos + 20);
    if (patches < 0 ||
        !HasBytes(data, pos + TextureHeaderSize, qint64(patches) * PatchRecordSize)) {
        *error = QStringLiteral("texture %1: %2 patches run past the end of the entry")
                     .arg(texture.name, QString::number(patches));
        return std::nullopt;
    }
    for (int p = 0; p < patches; ++p) {
        // Patch 2 of a texture at offset 100 is at 100 + 22 + 2 * 10 = 142. Only the first 6 of
        // its 10 bytes are read.
        const qint64 at = pos + TextureHeaderSize + qint64(p) * PatchRecordSize;
        TexturePatch patch{ReadS16(data, at), ReadS16(data, at + 2), ReadS16(data, at + 4)};
        // A negative index is refused even when patchCount is negative, which switches off only
        // the upper limit.
        if (patch.patch < 0 || (patchCount >= 0 && patch.patch >= patchCount)) {
            *error = QStringLiteral("texture %1: patch %2 has PNAMES index %3 of %4")
                         .arg(texture.name, QString::number(p), QString::number(patch.patch),
                              QString::number(patchCount));
            return std::nullopt;
        }
        texture.patches.append(patch);
    }
    return texture;
}

} // namespace

std::optional<QList<TextureLumpEntry>> DecodeTextureLump(const QByteArray& data, int patchCount,
                                                         QString* error)
{
    if (data.size() < 4) {
        *error = QStringLiteral("too short for a texture list (%1 bytes)").arg(data.size());
        return std::nullopt;
    }
    const qint64 count = ReadS32(data, 0);
    if (count < 0 || !HasBytes(data, 4, count * 4)) {
        *error = QStringLiteral("texture count %1 does not fit the entry's %2 bytes")
                     .arg(QString::number(count), QString::number(data.size()));
        return std::nullopt;
    }
    QList<TextureLumpEntry> textures;
    textures.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        // The offset comes straight from the data and is checked inside DecodeTexture. Offsets may
        // stand in any order, and two may name the same texture.
        const std::optional<TextureLumpEntry> texture =
            DecodeTexture(data, ReadS32(data, 4 + 4 * i), static_cast<int>(i), patchCount, error);
        if (!texture)
            return std::nullopt;
        textures.append(*texture);
    }
    return textures;
}

QByteArray EncodeTextureLump(const QList<TextureLumpEntry>& textures)
{
    QByteArray out;
    AppendU32(out, static_cast<uint32_t>(textures.size()));
    // The offsets come before the textures, so they are worked out from the sizes first. With two
    // textures, the first having 3 patches, they are 4 + 8 = 12 and 12 + 22 + 30 = 64.
    qint64 offset = 4 + 4 * qint64(textures.size());
    for (const TextureLumpEntry& texture : textures) {
        AppendU32(out, static_cast<uint32_t>(offset));
        offset += TextureHeaderSize + PatchRecordSize * qint64(texture.patches.size());
    }
    // This pass must keep the order and sizes counted above: 8 + 4 + 2 + 2 + 4 + 2 = 22 bytes for
    // a texture and five 16-bit fields for a patch. A field added here without changing the
    // constants would shift every later offset.
    for (const TextureLumpEntry& texture : textures) {
        out.append(EncodeWadName(texture.name));
        AppendU32(out, static_cast<uint32_t>(texture.flags));
        AppendU16(out, static_cast<uint16_t>(texture.width));
        AppendU16(out, static_cast<uint16_t>(texture.height));
        AppendU32(out, 0);
        AppendU16(out, static_cast<uint16_t>(texture.patches.size()));
        for (const TexturePatch& patch : texture.patches) {
            AppendU16(out, static_cast<uint16_t>(patch.x));
            AppendU16(out, static_cast<uint16_t>(patch.y));
            AppendU16(out, static_cast<uint16_t>(patch.patch));
            // The two obsolete fields (step direction, colour map) as the
            // game's own lumps hold them.
            AppendU16(out, 0);
            AppendU16(out, 0);
        }
    }
    return out;
}

} // namespace winzarv
