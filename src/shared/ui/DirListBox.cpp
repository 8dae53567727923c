/*
 * Lists the current directory's ancestors and children as indented rows, with setPath as the one
 * way to change directory: a double click, Enter and outside callers all go through it. It checks
 * the path, stores it, rebuilds the rows and announces the result. Each row keeps its full path
 * and its bare name as item data, so the indentation in the visible text affects neither
 * navigation nor the search by typed letters.
 */
#include "shared/ui/DirListBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStyle>

namespace winzarv {

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent)
{
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item)
            setPath(item->data(Qt::UserRole).toString());
    });
}

bool DirListBox::setPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isDir())
        return false;
    // m_path is set before fill(), which reads it, and before the signal, so a listener calling
    // path() gets the new directory.
    m_path = QDir::cleanPath(info.absoluteFilePath());
    fill();
    Q_EMIT pathChanged(m_path);
    return true;
}

void DirListBox::fill()
{
    clear();
    QStringList chain;
    // Walks up to the root, prepending each step: "/srv/data/wads" gives "/", "/srv", "/srv/data",
    // "/srv/data/wads" at depths 0 to 3. A failed cdUp() also ends the walk.
    for (QDir dir(m_path);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    for (int depth = 0; depth < chain.size(); ++depth) {
        const QString& dir = chain.at(depth);
        // The root has no file name, so its line shows the path itself.
        addLine(dir, depth == 0 ? dir : QFileInfo(dir).fileName(), depth, true);
    }
    // Must come before the children are added: only now is the last row the current directory.
    setCurrentRow(count() - 1);
    const QFileInfoList children = QDir(m_path).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QFileInfo& child : children)
        addLine(QDir::cleanPath(child.absoluteFilePath()), child.fileName(), chain.size(), false);
}

void DirListBox::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        setPath(currentItem()->data(Qt::UserRole).toString());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirListBox::keyboardSearch(const QString& search)
{
    if (search.isEmpty() || count() == 0)
        return;
    // Letters typed within the desktop's interval make one name; the same
    // letter again steps through the names that start with it.
    if (!m_sinceTyped.isValid() || m_sinceTyped.elapsed() > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_sinceTyped.start();
    m_typed += search;
    // "ww" counts as a repeated letter and searches for "w"; "wa" is searched for as typed.
    const bool repeated = m_typed.size() > 1 && m_typed.count(m_typed.front()) == m_typed.size();
    const QString wanted = repeated ? m_typed.left(1) : m_typed;
    // A new letter looks on from the line it is on; a repeated one from the next.
    const int from = qMax(0, currentRow()) + (m_typed.size() == 1 || repeated ? 1 : 0);
    for (int step = 0; step < count(); ++step) {
        // The remainder wraps past the end: with 5 rows and a start at 5, the search begins at row
        // 0. One full lap ends it when nothing matches.
        const int row = (from + step) % count();
        if (item(row)->data(Qt::UserRole + 1).toString().startsWith(wanted, Qt::CaseInsensitive)) {
            setCurrentRow(row);
            return;
        }
    }
}

void DirListBox::addLine(const QString& path, const QString& name, int depth, bool open)
{
    auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
    item->setData(Qt::UserRole, path);
    item->setData(Qt::UserRole + 1, name);
    item->setIcon(style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
}

} // namespace winzarv
