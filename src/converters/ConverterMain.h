#pragma once
// What the two music converter programs share: the report of a conversion on
// stderr and the exit status.

#include "music/MusicFileConversion.h"

#include <QString>

namespace winzarv {

// Prints "PROGRAM: warning: ..." for each warning and "PROGRAM: error: ..."
// for an error; returns the exit status (0 done, 1 not done).
int ReportConversion(const char* program, const MusicFileResult& result);
int ReportUsage(const char* program, const char* usage);

} // namespace winzarv
