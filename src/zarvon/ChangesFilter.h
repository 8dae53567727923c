#pragma once
// -make -changes: a PWAD of what differs from the game's main WAD.
//
// The WAD is built whole into a scratch directory beside the target, then
// cut down to the entries that change the game: the main WAD with the PWAD
// loaded over it is the same game as the main WAD with the whole build
// loaded over it. An entry is left out when the main WAD's entry of its name
// in the same name space (the sprites, the flats, or every other entry) is
// the same: byte for byte, or for a picture the same size, offsets and
// pixels (a picture built again from its file may lay out its columns
// otherwise). A level is kept whole when any of its entries differs;
// TEXTURE1, TEXTURE2 and PNAMES are kept together, whole, when the textures
// they give differ from the main WAD's in any texture (its name, size, flags
// or any patch's name or place): the engines take the whole lists from the
// last WAD that has them. Markers stand around the entries kept in their
// range and nowhere else.

#include "zarvon/ZarvonContext.h"

#include <QString>

namespace winzarv {

// The two PWADs as an engine resolves them over the main WAD give the same
// game; both read, the result written to `target` through a temporary file,
// so that a failure leaves the target as it was. *written: entries written.
// `flush`: whether the target goes to the disk before it is in place; a
// scratch file that the build reads once and removes needs not.
bool WriteChangedEntries(const ZarvonContext& context, const WadFile& full, const QString& target,
                         int* written, bool flush);

} // namespace winzarv
