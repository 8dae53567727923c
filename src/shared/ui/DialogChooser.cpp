/*
 * Builds a fresh GetDir for each request, sets it up through its public controls, blocks in exec()
 * and turns the outcome into one string.
 */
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

QString DialogChooser::choose(ChooserMode mode, const QString& start, const QString& pattern,
                              const QString& openIn)
{
    GetDir dialog(QApplication::activeWindow());
    const QString shown = directoryShown(mode, start, openIn);
    dialog.showDirectory(shown);
    dialog.IsFile->setChecked(mode == ChooserMode::File);
    dialog.Result->setCaption(isCurrentDirectory(start) ? shown : start);
    // The caption has already selected the starting file under the pattern "*"; setPattern selects
    // it again if it still matches.
    if (mode == ChooserMode::File)
        dialog.Files->setPattern(pattern);
    dialog.exec();
    m_lastChosen = dialog.chosen();
    // The caption may have been replaced by the directory shown, so start itself is returned.
    if (!dialog.chosen())
        return start;
    return dialog.Result->caption();
}

} // namespace winzarv
