#include "platform/ProgramPaths.h"

#include "platform/FileOps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace winzarv {

namespace {

// An XDG base directory: the variable when it holds an absolute path (the
// XDG rules tell to ignore a relative one), else the default under $HOME.
QString xdgDirectory(const char* variable, const QString& homeRelativeDefault)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + homeRelativeDefault);
}

} // namespace

QString ProgramPaths::runDirectory()
{
    return xdgDirectory("XDG_STATE_HOME", QStringLiteral(".local/state")) +
           QStringLiteral("/winzarv");
}

bool ProgramPaths::createRunDirectory(const QString& directory, QString* error)
{
    if (QDir().mkpath(directory) && QFileInfo(directory).isDir())
        return true;
    if (error)
        *error = QStringLiteral("Cannot create the directory %1").arg(directory);
    return false;
}

QString ProgramPaths::settingsFile()
{
    return xdgDirectory("XDG_CONFIG_HOME", QStringLiteral(".config")) +
           QStringLiteral("/winzarv/winzarv.ini");
}

QString ProgramPaths::programDirectory()
{
    return QCoreApplication::applicationDirPath();
}

QStringList ProgramPaths::dataFilePlaces(const QString& programDirectory, const QString& name)
{
    return {QDir(programDirectory).filePath(name),
            QDir::cleanPath(programDirectory + QStringLiteral("/../share/winzarv/") + name)};
}

QString ProgramPaths::dataFile(const QString& programDirectory, const QString& name)
{
    const QStringList places = dataFilePlaces(programDirectory, name);
    for (const QString& place : places) {
        const QString found = ExistingPath(place);
        if (!found.isEmpty())
            return found;
    }
    return places.first();
}

} // namespace winzarv
