#pragma once
// The wall textures the maps of a WAD show, and the lines that show each.
//
// Doom and Hexen layouts: SIDEDEFS of 30 bytes (int16 X and Y offset; 8
// characters each of the upper, lower and middle texture, NUL padded, "-"
// for none; int16 sector). LINEDEFS name their sides: in the Doom layout 14
// bytes with the right and left side at bytes 10 and 12, in the Hexen layout
// (the map has a BEHAVIOR entry) 16 bytes with them at 12 and 14; a side of
// 0xFFFF is none. UDMF (TEXTMAP): the texturetop, texturebottom and
// texturemiddle of the sidedef blocks, the sidefront and sideback of the
// linedef blocks, each block numbered in its kind's order.

#include "wad/WadFile.h"

#include <QHash>
#include <QList>
#include <QString>

namespace winzarv {

struct MapTextureUse
{
    QString map; // the map's marker (MAP01, E1M1)
    // Each texture (upper case) with the linedefs that show it, in order,
    // each once.
    QHash<QString, QList<int>> lines;
};

// Every map of the WAD, in directory order. Records past the data of a cut
// entry are left out.
QList<MapTextureUse> ReadMapTextures(const WadFile& wad);

} // namespace winzarv
