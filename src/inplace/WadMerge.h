#pragma once
// What a join, a merge or a completion makes of a WAD's directory.
//
// Merging follows the game's rules: an entry of the source replaces the
// base's entry of the same name where it stands; the sprite, patch and flat
// ranges become one range each (new members go before the base's outer end
// marker, so nested ranges such as F1_START..F1_END stay whole); texture
// lists are merged by texture name with PNAMES rebuilt; a level replaces the
// base's level of that name whole (its marker and map entries) or is added
// after the base's last level. Sprites go view by view: a base sprite lump
// that shows a frame's view the source gives anew (under another name, as
// TROOA2 and TROOA8 for TROOA2A8, or a rotation 0 for the rotations) is left
// out, as the engines refuse two lumps for one view.

#include "inplace/WadPlan.h"
#include "wad/WadFile.h"

#include <QString>

namespace winzarv {

// The base with the source's entries merged in. False with a message when a
// texture list cannot be read.
bool PlanMerge(const WadFile& base, const WadFile& source, const QString& sourceName, WadPlan* plan,
               QString* error);

// The PWAD with the main WAD's sprites and flats it lacks, inside its own
// sprite and flat ranges. A sprite lump of the main WAD is left out when the
// PWAD shows one of its views itself. The flat range follows the main WAD's
// order, the PWAD's own flats in place of the main WAD's of the same name,
// so that the animated flats keep their sequence.
void PlanCompletion(const WadFile& pwad, const WadFile& main, WadPlan* plan);

// The PWAD as the engines need it over the main WAD. Every engine of the
// kind takes TEXTURE1, TEXTURE2 and PNAMES each from the last WAD that has
// one, so a PWAD that holds a texture list gets the main WAD's lists merged
// with its own (its definitions replace the main WAD's of their names or are
// added, PNAMES keeps the main WAD's indices with the new patches after
// them). With `ranges`, for a vanilla engine's -file, which takes a PWAD's
// sprite and flat ranges for the game's whole ones, it is completed as by
// PlanCompletion as well. False with a message when a texture list cannot be
// read.
bool PlanEngineCompletion(const WadFile& pwad, const WadFile& main, bool ranges, WadPlan* plan,
                          QString* error);

} // namespace winzarv
