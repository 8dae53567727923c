#pragma once
// A picture with its offset point, zoomed 1x to 8x: the point (left offset,
// top offset) from the picture's top-left corner, the origin the game places
// the picture by, is drawn as a crosshair over the picture. Ctrl+wheel and
// the + and - keys zoom; a press or drag of the left mouse button puts the
// point under the pointer; the two number boxes take typed offsets. Every
// change the user makes is announced with offsetsChanged; setOffsets() is
// not.
//
// Transparent pixels (those of the transparent colour, or of alpha 0) show
// the checked background, inside the picture's frame; the margin around it
// is plain. The area shown holds the picture and the offset point with a
// margin (a point more than 512 pixels away is not shown); it follows the
// point when a drag ends or offsets are set, not during a drag. Until the
// user zooms, the zoom is the largest that shows the whole area; a zoom
// keeps the offset point in view.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QLabel;
class QScrollArea;
class QSpinBox;

namespace winzarv {

class OffsetCanvas;

class OffsetPreview : public QWidget
{
    Q_OBJECT
public:
    explicit OffsetPreview(QWidget* parent = nullptr);
    ~OffsetPreview() override;

    static constexpr int MinZoom = 1;
    static constexpr int MaxZoom = 8;

    // Shows the image (a picture file as read); a null image clears it.
    void setPicture(const QImage& image, QRgb transparent);
    const QImage& picture() const { return m_image; }
    void setOffsets(QPoint offsets);
    QPoint offsets() const { return m_offsets; }
    int zoom() const { return m_zoom; }
    // The user's zoom: it stays until the next picture of another size.
    void setZoom(int zoom);

    // The widget point where the picture's pixel (x, y) begins, in the
    // coordinates of canvas(); and the pixel under a canvas point.
    QPoint canvasPoint(QPoint pixel) const;
    QPoint pixelAt(QPoint canvasPoint) const;
    QWidget* canvas() const;
    QSpinBox* offsetXBox() const { return m_x; }
    QSpinBox* offsetYBox() const { return m_y; }

Q_SIGNALS:
    void offsetsChanged(QPoint offsets);
    void zoomChanged(int zoom);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class OffsetCanvas;
    void userOffsets(QPoint offsets);
    void placeArea();
    void showOffsetsInBoxes();
    // The largest zoom at which the area fits the visible part of the view.
    int fittingZoom() const;
    void showOffsetPoint();

    OffsetCanvas* m_canvas;
    QScrollArea* m_scroll;
    QSpinBox* m_x;
    QSpinBox* m_y;
    QLabel* m_zoomLabel;
    QImage m_image; // ARGB32, transparent pixels of alpha 0
    QPoint m_offsets;
    QRect m_area; // in picture pixels: what the canvas shows
    int m_zoom = 2;
    bool m_fitting = true; // the zoom follows the room until the user zooms
    bool m_dragging = false;
};

} // namespace winzarv
