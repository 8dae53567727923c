/*
 * Shows one stored image at a whole zoom factor, with an optional margin, grid and marked
 * rectangles over it. The setters only store state and ask for a repaint; fitSize turns image
 * size, margin and zoom into the widget's fixed size, and paintEvent draws everything from the
 * stored state, back to front. Input runs the other way: pixelAt turns widget points into image
 * pixels, which the signals carry out, so receivers need not know zoom or margin. pixelAt and
 * pointOf must stay inverse to each other, or clicks and drawing drift apart.
 */
#include "editors/texture/PictureBox.h"

#include <cmath>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>

namespace winzarv {

namespace {

// One local file among the URLs is enough, so a mixed drop is accepted too.
bool HoldsLocalFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return false;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return true;
    return false;
}

} // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    // Qt does not erase the box before paintEvent, so the painting lays its own ground first: the
    // margin's colour, then the background under the image.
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
    // Unless m_sizesToImage is set, the box keeps its old size until something else calls fitSize.
    m_image = image;
    if (m_sizesToImage)
        fitSize();
    update();
}

void PictureBox::resizeImage(int width, int height)
{
    // A new QImage holds undefined pixels, so it has to be filled before it is shown.
    m_image = QImage(width, height, QImage::Format_RGB32);
    m_image.fill(m_background);
    fitSize();
    update();
}

void PictureBox::clearImage()
{
    m_image.fill(m_background);
    update();
}

void PictureBox::setZoom(int zoom)
{
    m_zoom = std::max(1, zoom);
    fitSize();
    update();
}

void PictureBox::setOutside(int margin, const QImage& outside)
{
    m_margin = std::max(0, margin);
    m_outside = outside;
    fitSize();
    update();
}

void PictureBox::setGrid(int step)
{
    m_grid = std::max(0, step);
    update();
}

void PictureBox::setMarks(const QList<QRect>& marks)
{
    if (marks == m_marks)
        return;
    m_marks = marks;
    update();
}

void PictureBox::fitSize()
{
    if (m_image.isNull()) {
        setFixedSize(0, 0);
        return;
    }
    // The margin counts on both sides and is scaled too: 64 x 128 with margin 8 at zoom 2 gives
    // 160 x 288.
    setFixedSize((m_image.width() + 2 * m_margin) * m_zoom,
                 (m_image.height() + 2 * m_margin) * m_zoom);
}

QPoint PictureBox::pixelAt(QPointF point) const
{
    // Rounding down matters for points left of or above the box, as in a drag: at zoom 4 and
    // margin 0, x = -1 gives pixel -1, where plain truncation would give 0.
    return QPoint(int(std::floor(point.x() / m_zoom)) - m_margin,
                  int(std::floor(point.y() / m_zoom)) - m_margin);
}

QPoint PictureBox::pointOf(QPoint pixel) const
{
    return (pixel + QPoint(m_margin, m_margin)) * m_zoom;
}

QSize PictureBox::sizeHint() const
{
    return m_image.isNull() ? QSize(0, 0)
                            : QSize((m_image.width() + 2 * m_margin) * m_zoom,
                                    (m_image.height() + 2 * m_margin) * m_zoom);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect inside(pointOf(QPoint(0, 0)), m_image.size() * m_zoom);
    if (m_margin > 0) {
        // What lies outside is shown on the window's colour, dimmed.
        painter.fillRect(rect(), palette().color(QPalette::Mid));
        if (!m_outside.isNull()) {
            painter.setOpacity(0.35);
            // The outside picture includes the margin, so it starts at the box's corner, not at
            // the image's.
            painter.drawImage(QRect(QPoint(0, 0), m_outside.size() * m_zoom), m_outside);
            painter.setOpacity(1.0);
        }
    }
    painter.fillRect(inside, QColor::fromRgb(m_background));
    if (!m_image.isNull())
        painter.drawImage(inside, m_image);
    if (m_grid > 0 && !m_image.isNull()) {
        // Dotted lines in the text colour, half seen, so that they read on
        // any wall.
        QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setOpacity(0.6);
        // Starting at one step and stopping before the width leaves the image's edges free: width
        // 64 with step 16 gives lines at 16, 32 and 48.
        for (int x = m_grid; x < m_image.width(); x += m_grid)
            painter.drawLine(inside.left() + x * m_zoom, inside.top(), inside.left() + x * m_zoom,
                             inside.bottom());
        for (int y = m_grid; y < m_image.height(); y += m_grid)
            painter.drawLine(inside.left(), inside.top() + y * m_zoom, inside.right(),
                             inside.top() + y * m_zoom);
        painter.setOpacity(1.0);
    }
    if (!m_marks.isEmpty()) {
        // A frame of the highlight colour with a dashed white one on it,
        // seen on dark and light walls alike.
        const QPoint origin = pointOf(QPoint(0, 0));
        for (const QRect& mark : std::as_const(m_marks)) {
            const QRect box(origin + mark.topLeft() * m_zoom, mark.size() * m_zoom);
            painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
            // A one-pixel pen draws a rectangle one pixel wider and higher than its size; taking
            // one off keeps the frame within the marked pixels.
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        }
    }
    if (m_margin > 0) {
        painter.setPen(palette().color(QPalette::WindowText));
        // This frame lies just outside the image and covers none of its pixels, so it needs a
        // margin to be drawn in.
        painter.drawRect(inside.adjusted(-1, -1, 0, 0));
    }
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT pressed(pixelAt(event->position()), event->button(), event->modifiers());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    Q_EMIT released(pixelAt(event->position()), event->button());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    // Unless mouse tracking is turned on for the box, Qt sends moves only while a button is held.
    Q_EMIT moved(pixelAt(event->position()), event->buttons());
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    Q_EMIT keyPressed(event->key(), event->modifiers());
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
        event->accept();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void PictureBox::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // The scroll area around the box scrolls.
        event->ignore();
        return;
    }
    // Fine wheels send parts of a step, so the rest is kept: three turns of 50 make 150, which
    // gives one step of 120 and leaves 30. Division toward zero does the same for downward turns.
    m_wheel += event->angleDelta().y();
    const int steps = m_wheel / QWheelEvent::DefaultDeltasPerStep;
    m_wheel -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        Q_EMIT zoomWheel(steps);
    event->accept();
}

void PictureBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (HoldsLocalFile(event->mimeData()))
        event->acceptProposedAction();
}

void PictureBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (HoldsLocalFile(event->mimeData()))
        event->acceptProposedAction();
}

void PictureBox::dropEvent(QDropEvent* event)
{
    if (!HoldsLocalFile(event->mimeData()))
        return;
    event->acceptProposedAction();
    // The whole URL list is passed on, including any that are not local; the receiver has to sort
    // those out.
    Q_EMIT filesDropped(event->mimeData()->urls(), pixelAt(event->position()));
}

} // namespace winzarv
