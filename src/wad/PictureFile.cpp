/*
 * Converts between the bytes of picture files, QImage, and Doom pictures and flats made of palette
 * indices. GIF goes through giflib, whose callbacks here read and write memory, while Qt encodes
 * BMP, PPM and PNG; decoding picks its reader by the leading bytes, not by the file's name. Images
 * then pass through the picture or flat conversions, which copy indices unchanged when the image's
 * colour table matches the palette and otherwise look up each colour. Encoders and decoders return
 * nullopt on failure, with the reason in *error.
 */
#include "wad/PictureFile.h"

#include "platform/AtomicFile.h"
#include "platform/WholeFile.h"
#include "wad/BmpFile.h"
#include "wad/CutShort.h"

#include <cstring>
#include <gif_lib.h>
#include <QBuffer>
#include <QFile>
#include <QHash>
#include <type_traits>
#include <vector>

namespace winzarv {

// The palette's colours go into QImage as they are.
static_assert(std::is_same_v<Rgb, QRgb>);

namespace {

struct GifOutput
{
    QByteArray bytes;
};

// giflib's write callback. It must return the number of bytes taken, since giflib treats any other
// count than the one it asked for as a failed write.
int WriteToBuffer(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<GifOutput*>(gif->UserData)
        ->bytes.append(reinterpret_cast<const char*>(data), length);
    return length;
}

struct GifInput
{
    const QByteArray* bytes;
    qsizetype pos = 0;
    bool ranOut = false; // a read wanted more than the file holds
};

// giflib's read callback. A request past the end is cut to what is left, which giflib sees as a
// failed read; ranOut then stays set, so that DecodeGif can tell a file cut short from a damaged
// one.
int ReadFromBuffer(GifFileType* gif, GifByteType* data, int length)
{
    GifInput* input = static_cast<GifInput*>(gif->UserData);
    const qsizetype available = qMin<qsizetype>(length, input->bytes->size() - input->pos);
    input->ranOut = input->ranOut || available < length;
    memcpy(data, input->bytes->constData() + input->pos, available);
    input->pos += available;
    return static_cast<int>(available);
}

// An indexed image keeps its colour table and indices.
bool IndexedRaster(const QImage& image, std::vector<GifColorType>& colours,
                   std::vector<GifByteType>& raster)
{
    // Refusing here, before anything is pushed, leaves the colour list empty for EncodeGif to fill
    // from the pixels. The caller must have sized the raster to width * height.
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() > 256)
        return false;
    for (const QRgb rgb : image.colorTable())
        colours.push_back(GifColorType{static_cast<GifByteType>(qRed(rgb)),
                                       static_cast<GifByteType>(qGreen(rgb)),
                                       static_cast<GifByteType>(qBlue(rgb))});
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            raster[size_t(y) * image.width() + x] =
                static_cast<GifByteType>(image.pixelIndex(x, y));
    return true;
}

QString GifTooManyColours()
{
    return QStringLiteral("the picture has more than 256 colours (all 256 of the palette and "
                          "the transparent one), which a GIF file cannot hold: BMP, PPM and PNG "
                          "files hold it (-bmp, -ppm, -png)");
}

// Gathers a colour map and one index per pixel, either straight from an indexed image or by
// numbering colours in the order they are first met, then has giflib write a single frame into
// memory.
std::optional<QByteArray> EncodeGif(const QImage& image, QString* error)
{
    QHash<QRgb, int> indexOf;
    std::vector<GifColorType> colours;
    std::vector<GifByteType> raster(size_t(image.width()) * image.height());
    const bool indexed = IndexedRaster(image, colours, raster);
    for (int y = 0; !indexed && y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The alpha is dropped before the lookup, so two pixels that differ only in alpha
            // share one entry of the map.
            const QRgb rgb = image.pixel(x, y) & 0xFFFFFF;
            auto it = indexOf.find(rgb);
            if (it == indexOf.end()) {
                // The 256th colour still gets index 255; one more would not fit the one-byte
                // index, so the image is refused rather than its colours merged.
                if (colours.size() == 256) {
                    *error = GifTooManyColours();
                    return std::nullopt;
                }
                it = indexOf.insert(rgb, static_cast<int>(colours.size()));
                colours.push_back(GifColorType{static_cast<GifByteType>(qRed(rgb)),
                                               static_cast<GifByteType>(qGreen(rgb)),
                                               static_cast<GifByteType>(qBlue(rgb))});
            }
            raster[size_t(y) * image.width() + x] = static_cast<GifByteType>(it.value());
        }
    }
    // A GIF colour map must have a power of two of entries, and GifMakeMapObject gives null for
    // any other count. Five colours, for instance, go 2, 4, 8, and the three spare entries are
    // black; 256 colours stay 256.
    int mapSize = 2;
    while (mapSize < static_cast<int>(colours.size()))
        mapSize *= 2;
    colours.resize(mapSize, GifColorType{0, 0, 0});
    ColorMapObject* map = GifMakeMapObject(mapSize, colours.data());
    GifOutput output;
    int code = 0;
    GifFileType* gif = EGifOpen(&output, WriteToBuffer, &code);
    bool ok = gif && map;
    if (ok) {
        EGifSetGifVersion(gif, true);
        // The map goes out once, with the screen description; the null colour map of the frame
        // makes it use that one. The rows must follow both descriptions, from top to bottom.
        ok = EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < image.height(); ++y)
            ok = EGifPutLine(gif, raster.data() + size_t(y) * image.width(), image.width()) ==
                 GIF_OK;
    }
    // Closing writes the GIF's end mark through the callback and frees gif, so it runs after a
    // failed step too, and its own failure makes the result unusable. The output is complete only
    // after this call.
    if (gif && EGifCloseFile(gif, &code) != GIF_OK)
        ok = false;
    GifFreeMapObject(map);
    if (!ok) {
        *error = QStringLiteral("cannot encode the GIF picture");
        return std::nullopt;
    }
    return output.bytes;
}

