#pragma once
// The command line of a tool run, in its two forms: the text the user sees
// ("Last Command") and the list of words the program is started with. The
// text keeps every blank of the tool's documented layout; the words keep
// each path whole, so a path with blanks or shell characters stays one
// argument.

#include <QString>
#include <QStringList>

namespace winzarv {

// One operation of the tool: its argument text as it appears in the command
// text, and the same as separate arguments.
struct ToolOperation
{
    QString text;
    QStringList arguments;
    // What the user ran, for the outcome of the run: "Build PWAD NEW.WAD".
    QString name;

    static ToolOperation buildPwad(const QString& wadinfo, const QString& target);
    static ToolOperation buildIwad(const QString& wadinfo, const QString& target);
    // A PWAD of only the entries that differ from the game's main WAD.
    static ToolOperation buildChanges(const QString& wadinfo, const QString& target);
    static ToolOperation check(const QString& wad);
    static ToolOperation extract(const QString& source);
    static ToolOperation oldTextures();
    static ToolOperation oldPatches();
    static ToolOperation join(const QString& target, const QString& source);
    static ToolOperation merge(const QString& source);
    static ToolOperation complete(const QString& source);
    static ToolOperation restorePwad(const QString& target);
    static ToolOperation restoreIwad();
    static ToolOperation listContents(const QString& source);
    static ToolOperation wastedSpace(const QString& source);
};

// The global options in front of every operation.
struct ToolOptions
{
    QString program;       // the Extern/Zarvon setting, "zarvon.pif" by default
    QString selectOption;  // "-select 255", "-select  190" ...
    QString pictureOption; // "-bmp", "-gif", "-ppm", "-png"
    QString soundOption;   // "-wav", "-au", "-voc"
    QString colorOption;   // "-rgb 0 255 255"
    QString engineOption;  // "-engine port"; none for the tool's default, vanilla
    QString dataDir;
    QString doomDir;
    // Where the tool writes its progress (-progress); none when empty. Not
    // part of the command text: the window's own channel.
    QString progressFile;
};

class ZarvonCommand
{
public:
    // The command text, blanks as the tool's documentation shows them:
    // "zarvon.pif -output -v3  -select 255 -bmp -wav -rgb 0 255 255  -dir D   -doom G  OP".
    static QString text(const ToolOptions& options, const ToolOperation& operation);
    // The words to start: the program's words (split as every command of the
    // settings is), then each option and argument as a word of its own.
    // "-dir" is left out when there is no data directory, so that the tool
    // does not take "-doom" for one; empty arguments are left out as a
    // command text would lose them.
    static QStringList words(const ToolOptions& options, const ToolOperation& operation);
};

} // namespace winzarv
