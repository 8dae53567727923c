#pragma once
// Lookups of existing files without regard to case (DOS names on Linux):
// the exact path first, then each component matched case-insensitively.

#include <QString>

namespace winzarv {

// The existing file or directory that `path` names; empty when none.
QString FindExistingPath(const QString& path);
// An existing file whose name differs only in case, else the path as given.
QString PathToWrite(const QString& path);

} // namespace winzarv
