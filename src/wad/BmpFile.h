#pragma once
// The BMP files of an extraction, written and read without QImage's general
// machinery: a WAD holds thousands of pictures, and finding an image handler,
// converting the image and growing a buffer for each one cost more than the
// rest of the work together.
//
// The files are the uncompressed forms QImage itself writes, byte for byte:
// 24 bits per pixel for a picture, 8 bits with the palette as colour table for
// a flat, rows from the bottom up, 100 pixels per inch. Reading takes those
// forms (also top-down); any other BMP is left to QImage.

#include "wad/Palette.h"
#include "wad/Picture.h"

#include <optional>
#include <QByteArray>
#include <QImage>

namespace winzarv {

// A picture as a true-colour BMP, transparent pixels in the transparent colour.
QByteArray EncodePictureBmp(const DoomPicture& picture, const Palette& palette, QRgb transparent);
// A flat (rows of 64 indices) as an 8-bit BMP whose colour table is the palette.
QByteArray EncodeFlatBmp(const QByteArray& flat, const Palette& palette);
// A BMP of 8 bits with a colour table (Format_Indexed8) or of 24 bits
// (Format_RGB32), uncompressed; nullopt for any other BMP, or one that is not
// whole.
std::optional<QImage> DecodeSimpleBmp(const QByteArray& bytes);
// A 24-bit file of those forms straight to a picture, as ImageToPicture
// makes it of the decoded image (a pixel of the transparent colour
// transparent, every other the palette's index of its colour or of the
// nearest), without the image between; nullopt for every other file.
std::optional<DoomPicture> DecodeSimpleBmpPicture(const QByteArray& bytes, const Palette& palette,
                                                  QRgb transparent, int leftOffset, int topOffset);
// EncodePicture of what DecodeSimpleBmpPicture reads, byte for byte, without
// the picture between (a build's pictures mostly come this way).
std::optional<QByteArray> EncodeSimpleBmpPicture(const QByteArray& bytes, const Palette& palette,
                                                 QRgb transparent, int leftOffset, int topOffset);

} // namespace winzarv
