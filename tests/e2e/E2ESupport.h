#pragma once
// What the whole-workflow tests share: a game directory with DOOM2.WAD linked
// to Freedoom, the real zarvon tool run as the window runs it, and a real
// engine (Debian's chocolate-doom) playing a demo headless on a built PWAD.

#include "../common/TestFiles.h"
#include "../common/TestWads.h"
#include "wad/WadFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace winzarv::e2e {

using test::EntryNames;
using test::NameAt;
using test::ReadTestFile;
using test::WriteTestFile;

// A game directory: DOOM2.WAD there is a link to Freedoom's DOOM II IWAD.
inline bool MakeGameDirectory(const QString& dir)
{
    QDir().mkpath(dir);
    return QFile::link(QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad"),
                       dir + QStringLiteral("/DOOM2.WAD"));
}

struct ProcessResult
{
    bool started = false;
    bool crashed = false; // ended by a signal
    bool timedOut = false;
    int exitCode = -1;
    QByteArray output; // stdout and stderr together
};

inline ProcessResult
RunProgram(const QString& program, const QStringList& arguments, const QString& workDir,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
           int timeoutMs = 240000)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workDir);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    ProcessResult result;
    process.start();
    result.started = process.waitForStarted(30000);
    if (!result.started)
        return result;
    if (!process.waitForFinished(timeoutMs)) {
        result.timedOut = true;
        process.kill();
        process.waitForFinished(5000);
    }
    result.output = process.readAll();
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    return result;
}

// The tool with the global options the window sends (-output -v3 -select N
// -bmp -wav -rgb 0 255 255 -dir DATA -doom GAME) and an operation; its
// reports land in workDir.
struct Tool
{
    QString program = QStringLiteral(WINZARV_ZARVON);
    QString dataDir;
    QString gameDir;
    QString workDir;

    ProcessResult run(int select, const QStringList& operation) const
    {
        QFile::remove(workDir + QStringLiteral("/error.txt"));
        QFile::remove(workDir + QStringLiteral("/output.txt"));
        QStringList words{QStringLiteral("-output"), QStringLiteral("-v3"),
                          QStringLiteral("-select"), QString::number(select),
                          QStringLiteral("-bmp"),    QStringLiteral("-wav"),
                          QStringLiteral("-rgb"),    QStringLiteral("0"),
                          QStringLiteral("255"),     QStringLiteral("255"),
                          QStringLiteral("-dir"),    dataDir,
                          QStringLiteral("-doom"),   gameDir};
        return RunProgram(program, words + operation, workDir);
    }
    QString errors() const
    {
        QFile file(workDir + QStringLiteral("/error.txt"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// The game extracted as the engine tests start from it, under `root`: the
// game directory game/ (DOOM2.WAD, Freedoom's), the entries -select `select`
// picks and the old textures (-dmtex) in extracted/, the tool's reports in
// run/. The tool is left set to them; false with *why when a step fails.
struct ExtractedGame
{
    QString iwad;
    QString extracted;
};
[[nodiscard]] inline bool ExtractGame(const QString& root, int select, Tool* tool,
                                      ExtractedGame* game, QString* why)
{
    const QString gameDir = root + QStringLiteral("/game");
    game->iwad = gameDir + QStringLiteral("/DOOM2.WAD");
    game->extracted = root + QStringLiteral("/extracted");
    tool->gameDir = gameDir;
    tool->workDir = root + QStringLiteral("/run");
    tool->dataDir = game->extracted;
    if (!MakeGameDirectory(gameDir) || !QDir().mkpath(game->extracted) ||
        !QDir().mkpath(tool->workDir)) {
        *why = QStringLiteral("cannot make the game and data directories under ") + root;
        return false;
    }
    auto step = [&](int bits, const QStringList& operation) {
        const ProcessResult r = tool->run(bits, operation);
        if (r.exitCode != 0)
            *why = operation.first() + QStringLiteral(" failed: ") + tool->errors() +
                   QString::fromLocal8Bit(r.output);
        return r.exitCode == 0;
    };
    return step(select, {QStringLiteral("-extract"), game->iwad}) &&
           step(255, {QStringLiteral("-dmtex")});
}

// A demo played by chocolate-doom, headless and as fast as it goes
// (-timedemo), with sound and music off, drawing each frame into memory
// (-noblit only skips putting it on the dummy screen). Its configuration
// files and $HOME are in a scratch directory, so nothing is written into
// the user's.
struct EngineRun
{
    ProcessResult process;
    int gametics = -1; // from "timed N gametics in M realtics", -1 without it

    // Chocolate Doom 3.0 ends a timed demo through its error exit (status
    // 255, the "timed ..." line as the message); a real engine error prints
    // another message instead, or a second one ("recursive call to I_Error").
    bool playedThrough(int expectedExitCode) const
    {
        return process.started && !process.crashed && !process.timedOut &&
               process.exitCode == expectedExitCode && gametics > 0 &&
               !process.output.contains("recursive call to I_Error");
    }
};

inline QString EngineProgram()
{
    const QString installed = QStringLiteral("/usr/games/chocolate-doom");
    if (QFileInfo(installed).isExecutable())
        return installed;
    return QStandardPaths::findExecutable(QStringLiteral("chocolate-doom"));
}

// An engine's environment of its own: a home of its own in scratch, no
// window and no sound, and no directory of the user's to look for WADs in.
inline QProcessEnvironment EngineEnvironment(const QString& scratch)
{
    QDir().mkpath(scratch + QStringLiteral("/home"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), scratch + QStringLiteral("/home"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), scratch + QStringLiteral("/home/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch + QStringLiteral("/home/config"));
    env.insert(QStringLiteral("SDL_VIDEODRIVER"), QStringLiteral("dummy"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.remove(QStringLiteral("DOOMWADDIR"));
    env.remove(QStringLiteral("DOOMWADPATH"));
    return env;
}

inline EngineRun PlayDemo(const QString& iwad, const QStringList& pwadArguments,
                          const QString& scratch, const QString& demo = QStringLiteral("demo1"))
{
    const QProcessEnvironment env = EngineEnvironment(scratch);
    QStringList arguments{QStringLiteral("-iwad"), iwad};
    arguments += pwadArguments;
    arguments += {QStringLiteral("-noblit"),
                  QStringLiteral("-nosound"),
                  QStringLiteral("-nomusic"),
                  QStringLiteral("-nogui"),
                  QStringLiteral("-noautoload"),
                  QStringLiteral("-config"),
                  scratch + QStringLiteral("/chocolate-doom.cfg"),
                  QStringLiteral("-extraconfig"),
                  scratch + QStringLiteral("/chocolate-doom-extra.cfg"),
                  QStringLiteral("-timedemo"),
                  demo};
    EngineRun run;
    run.process = RunProgram(EngineProgram(), arguments, scratch, env, 120000);
    static const QRegularExpression timed(QStringLiteral("timed (\\d+) gametics in \\d+ realtics"));
    const QRegularExpressionMatch match = timed.match(QString::fromLocal8Bit(run.process.output));
    if (match.hasMatch())
        run.gametics = match.captured(1).toInt();
    return run;
}

} // namespace winzarv::e2e
