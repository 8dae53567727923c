#include "shared/ui/LevelView.h"

#include <QLabel>
#include <QPainter>

namespace winzarv {

LevelView::LevelView(QWidget* parent) : QWidget(parent), m_counts(new QLabel(this))
{
    setObjectName(QStringLiteral("LevelView"));
    m_counts->setObjectName(QStringLiteral("LevelCounts"));
    setToolTip(
        QStringLiteral("The selected level: walls white, two-sided lines grey, things green"));
}

bool LevelView::showLevelFile(const QString& path, QString* error)
{
    QString why;
    const std::optional<LevelData> level = ReadLevelFile(path, &why);
    if (!level) {
        m_level.reset();
        m_counts->setText(why);
        redraw();
        if (error)
            *error = why;
        return false;
    }
    showLevel(*level);
    return true;
}

void LevelView::showLevel(const LevelData& level)
{
    m_level = level;
    m_counts->setText(LevelCountsText(level));
    redraw();
}

void LevelView::clear()
{
    m_level.reset();
    m_counts->clear();
    redraw();
}

QString LevelView::countsText() const
{
    return m_counts->text();
}

QRect LevelView::pictureRect() const
{
    // The counts line takes the bottom of the widget.
    const int line = m_counts->fontMetrics().height() + 4;
    return QRect(0, 0, width(), qMax(1, height() - line));
}

void LevelView::redraw()
{
    const QRect area = pictureRect();
    m_picture = m_level ? DrawLevel(*m_level, area.size()) : QImage();
    update();
}

void LevelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = pictureRect();
    if (m_picture.isNull())
        painter.fillRect(area, Qt::black);
    else
        painter.drawImage(area.topLeft(), m_picture);
}

void LevelView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRect area = pictureRect();
    m_counts->setGeometry(0, area.bottom() + 1, width(), height() - area.height());
    redraw();
}

} // namespace winzarv
