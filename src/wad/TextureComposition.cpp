#include "wad/TextureComposition.h"

#include <algorithm>

namespace winzarv {

DoomPicture ComposeTexture(int width, int height, const QList<PlacedPatch>& patches)
{
    DoomPicture texture;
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
        const int right = std::min(patch->width, texture.width - placed.x);
        const int top = std::max(0, -placed.y);
        const int bottom = std::min(patch->height, texture.height - placed.y);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (!patch->isOpaque(x, y))
                    continue;
                const qsizetype at = qsizetype(y + placed.y) * texture.width + x + placed.x;
                texture.pixels[at] = static_cast<char>(patch->pixel(x, y));
                texture.opaque[at] = 1;
            }
        }
    }
    return texture;
}

} // namespace winzarv
