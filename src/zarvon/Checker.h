#pragma once
// -check: every fault of a WAD's structure and contents, one line each
// naming the entry, in the output; a summary line as an error (faults) or
// a warning (only doubtful points).

#include "zarvon/ZarvonContext.h"

#include <QStringList>

namespace winzarv {

struct CheckFindings
{
    QStringList faults;   // the WAD will not work as meant
    QStringList warnings; // doubtful, but engines cope
};

// The checks on a WAD already read; `main` (may be null) is searched for
// patches the WAD does not hold.
CheckFindings CheckWad(const WadFile& wad, const WadFile* main);

bool RunCheck(const ZarvonContext& context, const QString& path);

} // namespace winzarv
