#pragma once
// A picture box at one screen pixel per image pixel: it keeps its image (so
// repainting needs no redraw), fills what the image does not cover with its
// background colour, and reports mouse presses, pointer moves and keys in
// image pixels.

#include <QImage>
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

    QSize sizeHint() const override;

Q_SIGNALS:
    void pressed(QPoint pixel, Qt::MouseButton button);
    void released(QPoint pixel, Qt::MouseButton button);
    void moved(QPoint pixel, Qt::MouseButtons buttons);
    void keyPressed(int key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage m_image;
    QRgb m_background = 0xFF00FFFF;
    bool m_sizesToImage = false;
};

} // namespace winzarv
