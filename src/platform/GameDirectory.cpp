/*
 * Looks for the main game WAD by trying a fixed table of names in a directory, and builds from
 * environment variables the list of directories worth trying. The table's order decides which WAD
 * wins when several are present. GameSearchPath does not look at the disk, so a directory it lists
 * need not exist.
 */
#include "platform/GameDirectory.h"

#include "platform/FileOps.h"

#include <QDir>
#include <QFileInfo>

namespace winzarv {

namespace {

// The game's own names in their order, then Freedoom's: its DOOM II game
// first, as Debian's engines take it when both are there.
const struct
{
    const char* file;
    const char* game;
} Candidates[] = {
    {"DOOM.WAD", "DOOM"},         {"DOOM2.WAD", "DOOM2"},     {"HERETIC.WAD", "HERETIC"},
    {"HERETIC1.WAD", "HERETIC1"}, {"freedoom2.wad", "DOOM2"}, {"freedoom1.wad", "DOOM"},
};

} // namespace

QStringList GameWadFileNames()
{
    QStringList names;
    for (const auto& candidate : Candidates)
        names << QLatin1String(candidate.file);
    return names;
}

GameWad FindGameWad(const QString& directory)
{
    if (directory.isEmpty())
        return {};
    for (const auto& candidate : Candidates) {
        const QString path =
            ExistingPath(QDir(directory).filePath(QLatin1String(candidate.file)));
        // A directory that bears a WAD's name is passed over and the next candidate tried.
        if (!path.isEmpty() && QFileInfo(path).isFile())
            return {QLatin1String(candidate.game), path};
    }
    return {};
}

QStringList GameSearchPath(const QProcessEnvironment& environment)
{
    QStringList directories;
    // Repeats are found by comparing text, and a directory keeps its first place in the order.
    const auto add = [&directories](const QString& directory) {
        if (!directory.isEmpty() && !directories.contains(directory))
            directories << directory;
    };
    add(environment.value(QStringLiteral("DOOMWADDIR")));
    for (const QString& directory :
         environment.value(QStringLiteral("DOOMWADPATH")).split(QLatin1Char(':')))
        add(directory);

    QString userData = environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (userData.isEmpty()) {
        const QString home = environment.value(QStringLiteral("HOME"));
        if (!home.isEmpty())
            userData = home + QStringLiteral("/.local/share");
    }
    if (!userData.isEmpty())
        add(userData + QStringLiteral("/games/doom"));
    QString systemData = environment.value(QStringLiteral("XDG_DATA_DIRS"));
    if (systemData.isEmpty())
        systemData = QStringLiteral("/usr/local/share:/usr/share");
    // Empty parts must go before the suffix is added; otherwise add would see "/games/doom" and
    // take it.
    for (const QString& directory : systemData.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        add(directory + QStringLiteral("/games/doom"));
    return directories;
}

} // namespace winzarv
