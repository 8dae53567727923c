/*
 * Finds the smallest rectangle of opaque pixels in a picture file, cuts the picture to it and
 * replaces the file with the result. The bytes are read once and decoded as PNG or by the shared
 * picture decoder, and the same bytes later choose the encoder. The rectangle's top-left corner is
 * taken from the caller's offsets and from the PNG's own grAb offsets alike. Writing comes last,
 * so a failure to read, decode or encode leaves the file untouched.
 */
#include "wad/PictureFileCrop.h"

#include "platform/AtomicFile.h"
#include "platform/WholeFile.h"
#include "wad/PictureFile.h"
#include "wad/PngFile.h"

#include <cstring>
#include <QBuffer>

namespace winzarv {

namespace {

// Only the low 24 bits are compared, so the alpha byte of the transparent colour does not matter.
bool IsTransparent(QRgb pixel, QRgb transparent)
{
    return qAlpha(pixel) == 0 || (pixel & 0xFFFFFF) == (transparent & 0xFFFFFF);
}

// The image is saved without offsets, and PngWithGrab then inserts the grAb chunk into the
// finished bytes. Without a grab the bytes are returned as they are.
std::optional<QByteArray> EncodePng(const QImage& image, std::optional<QPoint> grab, QString* error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        *error = QStringLiteral("cannot encode the picture");
        return std::nullopt;
    }
    if (!grab)
        return bytes;
    return PngWithGrab(bytes, *grab, error);
}

// A palette PNG's table holds the file's own colours first, then fillers up
// to 256: the cropped file keeps only its own ones when no pixel uses more.
QImage TrimmedTable(QImage image, int paletteSize)
{
    // A paletteSize of 0 means the PNG was not indexed, and one that reaches colorCount leaves no
    // fillers to cut.
    if (image.format() != QImage::Format_Indexed8 || paletteSize <= 0 ||
        paletteSize >= image.colorCount())
        return image;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            if (row[x] >= paletteSize)
                return image;
    }
    image.setColorTable(image.colorTable().mid(0, paletteSize));
    return image;
}

// Pixels of alpha 0 in a file without alpha (a GIF read with its
// transparent index) are written in the transparent colour.
QImage KeyedImage(const QImage& image, QRgb transparent)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage keyed = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if (qAlpha(row[x]) == 0)
                row[x] = transparent | 0xFF000000;
    }
    return keyed.convertToFormat(QImage::Format_RGB32);
}

} // namespace

std::optional<QRect> OpaqueBounds(const QImage& image, QRgb transparent)
{
    // The bounds start inside out, so the first opaque pixel sets all four; right stays -1 when
    // there is none.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (IsTransparent(image.pixel(x, y), transparent))
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return std::nullopt;
    // Both corners are inclusive: left 2 and right 5 make a width of 4.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

std::optional<CropResult> CropPictureFile(const QString& path, QRgb transparent, QPoint offsets,
                                          QString* error, const QString& linkRoot)
{
    QByteArray bytes;
    if (const int code = ReadFileBytes(path, &bytes)) {
        *error = QStringLiteral("cannot open %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(code)));
        return std::nullopt;
    }
    const bool png = IsPngData(bytes);
    std::optional<PngImage> pngImage;
    QImage image;
    if (png) {
        QString why;
        pngImage = DecodePng(bytes, &why);
        if (!pngImage) {
            *error = QStringLiteral("%1: %2").arg(path, why);
            return std::nullopt;
        }
        image = pngImage->image;
    } else {
        std::optional<QImage> decoded = DecodePictureFile(bytes, path, error);
        if (!decoded)
            return std::nullopt;
        image = *decoded;
    }
    const std::optional<QRect> kept = OpaqueBounds(image, transparent);
    if (!kept) {
        *error = QStringLiteral("%1 has no opaque pixel: there is nothing to keep").arg(path);
        return std::nullopt;
    }
    CropResult result;
    result.kept = *kept;
    // With offsets (10, 20) and a kept corner at (3, 5), the new offsets are (7, 15).
    result.offsets = offsets - kept->topLeft();
    result.changed = *kept != image.rect();
    if (!result.changed)
        return result;

    const QImage cropped = image.copy(*kept);
    std::optional<QByteArray> out;
    QString why;
    if (png) {
        std::optional<QPoint> grab = pngImage->grab;
        // The chunk's own offsets are shifted by the cut; the caller's offsets are not written
        // here and may differ from them.
        if (grab)
            *grab -= kept->topLeft();
        out = EncodePng(TrimmedTable(cropped, pngImage->paletteSize), grab, &why);
    } else {
        // The decoder has already accepted these bytes, so what is neither GIF nor BMP is taken as
        // PPM.
        const PictureFormat format = bytes.startsWith("GIF8") ? PictureFormat::Gif
                                     : bytes.startsWith("BM") ? PictureFormat::Bmp
                                                              : PictureFormat::Ppm;
        out = EncodePictureFile(KeyedImage(cropped, transparent), format, &why);
    }
    if (!out) {
        *error = QStringLiteral("%1: %2").arg(path, why);
        return std::nullopt;
    }
    if (!AtomicFile::write(path, *out, error, linkRoot))
        return std::nullopt;
    return result;
}

} // namespace winzarv
