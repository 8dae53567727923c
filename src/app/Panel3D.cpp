#include "app/Panel3D.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace winzarv {

namespace {

// A screen reader announces a panel as a group named by its caption when
// the focus enters it.
QAccessibleInterface* PanelAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("winzarv::Panel3D") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    return nullptr;
}

} // namespace

Panel3D::Panel3D(const QString& caption, CaptionPlace place, QWidget* parent)
    : QFrame(parent), m_caption(caption), m_place(place)
{
    static const bool installed = [] {
        QAccessible::installFactory(PanelAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setAccessibleName(caption);
}

void Panel3D::setCaption(const QString& caption)
{
    m_caption = caption;
    // The painted caption is what a screen reader reads for the panel.
    setAccessibleName(caption);
    update();
}

void Panel3D::setEngraved(bool engraved)
{
    m_engraved = engraved;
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
    // An engraved caption, as 3-D panels draw it on their light grey: it
    // stays readable when its colour is the panel's own grey (a ticked lock).
    // A dark theme's caption colours read on their own.
    if (m_engraved) {
        painter.setPen(Qt::white);
        painter.drawText(area.translated(1, 1), alignment, m_caption);
        painter.setPen(QColor(128, 128, 128));
        painter.drawText(area.translated(-1, -1), alignment, m_caption);
    }
    painter.setPen(m_captionColor);
    painter.drawText(area, alignment, m_caption);
}

} // namespace winzarv
