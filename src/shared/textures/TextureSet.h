#pragma once
// A texture definition file as the texture composer edits it: its textures
// as typed fields, and every line of the file as it was read. Writing the set
// gives the file back byte for byte where nothing changed; a texture that
// changed has only its own lines rewritten (its texture line when its name or
// size changed, the patch lines that changed), and the comments, blank and
// ignored lines around them stay where they stood.
//
// The lines are read as the tool reads them (ParseTextureDefinitionNumbers),
// without its faults: a line that begins with a letter and has three words
// starts a texture, a line that begins with "*" and has three words adds a
// patch to it, everything else
// (comments, "Begin:" and "End:" lines, blank and ignored lines, the patch
// lines of a texture line of fewer than three words) is kept as it stands.

#include <QByteArray>
#include <QList>
#include <QString>

namespace winzarv {

// One line of the file: its text and its line end as read ("\r\n", "\n" or,
// for a last line without one, nothing).
struct DefinitionLine
{
    QByteArray text;
    QByteArray end;
};

struct SetPatch
{
    QString name; // at most 8 characters, its letter case as written
    int x = 0;
    int y = 0;
    // The line it was read from; a patch made by the editor has none and is
    // written in the composer's form.
    QByteArray line;
    QByteArray lineEnd;
};

struct SetTexture
{
    enum class LineKind
    {
        Texture,
        Patch,
        Other
    };
    struct BlockLine
    {
        LineKind kind = LineKind::Other;
        DefinitionLine line; // the text of Texture and Other lines
    };

    QString name; // at most 8 characters
    int width = 0;
    int height = 0;
    QList<SetPatch> patches; // in drawing order

    // The lines from its texture line to the next texture's, in file order;
    // empty for a texture made by the editor. Patch lines are slots: the
    // patches take them in order when the texture is written.
    QList<BlockLine> block;

    // The row the lists show: «NAME W H».
    QString row() const;
    // The same texture with nothing of a file kept: written in the composer's
    // form wherever it goes.
    SetTexture detached() const;
};

struct TextureSet
{
    QList<DefinitionLine> preamble; // the lines before the first texture
    QList<SetTexture> textures;
    QByteArray lineEnd = "\r\n"; // the line end of the lines the editor writes

    static TextureSet parse(const QByteArray& data);
    QByteArray format() const;
};

// Reads a definition file; false with *error when it cannot be read.
bool ReadTextureSet(const QString& path, TextureSet* set, QString* error);

// Writes the set through a temporary file beside `path`. When `backup` is not
// empty and the file exists, the previous file is copied to `backup` (an older
// backup replaced) once the new text is written, just before the new file
// takes its place. On failure *error says why and the file is as it was.
bool WriteTextureSetFile(const QString& path, const TextureSet& set, const QString& backup,
                         QString* error);

// The composer's form of a texture line and of a patch line, without line end.
QByteArray FormatTextureLine(const SetTexture& texture);
QByteArray FormatPatchLine(const SetPatch& patch);

} // namespace winzarv
