#pragma once
// The zarvon tool as a function: parses the command line, runs the
// operation and writes the report, to the console or (with -output) to
// "output.txt" and "error.txt" in the current directory.
//
// The tool is two programs. zarvon runs the in-place changes, the listings,
// -help and -version itself (the CORE rows of ZarvonOperations.h), on Qt
// Core alone, so that they start at once; every other operation reads or
// writes picture and sound files and is handed, command line and all, to
// zarvon-full, which links Qt Gui and the picture and sound libraries and
// runs them through RunFullOperation.

#include "zarvon/ZarvonOptions.h"

#include <QStringList>

namespace winzarv {

class ZarvonContext;

// Runs an operation for which NeedsFullTool holds.
using FullOperation = void (*)(const ZarvonContext& context);

// Whether an operation needs picture and sound files: its row of
// ZarvonOperations.h is a FULL one.
bool NeedsFullTool(ZarvonOperation operation);

// The arguments after the program name; returns the exit status (0 when no
// error was reported, 1 otherwise). `full` runs the operations that need
// the full tool; without it they are refused.
int RunZarvonTool(const QStringList& arguments, FullOperation full);

} // namespace winzarv
