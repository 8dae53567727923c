#pragma once
// -check: every fault of a WAD's structure and contents, one line each
// naming the entry, in the output; a summary line as an error (faults) or
// a warning (only doubtful points).

#include "zarvon/EngineChecks.h"
#include "zarvon/ZarvonContext.h"

#include <QStringList>

namespace winzarv {

// The checks on a WAD already read; `main` (may be null) is searched for
// patches the WAD does not hold, and the engine checks (EngineChecks.h) say
// what the engines make of the WAD over it.
CheckFindings CheckWad(const WadFile& wad, const WadFile* main,
                       EngineTarget engine = EngineTarget::Vanilla);

bool RunCheck(const ZarvonContext& context, const QString& path);

} // namespace winzarv
