#include "wad/Picture.h"

#include "wad/ByteOrder.h"

#include <cstring>

namespace winzarv {

namespace {

constexpr int PostEnd = 255;
constexpr int MaxPostLength = 254;
constexpr int TallLimit = 254;

// Reads one column's posts into the picture. Returns an empty string or the
// fault.
QString DecodeColumn(const QByteArray& data, qint64 pos, int x, DoomPicture& picture, char* pixels,
                     char* opaque)
{
    const char* bytes = data.constData();
    const bool tall = picture.height > TallLimit;
    int top = -1;
    for (int posts = 0;; ++posts) {
        if (!HasBytes(data, pos, 1))
            return QStringLiteral("column %1 runs past the end of the entry").arg(x);
        const int delta = ByteAt(data, pos);
        if (delta == PostEnd)
            return QString();
        if (!HasBytes(data, pos, 2))
            return QStringLiteral("column %1 runs past the end of the entry").arg(x);
        if (tall && delta <= top)
            top += delta;
        else
            top = delta;
        const int length = ByteAt(data, pos + 1);
        if (!HasBytes(data, pos + 3, qint64(length) + 1))
            return QStringLiteral("column %1: post at row %2 runs past the end of the entry")
                .arg(QString::number(x), QString::number(top));
        if (top + length > picture.height)
            return QStringLiteral("column %1: post at row %2 of %3 rows runs past the end of "
                                  "its column (%4 rows)")
                .arg(QString::number(x), QString::number(top), QString::number(length),
                     QString::number(picture.height));
        // Raw pointers: this loop runs for every pixel of every picture.
        for (int i = 0; i < length; ++i) {
            const qsizetype at = qsizetype(top + i) * picture.width + x;
            pixels[at] = bytes[pos + 3 + i];
            opaque[at] = 1;
        }
        pos += 4 + length;
        if (posts > picture.height + 256)
            return QStringLiteral("column %1 has more posts than rows").arg(x);
    }
}

qint64 ColumnTableEnd(int width)
{
    return 8 + 4 * qint64(width);
}

std::optional<DoomPicture> DecodeHeader(const QByteArray& data, QString* error)
{
    if (data.size() < 8) {
        *error = QStringLiteral("too short for a picture header (%1 bytes)").arg(data.size());
        return std::nullopt;
    }
    DoomPicture picture;
    picture.width = ReadU16(data, 0);
    picture.height = ReadU16(data, 2);
    picture.leftOffset = ReadS16(data, 4);
    picture.topOffset = ReadS16(data, 6);
    if (picture.width < 1 || picture.height < 1 || picture.width > MaxPictureSide ||
        picture.height > MaxPictureSide) {
        *error = QStringLiteral("bad picture size %1 x %2")
                     .arg(QString::number(picture.width), QString::number(picture.height));
        return std::nullopt;
    }
    if (!HasBytes(data, 0, ColumnTableEnd(picture.width))) {
        *error = QStringLiteral("column table of %1 columns runs past the end of the entry")
                     .arg(picture.width);
        return std::nullopt;
    }
    return picture;
}

} // namespace

std::optional<DoomPicture> DecodePicture(const QByteArray& data, QString* error)
{
    std::optional<DoomPicture> picture = DecodeHeader(data, error);
    if (!picture)
        return std::nullopt;
    const qsizetype area = qsizetype(picture->width) * picture->height;
    picture->pixels = QByteArray(area, '\0');
    picture->opaque = QByteArray(area, '\0');
    char* pixels = picture->pixels.data();
    char* opaque = picture->opaque.data();
    for (int x = 0; x < picture->width; ++x) {
        const qint64 column = ReadU32(data, 8 + 4 * qsizetype(x));
        if (column >= data.size()) {
            *error =
                QStringLiteral("column %1 starts at %2, past the end of the entry (%3 bytes)")
                    .arg(QString::number(x), QString::number(column), QString::number(data.size()));
            return std::nullopt;
        }
        const QString fault = DecodeColumn(data, column, x, *picture, pixels, opaque);
        if (!fault.isEmpty()) {
            *error = fault;
            return std::nullopt;
        }
    }
    return picture;
}

bool LooksLikePicture(const QByteArray& data)
{
    QString error;
    const std::optional<DoomPicture> header = DecodeHeader(data, &error);
    if (!header)
        return false;
    const qint64 tableEnd = ColumnTableEnd(header->width);
    for (int x = 0; x < header->width; ++x) {
        const qint64 column = ReadU32(data, 8 + 4 * qsizetype(x));
        if (column < tableEnd || column >= data.size())
            return false;
    }
    if (qAbs(header->leftOffset) > 2 * MaxPictureSide ||
        qAbs(header->topOffset) > 2 * MaxPictureSide)
        return false;
    return DecodePicture(data, &error).has_value();
}

namespace {

// A post: its top row, its length, a pad byte (the first pixel again), the
// pixels and a pad byte (the last pixel again); added to out at once.
void AppendPost(QByteArray& out, int topByte, const char* pixels, int length)
{
    char post[MaxPostLength + 4];
    post[0] = static_cast<char>(topByte);
    post[1] = static_cast<char>(length);
    post[2] = length > 0 ? pixels[0] : '\0';
    if (length > 0)
        std::memcpy(post + 3, pixels, static_cast<size_t>(length));
    post[3 + length] = length > 0 ? pixels[length - 1] : '\0';
    out.append(post, length + 4);
}

// Writes a post starting at row `row`, after posts whose last top row was
// *top. Rows above 254 need the tall-patch convention; empty posts serve as
// stepping stones when the step is too long for one byte.
void AppendPostAt(QByteArray& out, int row, const char* pixels, int length, int* top)
{
    while (true) {
        if (row <= TallLimit && row > *top) {
            AppendPost(out, row, pixels, length);
            *top = row;
            return;
        }
        if (*top < TallLimit) {
            AppendPost(out, TallLimit, nullptr, 0);
            *top = TallLimit;
            continue;
        }
        const int step = qMin(*top, TallLimit);
        const int delta = row - *top;
        if (delta <= step) {
            AppendPost(out, delta, pixels, length);
            *top = row;
            return;
        }
        AppendPost(out, step, nullptr, 0);
        *top += step;
    }
}

// Appends column x's posts and its end mark to out.
void EncodeColumn(const DoomPicture& picture, int x, QByteArray& out)
{
    // One post's pixels, gathered from the column (posts hold at most 254).
    // The picture's fields in locals: the stores into `run` might otherwise
    // be taken to change them, and reread for every pixel.
    char run[MaxPostLength];
    const qsizetype stride = picture.width;
    const int height = picture.height;
    const char* opaque = picture.opaque.constData() + x;
    const char* pixels = picture.pixels.constData() + x;
    int top = -1;
    int y = 0;
    while (y < height) {
        if (!opaque[y * stride]) {
            ++y;
            continue;
        }
        const int start = y;
        int length = 0;
        while (y < height && opaque[y * stride] && length < MaxPostLength) {
            run[length++] = pixels[y * stride];
            ++y;
        }
        AppendPostAt(out, start, run, length, &top);
    }
    AppendU8(out, PostEnd);
}

// Appends the posts of one column held in one piece (its rows one after
// the other) and its end mark to out.
void EncodeWholeColumn(const char* pixels, const char* opaque, int height, QByteArray& out)
{
    int top = -1;
    int y = 0;
    while (y < height) {
        // The start of the next post: the first opaque row.
        const void* next = std::memchr(opaque + y, 1, static_cast<size_t>(height - y));
        if (!next)
            break;
        const int start = static_cast<int>(static_cast<const char*>(next) - opaque);
        const int most = qMin(height, start + MaxPostLength);
        y = start + 1;
        while (y < most && opaque[y])
            ++y;
        AppendPostAt(out, start, pixels + start, y - start, &top);
    }
    AppendU8(out, PostEnd);
}

// The header and the column table of a picture, with room for its columns.
QByteArray PictureStart(int width, int height, int leftOffset, int topOffset)
{
    QByteArray out;
    // Room for the most a column can take (a post on every other row, the
    // stepping stones of a tall picture), so that the pictures of a build,
    // encoded on every core at once, do not grow their bytes step by step.
    const qsizetype column = height + 4 * (height / 2 + height / 254 + 3) + 1;
    out.reserve(8 + qsizetype(width) * (4 + column));
    AppendU16(out, width);
    AppendU16(out, height);
    AppendU16(out, static_cast<uint16_t>(leftOffset));
    AppendU16(out, static_cast<uint16_t>(topOffset));
    out.append(QByteArray(4 * qsizetype(width), '\0'));
    return out;
}

} // namespace

QByteArray EncodePicture(const DoomPicture& picture)
{
    QByteArray out =
        PictureStart(picture.width, picture.height, picture.leftOffset, picture.topOffset);
    const qsizetype table = 8;
    for (int x = 0; x < picture.width; ++x) {
        WriteU32At(out, table + 4 * x, static_cast<uint32_t>(out.size()));
        EncodeColumn(picture, x, out);
    }
    // Back to its own size: the pictures wait in the build's window of jobs.
    out.squeeze();
    return out;
}

QByteArray EncodePictureColumns(int width, int height, int leftOffset, int topOffset,
                                const char* pixels, const char* opaque)
{
    QByteArray out = PictureStart(width, height, leftOffset, topOffset);
    const qsizetype table = 8;
    for (int x = 0; x < width; ++x) {
        WriteU32At(out, table + 4 * x, static_cast<uint32_t>(out.size()));
        const qsizetype column = qsizetype(x) * height;
        EncodeWholeColumn(pixels + column, opaque + column, height, out);
    }
    out.squeeze();
    return out;
}

std::optional<DoomPicture> FlatToPicture(const QByteArray& data)
{
    if (data.isEmpty() || data.size() % FlatSide != 0)
        return std::nullopt;
    DoomPicture picture;
    picture.width = FlatSide;
    picture.height = static_cast<int>(data.size() / FlatSide);
    picture.pixels = data;
    picture.opaque = QByteArray(data.size(), '\1');
    return picture;
}

QByteArray PictureToFlat(const DoomPicture& picture)
{
    return picture.pixels;
}

} // namespace winzarv
