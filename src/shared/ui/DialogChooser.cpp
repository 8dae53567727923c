#include "shared/ui/DialogChooser.h"

#include "platform/FileOps.h"
#include "platform/ui/CaptionLabel.h"
#include "shared/ui/FileListBox.h"
#include "shared/ui/GetDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>

namespace winzarv {

namespace {

bool isCurrentDirectory(const QString& path)
{
    return path.isEmpty() || path == QLatin1String(".");
}

} // namespace

QString DialogChooser::directoryToShow(ChooserMode mode, const QString& start,
                                       const QString& openIn) const
{
    QString fallback = m_lastDirectory.isEmpty() ? QDir::homePath() : m_lastDirectory;
    if (!openIn.isEmpty() && DirExists(openIn))
        fallback = ExistingPath(openIn);
    if (isCurrentDirectory(start))
        return fallback;
    // A file that does not exist yet (a new target WAD) shows its directory;
    // a directory to choose a file in shows itself.
    const QString directory = mode == ChooserMode::Directory || DirExists(start)
                                  ? start
                                  : QFileInfo(start).absolutePath();
    return DirExists(directory) ? ExistingPath(directory) : fallback;
}

QString DialogChooser::choose(ChooserMode mode, const QString& start, const QString& pattern,
                              const QString& openIn)
{
    GetDir dialog(QApplication::activeWindow());
    const QString shown = directoryToShow(mode, start, openIn);
    dialog.showDirectory(shown);
    dialog.IsFile->setChecked(mode == ChooserMode::File);
    dialog.Result->setCaption(isCurrentDirectory(start) ? shown : start);
    if (mode == ChooserMode::File)
        dialog.Files->setPattern(pattern);
    dialog.exec();
    m_lastChosen = dialog.chosen();
    if (!dialog.chosen())
        return start;
    const QString result = dialog.Result->caption();
    const QString directory =
        mode == ChooserMode::Directory ? result : QFileInfo(result).absolutePath();
    if (DirExists(directory))
        m_lastDirectory = ExistingPath(directory);
    return result;
}

} // namespace winzarv
