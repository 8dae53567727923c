/*
 * Lets the user place a picture's offset point with the mouse or two number boxes, on a zoomed
 * canvas inside a scroll area. The preview holds the state (image, offsets, area, zoom) and the
 * canvas paints from it and turns mouse input into calls on it. User changes go through
 * userOffsets(), which only repaints and signals; placeArea() then recomputes the shown area, the
 * fitted zoom and the canvas size. canvasPoint() and pixelAt() both depend on m_area and m_zoom,
 * so these must change together with the canvas size.
 */
#include "shared/ui/OffsetPreview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace winzarv {

namespace {

// Picture pixels shown around the picture and its offset point.
constexpr int AreaMargin = 8;
// How far from the picture the area reaches to show the offset point.
constexpr int FarthestPoint = 512;
constexpr QRgb CrosshairColour = 0xFFFF0000;
constexpr QRgb FrameColour = 0xFFFFFF00;
const QColor MarginColour(48, 48, 48);

} // namespace

// Keeps no state but the pointer to its preview, whose private members it uses as a friend.
class OffsetCanvas : public QWidget
{
public:
    explicit OffsetCanvas(OffsetPreview* preview) : QWidget(preview), m_preview(preview)
    {
        setObjectName(QStringLiteral("OffsetCanvas"));
        setFocusPolicy(Qt::ClickFocus);
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const int zoom = m_preview->m_zoom;
        const QImage& image = m_preview->m_image;
        const QRect exposed = event->rect();
        // The margin plain, so that the picture's edges show against it.
        painter.fillRect(exposed, MarginColour);
        const QRect picture(m_preview->canvasPoint(QPoint(0, 0)), image.size() * zoom);
        // A checked background for the transparent pixels, inside the
        // picture only.
        const int cell = 8;
        // Empty when there is no picture or the exposed part misses it; the loops below then draw
        // nothing.
        const QRect checked = exposed.intersected(picture);
        painter.save();
        painter.setClipRect(checked);
        // Starts at the multiple of 8 at or before the edge (21 gives 16), so the squares of
        // separate partial repaints line up; the clip cuts off what sticks out of the picture.
        for (int y = checked.top() / cell * cell; y <= checked.bottom(); y += cell)
            for (int x = checked.left() / cell * cell; x <= checked.right(); x += cell)
                painter.fillRect(x, y, cell, cell,
                                 ((x / cell + y / cell) % 2) ? QColor(96, 96, 96)
                                                             : QColor(128, 128, 128));
        painter.restore();
        if (!image.isNull()) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
            painter.drawImage(picture, image);
            // The picture's frame, just outside its pixels.
            painter.setPen(QPen(QColor::fromRgb(FrameColour), 1));
            painter.setBrush(Qt::NoBrush);
            // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle's
            // size, so only the left and top edges need moving outwards.
            painter.drawRect(picture.adjusted(-1, -1, 0, 0));
        }
        // The crosshair through the middle of the offset pixel.
        const QPoint corner = m_preview->canvasPoint(m_preview->m_offsets);
        const int cx = corner.x() + zoom / 2;
        const int cy = corner.y() + zoom / 2;
        painter.setPen(QPen(QColor::fromRgb(CrosshairColour), 1));
        painter.drawLine(cx, 0, cx, height());
        painter.drawLine(0, cy, width(), cy);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        // The area stays put during the drag: moving it would shift the pixels under a still
        // pointer and so change the offsets again. The release calls placeArea() to catch up.
        m_preview->m_dragging = true;
        m_preview->userOffsets(m_preview->pixelAt(event->position().toPoint()));
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_preview->m_dragging && (event->buttons() & Qt::LeftButton))
            m_preview->userOffsets(m_preview->pixelAt(event->position().toPoint()));
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton || !m_preview->m_dragging)
            return QWidget::mouseReleaseEvent(event);
        m_preview->m_dragging = false;
        m_preview->placeArea();
    }

    void wheelEvent(QWheelEvent* event) override
    {
        if (!(event->modifiers() & Qt::ControlModifier)) {
            event->ignore(); // the scroll area scrolls
            return;
        }
        // One event changes the zoom by one step, however large its angle; a purely sideways turn
        // changes nothing.
        const int steps = event->angleDelta().y();
        if (steps != 0)
            m_preview->setZoom(m_preview->m_zoom + (steps > 0 ? 1 : -1));
        event->accept();
    }

    // A click gives the canvas the focus, so its keys are passed on for + and - to zoom there too.
    void keyPressEvent(QKeyEvent* event) override { m_preview->keyPressEvent(event); }

