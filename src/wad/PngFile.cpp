#include "wad/PngFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <QFile>
#include <vector>
#include <zlib.h>

namespace winzarv {

namespace {

constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr png_byte GrabName[5] = {'g', 'r', 'A', 'b', '\0'};

// libpng reports its errors here: the message is kept and the decoder or
// encoder jumps back to its setjmp, where it gives up.
struct PngErrors
{
    char message[256] = {};
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message)
{
    PngErrors* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
    std::snprintf(errors->message, sizeof errors->message, "%s", message ? message : "error");
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

struct ReadSource
{
    const png_byte* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

void ReadBytes(png_structp png, png_bytep out, size_t length)
{
    ReadSource* source = static_cast<ReadSource*>(png_get_io_ptr(png));
    if (source->size - source->pos < length)
        png_error(png, "the file ends before its picture does");
    memcpy(out, source->data + source->pos, length);
    source->pos += length;
}

void WriteBytes(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

void FlushNothing(png_structp) {}

int32_t BigEndian32(const png_byte* p)
{
    return static_cast<int32_t>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) |
                                (uint32_t(p[2]) << 8) | uint32_t(p[3]));
}

void PutBigEndian32(png_byte* p, int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    p[0] = static_cast<png_byte>(v >> 24);
    p[1] = static_cast<png_byte>(v >> 16);
    p[2] = static_cast<png_byte>(v >> 8);
    p[3] = static_cast<png_byte>(v);
}

// What the decoder learns, filled between setjmp and the end of reading:
// nothing here is a local of the function that calls setjmp.
struct Decoded
{
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool indexed = false;
    QImage image; // decoded into: Format_Indexed8 or Format_ARGB32
    std::vector<png_bytep> rows;
    std::vector<QRgb> table;
    bool hasGrab = false;
    int32_t grabX = 0;
    int32_t grabY = 0;
    bool tooLarge = false;
};

void TakeGrab(png_structp png, png_infop info, Decoded* out)
{
    png_unknown_chunkp chunks = nullptr;
    const int count = png_get_unknown_chunks(png, info, &chunks);
    for (int i = 0; i < count; ++i) {
        if (memcmp(chunks[i].name, GrabName, 4) == 0 && chunks[i].size >= 8 && !out->hasGrab) {
            out->hasGrab = true;
            out->grabX = BigEndian32(chunks[i].data);
            out->grabY = BigEndian32(chunks[i].data + 4);
        }
    }
}

// The libpng calls of a decode. Returns false when libpng gave up; the
// reason is in errors->message.
bool RunDecode(png_structp png, png_infop info, png_infop end, ReadSource* source, Decoded* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, source, ReadBytes);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, GrabName, 1);
    png_set_user_limits(png, 1u << 16, 1u << 16);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_set_chunk_cache_max(png, 1000);
    png_read_info(png, info);
    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    if (out->width > png_uint_32(MaxPictureSide) || out->height > png_uint_32(MaxPictureSide)) {
        out->tooLarge = true;
        return false;
    }
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    out->indexed = colourType == PNG_COLOR_TYPE_PALETTE;
    if (out->indexed) {
        png_colorp colours = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &colours, &count);
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        png_color_16p unusedColour = nullptr;
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_get_tRNS(png, info, &alphas, &alphaCount, &unusedColour);
        for (int i = 0; i < count && i < 256; ++i)
            out->table.push_back(qRgba(colours[i].red, colours[i].green, colours[i].blue,
                                       i < alphaCount ? alphas[i] : 255));
        if (depth < 8)
            png_set_packing(png);
    } else {
        png_set_expand(png); // grey below 8 bits to 8, tRNS to an alpha channel
        png_set_strip_16(png);
        if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(png);
            // QImage's ARGB32 pixels, which the conversions read without a copy:
            // one 32-bit word of alpha, red, green and blue.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        png_set_bgr(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
#else
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
        png_set_swap_alpha(png);
#endif
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const size_t wanted = out->indexed ? size_t(out->width) : size_t(out->width) * 4;
    if (rowBytes != wanted)
        png_error(png, "unexpected row layout");
    // Straight into the image: a big picture is held once, not twice.
    out->image = QImage(int(out->width), int(out->height),
                        out->indexed ? QImage::Format_Indexed8 : QImage::Format_ARGB32);
    if (out->image.isNull())
        png_error(png, "not enough memory for the picture");
    out->rows.resize(out->height);
    for (png_uint_32 y = 0; y < out->height; ++y)
        out->rows[y] = out->image.scanLine(int(y));
    png_read_image(png, out->rows.data());
    png_read_end(png, end);
    TakeGrab(png, info, out);
    TakeGrab(png, end, out);
    return true;
}

// The chunk whose length runs past the end of the file, if any. libpng
// takes room for a text chunk as long as its length says before it reads
// it: a cut or damaged file of a few bytes could ask for 2 GB.
QString ChunkPastTheEnd(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const png_byte*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    for (size_t pos = 8; pos + 8 <= size;) {
        const size_t length = size_t(uint32_t(BigEndian32(data + pos)));
        QString type = QString::fromLatin1(bytes.mid(qsizetype(pos) + 4, 4));
        // Chunk types are four letters; anything else is shown as "?".
        for (QChar& c : type) {
            if (!c.isLetter() || c.unicode() > 0x7F)
                c = QLatin1Char('?');
        }
        if (length > size - pos - 8 || size - pos - 8 - length < 4)
            return type;
        if (type == QLatin1String("IEND"))
            break;
        pos += 12 + length;
    }
    return QString();
}

// The first grAb chunk whose CRC does not match its bytes: its offsets
// cannot be trusted. Called once the chunks are known to end in the file.
bool DamagedGrab(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const png_byte*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    for (size_t pos = 8; pos + 12 <= size;) {
        const size_t length = size_t(uint32_t(BigEndian32(data + pos)));
        if (length > size - pos - 12)
            break;
        if (memcmp(data + pos + 4, GrabName, 4) == 0) {
            const uLong crc = crc32(crc32(0L, Z_NULL, 0), data + pos + 4, uInt(length + 4));
            return uint32_t(crc) != uint32_t(BigEndian32(data + pos + 8 + length));
        }
        if (memcmp(data + pos + 4, "IEND", 4) == 0 || memcmp(data + pos + 4, "IDAT", 4) == 0)
            break;
        pos += 12 + length;
    }
    return false;
}

} // namespace

