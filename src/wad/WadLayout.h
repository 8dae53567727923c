#pragma once
// What each entry of a WAD is: maps and their entries, marker ranges of
// sprites, patches and flats, texture lists, sounds, musics, pictures and
// plain lumps.
//
// Maps: a marker ExMy or MAPxx followed by THINGS, LINEDEFS, SIDEDEFS,
// VERTEXES, SEGS, SSECTORS, NODES, SECTORS, REJECT, BLOCKMAP (BEHAVIOR in
// the Hexen layout). A level's block also holds the entries ports write
// there (SCRIPTS, ZNODES, ...; a UDMF map from TEXTMAP to ENDMAP), any entry
// standing between map entries, and the GL node builders' GL_ExMy/GL_MAPxx
// marker with the GL_ entries after it. Ranges: S_START..S_END (SS_),
// P_START..P_END (PP_, P1_..P3_ nested), F_START..F_END (FF_, F1_..F3_
// nested).

#include "wad/WadFile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace winzarv {

enum class EntryKind
{
    MapMarker, // ExMy / MAPxx
    MapData,   // THINGS ... BLOCKMAP and the rest of the level's block
    Marker,    // S_START, F1_END, ...
    Lump,
    Sound,       // DMX digital sound
    PcSound,     // PC speaker sound
    Music,       // MUS or MIDI
    TextureList, // TEXTURE1, TEXTURE2
    PatchNames,  // PNAMES
    Graphic,
    Sprite,
    Patch,
    Flat,
};

QString KindName(EntryKind kind);

bool IsMapName(const QString& name);
bool IsMapLumpName(const QString& name);
// The map entries in their engine order, the ones every map needs first.
const QStringList& MapLumpNames();
const QStringList& RequiredMapLumps();
const QStringList& NodeMapLumps();

enum class RangeKind
{
    None,
    Sprites,
    Patches,
    Flats
};
// The range a marker opens or closes (outer markers and nested ones alike).
RangeKind MarkerRange(const QString& name, bool* start, bool* nested);
bool IsMarkerName(const QString& name);

struct WadLayout
{
    QList<EntryKind> kinds; // one per entry
    QList<int> mapOf;       // for map entries, the index of their marker; else -1
    QStringList problems;   // unbalanced ranges, entries of a range that do not decode
};

// How deep the classification looks: at every loose entry's data (sounds,
// musics, pictures), or at the names and sizes alone (maps, ranges, texture
// lists; every other loose entry a lump), which reads no entry's data.
enum class ClassifyDepth
{
    Contents,
    Names
};

// The end marker that closes the range of `kind` opened at `start`: the
// first outer marker of that kind after it; -1 when that one opens the range
// again, or when there is none. With `kinds` (the entries' classification)
// only the entries classified as markers count.
int FindRangeEnd(const WadFile& wad, int start, RangeKind kind,
                 const QList<EntryKind>* kinds = nullptr);

// What ClassifyWad with ClassifyDepth::Contents makes of an entry outside
// the maps and ranges that ClassifyDepth::Names took for a lump.
EntryKind ClassifyLooseEntry(const QString& name, const QByteArray& data);

// Classifies every entry. Broken entries are classified as well as they can
// be (a broken picture in a sprite range stays a sprite and is listed in
// problems); nothing here fails.
WadLayout ClassifyWad(const WadFile& wad, ClassifyDepth depth = ClassifyDepth::Contents);

} // namespace winzarv
