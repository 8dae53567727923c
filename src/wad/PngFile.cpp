#include "wad/PngFile.h"

#include <algorithm>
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

void PutBigEndian32(QByteArray* out, uint32_t value)
{
    png_byte bytes[4];
    PutBigEndian32(bytes, static_cast<int32_t>(value));
    out->append(reinterpret_cast<const char*>(bytes), 4);
}

// A chunk: its length, its type, its data and the CRC of type and data
// (PNG specification, 5.3).
void AppendChunk(QByteArray* out, const char (&type)[5], const png_byte* data, size_t size)
{
    PutBigEndian32(out, static_cast<uint32_t>(size));
    const qsizetype typeAt = out->size();
    out->append(type, 4);
    if (size > 0)
        out->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto* covered = reinterpret_cast<const Bytef*>(out->constData() + typeAt);
    PutBigEndian32(out, static_cast<uint32_t>(crc32_z(0, covered, 4 + size)));
}

// The picture's rows as PNG filters them: a filter byte before each row.
struct Filtered
{
    int width = 0;
    int height = 0;
    bool rgba = false;
    std::vector<png_byte> rows;
    int transparentIndex = -1; // of the palette, when indexed
    int32_t grabX = 0;
    int32_t grabY = 0;
    bool hasGrab = false;
};

// The zlib stream of the rows, made in one call rather than a row at a time
// (libpng's way: a call of deflate for every row). Runs of one index are
// what a picture of the game holds: run-length matching compresses them
// nearly as well as the default search, at half its time. It uses no hash
// table; memory level 6 keeps the table zlib clears for every file small and
// its blocks short, which fit the pictures slightly better than long ones.
// The stream is kept for the thread's next picture.
bool Deflate(const std::vector<png_byte>& rows, QByteArray* out)
{
    struct Stream
    {
        z_stream z{};
        bool ready = false;
        ~Stream()
        {
            if (ready)
                deflateEnd(&z);
        }
    };
    static thread_local Stream stream;
    if (!stream.ready) {
        if (deflateInit2(&stream.z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 6, Z_RLE) != Z_OK)
            return false;
        stream.ready = true;
    } else if (deflateReset(&stream.z) != Z_OK) {
        return false;
    }
    z_stream& z = stream.z;
    const uLong bound = deflateBound(&z, static_cast<uLong>(rows.size()));
    const qsizetype start = out->size();
    out->resize(start + static_cast<qsizetype>(bound));
    // zlib counts in 32 bits: a huge picture goes through in parts.
    constexpr size_t Part = size_t(1) << 30;
    size_t in = 0;
    size_t made = 0;
    int result = Z_OK;
    while (result == Z_OK) {
        const size_t inPart = std::min(Part, rows.size() - in);
        z.next_in = const_cast<Bytef*>(rows.data() + in);
        z.avail_in = static_cast<uInt>(inPart);
        z.next_out = reinterpret_cast<Bytef*>(out->data() + start) + made;
        z.avail_out = static_cast<uInt>(std::min(Part, size_t(bound) - made));
        const bool last = in + inPart == rows.size();
        result = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
        in += inPart - z.avail_in;
        made = size_t(z.next_out - reinterpret_cast<Bytef*>(out->data() + start));
        if (result == Z_BUF_ERROR && made < size_t(bound))
            result = Z_OK;
    }
    out->resize(start + static_cast<qsizetype>(made));
    return result == Z_STREAM_END;
}

// Signature, IHDR, grAb (right after IHDR, where the picture editors put
// it), PLTE and tRNS when indexed, IDAT, IEND.
std::optional<QByteArray> Encode(const Filtered& in, const Palette& palette, QString* error)
{
    // A PNG picture has at least one pixel each way (PNG specification, 11.2.2).
    if (in.width <= 0 || in.height <= 0) {
        *error = QStringLiteral("cannot encode the PNG picture (a picture of %1 x %2 pixels)")
                     .arg(QString::number(in.width), QString::number(in.height));
        return std::nullopt;
    }
    QByteArray compressed;
    if (!Deflate(in.rows, &compressed)) {
        *error = QStringLiteral("cannot encode the PNG picture (zlib)");
        return std::nullopt;
    }
    QByteArray out;
    out.reserve(compressed.size() + 1024);
    out.append(reinterpret_cast<const char*>(Signature), sizeof Signature);
    png_byte header[13];
    PutBigEndian32(header, in.width);
    PutBigEndian32(header + 4, in.height);
    header[8] = 8;               // bits per sample
    header[9] = in.rgba ? 6 : 3; // RGBA, or palette indices
    header[10] = header[11] = 0; // deflate, adaptive filtering
    header[12] = 0;              // not interlaced
    AppendChunk(&out, "IHDR", header, sizeof header);
    if (in.hasGrab) {
        png_byte grab[8];
        PutBigEndian32(grab, in.grabX);
        PutBigEndian32(grab + 4, in.grabY);
        AppendChunk(&out, "grAb", grab, sizeof grab);
    }
    if (!in.rgba) {
        png_byte colours[3 * PaletteColours];
        for (int i = 0; i < PaletteColours; ++i) {
            const QRgb rgb = palette.colour(i);
            colours[3 * i] = static_cast<png_byte>(qRed(rgb));
            colours[3 * i + 1] = static_cast<png_byte>(qGreen(rgb));
            colours[3 * i + 2] = static_cast<png_byte>(qBlue(rgb));
        }
        AppendChunk(&out, "PLTE", colours, sizeof colours);
        if (in.transparentIndex >= 0) {
            png_byte alphas[PaletteColours];
            memset(alphas, 255, sizeof alphas);
            alphas[in.transparentIndex] = 0;
            AppendChunk(&out, "tRNS", alphas, size_t(in.transparentIndex) + 1);
        }
    }
    // A chunk holds at most 2^31 - 1 bytes.
    constexpr qsizetype MostIdat = qsizetype(1) << 30;
    const auto* data = reinterpret_cast<const png_byte*>(compressed.constData());
    for (qsizetype at = 0; at < compressed.size(); at += MostIdat)
        AppendChunk(&out, "IDAT", data + at, size_t(std::min(MostIdat, compressed.size() - at)));
    AppendChunk(&out, "IEND", nullptr, 0);
    return out;
}

} // namespace