// Only the first graphics control block that can be read counts, even if it names no transparent
// colour; a frame without such a block has none either.
int TransparentIndex(const SavedImage& image)
{
    for (int i = 0; i < image.ExtensionBlockCount; ++i) {
        GraphicsControlBlock block;
        if (image.ExtensionBlocks[i].Function == GRAPHICS_EXT_FUNC_CODE &&
            DGifExtensionToGCB(image.ExtensionBlocks[i].ByteCount, image.ExtensionBlocks[i].Bytes,
                               &block) == GIF_OK)
            return block.TransparentColor;
    }
    return NO_TRANSPARENT_COLOR;
}

// Keeps the frame's indices and colour table instead of flattening them to RGB, so that
// ImageToPicture and ImageToFlat can copy the indices when the table is the palette's.
QImage IndexedGifImage(const SavedImage& frame, const ColorMapObject& map)
{
    const GifImageDesc& desc = frame.ImageDesc;
    QImage image(desc.Width, desc.Height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < map.ColorCount && i < 256; ++i)
        table << qRgb(map.Colors[i].Red, map.Colors[i].Green, map.Colors[i].Blue);
    while (table.size() < 256)
        table << qRgb(0, 0, 0);
    // A GIF's colour map has a power of two of entries: a 256-colour palette
    // fills it exactly.
    image.setColorTable(table.mid(0, qMax<qsizetype>(map.ColorCount, 1)));
    for (int y = 0; y < desc.Height; ++y)
        for (int x = 0; x < desc.Width; ++x) {
            const int index = frame.RasterBits[size_t(y) * desc.Width + x];
            // An index beyond the map has no colour of its own and becomes entry 0. With a
            // 4-colour map, index 3 is kept and index 4 turns into 0.
            image.setPixel(x, y, index < map.ColorCount ? index : 0);
        }
    return image;
}

