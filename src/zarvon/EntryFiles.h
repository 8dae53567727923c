#pragma once
// Writing the files of extracted entries, shared by -extract, -dmtex and
// -dmpatch.

#include "wad/Palette.h"
#include "wad/Picture.h"
#include "wad/TextureLump.h"
#include "zarvon/ZarvonContext.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace winzarv {

// Creates dir, a directory in the data directory, when needed; empty with
// *error when it cannot, or when it (or the part of it that exists) is
// reached through a link that leads out of the data directory: nothing is
// made or written there.
QString MakeDataDir(const ZarvonContext& context, const QString& dir, QString* error);
// MakeDataDir for DATA/section.
QString MakeSectionDir(const ZarvonContext& context, const QString& section, QString* error);

// A file, or the directory it is written in, that its owner may not write is
// read-only to the tool too, also when it runs as root: false with
// "Cannot write PATH: Permission denied".
bool NotMarkedReadOnly(const QString& path, QString* error);

// The writers take the path as it stands: the caller has found the spelling
// of an existing file (PathForWrite, or DirectoryNames for many files). A
// link that leads out of linkRoot (when given: the data directory) is
// replaced by the file instead of written through: a data directory from
// someone else cannot redirect the writes.
bool WriteBytesFile(const QString& path, const QByteArray& bytes, QString* error,
                    const QString& linkRoot = QString());
// The same for the many entry files of an extraction: never left half
// written, but without the flush to disk of every single file (the files can
// be extracted again; the directive file and the WADs are still flushed).
bool WriteEntryFile(const QString& path, const QByteArray& bytes, QString* error,
                    const QString& linkRoot = QString());
// The picture writers keep to the data directory's links as above.
// *unfit is set when the picture cannot be held by the chosen format (the
// error says which formats hold it), rather than not written.
bool WritePicture(const ZarvonContext& context, const QString& path, const DoomPicture& picture,
                  const Palette& palette, QString* error, bool* unfit = nullptr);

// A flat as an indexed picture of the palette (its indices kept exactly in
// BMP and GIF files).
bool WriteFlat(const ZarvonContext& context, const QString& path, const QByteArray& flat,
               const Palette& palette, QString* error);

// The texture definition text of a decoded TEXTURE1 or TEXTURE2, its patches
// named from PNAMES (DecodeTextureLump has checked each index against them).
QByteArray TextureDefinitionText(const QList<TextureLumpEntry>& textures,
                                 const QStringList& pnames);

} // namespace winzarv
