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

#include <optional>
#include <QString>

namespace winzarv {

// The entries of the whole build that change the game, as a PWAD whose
// data stays in `full`: the two PWADs as an engine resolves them over the
// main WAD give the same game. Reported: how many and why, each; a warning
// naming `target` when none is kept. nullopt, reported, when the main WAD
// is missing or could not be read.
std::optional<WadFile> ChangedEntries(const ZarvonContext& context, const WadFile& full,
                                      const QString& target);

} // namespace winzarv
