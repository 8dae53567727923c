#pragma once
// The picture box of the editors: a label that shows a bitmap file at its own
// size, one image pixel to one screen pixel.

#include <QSize>
#include <QString>

class QWidget;

namespace winzarv {

// Shows the bitmap of `file` and sets `current` to it; clears the picture and
// `current` when the file is missing or empty. A file that exists but cannot
// be read as a picture clears the box too and sets *error. Does nothing for a
// control that is not a label.
void ShowPicture(QWidget* picture, QString& current, const QString& file, QString* error = nullptr);

// The size of the picture shown, in screen pixels; with no picture, the size
// of the empty picture area.
QSize PictureSizeInPixels(QWidget* picture);

} // namespace winzarv
