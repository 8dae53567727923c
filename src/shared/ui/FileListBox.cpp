#include "shared/ui/FileListBox.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

namespace winzarv {

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    setUniformItemSizes(true);
}

bool FileListBox::setPath(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return false;
    m_path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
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
    QListWidget::keyPressEvent(event);
}

void FileListBox::refresh()
{
    // The selected file stays selected when it is still listed.
    const QString selected = fileName();
    clear();
    if (m_path.isEmpty())
        return;
    // QDir matches name filters without regard to case unless told otherwise.
    QDir dir(m_path);
    QStringList patterns;
    for (const QString& part : m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns.append(part.trimmed());
    dir.setNameFilters(patterns);
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    addItems(dir.entryList());
    if (!selected.isEmpty())
        setFileName(selected);
}

} // namespace winzarv
