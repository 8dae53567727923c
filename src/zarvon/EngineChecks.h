#pragma once
// What the engines will make of a WAD loaded over the game's main WAD: as
// faults what makes them stop, as warnings what they draw wrong. Each line
// names the entry and what the engine does. -check gives these with its
// other findings, and a build gives them for the PWAD it wrote.
//
// The engine rules (vanilla DOOM, chocolate-doom; the source ports keep
// them unless said): a PWAD loaded with -file puts its sprite and flat
// ranges in place of the game's whole ones (vanilla only; -merge and the
// ports merge them); TEXTURE1, TEXTURE2 and PNAMES are each taken from the
// last WAD that has one (every engine of the kind); a sprite frame needs a
// lump for all eight views or one for all (rotation 0), and no view twice;
// the game's switch and sky textures and every texture of a level it loads
// must be defined; a texture column that no patch covers is drawn from other
// memory.

#include "wad/WadFile.h"
#include "wad/WadLayout.h"
#include "zarvon/ZarvonOptions.h"

#include <QStringList>

namespace winzarv {

struct CheckFindings
{
    QStringList faults;   // the WAD will not work as meant
    QStringList warnings; // doubtful, but engines cope
};

// `main` may be null: what needs it is then not checked.
CheckFindings EngineChecks(const WadFile& wad, const WadLayout& layout, const WadFile* main,
                           EngineTarget engine);

} // namespace winzarv
