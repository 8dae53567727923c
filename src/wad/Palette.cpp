/*
 * Turns palette bytes into 256 colours and maps any colour to a palette index. Both ways of making
 * a palette fill the colour list and then build a hash table over it, which the lookups need. A
 * lookup tries that table first and compares with the whole palette only when there is no exact
 * match.
 */
#include "wad/Palette.h"

#include "wad/ByteOrder.h"

namespace winzarv {

std::optional<Palette> Palette::fromPlaypal(const QByteArray& data, QString* error)
{
    // Longer data is accepted and the rest ignored; error is written only on failure.
    if (data.size() < PaletteBytes) {
        *error = QStringLiteral("PLAYPAL too short for a palette (%1 of %2 bytes)")
                     .arg(QString::number(data.size()), QString::number(PaletteBytes));
        return std::nullopt;
    }
    Palette palette;
    for (int i = 0; i < PaletteColours; ++i)
        palette.colours_.append(
            MakeRgb(ByteAt(data, 3 * i), ByteAt(data, 3 * i + 1), ByteAt(data, 3 * i + 2)));
    palette.index();
    return palette;
}

Palette Palette::greyRamp()
{
    Palette palette;
    for (int i = 0; i < PaletteColours; ++i)
        palette.colours_.append(MakeRgb(i, i, i));
    palette.index();
    return palette;
}

void Palette::index()
{
    // A colour the palette holds twice keeps its lowest index.
    for (int i = 0; i < PaletteColours; ++i) {
        const Rgb key = colours_.at(i) & 0xFFFFFF;
        // At most 256 colours go into 1024 slots, so free slots remain and the probing here and in
        // exactIndex comes to an end.
        size_t slot = Slot(key, ExactSlots);
        while (exactColour_[slot] != NoColour && exactColour_[slot] != key)
            slot = (slot + 1) % ExactSlots;
        if (exactColour_[slot] == NoColour) {
            exactColour_[slot] = key;
            exactIndex_[slot] = static_cast<uint8_t>(i);
        }
    }
}

// Follows the same probe path as index() until the colour or a free slot turns up. The key must
// have its top byte clear, or it could equal the mark of a free slot.
int Palette::exactIndex(Rgb key) const
{
    for (size_t slot = Slot(key, ExactSlots);; slot = (slot + 1) % ExactSlots) {
        if (exactColour_[slot] == key)
            return exactIndex_[slot];
        if (exactColour_[slot] == NoColour)
            return -1;
    }
}

bool Palette::isColourTable(const QList<Rgb>& table) const
{
    if (table.size() != PaletteColours)
        return false;
    for (int i = 0; i < PaletteColours; ++i) {
        if ((table.at(i) & 0xFFFFFF) != (colours_.at(i) & 0xFFFFFF))
            return false;
    }
    return true;
}

uint8_t Palette::nearest(Rgb colour) const
{
    const Rgb key = colour & 0xFFFFFF;
    if (const int exact = exactIndex(key); exact >= 0)
        return static_cast<uint8_t>(exact);
    // Weighted distance: the eye is most sensitive to green, least to blue.
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < PaletteColours; ++i) {
        const long dr = RedOf(colours_.at(i)) - RedOf(key);
        const long dg = GreenOf(colours_.at(i)) - GreenOf(key);
        const long db = BlueOf(colours_.at(i)) - BlueOf(key);
        // A difference of 2 costs 12 in red, 16 in green and 8 in blue.
        const long distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        // The strict comparison leaves a tie with the lowest index; -1 means nothing has been
        // measured yet.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

} // namespace winzarv
