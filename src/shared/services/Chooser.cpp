/*
 * Runs the chooser and checks its answer before handing it to the caller. All three questions go
 * through Choose, which picks the opening directory and remembers a confirmed choice; they differ
 * in what they return when the answer is unusable or the user cancelled.
 */
#include "shared/services/Chooser.h"

#include "platform/ChooserService.h"
#include "platform/FileOps.h"

namespace winzarv {

namespace {

// The chooser on the caller's directory, else where the user chose last;
// the choice is remembered for the next one.
QString Choose(ChooserService& chooser, ChooserMode mode, const QString& start,
               const QString& pattern, const QString& openIn)
{
    const QString result =
        chooser.choose(mode, start, pattern,
                       !openIn.isEmpty() && DirExists(openIn) ? openIn : chooser.lastDirectory());
    // lastChosen() tells of the latest choose(), so it is read after that call; a cancelled one is
    // not remembered.
    if (chooser.lastChosen())
        chooser.rememberChoice(mode, result);
    return result;
}

} // namespace

QString AskDirectory(ChooserService& chooser, const QString& defaultPath, const QString& openIn)
{
    const QString result = Choose(chooser, ChooserMode::Directory, defaultPath, QString(), openIn);
    // `defaultPath` is returned unchecked, so it may itself name no directory.
    return DirExists(result) ? result : defaultPath;
}

QString AskNewFile(ChooserService& chooser, const QString& suggested, const QString& pattern)
{
    const QString result = Choose(chooser, ChooserMode::File, suggested, pattern, QString());
    // The path need not exist yet, so only the chooser's own flag can tell a choice from Cancel.
    return chooser.lastChosen() ? result : QString();
}

QString AskFile(ChooserService& chooser, const QString& defaultPath, const QString& pattern,
                bool mustExist, const QString& openIn)
{
    const QString result = Choose(chooser, ChooserMode::File, defaultPath, pattern, openIn);
    if (mustExist && !FileExists(result))
        return defaultPath;
    return result;
}

} // namespace winzarv
