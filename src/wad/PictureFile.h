#pragma once
// Picture files the entries are extracted to and built from: BMP and PPM
// (through QImage) and GIF (through giflib), all in true colour; a pixel of
// exactly the transparent colour is a transparent pixel of the picture.

#include "wad/FileFormats.h"
#include "wad/Palette.h"
#include "wad/Picture.h"

#include <optional>
#include <QImage>
#include <QString>

namespace winzarv {

// The bytes of the image's picture file. GIF holds at most 256 colours: a
// picture that uses all 256 of a palette and has transparent pixels does not
// fit, and the error says which formats hold it.
std::optional<QByteArray> EncodePictureFile(const QImage& image, PictureFormat format,
                                            QString* error);
// Writes the image (through a temporary file renamed into place).
bool WritePictureFile(const QString& path, const QImage& image, PictureFormat format,
                      QString* error);
// Reads any of the three formats, told apart by their content.
std::optional<QImage> ReadPictureFile(const QString& path, QString* error);
// The same from the bytes of the file at path (named in the errors).
std::optional<QImage> DecodePictureFile(const QByteArray& bytes, const QString& path,
                                        QString* error);

// A true-colour image, transparent pixels in the transparent colour.
QImage PictureToImage(const DoomPicture& picture, const Palette& palette, QRgb transparent);
// A flat as an indexed image whose colour table is the palette: BMP and GIF
// files keep its indices exactly (PPM keeps its colours).
QImage FlatToImage(const QByteArray& flat, const Palette& palette);
// The flat's palette indices, row after row: taken as they are from an
// indexed image of the palette, else every colour mapped to the palette.
QByteArray ImageToFlat(const QImage& image, const Palette& palette);
// Exact palette colours map to their index, others to the nearest colour;
// an indexed image of the palette keeps its indices.
DoomPicture ImageToPicture(const QImage& image, const Palette& palette, QRgb transparent,
                           int leftOffset, int topOffset);

} // namespace winzarv
