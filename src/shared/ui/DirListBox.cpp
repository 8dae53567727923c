#include "shared/ui/DirListBox.h"

#include <QDir>
#include <QFileInfo>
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
    m_path = QDir::cleanPath(info.absoluteFilePath());
    fill();
    Q_EMIT pathChanged(m_path);
    return true;
}

void DirListBox::fill()
{
    clear();
    QStringList chain;
    for (QDir dir(m_path);;) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    for (int depth = 0; depth < chain.size(); ++depth) {
        const QString& dir = chain.at(depth);
        addLine(dir, depth == 0 ? dir : QFileInfo(dir).fileName(), depth, true);
    }
    setCurrentRow(count() - 1);
    const QFileInfoList children = QDir(m_path).entryInfoList(
        QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QFileInfo& child : children)
        addLine(QDir::cleanPath(child.absoluteFilePath()), child.fileName(), chain.size(), false);
}

void DirListBox::addLine(const QString& path, const QString& name, int depth, bool open)
{
    auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
    item->setData(Qt::UserRole, path);
    item->setIcon(style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
}

} // namespace winzarv
