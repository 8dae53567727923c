#pragma once
// The zarvon tool as a function: parses the command line, runs the
// operation and writes the report, to the console or (with -output) to
// "output.txt" and "error.txt" in the current directory.

#include <QStringList>

namespace winzarv {

// The arguments after the program name; returns the exit status (0 when no
// error was reported, 1 otherwise).
int RunZarvonTool(const QStringList& arguments);

} // namespace winzarv