// Decodes the first frame only, at the frame's own size and not the screen's. Without a
// transparent index the result is an indexed image; with one it is ARGB32, where alpha 0 marks the
// clear pixels.
std::optional<QImage> DecodeGif(const QByteArray& bytes, QString* error)
{
    GifInput input{&bytes};
    int code = 0;
    GifFileType* gif = DGifOpen(&input, ReadFromBuffer, &code);
    // giflib reads what it is given: a read past the end is a file cut
    // short, not one to fill in.
    const QString cut =
        QStringLiteral("cut short: the GIF file ends inside its header or pictures");
    if (!gif) {
        *error = input.ranOut ? cut
                              : QStringLiteral("not a readable GIF file (%1)")
                                    .arg(QString::fromUtf8(GifErrorString(code)));
        return std::nullopt;
    }
    std::optional<QImage> result;
    // DGifSlurp reads the whole file, later frames included, so a fault in one of those fails the
    // decoding as well.
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        *error = input.ranOut ? cut
                              : QStringLiteral("cannot decode the GIF file (%1)")
                                    .arg(QString::fromUtf8(GifErrorString(gif->Error)));
    } else {
        const SavedImage& frame = gif->SavedImages[0];
        const GifImageDesc& desc = frame.ImageDesc;
        // A frame's own colour map takes precedence over the one shared by the whole file; either
        // may be absent.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (!map || desc.Width <= 0 || desc.Height <= 0) {
            *error = QStringLiteral("GIF file without colours or pixels");
        } else {
            const int transparent = TransparentIndex(frame);
            if (transparent == NO_TRANSPARENT_COLOR) {
                // The frame and its map belong to gif, so the image must be built before gif is
                // closed. This path returns early and therefore closes it itself.
                result = IndexedGifImage(frame, *map);
                DGifCloseFile(gif, &code);
                return result;
            }
            // DGifSlurp has put the rows of an interlaced image in order.
            QImage image(desc.Width, desc.Height, QImage::Format_ARGB32);
            for (int r = 0; r < desc.Height; ++r) {
                for (int x = 0; x < desc.Width; ++x) {
                    const int index = frame.RasterBits[size_t(r) * desc.Width + x];
                    // The pixel starts out clear and stays so for the transparent index and for an
                    // index beyond the map, unlike in IndexedGifImage, where the latter takes
                    // entry 0.
                    QRgb rgb = qRgba(0, 0, 0, 0);
                    if (index != transparent && index < map->ColorCount)
                        rgb = qRgb(map->Colors[index].Red, map->Colors[index].Green,
                                   map->Colors[index].Blue);
                    image.setPixel(x, r, rgb);
                }
            }
            result = image;
        }
    }
    DGifCloseFile(gif, &code);
    return result;
}

} // namespace

std::optional<QByteArray> EncodePictureFile(const QImage& image, PictureFormat format,
                                            QString* error)
{
    if (format == PictureFormat::Gif)
        return EncodeGif(image, error);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An indexed BMP keeps its table and indices, so reading it back need not match colours again.
    // The other cases become 24-bit RGB, which drops any alpha.
    const bool keepIndexed =
        format == PictureFormat::Bmp && image.format() == QImage::Format_Indexed8;
    const QImage out = keepIndexed ? image : image.convertToFormat(QImage::Format_RGB888);
    const char* type = format == PictureFormat::Bmp   ? "BMP"
                       : format == PictureFormat::Png ? "PNG"
                                                      : "PPM";
    if (!out.save(&buffer, type)) {
        *error = QStringLiteral("cannot encode the picture");
        return std::nullopt;
    }
    return bytes;
}

bool WritePictureFile(const QString& path, const QImage& image, PictureFormat format,
                      QString* error)
{
    // Encoding ends in memory before the path is touched, so a picture that cannot be encoded
    // leaves an existing file as it was.
    const std::optional<QByteArray> bytes = EncodePictureFile(image, format, error);
    if (!bytes) {
        *error = QStringLiteral("%1: %2").arg(path, *error);
        return false;
    }
    return AtomicFile::write(path, *bytes, error);
}

