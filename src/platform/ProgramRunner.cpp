#include "platform/ProgramRunner.h"

#include "platform/FileOps.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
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

bool ProgramRunner::startWatched(const QStringList& words, const QString& workDir, QObject* context,
                                 std::function<void(int exitCode, bool crashed)> ended,
                                 QString* error) const
{
    // No parent: a program still open when the caller goes keeps running,
    // and is not ended with the program either. Until it ends it is known
    // here.
    static QSet<QProcess*> watched;
    QProcess* process = startTracked(words, workDir, nullptr, error);
    if (!process)
        return false;
    watched.insert(process);
    QObject::connect(process, &QProcess::finished, process, [process] {
        watched.remove(process);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, context,
                     [ended = std::move(ended)](int exitCode, QProcess::ExitStatus status) {
                         ended(status == QProcess::CrashExit ? 0 : exitCode,
                               status == QProcess::CrashExit);
                     });
    return true;
}

} // namespace winzarv
