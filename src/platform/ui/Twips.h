#pragma once
// Window layouts are kept in twips, as the windows were designed; at 96 dpi
// 15 twips make one pixel. Qt scales these logical pixels with the screen's
// device pixel ratio.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace winzarv {

constexpr int Twips(int twips)
{
    return (twips + 7) / 15;
}

inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

// Places a widget; a width or height of 0 keeps the widget's own.
inline void PlaceTwips(QWidget* widget, int left, int top, int width = 0, int height = 0)
{
    const QSize own = widget->sizeHint();
    widget->setGeometry(Twips(left), Twips(top), width > 0 ? Twips(width) : own.width(),
                        height > 0 ? Twips(height) : own.height());
}

// The windows were laid out for an 8-point dialog font.
inline void UseDialogFont(QWidget* window)
{
    QFont font = window->font();
    font.setPointSize(8);
    window->setFont(font);
}

} // namespace winzarv
