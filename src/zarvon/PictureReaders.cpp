#include "platform/WholeFile.h"
#include "wad/BmpFile.h"
#include "wad/CutShort.h"
#include "wad/Palette.h"
#include "wad/Picture.h"
#include "wad/PictureFile.h"
#include "wad/PngFile.h"
#include "zarvon/RowJob.h"

#include <cstring>
#include <QFileInfo>
#include <QImage>

namespace winzarv {

bool NamesPngLump(const DirectiveEntry& entry)
{
    return QFileInfo(entry.file).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
}

namespace {

void KeepPng(RowJob* job, const QString& kind)
{
    const DirectiveEntry& entry = job->entry;
    QString error;
    const std::optional<QByteArray> read = ReadWhole(job->path, &error);
    if (!read) {
        job->error = QStringLiteral("%1: %2").arg(entry.name, error);
        return;
    }
    const QByteArray& bytes = *read;
    if (!IsPngData(bytes)) {
        job->error = QStringLiteral("%1: %2 is not a PNG file").arg(entry.name, job->path);
        return;
    }
    // A cut or broken file would reach the game as it is: it must decode.
    const std::optional<PngImage> png = DecodePng(bytes, &error);
    if (!png) {
        job->error = QStringLiteral("%1: %2: %3").arg(entry.name, job->path, error);
        return;
    }
    // The ports read the offsets of the grAb chunk: a row that says others
    // (or offsets for a file without the chunk) is told, one that says the
    // same is not.
    const bool otherX = entry.x != NoOffset && (!png->grab || png->grab->x() != entry.x);
    const bool otherY = entry.y != NoOffset && (!png->grab || png->grab->y() != entry.y);
    if (otherX || otherY)
        job->warnings << QStringLiteral("%1 %2: %3 goes into the WAD as it is; the offsets of its "
                                        "row are not used (%4)")
                             .arg(kind, entry.name, QFileInfo(job->path).fileName(),
                                  png->grab ? QStringLiteral("its grAb chunk holds others")
                                            : QStringLiteral("it has no grAb chunk"));
    job->data = bytes;
}

// The offset of the row, else of the PNG file's grAb chunk, else 0.
bool PictureOffset(int row, std::optional<int> grab, int* offset)
{
    *offset = row != NoOffset ? row : grab.value_or(0);
    return *offset >= -32768 && *offset <= 32767;
}

} // namespace

void ConvertPicture(RowJob* job, const Palette& palette, QRgb transparent, bool flat)
{
    const DirectiveEntry& entry = job->entry;
    if (job->keepPng) {
        KeepPng(job, flat ? QStringLiteral("flat") : QStringLiteral("picture"));
        return;
    }
    QString error;
    std::optional<QImage> image;
    std::optional<QPoint> grab;
    QByteArray bytes;
    int x = 0;
    int y = 0;
    const bool placed = PictureOffset(entry.x, std::nullopt, &x) &&
                        PictureOffset(entry.y, std::nullopt, &y);
    if (const int code = ReadFileBytes(job->path, &bytes)) {
        error = QStringLiteral("cannot open %1: %2")
                    .arg(job->path, QString::fromLocal8Bit(std::strerror(code)));
    } else if (IsPngData(bytes)) {
        if (const std::optional<PngImage> png = DecodePng(bytes, &error)) {
            image = PngWithGamePalette(*png, palette);
            grab = png->grab;
        } else {
            error = QStringLiteral("%1: %2").arg(job->path, error);
        }
    } else if (std::optional<QByteArray> encoded;
               !flat && placed && PictureFileCutShort(bytes).isEmpty() &&
               (encoded = EncodeSimpleBmpPicture(bytes, palette, transparent, x, y))) {
        // The BMP form an extraction writes, converted without a decoded
        // image or picture between.
        job->data = std::move(*encoded);
        return;
    } else {
        image = DecodePictureFile(bytes, job->path, &error);
    }
    if (!image) {
        job->error = QStringLiteral("%1: %2").arg(entry.name, error);
        return;
    }
    if (image->width() > MaxPictureSide || image->height() > MaxPictureSide) {
        job->error = QStringLiteral("%1: %2 is %3 x %4, larger than the %5 x %5 a picture may be")
                         .arg(job->line > 0 ? job->where() : entry.name, job->path,
                              QString::number(image->width()), QString::number(image->height()),
                              QString::number(MaxPictureSide));
        return;
    }
    if (flat) {
        if (image->width() != FlatSide || image->height() != FlatSide)
            job->warnings << QStringLiteral("flat %1 is %2 x %3, not 64 x 64")
                                 .arg(entry.name, QString::number(image->width()),
                                      QString::number(image->height()));
        // Flats have no transparent pixels: every colour maps to the palette.
        job->data = ImageToFlat(*image, palette);
        return;
    }
    if (!PictureOffset(entry.x, grab ? std::optional<int>(grab->x()) : std::nullopt, &x) ||
        !PictureOffset(entry.y, grab ? std::optional<int>(grab->y()) : std::nullopt, &y)) {
        job->error = QStringLiteral("%1: the offsets %2, %3 of %4 do not fit a picture")
                         .arg(entry.name, QString::number(x), QString::number(y), job->path);
        return;
    }
    // The row holds the entry's offsets; a PNG whose grAb says others is
    // told, so that the file's numbers are not lost without a word.
    if (grab && ((entry.x != NoOffset && entry.x != grab->x()) ||
                 (entry.y != NoOffset && entry.y != grab->y())))
        job->warnings << QStringLiteral("%1: the offsets %2 %3 of its row are used, not the "
                                        "offsets %4 %5 of the grAb chunk of %6")
                             .arg(entry.name, QString::number(x), QString::number(y),
                                  QString::number(grab->x()), QString::number(grab->y()),
                                  QFileInfo(job->path).fileName());
    const DoomPicture picture = ImageToPicture(*image, palette, transparent, x, y);
    image.reset(); // a big picture is held in one form at a time
    job->data = EncodePicture(picture);
}

} // namespace winzarv
