// Fuzz entry of the PNG reader (libpng): a PNG entry file read as a build
// reads it, then written as an extraction writes it and read back.

#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "wad/Palette.h"
#include "wad/PictureFile.h"
#include "wad/PngFile.h"

namespace winzarv::fuzz {

namespace {

// Larger pictures are only read: the round trip checks the same code.
constexpr int RoundTripSide = 320;

} // namespace

void FuzzPngFile(const QByteArray& data)
{
    QString error;
    const std::optional<PngImage> png = DecodePng(data, &error);
    if (!png) {
        FuzzCheck(!error.isEmpty(), "png", "an unreadable PNG file gets a message");
        return;
    }
    const QImage& image = png->image;
    FuzzCheck(!image.isNull() && image.width() > 0 && image.height() > 0 &&
                  image.width() <= MaxPictureSide && image.height() <= MaxPictureSide,
              "png", "a PNG file read is a picture of a size a WAD holds");
    if (image.width() > RoundTripSide || image.height() > RoundTripSide)
        return;
    const Palette palette = Palette::greyRamp();
    const QRgb transparent = qRgb(0, 255, 255);
    const int x = png->grab ? qBound(-32768, png->grab->x(), 32767) : 0;
    const int y = png->grab ? qBound(-32768, png->grab->y(), 32767) : 0;
    const DoomPicture picture =
        ImageToPicture(PngWithGamePalette(*png, palette), palette, transparent, x, y);
    const std::optional<QByteArray> written = EncodePngPicture(picture, palette, &error);
    FuzzCheck(written.has_value(), "png", "every picture can be written as PNG", error);
    const std::optional<PngImage> again = DecodePng(*written, &error);
    FuzzCheck(again.has_value(), "png", "a written PNG file reads back", error);
    FuzzCheck(again->grab == QPoint(x, y), "png", "grAb holds the offsets");
    const DoomPicture back =
        ImageToPicture(PngWithGamePalette(*again, palette), palette, transparent, x, y);
    FuzzCheck(back == picture, "png", "a written PNG file gives the same picture back");
}

} // namespace winzarv::fuzz
