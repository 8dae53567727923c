#pragma once
// AskDirectory and AskFile: the chooser with the checks callers rely on.

#include <QString>

namespace winzarv {

class ChooserService;

// The directory the user chose, or `defaultPath` when the choice is not an
// existing directory. `openIn`: where the chooser opens when `defaultPath`
// names nothing that exists (see ChooserService).
QString AskDirectory(ChooserService& chooser, const QString& defaultPath,
                     const QString& openIn = QString());
// The file the user chose; with mustExist, `defaultPath` unless it is an
// existing file.
QString AskFile(ChooserService& chooser, const QString& defaultPath, const QString& pattern,
                bool mustExist, const QString& openIn = QString());

// A new file, its name suggested: the chooser opens on `suggested` (its
// directory listed, its name in the name box); the path chosen, or "" after
// Cancel.
QString AskNewFile(ChooserService& chooser, const QString& suggested, const QString& pattern);

} // namespace winzarv
