#pragma once
// The tests' palette. Header only: a test includes it by its relative path.

#include <QByteArray>

namespace winzarv::test {

// A PLAYPAL lump of fourteen copies of one palette in which every index has
// its own colour.
inline QByteArray TestPlaypal()
{
    QByteArray playpal;
    for (int i = 0; i < 256; ++i) {
        playpal.append(static_cast<char>(i));
        playpal.append(static_cast<char>(255 - i));
        playpal.append(static_cast<char>((i * 7) & 0xFF));
    }
    return playpal.repeated(14);
}

} // namespace winzarv::test