private:
    OffsetPreview* m_preview;
};

OffsetPreview::OffsetPreview(QWidget* parent)
    : QWidget(parent), m_canvas(new OffsetCanvas(this)), m_scroll(new QScrollArea(this)),
      m_x(new QSpinBox(this)), m_y(new QSpinBox(this)), m_zoomLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("OffsetPreview"));
    setFocusPolicy(Qt::StrongFocus);
    m_scroll->setObjectName(QStringLiteral("OffsetScroll"));
    m_scroll->setWidget(m_canvas);
    // placeArea() sets the canvas size from area and zoom, so the scroll area must not stretch it.
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_canvas->setToolTip(
        QStringLiteral("Click or drag to place the offset point; Ctrl+wheel or + and - to zoom"));
    m_x->setObjectName(QStringLiteral("OffsetX"));
    m_y->setObjectName(QStringLiteral("OffsetY"));
    m_zoomLabel->setObjectName(QStringLiteral("Zoom"));
    for (QSpinBox* box : {m_x, m_y}) {
        box->setRange(-32768, 32767);
        // A typed number counts only when it is complete: typing 120 does not pass through 1 and
        // 12.
        box->setKeyboardTracking(false);
    }
    m_x->setToolTip(QStringLiteral("X offset: from the picture's left edge to its origin"));
    m_y->setToolTip(QStringLiteral("Y offset: from the picture's top edge to its origin"));
    m_x->setAccessibleName(QStringLiteral("X offset"));
    m_y->setAccessibleName(QStringLiteral("Y offset"));
    // Each box supplies one coordinate and takes the other from m_offsets. The area follows only
    // at editingFinished, so stepping a value does not move the picture about.
    connect(m_x, &QSpinBox::valueChanged, this,
            [this](int x) { userOffsets(QPoint(x, m_offsets.y())); });
    connect(m_y, &QSpinBox::valueChanged, this,
            [this](int y) { userOffsets(QPoint(m_offsets.x(), y)); });
    connect(m_x, &QSpinBox::editingFinished, this, [this] { placeArea(); });
    connect(m_y, &QSpinBox::editingFinished, this, [this] { placeArea(); });

    auto* boxes = new QHBoxLayout;
    auto* xLabel = new QLabel(QStringLiteral("X="), this);
    xLabel->setBuddy(m_x);
    auto* yLabel = new QLabel(QStringLiteral("Y="), this);
    yLabel->setBuddy(m_y);
    boxes->addWidget(xLabel);
    boxes->addWidget(m_x);
    boxes->addWidget(yLabel);
    boxes->addWidget(m_y);
    boxes->addStretch(1);
    boxes->addWidget(m_zoomLabel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(boxes);
    placeArea();
}

// The number boxes lose the focus while the window closes around them, when
// this preview is half gone: their edits are not heard from then on.
OffsetPreview::~OffsetPreview()
{
    m_x->disconnect(this);
    m_y->disconnect(this);
}

void OffsetPreview::setPicture(const QImage& image, QRgb transparent)
{
    // Another picture size is fitted again; the user's zoom stays for the
    // frames of one sprite.
    if (image.size() != m_image.size())
        m_fitting = true;
    if (image.isNull()) {
        m_image = QImage();
    } else {
        // The conversion gives the 32-bit pixels that the loop reads as QRgb. Only the colour bits
        // are compared, so a match counts whatever its alpha, and it becomes fully transparent.
        m_image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < m_image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(m_image.scanLine(y));
            for (int x = 0; x < m_image.width(); ++x)
                if ((row[x] & 0xFFFFFF) == (transparent & 0xFFFFFF))
                    row[x] = 0;
        }
    }
    placeArea();
}

void OffsetPreview::setOffsets(QPoint offsets)
{
    m_offsets = offsets;
    showOffsetsInBoxes();
    placeArea();
}

void OffsetPreview::setZoom(int zoom)
{
    // Cleared even when the zoom stays the same, so that asking for a zoom at the limit also ends
    // the fitting; otherwise placeArea() would replace the chosen zoom.
    m_fitting = false;
    zoom = qBound(MinZoom, zoom, MaxZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    // The canvas must have its new size before the view can scroll to the offset point's new
    // place.
    placeArea();
    showOffsetPoint();
    Q_EMIT zoomChanged(m_zoom);
}

void OffsetPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_fitting)
        placeArea();
}

