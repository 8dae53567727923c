#pragma once
// The wall textures and flats a WAD's maps name: every one must be defined
// (TEXTURE1/TEXTURE2, flats between F_START and F_END) in the WAD or in the
// main WAD, or the game stops when it loads the map.

#include "wad/WadFile.h"
#include "wad/WadLayout.h"

#include <QStringList>

namespace winzarv {

// One line per map and unknown name. Nothing when neither WAD holds texture
// lists (or flats): there is nothing to check against.
QStringList UnknownMapReferences(const WadFile& wad, const WadLayout& layout, const WadFile* main);

// The engines never draw the first texture of TEXTURE1 (its index 0 means
// "no texture"): one line per map and sidedef that names it. The WAD's own
// TEXTURE1 counts, else the main WAD's.
QStringList FirstTextureUses(const WadFile& wad, const WadLayout& layout, const WadFile* main);

} // namespace winzarv
