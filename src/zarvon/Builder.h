#pragma once
// -make: a PWAD or IWAD built from the directive file and the entry files
// of the data directory. Order, the one the IWADs have: levels, lumps,
// TEXTURE1/TEXTURE2 with PNAMES, sounds and musics, graphics, S_START..S_END
// sprites, P_START..P_END patches, F_START..F_END flats; directive order
// within each.
// The target is written only when everything was read without error.

#include "zarvon/ZarvonContext.h"

namespace winzarv {

bool BuildWad(const ZarvonContext& context, const QString& wadinfo, const QString& target);

} // namespace winzarv
