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
    const QRect inside = contentsRect().adjusted(4, 2, -4, -2);
    const QRect area =
        m_place == CaptionPlace::Top
            ? QRect(inside.left(), inside.top(), inside.width(), fontMetrics().height() + 4)
            : inside;
    const int alignment =
        m_place == CaptionPlace::Top ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    // An engraved caption, as 3-D panels draw it: it stays readable when its
    // colour is the panel's own grey (a ticked lock).
    painter.setPen(Qt::white);
    painter.drawText(area.translated(1, 1), alignment, m_caption);
    painter.setPen(QColor(128, 128, 128));
    painter.drawText(area.translated(-1, -1), alignment, m_caption);
    painter.setPen(m_captionColor);
    painter.drawText(area, alignment, m_caption);
}

} // namespace winzarv
