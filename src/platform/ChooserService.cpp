/*
 * Keeps the directory of the last choice, works out where the chooser's lists open, and answers
 * from a queue in the scripted chooser. Directories are stored or returned through ExistingPath
 * only after DirExists accepts them; the home directory is the unchecked last resort.
 */
#include "platform/ChooserService.h"

#include "platform/FileOps.h"

#include <QDir>
#include <QFileInfo>

namespace winzarv {

void ChooserService::rememberChoice(ChooserMode mode, const QString& chosen)
{
    const QString directory =
        mode == ChooserMode::Directory ? chosen : QFileInfo(chosen).absolutePath();
    // Blank text is turned away here because in file mode it would resolve to the current
    // directory.
    if (!chosen.trimmed().isEmpty() && DirExists(directory))
        m_lastDirectory = ExistingPath(directory);
}

QString ChooserService::directoryShown(ChooserMode mode, const QString& start,
                                       const QString& openIn)
{
    const QString fallback =
        !openIn.isEmpty() && DirExists(openIn) ? ExistingPath(openIn) : QDir::homePath();
    if (start.isEmpty() || start == QLatin1String("."))
        return fallback;
    const QString directory = mode == ChooserMode::Directory || DirExists(start)
                                  ? start
                                  : QFileInfo(start).absolutePath();
    return DirExists(directory) ? ExistingPath(directory) : fallback;
}

QString ScriptedChooserService::choose(ChooserMode mode, const QString& start,
                                       const QString& pattern, const QString& openIn)
{
    m_calls.append({mode, start, pattern, openIn});
    // Must be set before takeFirst, which may empty the queue; a queued empty text still counts as
    // chosen.
    m_lastChosen = !m_results.isEmpty();
    return m_results.isEmpty() ? start : m_results.takeFirst();
}

} // namespace winzarv
