/*
 * Builds uncompressed BMP files in one pre-sized byte array and reads them back by pointer
 * arithmetic. The encoders take a file with finished headers from Headers and fill in the table
 * and rows. The decoders start with ReadSimpleBmp, which checks the layout once so that their
 * loops can index without further tests. An empty optional from it means a form not handled here,
 * and the caller may turn to another reader.
 */
#include "wad/BmpFile.h"

#include "wad/ByteOrder.h"

#include <cstring>
#include <memory>

namespace winzarv {

namespace {

constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
// 54 bytes: where the rows of a 24-bit file start, or the colour table of an 8-bit one.
constexpr int HeadersSize = FileHeaderSize + InfoHeaderSize;
constexpr int TableColours = 256;
// 100 pixels per inch, as QImage writes by default.
constexpr uint32_t PixelsPerMetre = 3937;

void Put16(char* at, unsigned value)
{
    at[0] = static_cast<char>(value & 0xFF);
    at[1] = static_cast<char>((value >> 8) & 0xFF);
}

// Low half first, so 1078 (0x436) is stored as 36 04 00 00.
void Put32(char* at, uint32_t value)
{
    Put16(at, value & 0xFFFF);
    Put16(at + 2, value >> 16);
}

// A file of the right size, its two headers filled in and its colour table
// and rows left to the caller. Rows are padded to four bytes.
QByteArray Headers(int width, int height, int bits, int colours, qsizetype rowBytes)
{
    // 54 for a 24-bit picture; 54 + 4 * 256 = 1078 for a flat.
    const qsizetype dataOffset = HeadersSize + 4 * colours;
    const qsizetype imageBytes = rowBytes * height;
    // The zero fill matters: the reserved fields, the compression field (0 is uncompressed), the
    // row padding and the fourth byte of each table entry are not written afterwards.
    QByteArray file(dataOffset + imageBytes, '\0');
    char* out = file.data();
    out[0] = 'B';
    out[1] = 'M';
    Put32(out + 2, static_cast<uint32_t>(file.size()));
    Put32(out + 10, static_cast<uint32_t>(dataOffset));
    Put32(out + 14, InfoHeaderSize);
    Put32(out + 18, static_cast<uint32_t>(width));
    // A positive height declares the rows bottom up, which is the order both encoders write them
    // in.
    Put32(out + 22, static_cast<uint32_t>(height));
    Put16(out + 26, 1);
    Put16(out + 28, static_cast<unsigned>(bits));
    Put32(out + 34, static_cast<uint32_t>(imageBytes));
    Put32(out + 38, PixelsPerMetre);
    Put32(out + 42, PixelsPerMetre);
    Put32(out + 46, static_cast<uint32_t>(colours));
    Put32(out + 50, static_cast<uint32_t>(colours));
    return file;
}

qsizetype PaddedRow(qsizetype bytes)
{
    // Adding 3 and clearing the two low bits rounds up to a multiple of four: 15 bytes (five
    // pixels of three) become 16, and 64 stay 64.
    return (bytes + 3) & ~qsizetype(3);
}

} // namespace

// Both planes of the picture must hold width * height bytes, since they are indexed without a
// test.
QByteArray EncodePictureBmp(const DoomPicture& picture, const Palette& palette, QRgb transparent)
{
    const qsizetype rowBytes = PaddedRow(qsizetype(3) * picture.width);
    QByteArray file = Headers(picture.width, picture.height, 24, 0, rowBytes);
    const uchar* indices = reinterpret_cast<const uchar*>(picture.pixels.constData());
    const char* opaque = picture.opaque.constData();
    for (int y = 0; y < picture.height; ++y) {
        // The last row of the picture comes first.
        char* row = file.data() + HeadersSize + rowBytes * (picture.height - 1 - y);
        const qsizetype from = qsizetype(y) * picture.width;
        for (int x = 0; x < picture.width; ++x) {
            // The index under a transparent pixel is not looked at, so it may hold anything.
            const QRgb rgb = opaque[from + x] ? palette.colour(indices[from + x]) : transparent;
            row[3 * x] = static_cast<char>(qBlue(rgb));
            row[3 * x + 1] = static_cast<char>(qGreen(rgb));
            row[3 * x + 2] = static_cast<char>(qRed(rgb));
        }
    }
    return file;
}

QByteArray EncodeFlatBmp(const QByteArray& flat, const Palette& palette)
{
    // Only whole rows count: with a side of 64, both 4096 and 4100 bytes give 64 rows, and the
    // last four bytes of the latter are left out.
    const int height = static_cast<int>(flat.size() / FlatSide);
    const qsizetype rowBytes = PaddedRow(FlatSide);
    QByteArray file = Headers(FlatSide, height, 8, TableColours, rowBytes);
    char* table = file.data() + HeadersSize;
    // Table entries are blue, green, red and a zero byte, the reverse of the order in a QRgb.
    for (int i = 0; i < TableColours; ++i) {
        const QRgb rgb = palette.colour(i);
        table[4 * i] = static_cast<char>(qBlue(rgb));
        table[4 * i + 1] = static_cast<char>(qGreen(rgb));
        table[4 * i + 2] = static_cast<char>(qRed(rgb));
    }
    char* rows = table + 4 * TableColours;
    for (int y = 0; y < height; ++y)
        std::memcpy(rows + rowBytes * (height - 1 - y), flat.constData() + qsizetype(y) * FlatSide,
                    FlatSide);
    return file;
}

namespace {

// The layout of a file of the forms DecodeSimpleBmp reads.
struct SimpleBmp
{
    // The fields hold together only as ReadSimpleBmp fills them: both sides positive, and rowBytes
    // * height bytes present from dataOffset on.
    int width = 0;
    int height = 0;
    bool indexed = false;
    bool topDown = false;
    // The stored length of a row, padding included, so it can exceed the bytes the pixels need.
    qsizetype rowBytes = 0;
    qsizetype dataOffset = 0;

