#pragma once
// Running the tool as the window does, and reading what it reports.

#include "../common/TestPlaypal.h"

#include <functional>
#include <QByteArray>
#include <QString>
#include <QStringList>

using winzarv::test::TestPlaypal;

struct ZarvonRun
{
    int exitCode = -1;
    QStringList output; // output.txt
    QStringList errors; // error.txt
    QString errorText() const { return errors.join(QLatin1Char('\n')); }
    QString outputText() const { return output.join(QLatin1Char('\n')); }
};

// Runs zarvon.pif with -output and the arguments in `workDir`, and reads the
// two report files (which must exist after every run). `inChild` runs in the
// child before it starts the tool (a limit set with setrlimit, say).
ZarvonRun RunZarvon(const QString& workDir, const QStringList& arguments,
                    const std::function<void()>& inChild = {});
// The global options the window sends, for the data directory and the game
// directory: -v3, -select, the picture and the sound format, the transparent
// colour 0 255 255, -dir and -doom.
QStringList ToolGlobals(const QString& data, const QString& game,
                        const QString& pictureFormat = QStringLiteral("-bmp"),
                        const QString& soundFormat = QStringLiteral("-wav"),
                        const QString& select = QStringLiteral("255"));
// Writes an IWAD that holds the palette alone at `path` (a game's main WAD
// for the tool's tests that take nothing else of it); false when it cannot
// be written.
[[nodiscard]] bool WritePaletteGame(const QString& path, const QByteArray& playpal = TestPlaypal());
// The lines of a text file; CR LF line ends are checked by the caller.
QStringList ReadLines(const QString& path);
