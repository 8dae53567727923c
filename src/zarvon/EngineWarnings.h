#pragma once
// The engine check of a PWAD a build wrote (an IWAD is a game of its own):
// what makes the engines stop and what they draw wrong (EngineChecks.h),
// each a warning, since the WAD is written and may be mended.

#include "wad/WadFile.h"
#include "zarvon/EngineChecks.h"
#include "zarvon/ZarvonContext.h"

#include <QString>

namespace winzarv {

// The findings of the built WAD over the main WAD (null when there is
// none). It reads what the check needs alone: the directory, the texture
// lists, the maps' sidedefs and sectors and the headers of the patches.
CheckFindings BuiltWadFindings(const WadFile& built, const WadFile* main, EngineTarget engine);

// Each finding as a warning, "engine check: ...", the faults first.
void ReportEngineFindings(const ZarvonContext& context, const CheckFindings& findings);

// The check of the PWAD at `target`, read back; nothing for an IWAD build.
void WarnOfEngines(const ZarvonContext& context, const QString& target);

} // namespace winzarv
