/*
 * Offers the mounted volumes in a combo box, each entry holding its mount point both as text and
 * as data. Changes made by the code run under a signal blocker, so driveChosen comes only from a
 * pick by the user and an owner can sync the box without a loop.
 */
#include "shared/ui/DriveListBox.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStorageInfo>

namespace winzarv {

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent)
{
    refresh();
    connect(this, &QComboBox::activated, this,
            [this](int index) { Q_EMIT driveChosen(itemData(index).toString()); });
}

QString DriveListBox::drive() const
{
    return currentData().toString();
}

QString DriveListBox::driveOf(const QString& path)
{
    const QStorageInfo storage(path);
    return storage.isValid() ? storage.rootPath() : QDir::rootPath();
}

void DriveListBox::refresh()
{
    const QSignalBlocker blocker(this);
    const QString shown = drive();
    QStringList roots;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        // A file mounted over a file (as containers do) is no drive.
        const QString root = storage.rootPath();
        // Mounts stacked on the same directory share one root path and get one entry.
        if (storage.isValid() && storage.isReady() && QFileInfo(root).isDir() &&
            !roots.contains(root))
            roots.append(root);
    }
    if (!roots.contains(QDir::rootPath()))
        roots.append(QDir::rootPath());
    std::sort(roots.begin(), roots.end());
    clear();
    for (const QString& root : roots)
        addItem(root, root);
    // A drive unmounted since the last reading falls back to row 0, which is "/": it is added
    // above if absent and sorts before longer paths.
    const int index = indexOfDrive(shown);
    setCurrentIndex(index >= 0 ? index : 0);
}

void DriveListBox::showDriveOf(const QString& path)
{
    const QSignalBlocker blocker(this);
    const QString root = driveOf(path);
    int index = indexOfDrive(root);
    if (index < 0) {
        // Mounted since the list was read.
        addItem(root, root);
        // The new entry stays at the end, out of order, until the next refresh().
        index = count() - 1;
    }
    setCurrentIndex(index);
}

int DriveListBox::indexOfDrive(const QString& drive) const
{
    return findData(drive);
}

} // namespace winzarv