std::optional<QImage> ReadPictureFile(const QString& path, QString* error)
{
    QByteArray bytes;
    // A nonzero code is an errno value, which strerror turns into the system's own words.
    if (const int code = ReadFileBytes(path, &bytes)) {
        *error = QStringLiteral("cannot open %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(code)));
        return std::nullopt;
    }
    return DecodePictureFile(bytes, path, error);
}

// The path serves only the messages; the bytes decide the format. The cut-short test comes first,
// so a truncated file is reported as such before a decoder gets to see it.
std::optional<QImage> DecodePictureFile(const QByteArray& bytes, const QString& path,
                                        QString* error)
{
    if (const QString cut = PictureFileCutShort(bytes); !cut.isEmpty()) {
        *error = QStringLiteral("%1: %2").arg(path, cut);
        return std::nullopt;
    }
    if (bytes.startsWith("GIF8")) {
        QString why;
        std::optional<QImage> image = DecodeGif(bytes, &why);
        if (!image)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return image;
    }
    // The simple BMP reader gets the first try; when it returns nothing, the bytes go on to Qt,
    // which handles BMP and PPM below.
    if (std::optional<QImage> simple = DecodeSimpleBmp(bytes))
        return simple;
    // The format is named to Qt explicitly, by signature. Bytes with another start, PNG's among
    // them, leave it null and end in the error.
    const char* format = nullptr;
    if (bytes.startsWith("BM"))
        format = "BMP";
    else if (bytes.startsWith("P6") || bytes.startsWith("P3"))
        format = "PPM";
    QImage image;
    if (!format || !image.loadFromData(bytes, format) || image.isNull()) {
        *error = QStringLiteral("%1 is not a readable BMP, GIF or PPM picture").arg(path);
        return std::nullopt;
    }
    return image;
}

// Pixels outside every post are painted in the transparent colour. ImageToPicture reverses this by
// comparing colours, so an opaque pixel of exactly that colour would come back as transparent; the
// colour should be one the palette lacks.
QImage PictureToImage(const DoomPicture& picture, const Palette& palette, QRgb transparent)
{
    QImage image(picture.width, picture.height, QImage::Format_RGB888);
    // Row by row into the image's own bytes (R, G, B): setPixel per pixel
    // costs more than the rest of an extraction together.
    for (int y = 0; y < picture.height; ++y) {
        // Each row is fetched anew because QImage pads its rows to 4 bytes: 5 pixels take 15
        // bytes, but the next row starts at 16.
        uchar* row = image.scanLine(y);
        for (int x = 0; x < picture.width; ++x) {
            const QRgb rgb =
                picture.isOpaque(x, y) ? palette.colour(picture.pixel(x, y)) : transparent;
            row[3 * x] = static_cast<uchar>(qRed(rgb));
            row[3 * x + 1] = static_cast<uchar>(qGreen(rgb));
            row[3 * x + 2] = static_cast<uchar>(qBlue(rgb));
        }
    }
    return image;
}

// Starts with every pixel transparent and index 0, then fills in those that are neither clear nor
// of the transparent colour. The indexed path copies indices; the other finds an index for each
// colour.
DoomPicture ImageToPicture(const QImage& image, const Palette& palette, QRgb transparent,
                           int leftOffset, int topOffset)
{
    DoomPicture picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.leftOffset = leftOffset;
    picture.topOffset = topOffset;
    const qsizetype area = qsizetype(picture.width) * picture.height;
    picture.pixels = QByteArray(area, '\0');
    picture.opaque = QByteArray(area, '\0');
    // Indices may be copied only if the image's table is the palette itself; with another table
    // the same numbers would mean other colours, so such an image takes the conversion to ARGB32
    // below.
    const bool indexed =
        image.format() == QImage::Format_Indexed8 && palette.isColourTable(image.colorTable());
    // RGB32 pixels read as ARGB32 ones whose alpha is full.
    const bool direct = indexed || image.format() == QImage::Format_RGB32 ||
                        image.format() == QImage::Format_ARGB32;
    const QImage rgb = direct ? image : image.convertToFormat(QImage::Format_ARGB32);
    const QList<QRgb> table = indexed ? rgb.colorTable() : QList<QRgb>();
    char* pixels = picture.pixels.data();
    char* opaque = picture.opaque.data();
    // Colours are compared without their alpha, so 0xFF00FFFF and 0x0000FFFF name the same
    // transparent colour.
    const QRgb clear = transparent & 0xFFFFFF;
    if (indexed) {
        // An indexed image here has the 256 colours of the palette, so every
        // byte is a valid index.
        const QRgb* colours = table.constData();
        for (int y = 0; y < picture.height; ++y) {
            const uchar* indices = rgb.constScanLine(y);
            const qsizetype start = qsizetype(y) * picture.width;
            for (int x = 0; x < picture.width; ++x) {
                const QRgb pixel = colours[indices[x]];
                // A fully transparent pixel of a file with an alpha channel
                // (a GIF's transparent index) counts as the transparent colour.
                if (qAlpha(pixel) == 0 || (pixel & 0xFFFFFF) == clear)
                    continue;
                // The index itself is stored, not one found from the colour, so palette entries
                // that share a colour stay distinct.
                pixels[start + x] = static_cast<char>(indices[x]);
                opaque[start + x] = 1;
            }
        }
        return picture;
    }
    PaletteMemo memo(palette);
    for (int y = 0; y < picture.height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const qsizetype start = qsizetype(y) * picture.width;
        for (int x = 0; x < picture.width; ++x) {
            const QRgb pixel = row[x];
            const QRgb key = pixel & 0xFFFFFF;
            if (qAlpha(pixel) == 0 || key == clear)
                continue;
            pixels[start + x] = static_cast<char>(memo.index(key));
            opaque[start + x] = 1;
        }
    }
    return picture;
}

QImage FlatToImage(const QByteArray& flat, const Palette& palette)
{
    // Whole rows only: 4096 bytes give 64 rows and 8192 give 128, while bytes left over after the
    // last full row are not drawn.
    const int height = static_cast<int>(flat.size() / FlatSide);
    QImage image(FlatSide, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < PaletteColours; ++i)
        table << palette.colour(i);
    image.setColorTable(table);
    for (int y = 0; y < height; ++y)
        memcpy(image.scanLine(y), flat.constData() + qsizetype(y) * FlatSide, FlatSide);
    return image;
}

// Packs the rows one after another without padding. A flat has no transparency, so alpha is
// ignored and each pixel gets an index. The width is taken from the image and not checked here; a
// caller that needs 64-pixel rows must see to that.
QByteArray ImageToFlat(const QImage& image, const Palette& palette)
{
    const bool indexed =
        image.format() == QImage::Format_Indexed8 && palette.isColourTable(image.colorTable());
    const QImage rgb = indexed || image.format() == QImage::Format_RGB32 ||
                               image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    // The bytes may start uninitialized because both branches below write every byte of each row.
    QByteArray pixels(qsizetype(width) * rgb.height(), Qt::Uninitialized);
    char* out = pixels.data();
    PaletteMemo memo(palette);
    // The output pointer moves on in the loop header so that the indexed branch, which leaves by
    // continue, advances it too.
    for (int y = 0; y < rgb.height(); ++y, out += width) {
        if (indexed) {
            std::memcpy(out, rgb.constScanLine(y), static_cast<size_t>(width));
            continue;
        }
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // Neighbouring pixels mostly share their colour: the last lookup is kept.
        QRgb last = 0;
        uint8_t index = 0;
        for (int x = 0; x < width; ++x) {
            // The first pixel of a row is looked up regardless: last starts as 0, so a black pixel
            // there would otherwise match it and take index 0 without a lookup. The mask keeps a
            // change in alpha alone from causing a new one.
            if (x == 0 || ((row[x] ^ last) & 0xFFFFFF) != 0) {
                last = row[x];
                index = memo.index(last & 0xFFFFFF);
            }
            out[x] = static_cast<char>(index);
        }
    }
    return pixels;
}

} // namespace winzarv
