#pragma once
// A picture box: it keeps its image (so repainting needs no redraw), shows it
// at a whole zoom factor, fills what the image does not cover with its
// background colour, and reports mouse presses, pointer moves, keys and
// dropped files in image pixels. Around the image it may keep a margin, where
// an image of what lies outside (the parts of patches beyond a texture's
// edges) is shown dimmed, with a frame around the image itself.

#include <QImage>
#include <QList>
#include <QRect>
#include <QUrl>
#include <QWidget>

namespace winzarv {

class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setBackground(QRgb colour);
    QRgb background() const { return m_background; }

    // The persistent image; draw into it, then call update() to show it.
    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    // Makes the box exactly that size with an image of it, cleared to the
    // background colour.
    void resizeImage(int width, int height);
    void clearImage();
    // With it set, the box takes the size of every image it is given.
    void setSizesToImage(bool on) { m_sizesToImage = on; }

    // Screen pixels per image pixel, 1 and up.
    void setZoom(int zoom);
    int zoom() const { return m_zoom; }
    // The margin in image pixels and the picture of it: `outside` is the
    // image with the margin all round, its pixels of alpha 0 not drawn.
    void setOutside(int margin, const QImage& outside);
    int margin() const { return m_margin; }
    // Grid lines every `step` image pixels over the image; 0: none.
    void setGrid(int step);
    int grid() const { return m_grid; }
    // Rectangles of image pixels drawn framed over the image (the selected
    // patches).
    void setMarks(const QList<QRect>& marks);
    const QList<QRect>& marks() const { return m_marks; }
    // Accepts local files dropped on it.
    void setAcceptsFiles(bool on) { setAcceptDrops(on); }

    // The image pixel at a point of the box, and the box point at the top-left
    // corner of an image pixel (pixels in the margin lie outside the image:
    // negative or beyond its size).
    QPoint pixelAt(QPointF point) const;
    QPoint pointOf(QPoint pixel) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void pressed(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void released(QPoint pixel, Qt::MouseButton button);
    void moved(QPoint pixel, Qt::MouseButtons buttons);
    // A key pressed while the box has the focus. The arrow keys and Delete
    // are the box's own and go no further (the scroll area around it would
    // scroll by them).
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    // The wheel turned with Ctrl held: steps up (positive) or down.
    void zoomWheel(int steps);
    void filesDropped(const QList<QUrl>& files, QPoint pixel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void fitSize();

    QImage m_image;
    QImage m_outside;
    QRgb m_background = 0xFF00FFFF;
    bool m_sizesToImage = false;
    int m_zoom = 1;
    int m_margin = 0;
    int m_grid = 0;
    QList<QRect> m_marks;
    int m_wheel = 0; // wheel turn not yet a whole step
};

} // namespace winzarv
