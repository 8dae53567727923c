#pragma once
// The texture definition text format (TEXTURE1.TXT, OLDTEX1.TXT, ...), shared
// by the texture composer and the zarvon tool.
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

// One texture as the composer keeps it: its row text «NAME W H» and its
// patches as PatchRecords (16 characters per patch: name padded to 8, X+1000
// and Y+1000 as 4 digits each, limited to 0..8000).
struct TextureText
{
    QString row;
    QString records;
};

QString EncodePatchRecord(const QString& name, int x, int y);
struct DecodedPatch
{
    QString name;
    int x = 0;
    int y = 0;
};
QList<DecodedPatch> DecodePatches(const QString& records);

// Parses the lines of a definition file. Names longer than 8 characters are
// cut to 8 (they become WAD entry names); a texture line with fewer than three
// words starts no texture, and its patch lines are dropped.
QList<TextureText> ParseTextureDefinitions(const QStringList& lines);
bool ReadTextureDefinitionFile(const QString& path, QList<TextureText>* textures, QString* error);
// The file's text as the composer writes it.
QByteArray FormatTextureDefinitions(const QList<TextureText>& textures);
// Writes the file through a temporary file beside it. When `backup` is not
// empty and the file exists, the previous file is copied to `backup` (an older
// backup replaced) once the new text is written, just before the new file
// takes its place. On failure *error says why and the file is as it was.
bool WriteTextureDefinitionFile(const QString& path, const QList<TextureText>& textures,
                                const QString& backup, QString* error);
// The numeric value of a word of a definition line: the leading number
// (sign, digits, fraction) rounded to an integer, 0 when there is none.
int TextureNumericValue(const QString& word);

// The same data as numbers, for the tool: a texture with its size and patches.
struct TextureDefinition
{
    QString name;
    int width = 0;
    int height = 0;
    QList<DecodedPatch> patches;
};
QList<TextureDefinition> ToDefinitions(const QList<TextureText>& textures);
QList<TextureText> FromDefinitions(const QList<TextureDefinition>& definitions);

// What the build refuses of a texture: width or height outside 1 .. 32767, no
// patch. One text per fault ("texture NAME has width 0; ..."); none when it
// may be built. Extraction and -check tell the same of a texture lump.
QStringList TextureSizeFaults(const QString& name, int width, int height, qsizetype patches);

// The file read straight into numbers, as the tool builds it: the same lines
// make the same textures, but every number stands as written (the composer's
// records keep patch offsets -1000 .. 7000 only). Each of these is a fault,
// one line each, "line N: ...": a number that is not a whole decimal number
// (0x10, 1e3, 12abc), a texture or patch line with other than three words, a
// patch line before any texture, a texture TextureSizeFaults refuses, a patch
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
