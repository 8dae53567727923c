#pragma once
// A texture definition file (TEXTURE1.TXT, OLDTEX1.TXT, ...) as the texture
// composer edits it and the zarvon tool builds and writes it: its textures
// as typed fields, and every line of the file as it was read. Writing the set
// gives the file back byte for byte where nothing changed; a texture that
// changed has only its own lines rewritten (its texture line when its name or
// size changed, the patch lines that changed), and the comments, blank and
// ignored lines around them stay where they stood.
//
// Read: "Begin:"/"End:" lines are ignored; "#" starts a comment; a line whose
// first character is a letter and that has at least three words starts a
// texture (name, width, height); a line whose first character is "*" followed
// by at least three words adds a patch (name, X, Y) to the last texture;
// words after the third are passed over; everything else
// (comments, "Begin:" and "End:" lines, blank and ignored lines, the patch
// lines of a texture line of fewer than three words) is kept as it stands.
// Names longer than 8 characters are cut to 8 (they become WAD entry names).
// Written in the composer's form: name TAB width TAB height, then
// "*" TAB patch TAB X TAB Y per patch.
//
// The faults of a file are what the tool refuses to build, one line each,
// "line N: ...": a number that is not a whole decimal number (0x10, 1e3,
// 12abc), a texture or patch line with other than three words, a patch line
// before any texture, a texture TextureSizeFaults refuses, a patch offset
// outside -32768 .. 32767. A file without faults holds every number as
// written.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace winzarv {

// What the build refuses of a texture: width or height outside 1 .. 32767, no
// patch. One text per fault ("texture NAME has width 0; ..."); none when it
// may be built. Extraction and -check tell the same of a texture lump.
QStringList TextureSizeFaults(const QString& name, int width, int height, qsizetype patches);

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

    // The set of a file's text; with `faults`, what the tool refuses of it.
    static TextureSet parse(const QByteArray& data, QStringList* faults = nullptr);
    QByteArray format() const;
};

// Reads a definition file; false with *error when it cannot be read.
bool ReadTextureSet(const QString& path, TextureSet* set, QString* error,
                    QStringList* faults = nullptr);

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
