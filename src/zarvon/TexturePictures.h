#pragma once
// -texpng [WAD]: every texture of the WAD's TEXTURE1 and TEXTURE2 (of the
// main WAD when none is named), composed from its patches, written as a
// palette PNG DATA/textures/png/NAME.PNG. The patches are the WAD's own
// entries of the names its PNAMES (else the main WAD's PNAMES) gives, else
// the main WAD's; the palette is the WAD's PLAYPAL, else the main WAD's.
// Pixels no patch covers are transparent. A texture whose patch is missing
// or broken is written without it, with a warning.

#include "zarvon/ZarvonContext.h"

namespace winzarv {

bool WriteTexturePictures(const ZarvonContext& context, const QString& wad);

} // namespace winzarv
