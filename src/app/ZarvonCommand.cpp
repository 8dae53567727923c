#include "app/ZarvonCommand.h"

#include "platform/CommandLine.h"

namespace winzarv {

namespace {

ToolOperation withPath(const QString& option, const QString& path)
{
    return {option + QLatin1Char(' ') + path, {option, path}};
}

ToolOperation withTwoPaths(const QString& option, const QString& first, const QString& second)
{
    return {option + QLatin1Char(' ') + first + QLatin1Char(' ') + second, {option, first, second}};
}

// Options of the window's own making ("-select  190", "-rgb 0 255 255"):
// blanks separate their words.
QStringList optionWords(const QString& option)
{
    return option.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

ToolOperation ToolOperation::buildPwad(const QString& wadinfo, const QString& target)
{
    return withTwoPaths(QStringLiteral("-make"), wadinfo, target);
}

ToolOperation ToolOperation::buildIwad(const QString& wadinfo, const QString& target)
{
    return {QStringLiteral("-iwad  -make ") + wadinfo + QLatin1Char(' ') + target,
            {QStringLiteral("-iwad"), QStringLiteral("-make"), wadinfo, target}};
}

ToolOperation ToolOperation::buildChanges(const QString& wadinfo, const QString& target)
{
    return {QStringLiteral("-changes  -make ") + wadinfo + QLatin1Char(' ') + target,
            {QStringLiteral("-changes"), QStringLiteral("-make"), wadinfo, target}};
}

ToolOperation ToolOperation::check(const QString& wad)
{
    return withPath(QStringLiteral("-check"), wad);
}

ToolOperation ToolOperation::extract(const QString& source)
{
    return withPath(QStringLiteral("-extract"), source);
}

ToolOperation ToolOperation::oldTextures()
{
    return {QStringLiteral("-dmtex "), {QStringLiteral("-dmtex")}};
}

ToolOperation ToolOperation::oldPatches()
{
    return {QStringLiteral("-dmpatch "), {QStringLiteral("-dmpatch")}};
}

ToolOperation ToolOperation::join(const QString& target, const QString& source)
{
    return withTwoPaths(QStringLiteral("-join"), target, source);
}

ToolOperation ToolOperation::merge(const QString& source)
{
    return withPath(QStringLiteral("-merge"), source);
}

ToolOperation ToolOperation::complete(const QString& source)
{
    return withPath(QStringLiteral("-app"), source);
}

ToolOperation ToolOperation::restorePwad(const QString& target)
{
    return withPath(QStringLiteral("-restore"), target);
}

ToolOperation ToolOperation::restoreIwad()
{
    return {QStringLiteral("-restore "), {QStringLiteral("-restore")}};
}

ToolOperation ToolOperation::listContents(const QString& source)
{
    return withPath(QStringLiteral("-wadir"), source);
}

ToolOperation ToolOperation::wastedSpace(const QString& source)
{
    return withPath(QStringLiteral("-unused"), source);
}

QString ZarvonCommand::text(const ToolOptions& options, const ToolOperation& operation)
{
    const QLatin1Char blank(' ');
    const QString two = QStringLiteral("  ");
    return options.program + QStringLiteral(" -output -v3 ") + blank + options.selectOption +
           blank + options.pictureOption + blank + options.soundOption + blank +
           options.colorOption + two + QStringLiteral("-dir ") + options.dataDir + two +
           QStringLiteral(" -doom ") + options.doomDir + two + operation.text;
}

QStringList ZarvonCommand::words(const ToolOptions& options, const ToolOperation& operation)
{
    QStringList words = CommandLine::splitWords(options.program);
    words << QStringLiteral("-output") << QStringLiteral("-v3");
    words << optionWords(options.selectOption) << optionWords(options.pictureOption)
          << optionWords(options.soundOption) << optionWords(options.colorOption);
    if (!options.dataDir.isEmpty())
        words << QStringLiteral("-dir") << options.dataDir;
    words << QStringLiteral("-doom") << options.doomDir;
    for (const QString& argument : operation.arguments) {
        if (!argument.isEmpty())
            words << argument;
    }
    return words;
}

} // namespace winzarv
