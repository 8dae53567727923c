#pragma once
// The game's palette (the first of PLAYPAL's 14 palettes of 256 RGB
// triples) and the mapping of true colours to its indices.

#include "wad/Rgb.h"

#include <array>
#include <cstdint>
#include <optional>
#include <QByteArray>
#include <QList>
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

    Rgb colour(int index) const { return colours_.at(index); }
    // The index of exactly that colour (the lowest, when the palette holds
    // it twice), or else of the nearest one. It changes nothing, so threads
    // converting pictures call it on one palette at once; the colours a
    // picture repeats are remembered by its PaletteMemo.
    uint8_t nearest(Rgb colour) const;
    bool contains(Rgb colour) const { return exactIndex(colour & 0xFFFFFF) >= 0; }
    // True when an indexed picture's colour table is this palette, so that
    // its indices can be taken as they are (PLAYPAL holds some colours
    // twice; only the index tells them apart).
    bool isColourTable(const QList<Rgb>& table) const;

private:
    void index();
    // The index of exactly that 24-bit colour, or -1.
    int exactIndex(Rgb key) const;
    QList<Rgb> colours_;
    // The palette's own colours in an open-addressed table: the lookup of
    // nearly every pixel of a build, and read-only once made, so that
    // threads converting pictures share it.
    static constexpr int ExactSlots = 4 * PaletteColours;
    std::array<uint32_t, ExactSlots> exactColour_ = MemoEmpty<ExactSlots>();
    std::array<uint8_t, ExactSlots> exactIndex_{};
    static constexpr uint32_t NoColour = 0xFFFFFFFFu; // no 24-bit colour has its top byte set
    template <int Size>
    static std::array<uint32_t, Size> MemoEmpty()
    {
        std::array<uint32_t, Size> empty;
        empty.fill(NoColour);
        return empty;
    }
    static size_t Slot(Rgb key, int size) { return (key * 2654435761u >> 20) % size; }
};

// The colours one picture has met so far, in a small table of its own in
// front of the palette's lookup: a picture mostly repeats a few dozen
// colours, which are then found without a call. One per picture (per
// thread); the palette is shared.
class PaletteMemo
{
public:
    explicit PaletteMemo(const Palette& palette) : palette_(palette) { colour_.fill(NoColour); }

    // Palette::nearest of the 24-bit colour key.
    uint8_t index(Rgb key)
    {
        const uint32_t slot = (key * 2654435761u) >> (32 - Bits);
        if (colour_[slot] != key) {
            colour_[slot] = key;
            index_[slot] = palette_.nearest(key);
        }
        return index_[slot];
    }

private:
    static constexpr int Bits = 10;
    static constexpr uint32_t NoColour = 0xFFFFFFFFu; // no 24-bit colour has its top byte set
    const Palette& palette_;
    std::array<uint32_t, 1 << Bits> colour_;
    std::array<uint8_t, 1 << Bits> index_{};
};

} // namespace winzarv
