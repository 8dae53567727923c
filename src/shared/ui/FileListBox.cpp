/*
 * Shows the names in one directory that match a pattern. The directory, the pattern and the file
 * system watcher each lead to refresh(), which reads the directory and rebuilds the rows only when
 * the names differ. Dropped files take a separate route: matchingFiles tests them against the same
 * pattern, wherever they lie, and the matches are only announced through a signal.
 */
#include "shared/ui/FileListBox.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTimer>

namespace winzarv {

FileListBox::FileListBox(QWidget* parent)
    : QListWidget(parent), m_watcher(new QFileSystemWatcher(this)), m_changed(new QTimer(this))
{
    setUniformItemSizes(true);
    // A tool writing a WAD changes the directory several times in a row
    // (temporary file, rename): the list is read once they are done.
    m_changed->setSingleShot(true);
    m_changed->setInterval(100);
    // Starting a running timer restarts it: changes at 0, 40 and 90 ms give one refresh at about
    // 190 ms.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_changed,
            qOverload<>(&QTimer::start));
    connect(m_changed, &QTimer::timeout, this, &FileListBox::refresh);
}

void FileListBox::watch(const QString& path)
{
    const QStringList watched = m_watcher->directories();
    // The watcher's own list is compared, not m_path: QFileSystemWatcher drops a directory that is
    // removed, so setting the same path after it is made again adds the watch anew.
    if (watched == QStringList{path})
        return;
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    m_watcher->addPath(path);
}

bool FileListBox::setPath(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    m_path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The watch begins before the directory is read, so a file made in between still triggers a
    // refresh.
    watch(m_path);
    refresh();
    Q_EMIT pathChanged(m_path);
    return true;
}

void FileListBox::setPattern(const QString& pattern)
{
    m_pattern = pattern.isEmpty() ? QStringLiteral("*") : pattern;
    refresh();
    Q_EMIT patternChanged(m_pattern);
}

QString FileListBox::fileName() const
{
    // The list selects one file at most; the current item may be unselected.
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

void FileListBox::setFileName(const QString& name)
{
    for (int row = 0; row < count(); ++row) {
        // The first match in list order wins; without a match the selection stays as it is.
        if (item(row)->text().compare(name, Qt::CaseInsensitive) == 0) {
            setCurrentRow(row);
            return;
        }
    }
}

void FileListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        Q_EMIT deletePressed();
        return;
    }
    // With no file picked yet, the first arrow picks the highlighted one
    // (which may be the only one) instead of moving past it.
    const int key = event->key();
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && event->modifiers() == Qt::NoModifier &&
        selectedItems().isEmpty() && count() > 0) {
        setCurrentRow(currentRow() >= 0 ? currentRow() : 0, QItemSelectionModel::ClearAndSelect);
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FileListBox::setAcceptsFileDrops(bool accept)
{
    m_acceptsDrops = accept;
    setAcceptDrops(accept);
    // An item view receives its drops through the viewport, so both widgets are switched. The
    // indicator is off because no row is inserted at the drop position.
    viewport()->setAcceptDrops(accept);
    setDropIndicatorShown(false);
}

QStringList FileListBox::matchingFiles(const QList<QUrl>& urls) const
{
    QList<QRegularExpression> patterns;
    // "*.wad; *.txt" gives two expressions, trimmed of the blank. Each must match the whole name:
    // "*.wad" takes "MAP.WAD" but not "map.wad.bak".
    for (const QString& part : m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns.append(
            QRegularExpression(QRegularExpression::wildcardToRegularExpression(part.trimmed()),
                               QRegularExpression::CaseInsensitiveOption));
    QStringList files;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo file(url.toLocalFile());
        if (!file.isFile())
            continue;
        for (const QRegularExpression& pattern : patterns) {
            if (pattern.match(file.fileName()).hasMatch()) {
                files.append(file.absoluteFilePath());
                // A file that matches several patterns is listed once.
                break;
            }
        }
    }
    return files;
}

void FileListBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_acceptsDrops && event->mimeData()->hasUrls() &&
        !matchingFiles(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

// The base handler would judge the drag by the list's item model, so the pattern test is repeated
// here instead of calling it.
void FileListBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_acceptsDrops && event->mimeData()->hasUrls() &&
        !matchingFiles(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void FileListBox::dropEvent(QDropEvent* event)
{
    const QStringList files = m_acceptsDrops && event->mimeData()->hasUrls()
                                  ? matchingFiles(event->mimeData()->urls())
                                  : QStringList();
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    // A copy, never a move: the file manager must not remove the file.
    event->setDropAction(Qt::CopyAction);
    // accept() keeps the copy action set above; acceptProposedAction() would put the proposed one
    // back.
    event->accept();
    Q_EMIT filesDropped(files);
}

void FileListBox::refresh()
{
    // An empty path would make QDir read the program's working directory, so the list is emptied
    // instead.
    if (m_path.isEmpty()) {
        clear();
        return;
    }
    // QDir matches name filters without regard to case unless told otherwise.
    QDir dir(m_path);
    QStringList patterns;
    for (const QString& part : m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns.append(part.trimmed());
    dir.setNameFilters(patterns);
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    const QStringList names = dir.entryList();
    QStringList shown;
    for (int row = 0; row < count(); ++row)
        shown.append(item(row)->text());
    // Both lists are in the same sort order, so equality means nothing was added, removed or
    // renamed. Leaving the rows alone then keeps the selection and the scroll position.
    if (names == shown)
        return;
    // The selected file stays selected when it is still listed.
    const QString selected = fileName();
    // The selected name was read first because clear() deletes the items. A file that is gone or
    // no longer matches finds no row, and nothing is selected.
    clear();
    addItems(names);
    if (!selected.isEmpty())
        setFileName(selected);
}

} // namespace winzarv
