#pragma once
// Textures of freedoom2.wad composed straight from the WAD: TEXTURE1 and
// PNAMES, the patches in the Doom picture format and the palette, drawn in
// patch order and clipped to the texture (Unofficial Doom Specs, "Textures").
// Nothing of the composer is used, so it can stand as the reference.

#include "wad/Palette.h"
#include "wad/Picture.h"
#include "wad/PictureFile.h"
#include "wad/TextureLump.h"
#include "wad/WadFile.h"

#include <optional>
#include <QHash>
#include <QImage>

namespace winzarv::testing {

struct FreedoomTextures
{
    WadFile wad;
    Palette palette = Palette::greyRamp();
    QStringList patchNames;
    QList<TextureLumpEntry> textures;
    QHash<QString, DoomPicture> pictures; // by patch name

    // nullopt with *error when the WAD or one of its lumps cannot be read.
    static std::optional<FreedoomTextures> load(const QString& wadPath, QString* error)
    {
        FreedoomTextures t;
        std::optional<WadFile> wad = WadFile::fromFile(wadPath, error);
        if (!wad)
            return std::nullopt;
        t.wad = *wad;
        const std::optional<QByteArray> playpal = t.wad.find(QStringLiteral("PLAYPAL"));
        const std::optional<QByteArray> pnames = t.wad.find(QStringLiteral("PNAMES"));
        const std::optional<QByteArray> texture1 = t.wad.find(QStringLiteral("TEXTURE1"));
        if (!playpal || !pnames || !texture1) {
            *error = QStringLiteral("PLAYPAL, PNAMES or TEXTURE1 missing");
            return std::nullopt;
        }
        std::optional<Palette> palette = Palette::fromPlaypal(*playpal, error);
        std::optional<QStringList> names = DecodePatchNames(*pnames, error);
        if (!palette || !names)
            return std::nullopt;
        t.palette = *palette;
        t.patchNames = *names;
        std::optional<QList<TextureLumpEntry>> textures =
            DecodeTextureLump(*texture1, int(names->size()), error);
        if (!textures)
            return std::nullopt;
        t.textures = *textures;
        for (const QString& name : t.patchNames) {
            const std::optional<QByteArray> data = t.wad.find(name);
            QString ignored;
            std::optional<DoomPicture> picture =
                data ? DecodePicture(*data, &ignored) : std::nullopt;
            if (picture)
                t.pictures.insert(name, *picture);
        }
        return t;
    }

    bool allPatchesKnown(const TextureLumpEntry& texture) const
    {
        for (const TexturePatch& p : texture.patches)
            if (p.patch < 0 || p.patch >= patchNames.size() ||
                !pictures.contains(patchNames.at(p.patch)))
                return false;
        return true;
    }

    // Writes the patches as BMP files (transparent pixels cyan) into `dir`,
    // the way the tool's patch extraction does; false when one cannot be written.
    bool writePatchFiles(const QString& dir, QRgb transparent) const
    {
        for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
            QString ignored;
            const QImage image = PictureToImage(it.value(), palette, transparent);
            if (!WritePictureFile(dir + QLatin1Char('/') + it.key() + QStringLiteral(".BMP"), image,
                                  PictureFormat::Bmp, &ignored))
                return false;
        }
        return true;
    }

    // With `holes` false every pixel of a patch is drawn, its transparent ones
    // in the background colour: what drawing without the mask would give.
    QImage compose(const TextureLumpEntry& texture, int width, int height, QRgb background,
                   bool holes = true) const
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(background);
        for (const TexturePatch& p : texture.patches) {
            const DoomPicture& picture = pictures.value(patchNames.at(p.patch));
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x) {
                    const int tx = p.x + x;
                    const int ty = p.y + y;
                    if (tx < 0 || ty < 0 || tx >= width || ty >= height)
                        continue;
                    if (picture.isOpaque(x, y))
                        image.setPixel(tx, ty, palette.colour(picture.pixel(x, y)) | 0xFF000000);
                    else if (!holes)
                        image.setPixel(tx, ty, background);
                }
        }
        return image;
    }
};

} // namespace winzarv::testing