    // The bytes of picture row y (from the top).
    const uchar* row(const QByteArray& bytes, int y) const
    {
        // In a bottom-up file of three rows, picture row 0 lies at dataOffset + 2 * rowBytes; in a
        // top-down one it lies at dataOffset itself.
        return reinterpret_cast<const uchar*>(bytes.constData()) + dataOffset +
               rowBytes * (topDown ? y : height - 1 - y);
    }
};

std::optional<SimpleBmp> ReadSimpleBmp(const QByteArray& bytes)
{
    // The length test has to come first, because the field readers do not check their positions.
    // The rest asks for a 40-byte info header, one plane and no compression.
    if (!HasBytes(bytes, 0, HeadersSize) || !bytes.startsWith("BM") ||
        ReadU32(bytes, 14) != InfoHeaderSize || ReadU16(bytes, 26) != 1 || ReadU32(bytes, 30) != 0)
        return std::nullopt;
    SimpleBmp bmp;
    bmp.width = ReadS32(bytes, 18);
    const int32_t signedHeight = ReadS32(bytes, 22);
    const int bits = ReadU16(bytes, 28);
    const uint32_t colours = ReadU32(bytes, 46);
    // A colour count of 0 stands for the full 256 entries. A shorter table is declined, because
    // the decoder reads 256 entries whatever the count.
    bmp.indexed = bits == 8 && (colours == 0 || colours == TableColours);
    if (!bmp.indexed && !(bits == 24 && colours == 0))
        return std::nullopt;
    // Limiting the sides before the sign is dropped keeps the negation from overflowing on the
    // lowest 32-bit value, and keeps the size computed below small.
    if (bmp.width <= 0 || bmp.width > MaxPictureSide || signedHeight == 0 ||
        signedHeight < -MaxPictureSide || signedHeight > MaxPictureSide)
        return std::nullopt;
    bmp.topDown = signedHeight < 0;
    bmp.height = bmp.topDown ? -signedHeight : signedHeight;
    const qsizetype tableBytes = bmp.indexed ? 4 * TableColours : 0;
    // One byte per pixel when indexed, three otherwise: a 24-bit row of five pixels takes 16
    // bytes.
    bmp.rowBytes = PaddedRow(qsizetype(bmp.width) * (bits / 8));
    bmp.dataOffset = ReadU32(bytes, 10);
    // The offset may leave a gap after the headers and table but must not point into them. The
    // last test covers the padding of the final row too.
    if (!HasBytes(bytes, HeadersSize, tableBytes) || bmp.dataOffset < HeadersSize + tableBytes ||
        !HasBytes(bytes, bmp.dataOffset, bmp.rowBytes * bmp.height))
        return std::nullopt;
    return bmp;
}

} // namespace

// Goes through the rows from the top, whichever way the file stores them, and fills an index plane
// and an opacity plane of the same shape. Indexed files are declined, as their pixels carry no
// colours to compare with the transparent one.
std::optional<DoomPicture> DecodeSimpleBmpPicture(const QByteArray& bytes, const Palette& palette,
                                                  QRgb transparent, int leftOffset, int topOffset)
{
    const std::optional<SimpleBmp> bmp = ReadSimpleBmp(bytes);
    if (!bmp || bmp->indexed)
        return std::nullopt;
    DoomPicture picture;
    picture.width = bmp->width;
    picture.height = bmp->height;
    picture.leftOffset = leftOffset;
    picture.topOffset = topOffset;
    const qsizetype area = qsizetype(picture.width) * picture.height;
    // Every byte of both is written below.
    picture.pixels = QByteArray(area, Qt::Uninitialized);
    picture.opaque = QByteArray(area, Qt::Uninitialized);
    char* pixels = picture.pixels.data();
    char* opaque = picture.opaque.data();
    // The alpha byte is cut off because the keys built from file bytes have none; with alpha 0xFF
    // left in, no pixel would match.
    const QRgb clear = transparent & 0xFFFFFF;
    PaletteMemo memo(palette);
    const int width = picture.width;
    const int height = picture.height;
    // A colour the palette holds, looked up in place of the transparent
    // one: the palette's lookup of a colour it does not hold is not for
    // threads at once.
    const QRgb stand = palette.colour(0) & 0xFFFFFF;
    // Without a branch on the pixel: transparent and opaque pixels alternate
    // without a pattern in most pictures.
    for (int y = 0; y < height; ++y) {
        const uchar* row = bmp->row(bytes, y);
        char* pixelRow = pixels + qsizetype(y) * width;
        char* opaqueRow = opaque + qsizetype(y) * width;
        for (int x = 0; x < width; ++x, row += 3) {
            // Blue, green, red.
            const QRgb key = QRgb(row[2]) << 16 | QRgb(row[1]) << 8 | row[0];
            const bool solid = key != clear;
            // The lookup runs for a transparent pixel as well, with a colour known to be in the
            // palette, and the next line replaces its result by 0.
            const uint8_t index = memo.index(solid ? key : stand);
            pixelRow[x] = static_cast<char>(solid ? index : 0);
            opaqueRow[x] = static_cast<char>(solid);
        }
    }
    return picture;
}

// Reads pixels by the same rule as DecodeSimpleBmpPicture but lays them out by column, then hands
// both planes to EncodePictureColumns. The buffers belong to this call and are freed when it
// returns.
std::optional<QByteArray> EncodeSimpleBmpPicture(const QByteArray& bytes, const Palette& palette,
                                                 QRgb transparent, int leftOffset, int topOffset)
{
    const std::optional<SimpleBmp> bmp = ReadSimpleBmp(bytes);
    if (!bmp || bmp->indexed)
        return std::nullopt;
    const int width = bmp->width;
    const int height = bmp->height;
    // Column by column, as the picture's posts run: each column's rows in
    // one piece. Every byte of both is written below.
    const qsizetype area = qsizetype(width) * height;
    // A plain new char[] leaves the bytes unset, which saves a fill that the loops would overwrite
    // anyway.
    std::unique_ptr<char[]> pixels(new char[static_cast<size_t>(area)]);
    std::unique_ptr<char[]> opaque(new char[static_cast<size_t>(area)]);
    const QRgb clear = transparent & 0xFFFFFF;
    const QRgb stand = palette.colour(0) & 0xFFFFFF; // see DecodeSimpleBmpPicture
    PaletteMemo memo(palette);
    for (int y = 0; y < height; ++y) {
        const uchar* row = bmp->row(bytes, y);
        // Each file row starts in column 0 and moves on by a whole column per pixel, so pixel (x,
        // y) lands at x * height + y: with a height of 128, (2, 5) goes to 261.
        char* pixel = pixels.get() + y;
        char* solidity = opaque.get() + y;
        for (int x = 0; x < width; ++x, row += 3, pixel += height, solidity += height) {
            const QRgb key = QRgb(row[2]) << 16 | QRgb(row[1]) << 8 | row[0];
            const bool solid = key != clear;
            *pixel = static_cast<char>(memo.index(solid ? key : stand));
            *solidity = static_cast<char>(solid);
        }
    }
    return EncodePictureColumns(width, height, leftOffset, topOffset, pixels.get(), opaque.get());
}

std::optional<QImage> DecodeSimpleBmp(const QByteArray& bytes)
{
    const std::optional<SimpleBmp> bmp = ReadSimpleBmp(bytes);
    if (!bmp)
        return std::nullopt;
    const int width = bmp->width;
    const int height = bmp->height;
    const bool indexed = bmp->indexed;
    QImage image(width, height, indexed ? QImage::Format_Indexed8 : QImage::Format_RGB32);
    // QImage comes out null when its memory cannot be had, and scanLine must not be used then.
    if (image.isNull())
        return std::nullopt;
    if (indexed) {
        // The colours come from the file's own table, so the indices keep the meaning the file
        // gives them and no palette is needed.
        QList<QRgb> table(TableColours);
        for (int i = 0; i < TableColours; ++i) {
            const qsizetype at = HeadersSize + 4 * i;
            table[i] = qRgb(ByteAt(bytes, at + 2), ByteAt(bytes, at + 1), ByteAt(bytes, at));
        }
        image.setColorTable(table);
    }
    for (int y = 0; y < height; ++y) {
        const uchar* row = bmp->row(bytes, y);
        if (indexed) {
            // Only the pixels are copied, not the file's padding; scanLine finds each row by the
            // image's own alignment.
            std::memcpy(image.scanLine(y), row, static_cast<size_t>(width));
            continue;
        }
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
    return image;
}

} // namespace winzarv
