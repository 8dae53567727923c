#pragma once
// The texture definition text format (TEXTURE1.TXT, OLDTEX1.TXT, ...) as the
// zarvon tool reads and writes it. The texture composer reads and writes the
// same files through TextureSet, which keeps every line.
//
// Read: "Begin:"/"End:" lines are ignored; "#" starts a comment; a line whose
// first character is a letter starts a texture (name, width, height); a line
// whose first character is "*" adds a patch (name, X, Y) to the last texture;
// every other line is ignored. Written: name TAB width TAB height, then
// "*" TAB patch TAB X TAB Y per patch, CR LF line ends.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace winzarv {

// A patch of a texture: its name and its offsets in the texture.
struct DecodedPatch
{
    QString name;
    int x = 0;
    int y = 0;
};

// A texture with its size and patches, as the tool builds it.
struct TextureDefinition
{
    QString name;
    int width = 0;
    int height = 0;
    QList<DecodedPatch> patches;
};

// What the build refuses of a texture: width or height outside 1 .. 32767, no
// patch. One text per fault ("texture NAME has width 0; ..."); none when it
// may be built. Extraction and -check tell the same of a texture lump.
QStringList TextureSizeFaults(const QString& name, int width, int height, qsizetype patches);

// The lines of a definition file read into numbers, as the tool builds it:
// the same lines make the same textures as TextureSet reads for the composer,
// but every number stands as written. Names longer than 8 characters are cut
// to 8 (they become WAD entry names). Each of these is a fault, one line
// each, "line N: ...": a number that is not a whole decimal number (0x10,
// 1e3, 12abc), a texture or patch line with other than three words, a patch
// line before any texture, a texture TextureSizeFaults refuses, a patch
// offset outside -32768 .. 32767.
QList<TextureDefinition> ParseTextureDefinitionNumbers(const QStringList& lines,
                                                       QStringList* faults);
bool ReadTextureDefinitionNumbers(const QString& path, QList<TextureDefinition>* definitions,
                                  QStringList* faults, QString* error);
// The faults of the text of a definition file, as the tool reads the file:
// what ParseTextureDefinitionNumbers finds in its lines.
QStringList TextureDefinitionFaults(const QByteArray& data);
// The text of numeric definitions, every number as it is.
QByteArray FormatTextureDefinitionNumbers(const QList<TextureDefinition>& definitions);

} // namespace winzarv
