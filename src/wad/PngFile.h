#pragma once
// PNG picture files, read with libpng; written by this file itself (the
// chunks of the PNG specification around one zlib stream).
//
// Reading accepts every PNG colour type. A palette PNG keeps its indices and
// its colour table (tRNS alphas in the table), so that a file carrying the
// game palette gives its indices back exactly; every other file becomes
// QImage's ARGB32. The grAb chunk (two big-endian int32, x then y) holds the
// picture's offsets, as the source ports and the picture editors write it.
//
// Writing gives 8-bit palette PNGs with the 256 colours of the game
// palette; a picture with transparent pixels names one index it does not
// use as transparent through tRNS, and a picture that uses all 256 indices
// and still has transparent pixels is written as RGBA.

#include "wad/Palette.h"
#include "wad/Picture.h"

#include <optional>
#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>

namespace winzarv {

struct PngImage
{
    // Format_Indexed8 for a palette PNG: 256 colours, the file's own ones
    // first (paletteSize of them) with their tRNS alpha; otherwise
    // Format_ARGB32.
    QImage image;
    int paletteSize = 0;
    std::optional<QPoint> grab; // the grAb chunk's x and y
};

// True when the bytes start with the PNG signature.
bool IsPngData(const QByteArray& bytes);
// True when the file starts with the PNG signature.
bool IsPngFile(const QString& path);

// What the picture of a PNG file takes decoded, as RGBA, read from its
// header alone; 0 when it is not a PNG file. For weighing the work on it.
qint64 PngDecodedBytes(const QString& path);

// Decodes the whole file: a cut or broken file is an error (*error holds
// libpng's reason), never a picture filled in. So is a pixel whose palette
// index is past the file's colours, and a grAb chunk whose CRC does not
// match (offsets that cannot be trusted).
std::optional<PngImage> DecodePng(const QByteArray& bytes, QString* error);

// The image to convert with the game palette: a palette PNG whose colours
// are the palette's own (all 256, or the first ones) gets the palette's
// full colour table, so that ImageToPicture and ImageToFlat keep its
// indices; any other image is returned as it is.
QImage PngWithGamePalette(const PngImage& png, const Palette& palette);

// A picture as a PNG file with a grAb chunk holding its offsets.
std::optional<QByteArray> EncodePngPicture(const DoomPicture& picture, const Palette& palette,
                                           QString* error);
// The PNG file's bytes with a grAb chunk of these offsets in place of the
// one it had, if any; every other chunk stays as it was. nullopt with *error
// for bytes that are not a whole chunk stream of a PNG file.
std::optional<QByteArray> PngWithGrab(const QByteArray& bytes, QPoint offsets, QString* error);
// A flat (rows of 64 indices) as a palette PNG, without offsets.
std::optional<QByteArray> EncodePngFlat(const QByteArray& flat, const Palette& palette,
                                        QString* error);

} // namespace winzarv