// Whole steps only: an area of 32x32 in a view of 300x200 gives min(9, 6) = 6. An area larger than
// the view gives 0, which is raised to MinZoom. With an empty area or view the present zoom stays,
// which also avoids dividing by zero.
int OffsetPreview::fittingZoom() const
{
    const QSize room = m_scroll->viewport()->size();
    if (m_area.isEmpty() || room.isEmpty())
        return m_zoom;
    const int zoom = std::min(room.width() / m_area.width(), room.height() / m_area.height());
    return qBound(MinZoom, zoom, MaxZoom);
}

// The offset point in the middle of the view where the canvas is larger.
void OffsetPreview::showOffsetPoint()
{
    const QPoint point = canvasPoint(m_offsets);
    m_scroll->ensureVisible(point.x(), point.y(), m_scroll->viewport()->width() / 2,
                            m_scroll->viewport()->height() / 2);
}

// With the area's corner at (-8, -8) and zoom 2, pixel (0, 0) begins at canvas point (16, 16).
QPoint OffsetPreview::canvasPoint(QPoint pixel) const
{
    return (pixel - m_area.topLeft()) * m_zoom;
}

QPoint OffsetPreview::pixelAt(QPoint point) const
{
    // Rounds down for negative values too, which come when a drag leaves the canvas: at zoom 2, -1
    // and -2 give -1 and -3 gives -2. Plain division would turn -1 into 0, the same pixel as 0 and
    // 1.
    auto down = [this](int v) { return v >= 0 ? v / m_zoom : -((-v + m_zoom - 1) / m_zoom); };
    return QPoint(down(point.x()), down(point.y())) + m_area.topLeft();
}

QWidget* OffsetPreview::canvas() const
{
    return m_canvas;
}

void OffsetPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        setZoom(m_zoom + 1);
        return;
    case Qt::Key_Minus:
        setZoom(m_zoom - 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// The limits are those of the number boxes. Unchanged offsets end here, so a drag within one pixel
// sends no repeated signals.
void OffsetPreview::userOffsets(QPoint offsets)
{
    offsets.setX(qBound(-32768, offsets.x(), 32767));
    offsets.setY(qBound(-32768, offsets.y(), 32767));
    if (offsets == m_offsets)
        return;
    m_offsets = offsets;
    showOffsetsInBoxes();
    m_canvas->update();
    Q_EMIT offsetsChanged(m_offsets);
}

// Without the blockers, setting X would call userOffsets() through valueChanged, and setOffsets()
// would be announced like a user's change.
void OffsetPreview::showOffsetsInBoxes()
{
    const QSignalBlocker blockX(m_x);
    const QSignalBlocker blockY(m_y);
    m_x->setValue(m_offsets.x());
    m_y->setValue(m_offsets.y());
}

// A 16x16 picture with its point at (20, 8) gives 21x16, and 37x32 with the margins. Without a
// picture the point alone gives 17x17.
void OffsetPreview::placeArea()
{
    QRect area(QPoint(0, 0), m_image.size());
    // An offset point far from the picture (a typing slip) does not make the
    // area huge: the area reaches towards it only so far.
    const QRect reach = area.adjusted(-FarthestPoint, -FarthestPoint, FarthestPoint, FarthestPoint);
    const QRect point(QPoint(qBound(reach.left(), m_offsets.x(), reach.right()),
                             qBound(reach.top(), m_offsets.y(), reach.bottom())),
                      QSize(1, 1));
    area = area.isEmpty() ? point : area.united(point);
    m_area = area.adjusted(-AreaMargin, -AreaMargin, AreaMargin, AreaMargin);
    // fittingZoom() reads m_area, so the area has to be set before this.
    if (m_fitting) {
        const int zoom = fittingZoom();
        if (zoom != m_zoom) {
            m_zoom = zoom;
            Q_EMIT zoomChanged(m_zoom);
        }
    }
    m_canvas->resize(m_area.size() * m_zoom);
    m_zoomLabel->setText(QStringLiteral("%1x").arg(m_zoom));
    m_canvas->update();
}

} // namespace winzarv