bool IsPngData(const QByteArray& bytes)
{
    return bytes.size() >= 8 && memcmp(bytes.constData(), Signature, 8) == 0;
}

qint64 PngDecodedBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(24);
    if (head.size() < 24 || !IsPngData(head) || head.mid(12, 4) != "IHDR")
        return 0;
    const auto* data = reinterpret_cast<const png_byte*>(head.constData());
    return qint64(uint32_t(BigEndian32(data + 16))) * qint64(uint32_t(BigEndian32(data + 20))) * 4;
}

bool IsPngFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && IsPngData(file.read(8));
}

std::optional<PngImage> DecodePng(const QByteArray& bytes, QString* error)
{
    if (!IsPngData(bytes)) {
        *error = QStringLiteral("not a PNG file");
        return std::nullopt;
    }
    const QString pastTheEnd = ChunkPastTheEnd(bytes);
    if (!pastTheEnd.isEmpty()) {
        *error = QStringLiteral("cut or broken PNG file (its %1 chunk runs past the end)")
                     .arg(pastTheEnd);
        return std::nullopt;
    }
    // Offsets that are not what was written would misplace the picture in
    // the game with no word: the file is refused, to be saved again.
    if (DamagedGrab(bytes)) {
        *error = QStringLiteral("broken PNG file: its grAb chunk (the picture's offsets) is "
                                "damaged (bad CRC)");
        return std::nullopt;
    }
    PngErrors errors;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    png_infop end = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || !end) {
        png_destroy_read_struct(&png, &info, &end);
        *error = QStringLiteral("cannot start the PNG reader");
        return std::nullopt;
    }
    ReadSource source{reinterpret_cast<const png_byte*>(bytes.constData()), size_t(bytes.size())};
    Decoded decoded;
    const bool ok = RunDecode(png, info, end, &source, &decoded);
    png_destroy_read_struct(&png, &info, &end);
    if (decoded.tooLarge) {
        *error = QStringLiteral("%1 x %2 is too large for a picture")
                     .arg(QString::number(decoded.width), QString::number(decoded.height));
        return std::nullopt;
    }
    if (!ok) {
        *error =
            QStringLiteral("cut or broken PNG file (%1)").arg(QString::fromUtf8(errors.message));
        return std::nullopt;
    }
    if (decoded.width == 0 || decoded.height == 0) {
        *error = QStringLiteral("PNG file without pixels");
        return std::nullopt;
    }
    PngImage result;
    if (decoded.indexed) {
        QList<QRgb> table(decoded.table.begin(), decoded.table.end());
        result.paletteSize = static_cast<int>(table.size());
        // An index past the file's colours has no colour: the file is broken.
        if (result.paletteSize < 256) {
            for (int y = 0; y < decoded.image.height(); ++y) {
                const uchar* line = decoded.image.constScanLine(y);
                for (int x = 0; x < decoded.image.width(); ++x) {
                    if (line[x] >= result.paletteSize) {
                        *error =
                            QStringLiteral("broken PNG file: pixel %1, %2 has colour %3, "
                                           "past the %4 colours of its palette (PLTE)")
                                .arg(QString::number(x), QString::number(y),
                                     QString::number(line[x]), QString::number(result.paletteSize));
                        return std::nullopt;
                    }
                }
            }
        }
        while (table.size() < 256)
            table << qRgb(0, 0, 0);
        decoded.image.setColorTable(table);
    }
    result.image = std::move(decoded.image);
    if (decoded.hasGrab)
        result.grab = QPoint(decoded.grabX, decoded.grabY);
    return result;
}

