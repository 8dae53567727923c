#pragma once
// Cropping a picture file to its opaque pixels while the picture keeps its
// place in the game: the offsets, measured from the picture's top-left
// corner, lose what was cut at the left and at the top.
//
// A pixel is transparent when it is of the transparent colour or has alpha 0
// (a PNG's or a GIF's transparent pixels). The file is written again in its
// own format (told by its content: BMP, GIF, PPM or PNG), through a
// temporary file renamed into place; a PNG keeps its palette and alphas, and
// its grAb chunk, when it has one, gets the new offsets.

#include <optional>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

namespace winzarv {

// The smallest rectangle that holds every opaque pixel; nullopt for a picture
// with none.
std::optional<QRect> OpaqueBounds(const QImage& image, QRgb transparent);

struct CropResult
{
    QRect kept;           // the part of the old picture the file now holds
    QPoint offsets;       // the given offsets less kept's top-left corner
    bool changed = false; // false: the file had no transparent border, and is untouched
};

// Crops the file at path. nullopt with *error when it cannot be read or
// written (it is then as it was), or holds no opaque pixel. With linkRoot
// given, a path that is a link leading out of that directory is replaced by
// the cropped file, never written through (AtomicFile).
std::optional<CropResult> CropPictureFile(const QString& path, QRgb transparent, QPoint offsets,
                                          QString* error, const QString& linkRoot = QString());

} // namespace winzarv
