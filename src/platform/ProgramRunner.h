#pragma once
// Starts outside programs from a list of words, never through a shell.
// A program name without a directory is looked up in the program's own
// directory first, then on PATH.

#include <functional>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace winzarv {

class ProgramRunner
{
public:
    // programDirectory: the directory of the winzarv executable (and, for an
    // installed program, ../share/winzarv is not searched for programs).
    explicit ProgramRunner(QString programDirectory);

    // Full path of the program the first word names, or empty when none is found.
    QString resolveProgram(const QString& name) const;
    // The same, a name with a directory part taken relative to workDir.
    QString resolveProgram(const QString& name, const QString& workDir) const;

    // Starts words[0] with the other words as arguments in workDir, without
    // waiting. False (and *error set) when the program cannot be started.
    bool startDetached(const QStringList& words, const QString& workDir, QString* error) const;

    // Starts a program whose end the caller wants to learn. Returns a process
    // owned by `parent` that has started, or nullptr (and *error set) when it
    // could not be started. The program's output goes to the program's own
    // standard output and error; its input is empty.
    QProcess* startTracked(const QStringList& words, const QString& workDir, QObject* parent,
                           QString* error) const;

    // Starts a program on its own, as startDetached does, and calls `ended`
    // with its status when it ends, unless `context` is gone by then. The
    // program is not ended with the caller. False (and *error set) when it
    // cannot be started.
    bool startWatched(const QStringList& words, const QString& workDir, QObject* context,
                      std::function<void(int exitCode, bool crashed)> ended, QString* error) const;

    const QString& programDirectory() const { return m_programDirectory; }

private:
    QString m_programDirectory;
};

} // namespace winzarv