std::optional<QByteArray> EncodePngPicture(const DoomPicture& picture, const Palette& palette,
                                           QString* error)
{
    const size_t width = size_t(picture.width);
    const size_t area = width * picture.height;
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
    Filtered in;
    in.width = picture.width;
    in.height = picture.height;
    in.hasGrab = true;
    in.grabX = picture.leftOffset;
    in.grabY = picture.topOffset;
    if (anyTransparent && unused < 0) {
        // Every index in use: RGBA, each byte less the one of the pixel to
        // its left (filter Sub), so that a run of one colour is a run of
        // zeros for the run-length matching.
        in.rgba = true;
        const size_t rowBytes = 1 + 4 * width;
        in.rows.assign(rowBytes * picture.height, 0);
        for (size_t y = 0; y < size_t(picture.height); ++y) {
            png_byte* row = in.rows.data() + y * rowBytes;
            row[0] = 1;
            png_byte left[4] = {};
            for (size_t x = 0; x < width; ++x) {
                const size_t i = y * width + x;
                png_byte pixel[4] = {};
                if (opaque[i]) {
                    const QRgb rgb = palette.colour(indices[i]);
                    pixel[0] = static_cast<png_byte>(qRed(rgb));
                    pixel[1] = static_cast<png_byte>(qGreen(rgb));
                    pixel[2] = static_cast<png_byte>(qBlue(rgb));
                    pixel[3] = 255;
                }
                for (int c = 0; c < 4; ++c) {
                    row[1 + 4 * x + c] = static_cast<png_byte>(pixel[c] - left[c]);
                    left[c] = pixel[c];
                }
            }
        }
    } else {
        in.transparentIndex = anyTransparent ? unused : -1;
        const size_t rowBytes = 1 + width;
        in.rows.resize(rowBytes * picture.height);
        const png_byte none = static_cast<png_byte>(unused);
        for (size_t y = 0; y < size_t(picture.height); ++y) {
            png_byte* row = in.rows.data() + y * rowBytes;
            row[0] = 0; // filter None
            const size_t from = y * width;
            for (size_t x = 0; x < width; ++x)
                row[1 + x] = opaque[from + x] ? indices[from + x] : none;
        }
    }
    return Encode(in, palette, error);
}

std::optional<QByteArray> EncodePngFlat(const QByteArray& flat, const Palette& palette,
                                        QString* error)
{
    Filtered in;
    in.width = FlatSide;
    in.height = static_cast<int>(flat.size() / FlatSide);
    in.rows.resize(size_t(FlatSide + 1) * in.height);
    for (int y = 0; y < in.height; ++y) {
        png_byte* row = in.rows.data() + size_t(y) * (FlatSide + 1);
        row[0] = 0; // filter None
        memcpy(row + 1, flat.constData() + qsizetype(y) * FlatSide, FlatSide);
    }
    return Encode(in, palette, error);
}

// The chunks are walked from the signature on (PNG specification, 5.3): each
// is its length, its type, its data and a CRC. Every grAb chunk is left out
// and one with the new offsets goes right after IHDR, where the picture
// editors put it; the other chunks are copied byte for byte.
std::optional<QByteArray> PngWithGrab(const QByteArray& bytes, QPoint offsets, QString* error)
{
    if (!IsPngData(bytes)) {
        *error = QStringLiteral("not a PNG file");
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const png_byte*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    QByteArray out = bytes.left(8);
    bool headerSeen = false;
    for (size_t pos = 8;;) {
        if (size - pos < 12) {
            *error = QStringLiteral("broken PNG file: it ends inside a chunk");
            return std::nullopt;
        }
        const size_t length = size_t(uint32_t(BigEndian32(data + pos)));
        if (length > size - pos - 12) {
            *error = QStringLiteral("broken PNG file: it ends inside a chunk");
            return std::nullopt;
        }
        const bool header = memcmp(data + pos + 4, "IHDR", 4) == 0;
        if (pos == 8 && !header) {
            *error = QStringLiteral("broken PNG file: it does not start with IHDR");
            return std::nullopt;
        }
        if (memcmp(data + pos + 4, GrabName, 4) != 0)
            out.append(bytes.mid(qsizetype(pos), qsizetype(12 + length)));
        if (header && !headerSeen) {
            headerSeen = true;
            png_byte grab[8];
            PutBigEndian32(grab, offsets.x());
            PutBigEndian32(grab + 4, offsets.y());
            AppendChunk(&out, "grAb", grab, sizeof grab);
        }
        const bool end = memcmp(data + pos + 4, "IEND", 4) == 0;
        pos += 12 + length;
        if (end) {
            out.append(bytes.mid(qsizetype(pos)));
            return out;
        }
    }
}

} // namespace winzarv
