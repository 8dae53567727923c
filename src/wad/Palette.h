#pragma once
// The game's palette (the first of PLAYPAL's 14 palettes of 256 RGB
// triples) and the mapping of true colours to its indices.

#include <array>
#include <cstdint>
#include <optional>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRgb>
#include <QString>

namespace winzarv {

inline constexpr int PaletteColours = 256;
inline constexpr int PaletteBytes = 3 * PaletteColours;

class Palette
{
public:
    // From PLAYPAL's bytes (only the first palette is used).
    static std::optional<Palette> fromPlaypal(const QByteArray& data, QString* error);
    // A grey ramp, for tests and for WADs without a palette.
    static Palette greyRamp();

    QRgb colour(int index) const { return colours_.at(index); }
    // The index of exactly that colour (the lowest, when the palette holds
    // it twice), or else of the nearest one.
    uint8_t nearest(QRgb colour) const;
    bool contains(QRgb colour) const { return exact_.contains(colour & 0xFFFFFF); }
    // True when an indexed picture's colour table is this palette, so that
    // its indices can be taken as they are (PLAYPAL holds some colours
    // twice; only the index tells them apart).
    bool isColourTable(const QList<QRgb>& table) const;

private:
    void index();
    QList<QRgb> colours_;
    QHash<QRgb, uint8_t> exact_;
    mutable QHash<QRgb, uint8_t> cache_;
    // A small direct-mapped memo in front of the two tables: a build looks up
    // every pixel of every picture, mostly the same few colours.
    static constexpr int MemoSize = 4096;
    mutable std::array<uint32_t, MemoSize> memoColour_ = MemoEmpty();
    mutable std::array<uint8_t, MemoSize> memoIndex_{};
    static std::array<uint32_t, MemoSize> MemoEmpty()
    {
        std::array<uint32_t, MemoSize> empty;
        empty.fill(0xFFFFFFFFu); // no 24-bit colour has its top byte set
        return empty;
    }
};

} // namespace winzarv
