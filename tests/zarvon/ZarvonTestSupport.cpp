/*
 * Starts the zarvon executable as a child process for the tests and turns what it leaves behind
 * into values they can compare. A caller puts ToolGlobals before its own command arguments and
 * hands both to RunZarvon, which reads the two report files through ReadLines into a ZarvonRun.
 * WritePaletteGame builds a minimal game WAD for tests that need no more than a palette.
 */
#include "ZarvonTestSupport.h"

#include "../common/TestFiles.h"
#include "wad/WadFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>

QStringList ToolGlobals(const QString& data, const QString& game, const QString& pictureFormat,
                        const QString& soundFormat, const QString& select)
{
    return {QStringLiteral("-v3"),
            QStringLiteral("-select"),
            select,
            pictureFormat,
            soundFormat,
            QStringLiteral("-rgb"),
            QStringLiteral("0"),
            QStringLiteral("255"),
            QStringLiteral("255"),
            QStringLiteral("-dir"),
            data,
            QStringLiteral("-doom"),
            game};
}

QStringList ReadLines(const QString& path)
{
    QFile file(path);
    // An unreadable file becomes one line that names it, so it differs from an empty file, which
    // gives an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing %1>").arg(path)};
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

ZarvonRun RunZarvon(const QString& workDir, const QStringList& arguments,
                    const std::function<void()>& inChild)
{
    // Old reports go first, or a run that wrote none would show those of the run before.
    QFile::remove(QDir(workDir).filePath(QStringLiteral("output.txt")));
    QFile::remove(QDir(workDir).filePath(QStringLiteral("error.txt")));
    QProcess process;
    process.setWorkingDirectory(workDir);
    if (inChild)
        process.setChildProcessModifier(inChild);
    process.start(QStringLiteral(ZARVON_PIF), QStringList{QStringLiteral("-output")} + arguments);
    ZarvonRun run;
    // A failed start, a crash or more than 240 seconds leaves exitCode at -1 and both lists empty.
    if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.output = ReadLines(QDir(workDir).filePath(QStringLiteral("output.txt")));
    run.errors = ReadLines(QDir(workDir).filePath(QStringLiteral("error.txt")));
    return run;
}

bool WritePaletteGame(const QString& path, const QByteArray& playpal)
{
    winzarv::WadWriter main(winzarv::WadType::Iwad);
    main.add(QStringLiteral("PLAYPAL"), playpal);
    return winzarv::test::WriteTestFile(path, main.toBytes());
}