QImage PngWithGamePalette(const PngImage& png, const Palette& palette)
{
    if (png.image.format() != QImage::Format_Indexed8 || png.paletteSize == 0)
        return png.image;
    QList<QRgb> table = png.image.colorTable();
    for (int i = 0; i < png.paletteSize; ++i) {
        if ((table.at(i) & 0xFFFFFF) != (palette.colour(i) & 0xFFFFFF))
            return png.image;
    }
    for (int i = png.paletteSize; i < PaletteColours; ++i)
        table[i] = palette.colour(i) | 0xFF000000u;
    QImage image = png.image;
    image.setColorTable(table);
    return image;
}

namespace {

struct EncodeInput
{
    int width = 0;
    int height = 0;
    bool rgba = false;
    const std::vector<png_byte>* pixels = nullptr; // indices, or RGBA
    const png_color* colours = nullptr;            // 256 when indexed
    int transparentIndex = -1;
    bool hasGrab = false;
    int32_t grabX = 0;
    int32_t grabY = 0;
};

bool RunEncode(png_structp png, png_infop info, const EncodeInput& in, QByteArray* out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, WriteBytes, FlushNothing);
    // Runs of one index are what a picture of the game holds: run-length
    // matching compresses them nearly as well as the default search, at
    // half its time. It uses no hash table, so zlib's smaller memory level
    // only makes its blocks shorter (which fit the pictures slightly better)
    // and spares clearing 64 KB for every file.
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_mem_level(png, 5);
    png_set_IHDR(png, info, png_uint_32(in.width), png_uint_32(in.height), 8,
                 in.rgba ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!in.rgba) {
        png_set_PLTE(png, info, in.colours, PaletteColours);
        if (in.transparentIndex >= 0) {
            png_byte alphas[PaletteColours];
            memset(alphas, 255, sizeof alphas);
            alphas[in.transparentIndex] = 0;
            png_set_tRNS(png, info, alphas, in.transparentIndex + 1, nullptr);
        }
    }
    png_byte grab[8];
    png_unknown_chunk chunk;
    if (in.hasGrab) {
        PutBigEndian32(grab, in.grabX);
        PutBigEndian32(grab + 4, in.grabY);
        memset(&chunk, 0, sizeof chunk);
        memcpy(chunk.name, GrabName, 5);
        chunk.data = grab;
        chunk.size = sizeof grab;
        chunk.location = PNG_HAVE_IHDR;
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, GrabName, 1);
        png_set_unknown_chunks(png, info, &chunk, 1);
        // Right after IHDR, where the picture editors put it.
        png_set_unknown_chunk_location(png, info, 0, PNG_HAVE_IHDR);
    }
    png_write_info(png, info);
    const size_t rowBytes = size_t(in.width) * (in.rgba ? 4 : 1);
    for (int y = 0; y < in.height; ++y)
        png_write_row(png, in.pixels->data() + size_t(y) * rowBytes);
    png_write_end(png, info);
    return true;
}

