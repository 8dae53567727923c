#include "editors/texture/TextureDrawing.h"

#include <algorithm>

namespace winzarv {

namespace {

// Whether two pixels have one colour: red, green and blue alike, whatever
// their alpha.
bool SameColour(QRgb a, QRgb b)
{
    return (a & 0x00FFFFFF) == (b & 0x00FFFFFF);
}

// Every pixel of the image in 32-bit ARGB replaced by change(pixel).
template <typename Change>
QImage ChangedPixels(const QImage& image, Change change)
{
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < argb.height(); ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(argb.scanLine(row));
        for (int col = 0; col < argb.width(); ++col)
            line[col] = change(line[col]);
    }
    return argb;
}

} // namespace

QImage ToTextureImage(const QImage& image)
{
    if (image.format() == QImage::Format_RGB32)
        return image;
    if (image.hasAlphaChannel()) {
        // Alpha plays no part in the mask method: keep the colour of every
        // pixel as it is and only make it opaque.
        return ChangedPixels(image, [](QRgb pixel) { return pixel | 0xFF000000; })
            .convertToFormat(QImage::Format_RGB32);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage KeyedTextureImage(const QImage& image, QRgb colour)
{
    return ChangedPixels(image,
                         [colour](QRgb pixel) {
                             return qAlpha(pixel) == 0 ? (colour | 0xFF000000)
                                                       : (pixel | 0xFF000000);
                         })
        .convertToFormat(QImage::Format_RGB32);
}

QImage ClearedOfColour(const QImage& image, QRgb colour)
{
    return ChangedPixels(image, [colour](QRgb pixel) {
        return SameColour(pixel, colour) ? QRgb(0) : pixel;
    });
}

void DrawTransparent(QImage& dest, const QImage& src, int x, int y, QRgb colour)
{
    if (dest.isNull() || src.isNull())
        return;
    const QImage source = ToTextureImage(src);
    // The part of the source that lands inside dest. 64-bit arithmetic keeps
    // positions far outside the texture from overflowing.
    const qint64 left = std::max<qint64>(0, -qint64(x));
    const qint64 top = std::max<qint64>(0, -qint64(y));
    const qint64 right = std::min<qint64>(source.width(), qint64(dest.width()) - x);
    const qint64 bottom = std::min<qint64>(source.height(), qint64(dest.height()) - y);
    if (left >= right || top >= bottom)
        return;
    for (qint64 row = top; row < bottom; ++row) {
        const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(int(row)));
        QRgb* out = reinterpret_cast<QRgb*>(dest.scanLine(int(row + y)));
        for (qint64 col = left; col < right; ++col) {
            const QRgb pixel = in[col];
            if (!SameColour(pixel, colour))
                out[col + x] = pixel | 0xFF000000;
        }
    }
}

} // namespace winzarv
