/*
 * Builds a wall texture's picture from its placed patches and finds the columns that no patch
 * reaches. ComposeTexture paints actual pixels, while UncoveredColumns looks only at each patch's
 * X and width, so a column covered by a fully transparent patch still counts as covered. The
 * remaining functions test a texture's size and word the messages.
 */
#include "wad/TextureComposition.h"

#include <algorithm>
#include <QStringList>
#include <vector>

namespace winzarv {

DoomPicture ComposeTexture(int width, int height, const QList<PlacedPatch>& patches)
{
    DoomPicture texture;
    // Sizes out of range are clamped, not refused: without a TextureFitsPicture test beforehand, a
    // texture that is too large comes out cropped.
    texture.width = std::clamp(width, 1, MaxPictureSide);
    texture.height = std::clamp(height, 1, MaxPictureSide);
    const qsizetype size = qsizetype(texture.width) * texture.height;
    texture.pixels = QByteArray(size, '\0');
    texture.opaque = QByteArray(size, '\0');
    for (const PlacedPatch& placed : patches) {
        const DoomPicture* patch = placed.picture;
        if (!patch)
            continue;
        // The rows and columns of the patch that fall inside the texture.
        const int left = std::max(0, -placed.x);
        // For a texture 64 wide, a patch 32 wide at x 50 draws its columns 0 to 13, and one at x
        // -8 starts at its column 8. A patch wholly outside gets an empty range.
        const int right = std::min(patch->width, texture.width - placed.x);
        const int top = std::max(0, -placed.y);
        const int bottom = std::min(patch->height, texture.height - placed.y);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (!patch->isOpaque(x, y))
                    continue;
                // Pixels lie row by row. List order decides overlaps, as a later patch overwrites
                // the index set here.
                const qsizetype at = qsizetype(y + placed.y) * texture.width + x + placed.x;
                texture.pixels[at] = static_cast<char>(patch->pixel(x, y));
                texture.opaque[at] = 1;
            }
        }
    }
    return texture;
}

QList<ColumnSpan> UncoveredColumns(int width, const QList<PatchColumns>& patches)
{
    QList<ColumnSpan> spans;
    // A negative width would turn into a huge size_t below.
    if (width < 1)
        return spans;
    std::vector<bool> covered(static_cast<size_t>(width), false);
    for (const PatchColumns& patch : patches) {
        // Clipped to the texture, since the range indexes the vector; a negative patch width
        // covers nothing.
        const int from = std::max(0, patch.x);
        const int to = std::min(width, patch.x + std::max(0, patch.width));
        for (int x = from; x < to; ++x)
            covered[static_cast<size_t>(x)] = true;
    }
    for (int x = 0; x < width; ++x) {
        if (covered[static_cast<size_t>(x)])
            continue;
        // Extends the last span when this column follows it directly. With width 8 and patches
        // over columns 0 to 2 and 5 to 7, the result is the single span 3..4.
        if (!spans.isEmpty() && spans.last().last == x - 1)
            spans.last().last = x;
        else
            spans.append({x, x});
    }
    return spans;
}

QString UncoveredColumnsText(const QString& texture, const QList<ColumnSpan>& spans)
{
    QStringList parts;
    for (const ColumnSpan& span : spans)
        parts << (span.first == span.last ? QString::number(span.first)
                                          : QStringLiteral("%1..%2").arg(span.first).arg(span.last));
    // The singular wording needs one span of one column: 5..5 reads "column 5 is", but 64..127
    // reads "columns 64..127 are". The size test comes first so that first() is not called on an
    // empty list.
    return QStringLiteral("texture %1: column%2 %3 %4 covered by no patch; the engines draw %5 "
                          "as streaks of other memory (\"R_GenerateLookup: column without a "
                          "patch\")")
        .arg(texture, spans.size() == 1 && spans.first().first == spans.first().last
                          ? QString()
                          : QStringLiteral("s"),
             parts.join(QLatin1String(", ")),
             spans.size() == 1 && spans.first().first == spans.first().last
                 ? QStringLiteral("is")
                 : QStringLiteral("are"),
             spans.size() == 1 && spans.first().first == spans.first().last
                 ? QStringLiteral("it")
                 : QStringLiteral("them"));
}

bool TextureFitsPicture(int width, int height)
{
    return width >= 1 && height >= 1 && width <= MaxPictureSide && height <= MaxPictureSide;
}

QString TextureTooLargeText(const QString& texture, int width, int height)
{
    // Both %4 marks take the same argument, the largest side.
    return QStringLiteral("texture %1 is %2 x %3: a picture of a texture is made up to %4 x %4 "
                          "pixels; it is not written")
        .arg(texture, QString::number(width), QString::number(height),
             QString::number(MaxPictureSide));
}

} // namespace winzarv