std::optional<QByteArray> Encode(const EncodeInput& in, const Palette& palette, QString* error)
{
    png_color colours[PaletteColours];
    for (int i = 0; i < PaletteColours; ++i) {
        const QRgb rgb = palette.colour(i);
        colours[i] = png_color{static_cast<png_byte>(qRed(rgb)), static_cast<png_byte>(qGreen(rgb)),
                               static_cast<png_byte>(qBlue(rgb))};
    }
    EncodeInput input = in;
    input.colours = colours;
    PngErrors errors;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        *error = QStringLiteral("cannot start the PNG writer");
        return std::nullopt;
    }
    QByteArray bytes;
    const bool ok = RunEncode(png, info, input, &bytes);
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        *error = QStringLiteral("cannot encode the PNG picture (%1)")
                     .arg(QString::fromUtf8(errors.message));
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<QByteArray> EncodePngPicture(const DoomPicture& picture, const Palette& palette,
                                           QString* error)
{
    const size_t area = size_t(picture.width) * picture.height;
    const auto* indices = reinterpret_cast<const uint8_t*>(picture.pixels.constData());
    const char* opaque = picture.opaque.constData();
    bool used[PaletteColours] = {};
    bool anyTransparent = false;
    for (size_t i = 0; i < area; ++i) {
        if (opaque[i])
            used[indices[i]] = true;
        else
            anyTransparent = true;
    }
    int unused = -1;
    for (int i = 0; i < PaletteColours && unused < 0; ++i) {
        if (!used[i])
            unused = i;
    }
    EncodeInput in;
    in.width = picture.width;
    in.height = picture.height;
    in.hasGrab = true;
    in.grabX = picture.leftOffset;
    in.grabY = picture.topOffset;
    std::vector<png_byte> pixels;
    if (anyTransparent && unused < 0) {
        in.rgba = true;
        pixels.resize(area * 4);
        for (size_t i = 0; i < area; ++i) {
            if (!opaque[i])
                continue; // 0, 0, 0, alpha 0
            const QRgb rgb = palette.colour(indices[i]);
            pixels[4 * i] = static_cast<png_byte>(qRed(rgb));
            pixels[4 * i + 1] = static_cast<png_byte>(qGreen(rgb));
            pixels[4 * i + 2] = static_cast<png_byte>(qBlue(rgb));
            pixels[4 * i + 3] = 255;
        }
    } else {
        in.transparentIndex = anyTransparent ? unused : -1;
        pixels.resize(area);
        for (size_t i = 0; i < area; ++i)
            pixels[i] = opaque[i] ? indices[i] : static_cast<png_byte>(unused);
    }
    in.pixels = &pixels;
    return Encode(in, palette, error);
}

std::optional<QByteArray> EncodePngFlat(const QByteArray& flat, const Palette& palette,
                                        QString* error)
{
    EncodeInput in;
    in.width = FlatSide;
    in.height = static_cast<int>(flat.size() / FlatSide);
    const std::vector<png_byte> pixels(flat.begin(),
                                       flat.begin() + qsizetype(in.height) * FlatSide);
    in.pixels = &pixels;
    return Encode(in, palette, error);
}

} // namespace winzarv
