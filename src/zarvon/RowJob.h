#pragma once
// One row of the directive file on its way into the WAD, and the readers of
// each kind of entry file. The builder plans the rows of a section (finds
// each row's file and picks its reader); a reader turns the file into the
// entry's bytes, or its error, touching nothing but its own job, so that the
// rows of a section are read on the tool's thread pool at once.

#include "shared/directive/DirectiveFile.h"

#include <functional>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <utility>

namespace winzarv {

class Palette;

// One row of the directive file made ready for the WAD. Its work touches
// nothing shared, so that rows are read and converted on several threads at
// once.
struct RowJob
{
    DirectiveEntry entry;
    QString section;
    int line = 0;    // of the row in the directive file
    QString path;    // the row's file
    qint64 size = 0; // of the file
    enum class Row
    {
        Data,   // an entry read from the row's file
        Repeat, // shares the previous entry's data
        Marker, // a sub-marker of a range
        Skip,   // goes into the WAD elsewhere (PNAMES, made with the textures)
    } row = Row::Data;
    bool keepPng = false; // the file goes into the WAD as it is
    bool asItIs = false;  // the file's bytes are the entry (a lump, a music, a kept PNG)
    QByteArray data;
    // Entries that follow the row's own (the map entries of a level).
    QList<std::pair<QString, QByteArray>> following;
    QStringList warnings;
    QString error;

    // "[SECTION] line N", for messages.
    QString where() const
    {
        return QStringLiteral("[%1] line %2").arg(section, QString::number(line));
    }
};
using RowWork = std::function<void(RowJob&)>;

// The whole file; nullopt with *error ("cannot read PATH: reason").
std::optional<QByteArray> ReadWhole(const QString& path, QString* error);

// The readers. Each fills the job's data (and the entries that follow it)
// from job->path, adds its warnings, or sets job->error.
void ReadLump(RowJob* job);
// A level's WAD: its map under the row's name, then every entry of the
// map's block as it stands, the GL nodes under the level's new name.
void ReadLevel(RowJob* job);
void ReadPcSpeakerSound(RowJob* job);
void ReadMusic(RowJob* job);
void ReadWaveSound(RowJob* job);
// A picture file converted to the game's format (a flat's raw pixels when
// `flat`), or with job->keepPng the PNG file as it is. The palette is the
// job's own copy: its lookups keep a memo.
void ConvertPicture(RowJob* job, const Palette& palette, QRgb transparent, bool flat);

// A row that names a PNG file with its extension ("TROOA1 = TROOA1.PNG")
// stands for a PNG lump: the file's bytes are the entry, as the source ports
// read them. A row that names its file without the extension converts any
// picture file found, a PNG file as well, to the game's format.
bool NamesPngLump(const DirectiveEntry& entry);

} // namespace winzarv
