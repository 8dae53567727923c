/*
 * Turns a tool operation and the window's options into a command in two forms: one line of text,
 * which the window keeps as its last command, and a list of words, with which it starts the
 * process. Each operation carries its own text, its arguments and the name the status line shows,
 * and the two functions at the end put the options in front. The forms are built separately and
 * neither is parsed from the other, so a changed option has to be changed in both.
 */
#include "app/ZarvonCommand.h"

#include "platform/CommandLine.h"

#include <QFileInfo>

namespace winzarv {

namespace {

// The label alone when the path is empty or ends in a slash, else the label and the file name
// without its directory: "Check WAD" with /wads/a.wad gives "Check WAD a.wad".
QString named(const char* what, const QString& path = QString())
{
    const QString file = QFileInfo(path).fileName();
    return file.isEmpty() ? QLatin1String(what) : QLatin1String(what) + QLatin1Char(' ') + file;
}

ToolOperation withPath(const QString& option, const QString& path, const char* what)
{
    // The path is one element of the list whatever blanks it holds; only the text runs it together
    // with the option.
    return {option + QLatin1Char(' ') + path, {option, path}, named(what, path)};
}

// `shown` is the path the outcome names: the WAD written.
ToolOperation withTwoPaths(const QString& option, const QString& first, const QString& second,
                           const char* what, const QString& shown)
{
    return {option + QLatin1Char(' ') + first + QLatin1Char(' ') + second,
            {option, first, second},
            named(what, shown)};
}

// Options of the window's own making ("-select  190", "-rgb 0 255 255"):
// blanks separate their words.
QStringList optionWords(const QString& option)
{
    // Skipping empty parts makes "-select  190" two words despite its double blank, and an empty
    // option none at all.
    return option.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

ToolOperation ToolOperation::buildPwad(const QString& wadinfo, const QString& target)
{
    return withTwoPaths(QStringLiteral("-make"), wadinfo, target, "Build PWAD", target);
}

ToolOperation ToolOperation::buildIwad(const QString& wadinfo, const QString& target)
{
    return {QStringLiteral("-iwad  -make ") + wadinfo + QLatin1Char(' ') + target,
            {QStringLiteral("-iwad"), QStringLiteral("-make"), wadinfo, target},
            named("Build IWAD", target)};
}

ToolOperation ToolOperation::buildChanges(const QString& wadinfo, const QString& target)
{
    return {QStringLiteral("-changes  -make ") + wadinfo + QLatin1Char(' ') + target,
            {QStringLiteral("-changes"), QStringLiteral("-make"), wadinfo, target},
            named("Build PWAD of Changes", target)};
}

ToolOperation ToolOperation::check(const QString& wad)
{
    return withPath(QStringLiteral("-check"), wad, "Check WAD");
}

ToolOperation ToolOperation::extract(const QString& source)
{
    return withPath(QStringLiteral("-extract"), source, "Extract Entries");
}

ToolOperation ToolOperation::oldTextures()
{
    return {QStringLiteral("-dmtex "), {QStringLiteral("-dmtex")}, named("Old Textures")};
}

ToolOperation ToolOperation::oldPatches()
{
    return {QStringLiteral("-dmpatch "), {QStringLiteral("-dmpatch")}, named("Old Patches")};
}

ToolOperation ToolOperation::join(const QString& target, const QString& source)
{
    // The target comes first on the command line and is also the file the outcome names.
    return withTwoPaths(QStringLiteral("-join"), target, source, "Join PWADs", target);
}

ToolOperation ToolOperation::merge(const QString& source)
{
    return withPath(QStringLiteral("-merge"), source, "Merge PWAD");
}

ToolOperation ToolOperation::complete(const QString& source)
{
    return withPath(QStringLiteral("-app"), source, "Sprites+Flats");
}

ToolOperation ToolOperation::restorePwad(const QString& target)
{
    return withPath(QStringLiteral("-restore"), target, "Restore PWAD");
}

ToolOperation ToolOperation::restoreIwad()
{
    // The option is the one restorePwad uses; only the absent path tells the two apart.
    return {QStringLiteral("-restore "), {QStringLiteral("-restore")}, named("Restore IWAD")};
}

ToolOperation ToolOperation::listContents(const QString& source)
{
    return withPath(QStringLiteral("-wadir"), source, "WAD Contents");
}

ToolOperation ToolOperation::wastedSpace(const QString& source)
{
    return withPath(QStringLiteral("-unused"), source, "Wasted Space");
}

QString ZarvonCommand::text(const ToolOptions& options, const ToolOperation& operation)
{
    // Paths go in unquoted, so one with blanks cannot be split back into its words.
    const QLatin1Char blank(' ');
    const QString two = QStringLiteral("  ");
    return options.program + QStringLiteral(" -output -v3 ") + blank + options.selectOption +
           blank + options.pictureOption + blank + options.soundOption + blank +
           options.colorOption +
           (options.engineOption.isEmpty() ? QString() : blank + options.engineOption) + two +
           QStringLiteral("-dir ") + options.dataDir + two +
           QStringLiteral(" -doom ") + options.doomDir + two + operation.text;
}

QStringList ZarvonCommand::words(const ToolOptions& options, const ToolOperation& operation)
{
    // The program setting may hold several words; the first starts the list and the options follow
    // the last.
    QStringList words = CommandLine::splitWords(options.program);
    words << QStringLiteral("-output") << QStringLiteral("-v3");
    words << optionWords(options.selectOption) << optionWords(options.pictureOption)
          << optionWords(options.soundOption) << optionWords(options.colorOption)
          << optionWords(options.engineOption);
    // Option and value are left out together, so no empty argument follows -dir.
    if (!options.dataDir.isEmpty())
        words << QStringLiteral("-dir") << options.dataDir;
    words << QStringLiteral("-doom") << options.doomDir;
    // Only this form names the progress file, which the window reads while the tool runs; the text
    // leaves it out.
    if (!options.progressFile.isEmpty())
        words << QStringLiteral("-progress") << options.progressFile;
    // The operation comes after all the options, and an empty path is dropped: listContents with
    // no source adds just -wadir.
    for (const QString& argument : operation.arguments) {
        if (!argument.isEmpty())
            words << argument;
    }
    return words;
}

} // namespace winzarv
