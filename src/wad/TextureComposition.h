#pragma once
// A wall texture drawn from its patches, as the engines compose it: each
// patch over the ones before, at its X and Y origin, clipped to the
// texture. The transparent pixels of a patch leave what lies under them; a
// pixel no patch covers stays transparent.

#include "wad/Picture.h"

#include <QList>

namespace winzarv {

struct PlacedPatch
{
    const DoomPicture* picture = nullptr; // a patch that is missing draws nothing
    int x = 0;
    int y = 0;
};

// The texture as a picture of `width` x `height` (each from 1 to
// MaxPictureSide) without offsets.
DoomPicture ComposeTexture(int width, int height, const QList<PlacedPatch>& patches);

} // namespace winzarv
