#pragma once
// Where the game lies: the game's main WAD in a game directory, and the
// directories a Debian system keeps game WADs in, looked through in the order
// Debian's own engines look.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace winzarv {

struct GameWad
{
    // The game it is: "DOOM", "DOOM2", "HERETIC" or "HERETIC1".
    QString game;
    // The existing path of the WAD.
    QString path;
    bool found() const { return !path.isEmpty(); }
};

// The game's main WAD in `directory`: the first of DOOM.WAD, DOOM2.WAD,
// HERETIC.WAD and HERETIC1.WAD, else Freedoom's freedoom2.wad (taken as
// DOOM II) or freedoom1.wad (taken as DOOM); each looked up without regard to
// case.
// Freedoom's deathmatch WAD freedm.wad is a source WAD, never the main one.
GameWad FindGameWad(const QString& directory);
// The file names FindGameWad tries, in its order.
QStringList GameWadFileNames();

// The directories that may hold the game, in order: DOOMWADDIR, each
// directory of DOOMWADPATH (separated by ":"), then "games/doom" of the user's
// data directory ($XDG_DATA_HOME, by default ~/.local/share) and of each
// system data directory ($XDG_DATA_DIRS, by default /usr/local/share and
// /usr/share). Empty entries are left out; each directory comes once.
QStringList GameSearchPath(const QProcessEnvironment& environment);

} // namespace winzarv
