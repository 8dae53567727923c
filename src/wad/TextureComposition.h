#pragma once
// A wall texture drawn from its patches, as the engines compose it: each
// patch over the ones before, at its X and Y origin, clipped to the
// texture. The transparent pixels of a patch leave what lies under them; a
// pixel no patch covers stays transparent.

#include "wad/Picture.h"

#include <QList>
#include <QString>

namespace winzarv {

struct PlacedPatch
{
    const DoomPicture* picture = nullptr; // a patch that is missing draws nothing
    int x = 0;
    int y = 0;
};

// The texture as a picture of `width` x `height` (each from 1 to
// MaxPictureSide) without offsets.
DoomPicture ComposeTexture(int width, int height, const QList<PlacedPatch>& patches);

// The columns of a texture `width` wide that no patch covers, as ranges
// (first, last), given each patch's X and width. The engines draw such a
// column from whatever memory follows ("R_GenerateLookup: column without a
// patch"): streaks of colour.
struct ColumnSpan
{
    int first = 0;
    int last = 0;
    bool operator==(const ColumnSpan&) const = default;
};
struct PatchColumns
{
    int x = 0;
    int width = 0;
};
QList<ColumnSpan> UncoveredColumns(int width, const QList<PatchColumns>& patches);
// "TEXNAME: columns 64..127 are covered by no patch; the engines draw them
// as streaks of other memory", the same words in the tool and the composer.
QString UncoveredColumnsText(const QString& texture, const QList<ColumnSpan>& spans);

// The largest texture a picture of it is made of, for -texpng and the
// composer's export alike: the engines' textures may be up to 32767 wide,
// pictures of them are made up to MaxPictureSide (4096) a side.
bool TextureFitsPicture(int width, int height);
QString TextureTooLargeText(const QString& texture, int width, int height);

} // namespace winzarv
