#pragma once
// Doom pictures and entry bytes the tests make. Header only, on the WAD
// library: a test includes it by its relative path.

#include "wad/Picture.h"

#include <functional>
#include <QByteArray>

namespace winzarv::test {

// A picture of one palette index all over, every pixel opaque, offsets 0.
inline DoomPicture SolidPicture(int width, int height, int index)
{
    DoomPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels = QByteArray(width * height, static_cast<char>(index));
    picture.opaque = QByteArray(width * height, '\1');
    return picture;
}

// A picture whose pixel i has the index (seed + 3 i) mod 250, every pixel
// opaque, with a sprite's offsets (its middle column and its bottom row on
// the spot). Indices 250 to 255 are never used: a test may paint with them.
inline DoomPicture SeededPicture(int width, int height, int seed)
{
    DoomPicture picture;
    picture.width = width;
    picture.height = height;
    picture.leftOffset = width / 2;
    picture.topOffset = height - 1;
    picture.pixels = QByteArray(width * height, '\0');
    picture.opaque = QByteArray(width * height, '\1');
    for (int i = 0; i < width * height; ++i)
        picture.pixels[i] = static_cast<char>((seed + i * 3) % 250);
    return picture;
}

// A picture whose pixel i has the index firstIndex + i (mod 256), offsets 0,
// with a hole (transparent, index 0) at every pixel i where hole(i) holds.
inline DoomPicture IndexedPicture(int width, int height, int firstIndex,
                                  const std::function<bool(int)>& hole = {})
{
    DoomPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels = QByteArray(width * height, '\0');
    picture.opaque = QByteArray(width * height, '\0');
    for (int i = 0; i < width * height; ++i) {
        picture.opaque[i] = !hole || !hole(i);
        if (picture.opaque[i])
            picture.pixels[i] = static_cast<char>(firstIndex + i);
    }
    return picture;
}

// `count` bytes that differ from seed to seed: byte i is (i * seed + 17)
// mod 256.
inline QByteArray SeededBytes(int count, int seed)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(static_cast<char>((i * seed + 17) & 0xFF));
    return bytes;
}

} // namespace winzarv::test
