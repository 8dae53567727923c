#include "app/Panel3D.h"

#include <QPainter>

namespace winzarv {

Panel3D::Panel3D(const QString& caption, CaptionPlace place, QWidget* parent)
    : QFrame(parent), m_caption(caption), m_place(place)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
}

void Panel3D::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void Panel3D::setCaptionColor(const QColor& color)
{
    m_captionColor = color;
    update();
}

void Panel3D::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(m_captionColor);
    const QRect inside = contentsRect().adjusted(4, 2, -4, -2);
    if (m_place == CaptionPlace::Top) {
        const QRect band(inside.left(), inside.top(), inside.width(), fontMetrics().height() + 4);
        painter.drawText(band, Qt::AlignCenter, m_caption);
    } else {
        painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter, m_caption);
    }
}

} // namespace winzarv
