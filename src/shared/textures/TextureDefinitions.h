#pragma once
// The texture definition text format (TEXTURE1.TXT, OLDTEX1.TXT, ...), shared
// by the texture composer and the zarvon tool.
//
// Read: "Begin:"/"End:" lines are ignored; "#" starts a comment; a line whose
// first character is a letter starts a texture (name, width, height); a line
// whose first character is "*" adds a patch (name, X, Y) to the last texture;
// every other line is ignored. Written: name TAB width TAB height, then
// "*" TAB patch TAB X TAB Y per patch, CR LF line ends.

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

// Parses the lines of a definition file.
QList<TextureText> ParseTextureDefinitions(const QStringList& lines);
bool ReadTextureDefinitionFile(const QString& path, QList<TextureText>* textures, QString* error);
// The file's text as the composer writes it.
QByteArray FormatTextureDefinitions(const QList<TextureText>& textures);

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

} // namespace winzarv
