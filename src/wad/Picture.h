#pragma once
// Doom pictures (graphics, sprites, patches) and flats.
//
// Picture (Unofficial Doom Specs, "Pictures"): uint16 width, uint16 height,
// int16 left offset, int16 top offset, `width` uint32 column offsets from
// the start of the entry. A column is a list of posts ended by a byte 255:
// uint8 top row, uint8 length, an unused byte, `length` palette indices, an
// unused byte. Pixels outside every post are transparent.
//
// Tall patches (DeePsea's convention, read by the later engines): in a
// picture taller than 254 rows a post whose top row is not greater than the
// previous post's top row counts it relative to that previous top row.

#include <optional>
#include <QByteArray>
#include <QString>

namespace winzarv {

struct DoomPicture
{
    int width = 0;
    int height = 0;
    int leftOffset = 0;
    int topOffset = 0;
    QByteArray pixels; // width * height palette indices, row after row
    QByteArray opaque; // width * height, 1 where a post covers the pixel

    bool isOpaque(int x, int y) const { return opaque[y * width + x] != 0; }
    uint8_t pixel(int x, int y) const { return static_cast<uint8_t>(pixels[y * width + x]); }
    bool operator==(const DoomPicture& other) const = default;
};

// Largest picture side the readers accept; no engine draws larger ones.
inline constexpr int MaxPictureSide = 4096;

// Decodes a picture; nullopt with *error naming the fault (a column offset
// outside the entry, a post past the end of its column or of the entry, a
// column without its end byte).
std::optional<DoomPicture> DecodePicture(const QByteArray& data, QString* error);
// The strict test used to classify an entry as a picture: it decodes, its
// columns start after the column table, and its sizes and offsets are
// plausible.
bool LooksLikePicture(const QByteArray& data);
// Encodes a picture; posts of at most 254 rows, the tall-patch convention
// for pictures taller than 254 rows.
QByteArray EncodePicture(const DoomPicture& picture);
// The same of a picture held column by column: column x's rows at
// pixels + x * height and opaque + x * height (both width * height bytes).
QByteArray EncodePictureColumns(int width, int height, int leftOffset, int topOffset,
                                const char* pixels, const char* opaque);

inline constexpr int FlatSide = 64;
inline constexpr int FlatSize = FlatSide * FlatSide;

// A flat of any size as a picture without offsets, all pixels opaque: width
// 64, height size / 64 (64 x 128 flats exist). nullopt for a size that is
// not a whole number of 64-pixel rows.
std::optional<DoomPicture> FlatToPicture(const QByteArray& data);
QByteArray PictureToFlat(const DoomPicture& picture);

} // namespace winzarv
