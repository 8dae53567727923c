#pragma once
// Where the program keeps its things on a Linux desktop.

#include <QString>
#include <QStringList>

namespace winzarv {

class ProgramPaths
{
public:
    // The per-user run directory, the program's current directory: the tool's
    // reports, windeu.ini and relative names live here.
    // $XDG_STATE_HOME/winzarv, by default ~/.local/state/winzarv.
    static QString runDirectory();
    // Creates the run directory (and its parents). False, with *error set,
    // when it cannot be made.
    static bool createRunDirectory(const QString& directory, QString* error);

    // The settings file: $XDG_CONFIG_HOME/winzarv/winzarv.ini, by default
    // ~/.config/winzarv/winzarv.ini.
    static QString settingsFile();

    // The directory of the running executable (needs a QCoreApplication).
    static QString programDirectory();

    // A data file of the program (the help file and the like): beside the
    // executable, else in ../share/winzarv beside it (an installed program),
    // each looked up without regard to case. The path beside the executable
    // when neither exists.
    static QString dataFile(const QString& programDirectory, const QString& name);
    // The places dataFile looks in, in its order.
    static QStringList dataFilePlaces(const QString& programDirectory, const QString& name);
};

} // namespace winzarv
