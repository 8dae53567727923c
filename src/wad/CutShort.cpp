/*
 * Compares the size a picture or sound file declares in its header with the bytes at hand and
 * words the shortfall. The two public functions choose a check by the opening bytes, and the check
 * works out where the data should end or, for text PPM, counts the samples. An empty result also
 * covers headers a check cannot interpret, so it does not prove that a file is valid.
 */
#include "wad/CutShort.h"

#include "wad/ByteOrder.h"

#include <cstdlib>

namespace winzarv {

namespace {

// `what` follows the word "bytes" directly and so brings its own leading space.
QString Missing(qint64 declared, qint64 held, const char* what)
{
    return QStringLiteral("cut short: it declares %1 bytes%2, it holds %3")
        .arg(QString::number(declared), QLatin1String(what), QString::number(held));
}

quint32 U32At(const QByteArray& bytes, qsizetype at)
{
    return static_cast<quint32>(ReadU32(bytes, at));
}

// Highest byte first, as AU headers store their numbers: 00 00 00 18 gives 24.
quint32 U32BigAt(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<quint8>(bytes.at(at + i));
    return value;
}

QString BmpCutShort(const QByteArray& bytes)
{
    // 18 bytes reach to the end of the info header's size field, which decides what may be read
    // next.
    if (bytes.size() < 18)
        return Missing(18, bytes.size(), " of header");
    const qint64 pixels = U32At(bytes, 10);
    const qint64 infoSize = U32At(bytes, 14);
    // Capped at 40 because no field past offset 54 is read: a file with a 124-byte info header
    // needs only 54 bytes to get through this test.
    if (bytes.size() < 14 + qMin<qint64>(infoSize, 40))
        return Missing(14 + qMin<qint64>(infoSize, 40), bytes.size(), " of header");
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    quint32 compression = 0;
    qint64 imageSize = 0;
    if (infoSize == 12) { // OS/2: 16-bit width and height
        width = ReadU16(bytes, 18);
        height = ReadU16(bytes, 20);
        bits = ReadU16(bytes, 24);
    } else if (infoSize >= 40) {
        width = static_cast<qint32>(U32At(bytes, 18));
        // Top-down files have a negative height. It is widened before the sign is dropped, since
        // the lowest 32-bit value has no positive counterpart in 32 bits.
        height = std::abs(static_cast<qint64>(static_cast<qint32>(U32At(bytes, 22))));
        bits = ReadU16(bytes, 28);
        compression = U32At(bytes, 30);
        imageSize = U32At(bytes, 34);
    } else {
        return QString(); // not a header this check knows: left to the reader
    }
    qint64 need = 0;
    // Plain rows and the two bit-field forms store every pixel, so their size follows from the
    // dimensions.
    if (compression == 0 || compression == 3 || compression == 6) {
        if (width <= 0 || bits <= 0 || bits > 32)
            return QString();
        // Rows are rounded up to whole 32-bit words: five pixels of 24 bits are 120 bits, (120 +
        // 31) / 32 = 4 words, 16 bytes.
        const qint64 stride = ((width * bits + 31) / 32) * 4;
        need = pixels + stride * height;
    } else if (compression == 1 || compression == 2) {
        need = pixels + imageSize; // run-length: the size the header gives
    } else {
        return QString();
    }
    return need > bytes.size() ? Missing(need, bytes.size(), " with its pixels") : QString();
}

// The header of a PPM file: magic, width, height, maximum value, each after
// blanks and "#" comments; `*end` is where the samples start.
bool PpmHeader(const QByteArray& bytes, qint64 numbers[3], qsizetype* end)
{
    // Skips the two characters of the magic, which the caller has already matched.
    qsizetype at = 2;
    for (int n = 0; n < 3; ++n) {
        for (;;) {
            while (at < bytes.size() && QByteArray(" \t\r\n").contains(bytes.at(at)))
                ++at;
            if (at < bytes.size() && bytes.at(at) == '#') {
                while (at < bytes.size() && bytes.at(at) != '\n')
                    ++at;
                // Back to the blanks, as another blank or comment may follow the one just passed.
                continue;
            }
            break;
        }
        const qsizetype start = at;
        // Stopping at ten digits keeps each number well inside 64 bits.
        while (at < bytes.size() && bytes.at(at) >= '0' && bytes.at(at) <= '9' && at - start < 10)
            ++at;
        if (at == start)
            return false;
        numbers[n] = bytes.mid(start, at - start).toLongLong();
    }
    *end = at + 1; // one blank after the maximum value
    return true;
}

QString PpmCutShort(const QByteArray& bytes)
{
    qint64 header[3] = {0, 0, 0};
    qsizetype start = 0;
    if (!PpmHeader(bytes, header, &start))
        return QString(); // left to the reader
    const qint64 samples = header[0] * header[1] * 3;
    if (bytes.at(1) == '6') {
        // A maximum above 255 makes each sample two bytes. A 4x2 picture has 24 samples: 24 bytes
        // after the header at 255, 48 at 65535.
        const qint64 need = start + samples * (header[2] > 255 ? 2 : 1);
        return need > bytes.size() ? Missing(need, bytes.size(), " with its pixels") : QString();
    }
    // P3: the samples as numbers.
    qint64 count = 0;
    bool inNumber = false;
    bool inComment = false;
    // Starts on the byte right after the maximum value, so a comment opening there is seen, and
    // stops as soon as enough samples are found.
    for (qsizetype at = start - 1; at < bytes.size() && count < samples; ++at) {
        const char c = bytes.at(at);
        if (inComment) {
            inComment = c != '\n';
            continue;
        }
        const bool digit = c >= '0' && c <= '9';
        // A number counts at its first digit, so "12 7" adds two.
        if (digit && !inNumber)
            ++count;
        inNumber = digit;
        inComment = c == '#';
    }
    return count < samples ? QStringLiteral("cut short: it declares %1 samples, it holds %2")
                                 .arg(QString::number(samples), QString::number(count))
                           : QString();
}

QString WavCutShort(const QByteArray& bytes)
{
    // The chunks start after the 12 bytes of "RIFF", size and "WAVE". Each has an 8-byte head, and
    // fewer bytes than that end the search.
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 size = U32At(bytes, at + 4);
        if (id == "data") {
            // A size of all ones: written while streaming, the rest of the file.
            if (size == 0xFFFFFFFF)
                return QString();
            const qint64 need = at + 8 + size;
            return need > bytes.size() ? Missing(need, bytes.size(), " with its samples")
                                       : QString();
        }
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return QStringLiteral("cut short: it has no data chunk");
}

QString AuCutShort(const QByteArray& bytes)
{
    if (bytes.size() < 24)
        return Missing(24, bytes.size(), " of header");
    const qint64 offset = U32BigAt(bytes, 4);
    const qint64 size = U32BigAt(bytes, 8);
    // All ones means the length was not known when the header was written, so there is nothing to
    // compare.
    if (size == 0xFFFFFFFF)
        return QString();
    const qint64 need = offset + size;
    return need > bytes.size() ? Missing(need, bytes.size(), " with its samples") : QString();
}

QString VocCutShort(const QByteArray& bytes)
{
    if (bytes.size() < 26)
        return Missing(26, bytes.size(), " of header");
    // The header itself says where the first block starts. Each turn moves on by at least the four
    // bytes of a block head, so the loop ends even with blocks of size 0.
    for (qsizetype at = ReadU16(bytes, 20); at < bytes.size();) {
        if (bytes.at(at) == 0) // the terminator
            return QString();
        if (at + 4 > bytes.size())
            return Missing(at + 4, bytes.size(), " of block header");
        const qint64 size = static_cast<quint8>(bytes.at(at + 1)) |
                            (static_cast<quint8>(bytes.at(at + 2)) << 8) |
                            (static_cast<quint8>(bytes.at(at + 3)) << 16);
        const qint64 need = at + 4 + size;
        if (need > bytes.size())
            return Missing(need, bytes.size(), " with its samples");
        at = need;
    }
    // A file that ends exactly after a block, with no terminator, passes as well.
    return QString();
}

} // namespace

QString PictureFileCutShort(const QByteArray& bytes)
{
    if (bytes.startsWith("BM"))
        return BmpCutShort(bytes);
    if (bytes.startsWith("P6") || bytes.startsWith("P3"))
        return PpmCutShort(bytes);
    return QString();
}

QString SoundFileCutShort(const QByteArray& bytes)
{
    // RIFF holds other kinds of data too, so the form name at offset 8 is tested; in a shorter
    // file mid returns less and the comparison fails.
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE")
        return WavCutShort(bytes);
    if (bytes.startsWith(".snd"))
        return AuCutShort(bytes);
    if (bytes.startsWith("Creative Voice File\x1A"))
        return VocCutShort(bytes);
    return QString();
}

} // namespace winzarv
