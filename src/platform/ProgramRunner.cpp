#include "platform/ProgramRunner.h"

#include "platform/FileOps.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

namespace winzarv {

namespace {

bool isProgram(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString notFound(const QString& name)
{
    return QStringLiteral("%1: program not found").arg(name);
}

} // namespace

ProgramRunner::ProgramRunner(QString programDirectory)
    : m_programDirectory(std::move(programDirectory))
{
}

QString ProgramRunner::resolveProgram(const QString& name) const
{
    return resolveProgram(name, QString());
}

QString ProgramRunner::resolveProgram(const QString& name, const QString& workDir) const
{
    if (name.isEmpty())
        return {};
    if (name.contains(QLatin1Char('/'))) {
        // A name with a directory: as given, relative to the working directory.
        const QString path =
            QDir::isAbsolutePath(name) || workDir.isEmpty() ? name : QDir(workDir).filePath(name);
        const QString found = ExistingPath(path);
        return isProgram(found) ? QFileInfo(found).absoluteFilePath() : QString();
    }
    if (!m_programDirectory.isEmpty()) {
        const QString beside = QDir(m_programDirectory).filePath(name);
        if (isProgram(beside))
            return QFileInfo(beside).absoluteFilePath();
    }
    return QStandardPaths::findExecutable(name);
}

bool ProgramRunner::startDetached(const QStringList& words, const QString& workDir,
                                  QString* error) const
{
    const QString program = words.isEmpty() ? QString() : resolveProgram(words.first(), workDir);
    if (program.isEmpty()) {
        if (error)
            *error = notFound(words.value(0));
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(words.mid(1));
    process.setWorkingDirectory(workDir);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        if (error)
            *error = process.errorString();
        return false;
    }
    return true;
}

QProcess* ProgramRunner::startTracked(const QStringList& words, const QString& workDir,
                                      QObject* parent, QString* error) const
{
    const QString program = words.isEmpty() ? QString() : resolveProgram(words.first(), workDir);
    if (program.isEmpty()) {
        if (error)
            *error = notFound(words.value(0));
        return nullptr;
    }
    auto* process = new QProcess(parent);
    process->setProgram(program);
    process->setArguments(words.mid(1));
    process->setWorkingDirectory(workDir);
    // Nothing reads the program's output: let it reach the terminal instead
    // of piling up in a buffer, and give it no input to wait for.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        if (error)
            *error = process->errorString();
        delete process;
        return nullptr;
    }
    return process;
}

} // namespace winzarv
