/*
 * Fills three lists for finding a file on disk: volume roots, sub-directories and the files that
 * match a pattern. The lists do not know one another; a chosen root or an entered directory is
 * only announced by a signal, and whoever connects them passes the new path on with SetPath.
 */
#include "editors/section/ImportLists.h"

#include <QDir>
#include <QKeyEvent>
#include <QStorageInfo>

namespace winzarv {

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            roots.append(volume.rootPath());
    }
    // Sorting is for display; a root reported more than once is then reduced to one row.
    roots.sort();
    roots.removeDuplicates();
    addItems(roots);
    // The signal activated is sent for a user's choice and not for setCurrentIndex, so ShowDriveOf
    // can select a row without causing driveChanged.
    connect(this, &QComboBox::activated, this,
            [this](int index) { Q_EMIT driveChanged(itemText(index)); });
}

void DriveList::ShowDriveOf(const QString& path)
{
    const QString root = QStorageInfo(path).rootPath();
    int index = findText(root);
    // A volume that was absent or not ready when the list was filled is appended here. With an
    // empty root the index stays -1, which selects nothing and makes Drive return an empty string.
    if (index < 0 && !root.isEmpty()) {
        addItem(root);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

QString DriveList::Drive() const
{
    return currentText();
}

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this, &DirectoryList::Enter);
}

void DirectoryList::SetPath(const QString& path)
{
    // A path that does not exist leaves the old path and rows in place and emits nothing.
    const QDir dir(path);
    if (!dir.exists())
        return;
    m_path = dir.absolutePath();
    clear();
    if (!dir.isRoot())
        addItem(QStringLiteral(".."));
    addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    Q_EMIT pathChanged(m_path);
}

void DirectoryList::Enter(QListWidgetItem* item)
{
    // The new path is complete before SetPath clears the list, which deletes the item. Choosing ..
    // in /a/b builds /a/b/.., which cleanPath reduces to /a.
    if (item)
        SetPath(QDir::cleanPath(QDir(m_path).filePath(item->text())));
}

FileList::FileList(QString pattern, QWidget* parent)
    : QListWidget(parent), m_pattern(std::move(pattern))
{
    // Keeps the rows in the order QDir delivers them.
    setSortingEnabled(false);
}

void FileList::SetPath(const QString& path)
{
    m_path = path;
    Refresh();
}

void FileList::Refresh()
{
    clear();
    QDir dir(m_path);
    dir.setNameFilters({m_pattern});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    // Name filters of QDir match without regard to case by default.
    addItems(dir.entryList());
}

QString FileList::SelectedFile() const
{
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

void FileList::keyPressEvent(QKeyEvent* event)
{
    // The key only raises the signal; the row stays until Refresh reads the directory again.
    if (event->key() == Qt::Key_Delete) {
        Q_EMIT deletePressed();
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace winzarv
