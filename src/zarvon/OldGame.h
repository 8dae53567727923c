#pragma once
// -dmtex (the main WAD's TEXTURE1/TEXTURE2 as textures/OLDTEX1.TXT and
// OLDTEX2.TXT) and -dmpatch (every patch of its PNAMES as a picture file in
// oldpatch/).

#include "zarvon/ZarvonContext.h"

namespace winzarv {

bool ExtractOldTextures(const ZarvonContext& context);
bool ExtractOldPatches(const ZarvonContext& context);

} // namespace winzarv
