#pragma once
// PNAMES and TEXTURE1/TEXTURE2 (Unofficial Doom Specs, "Textures").
//
// PNAMES: int32 count, then `count` 8-character patch names.
// TEXTUREx: int32 count, `count` int32 offsets from the start of the entry;
// each texture: 8-character name, int32 flags, int16 width, int16 height,
// int32 obsolete, int16 patch count, then per patch int16 X origin, int16 Y
// origin, int16 PNAMES index, int16 obsolete, int16 obsolete. The engines
// read neither obsolete field; the encoder writes them, and the obsolete
// int32, as 0, as the Freedoom IWADs hold them.

#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace winzarv {

std::optional<QStringList> DecodePatchNames(const QByteArray& data, QString* error);
QByteArray EncodePatchNames(const QStringList& names);

// A texture's patch index is a signed 16-bit number: PNAMES indices past it
// cannot be used.
inline constexpr int MaxPatchIndex = 32767;

struct TexturePatch
{
    int x = 0;
    int y = 0;
    int patch = 0; // index into PNAMES
};

struct TextureLumpEntry
{
    QString name;
    int flags = 0;
    int width = 0;
    int height = 0;
    QList<TexturePatch> patches;
};

// Decodes TEXTURE1/TEXTURE2. Structural faults are errors; a patch index
// outside `patchCount` (when given, >= 0) is an error naming the texture.
std::optional<QList<TextureLumpEntry>> DecodeTextureLump(const QByteArray& data, int patchCount,
                                                         QString* error);
QByteArray EncodeTextureLump(const QList<TextureLumpEntry>& textures);

// Names of the 8-byte fields: cut at the first NUL, ASCII letters in upper
// case.
QString NameField(const QByteArray& data, qsizetype pos);

// The name NameField reads, as a number: its bytes, the first in the lowest
// byte, zero after the name. Two fields hold the same name exactly when
// their keys are equal, so that the thousands of name fields of a map are
// compared without a string made for each.
quint64 NameFieldKey(const QByteArray& data, qsizetype pos);
// The name of a key, as NameField gives it.
QString NameOfKey(quint64 key);
// The key of a name NameField can give (at most 8 characters, each a byte
// other than NUL, as it stands); nullopt for any other, which no field holds.
std::optional<quint64> NameKey(const QString& name);

} // namespace winzarv
