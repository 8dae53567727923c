#include "editors/texture/PictureBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace winzarv {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

void PictureBox::setBackground(QRgb colour)
{
    m_background = colour;
    update();
}

void PictureBox::setImage(const QImage& image)
{
    m_image = image;
    if (m_sizesToImage)
        setFixedSize(image.isNull() ? QSize(0, 0) : image.size());
    update();
}

void PictureBox::resizeImage(int width, int height)
{
    m_image = QImage(width, height, QImage::Format_RGB32);
    m_image.fill(m_background);
    setFixedSize(width, height);
    update();
}

void PictureBox::clearImage()
{
    m_image.fill(m_background);
    update();
}

QSize PictureBox::sizeHint() const
{
    return m_image.isNull() ? QSize(0, 0) : m_image.size();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(m_background));
    if (!m_image.isNull())
        painter.drawImage(0, 0, m_image);
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT pressed(event->position().toPoint(), event->button());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    Q_EMIT released(event->position().toPoint(), event->button());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT moved(event->position().toPoint(), event->buttons());
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    Q_EMIT keyPressed(event->key());
    QWidget::keyPressEvent(event);
}

} // namespace winzarv
