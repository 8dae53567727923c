// PNG entry files through the real zarvon: PNG pictures built with their
// grAb offsets, alpha and palette indices; -png extraction and its way back;
// PNG lumps of the sprite, patch and flat ranges kept byte for byte; cut and
// broken PNG files refused. The PNG files of the fixtures are put together
// here chunk by chunk, and the files zarvon writes are read chunk by chunk,
// so that neither side leans on the library under test.

#include "../common/TestFiles.h"
#include "wad/Palette.h"
#include "wad/Picture.h"
#include "wad/PngFile.h"
#include "wad/WadFile.h"
#include "wad/WadLayout.h"
#include "zarvon/Extractor.h"
#include "ZarvonTestSupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

// Feeds small hand-built PNG files to the tool and compares the WAD, the exit code and the error
// lines that come back. FixtureSprite gives both the pixels that the sprite fixtures draw and most
// of the pictures expected in return, so one change there moves both sides. Fixtures go from a
// PngLayout through PngFile to disk, where makeOneSprite runs a build on them; the round-trip
// tests extract a WAD first and then build from the same data folder. The builds with fixtures
// share the game WAD that initTestCase writes, whose palette has to agree with PaletteColour.
Q_DECLARE_METATYPE(winzarv::DoomPicture)

using namespace winzarv;
using namespace winzarv::test;

namespace {

// A palette with one colour twice: index 200 is index 10's colour, so only
// the index tells them apart.
QByteArray DuplicatePlaypal()
{
    QByteArray palette;
    for (int i = 0; i < 256; ++i) {
        // The red byte is c itself, so no two indices share a colour except 10 and 200, which are
        // both (10, 245, 70). The blue byte wraps at 256: index 40 gives 280, stored as 24.
        const int c = i == 200 ? 10 : i;
        palette.append(static_cast<char>(c));
        palette.append(static_cast<char>(255 - c));
        palette.append(static_cast<char>((c * 7) & 0xFF));
    }
    // The same 768 bytes 14 times over, 10752 in all, the size of a Doom PLAYPAL lump.
    return palette.repeated(14);
}

// Must stay the same formula as DuplicatePlaypal: fixtures take their colours from here, while the
// tool takes them from the game WAD. If the two drift apart, the colours no longer match and the
// expected indices are wrong.
QRgb PaletteColour(int index)
{
    const int c = index == 200 ? 10 : index;
    return qRgb(c, 255 - c, (c * 7) & 0xFF);
}

// The bitwise CRC-32 that PNG uses, lowest bit first, with all bits inverted at the start and the
// end. Empty input gives 0, and the text 123456789 gives 0xCBF43926.
quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // Without the cast a byte of 0x80 or more could be sign-extended and flip the upper 24
        // bits of the sum as well. In the loop below, 0u - (crc & 1u) is all ones or zero, so the
        // polynomial is applied just when the bit shifted out is 1.
        crc ^= static_cast<uint8_t>(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// PNG stores its numbers with the highest byte first, so the shifts run 24, 16, 8, 0. Negative
// offsets come in as their two's complement: quint32(-3) gives FF FF FF FD.
QByteArray BigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(value >> (24 - 8 * i));
    return bytes;
}

// The inverse of BigEndian. The caller has to make sure that four bytes are there from `at` on,
// since nothing is checked here; for a signed value it casts the result to qint32.
quint32 ReadBigEndian(const QByteArray& bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<uint8_t>(bytes.at(at + i));
    return value;
}

// The length field counts the data alone, while the CRC covers the type and the data. A chunk
// without data is therefore 12 bytes long, which is what the broken-file fixtures cut off to lose
// IEND.
QByteArray Chunk(const char* type, const QByteArray& data)
{
    const QByteArray body = QByteArray(type, 4) + data;
    return BigEndian(quint32(data.size())) + body + BigEndian(Crc32(body));
}

// Eight bytes, so the first chunk starts at offset 8, where Chunks begins its walk.
const QByteArray Signature("\x89PNG\r\n\x1a\n", 8);

// The parts of a fixture file.
struct PngLayout
{
    // The fixtures fill this struct by position, so a field added or moved here shifts the values
    // in each of those braced lists.
    int width = 0;
    int height = 0;
    int colourType = 3; // 2 RGB, 3 palette, 6 RGBA
    int depth = 8;
    // Without the filter byte in front, which PngFile adds. At depth 4 a row holds packed bytes,
    // not one byte per sample.
    QList<QByteArray> rows; // the unfiltered samples of each row
    QList<QRgb> palette;    // PLTE
    // One byte per palette entry, counted from entry 0. The list may be shorter than the palette;
    // PNG takes the entries past its end as opaque.
    QByteArray alphas;      // tRNS of a palette PNG
    // False leaves the chunk out altogether, which is a different case from a chunk that holds the
    // offsets 0 and 0.
    bool grab = false;
    int grabX = 0;
    int grabY = 0;
};

// Nothing is checked against anything else, neither the row lengths nor the samples against the
// palette, and that is how a fixture with an index past its PLTE can be made. The chunk order
// follows PNG: PLTE before tRNS, and both before IDAT.
QByteArray PngFile(const PngLayout& layout)
{
    QByteArray header = BigEndian(quint32(layout.width)) + BigEndian(quint32(layout.height));
    header += static_cast<char>(layout.depth);
    header += static_cast<char>(layout.colourType);
    // Compression, filter method and interlace, all 0, which bring the header to the 13 bytes IHDR
    // must have.
    header += QByteArray(3, '\0');
    QByteArray file = Signature + Chunk("IHDR", header);
    if (layout.grab)
        file += Chunk("grAb", BigEndian(quint32(layout.grabX)) + BigEndian(quint32(layout.grabY)));
    if (!layout.palette.isEmpty()) {
        QByteArray plte;
        for (const QRgb rgb : layout.palette) {
            plte += static_cast<char>(qRed(rgb));
            plte += static_cast<char>(qGreen(rgb));
            plte += static_cast<char>(qBlue(rgb));
        }
        file += Chunk("PLTE", plte);
    }
    if (!layout.alphas.isEmpty())
        file += Chunk("tRNS", layout.alphas);
    // Each row goes in behind its own filter byte, so a 4 x 3 RGBA picture makes 3 * (1 + 16) = 51
    // bytes before compression.
    QByteArray raw;
    for (const QByteArray& row : layout.rows)
        raw += '\0' + row; // filter type 0
    // qCompress gives a zlib stream behind four bytes of length.
    file += Chunk("IDAT", qCompress(raw).mid(4));
    return file + Chunk("IEND", {});
}

// The chunks of a PNG file by type (the first of each).
QHash<QByteArray, QByteArray> Chunks(const QByteArray& file)
{
    // Stays empty when the signature is wrong, so callers can take an empty result as "not a PNG
    // file". The CRCs are not looked at.
    QHash<QByteArray, QByteArray> chunks;
    if (!file.startsWith(Signature))
        return chunks;
    // A chunk takes at least 12 bytes, so with fewer left the walk ends and the reads of length
    // and type stay inside the file.
    for (qsizetype at = 8; at + 12 <= file.size();) {
        const quint32 length = ReadBigEndian(file, at);
        const QByteArray type = file.mid(at + 4, 4);
        if (!chunks.contains(type))
            chunks.insert(type, file.mid(at + 8, length));
        // The length is widened before the sum, so a huge one cannot wrap round: it carries `at`
        // past the end and stops the loop. The data of such a chunk has been stored by then as far
        // as the file goes, because mid() cuts at the end.
        at += 12 + qsizetype(length);
    }
    return chunks;
}

// The sprite of the fixtures, 4 x 3: column 1 transparent, and the pixel at
// (3, 2); the others indices 10, 200 (index 10's colour again), 30 ...
DoomPicture FixtureSprite(int x, int y, bool keepsDuplicate)
{
    // With keepsDuplicate the third pixel of row 0 stays 200, as when indices survive the trip.
    // Without it that pixel is 10, as when only colours survive and the tool settles on the lower
    // of the two equal indices.
    DoomPicture picture;
    picture.width = 4;
    picture.height = 3;
    picture.leftOffset = x;
    picture.topOffset = y;
    picture.pixels = QByteArray(12, '\0');
    picture.opaque = QByteArray(12, '\0');
    // Row by row. The zeros only fill the places of the transparent pixels, which the loop skips.
    const int indices[12] = {10, 0, 200, 30, 40, 0, 50, 60, 70, 0, 80, 0};
    for (int i = 0; i < 12; ++i) {
        // i % 4 is the column: 1, 5 and 9 are column 1 of the three rows, and 11 is (3, 2). Those
        // four keep 0 in both arrays, and the tests compare the pixels there too.
        if (i % 4 == 1 || i == 11)
            continue;
        picture.opaque[i] = 1;
        picture.pixels[i] =
            static_cast<char>(indices[i] == 200 && !keepsDuplicate ? 10 : indices[i]);
    }
    return picture;
}

// The fixture sprite as a PNG file of each kind.
QByteArray RgbaSprite(bool grab, int gx, int gy)
{
    // Only the pixels are used; the offsets of the file come from gx and gy. Keeping index 200
    // makes no difference here, because its colour is written and that is index 10's.
    const DoomPicture sprite = FixtureSprite(0, 0, true);
    PngLayout layout{4, 3, 6, 8, {}, {}, {}, grab, gx, gy};
    for (int y = 0; y < 3; ++y) {
        QByteArray row;
        for (int x = 0; x < 4; ++x) {
            const QRgb rgb = PaletteColour(sprite.pixel(x, y));
            const bool opaque = sprite.isOpaque(x, y);
            // A transparent pixel's colour is of no account.
            row += static_cast<char>(opaque ? qRed(rgb) : 99);
            row += static_cast<char>(opaque ? qGreen(rgb) : 99);
            row += static_cast<char>(opaque ? qBlue(rgb) : 99);
            row += static_cast<char>(opaque ? 255 : 0);
        }
        layout.rows << row;
    }
    return PngFile(layout);
}

QByteArray RgbSpriteWithCyan()
{
    // Cyan, (0, 255, 255), marks the transparent pixels, as this PNG has no alpha. It cannot be
    // mistaken for a palette colour: the one index with red 0 is 0, and its blue is 0 as well.
    const DoomPicture sprite = FixtureSprite(0, 0, true);
    PngLayout layout{4, 3, 2, 8, {}, {}, {}, false, 0, 0};
    for (int y = 0; y < 3; ++y) {
        QByteArray row;
        for (int x = 0; x < 4; ++x) {
            const QRgb rgb =
                sprite.isOpaque(x, y) ? PaletteColour(sprite.pixel(x, y)) : qRgb(0, 255, 255);
            row += static_cast<char>(qRed(rgb));
            row += static_cast<char>(qGreen(rgb));
            row += static_cast<char>(qBlue(rgb));
        }
        layout.rows << row;
    }
    return PngFile(layout);
}

// A palette PNG: `colours` entries of PLTE, colour k being `order(k)`'s
// palette colour; index `clear` transparent through tRNS.
QByteArray PaletteSprite(int colours, int depth, int clear, bool grab, int gx, int gy,
                         bool shuffled)
{
    // `clear` must be below `colours` and must not be the entry of an opaque pixel, or that pixel
    // would turn transparent too. The calls keep to this: modulo 16 the opaque indices are 10, 8,
    // 14, 8, 2, 12, 6 and 0, which leaves 15 free.
    const DoomPicture sprite = FixtureSprite(0, 0, true);
    // Shuffling moves each colour up by one entry, and the palette loop below undoes it: index 10
    // is written as sample 11, and entry 11 holds the colour of (11 + 255) % 256 = 10. Adding
    // `colours` there keeps entry 0 from giving -1.
    auto entryOf = [&](int index) { return shuffled ? (index + 1) % colours : index; };
    PngLayout layout{4, 3, 3, depth, {}, {}, {}, grab, gx, gy};
    for (int k = 0; k < colours; ++k)
        layout.palette << PaletteColour(shuffled ? (k + colours - 1) % colours : k);
    // Opaque for the entries before `clear` and 0 for `clear` itself, where the list ends.
    layout.alphas = QByteArray(clear + 1, '\xff');
    layout.alphas[clear] = '\0';
    for (int y = 0; y < 3; ++y) {
        QList<int> samples;
        for (int x = 0; x < 4; ++x) {
            const int index = sprite.pixel(x, y) % colours;
            samples << (sprite.isOpaque(x, y) ? entryOf(index) : clear);
        }
        QByteArray row;
        if (depth == 8) {
            for (const int s : samples)
                row += static_cast<char>(s);
        } else { // 4 bits, two samples a byte
            // The left pixel goes into the high four bits. Row 0 of the 16-colour sprite has the
            // samples 10, 15, 8, 14 and becomes AF 8E. Any depth other than 8 comes this way, and
            // just four samples are packed.
            row += static_cast<char>((samples[0] << 4) | samples[1]);
            row += static_cast<char>((samples[2] << 4) | samples[3]);
        }
        layout.rows << row;
    }
    return PngFile(layout);
}

// The fixture sprite with 16 colours: indices taken modulo 16.
DoomPicture SixteenColourSprite()
{
    DoomPicture picture = FixtureSprite(0, 0, true);
    // The cast matters where char is signed: 200 would be read as -56, and -56 % 16 is -8 instead
    // of 8. The zeros of the transparent pixels stay 0.
    for (qsizetype i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = static_cast<char>(uint8_t(picture.pixels[i]) % 16);
    return picture;
}

// The entries between a range's markers, by name.
QHash<QString, QByteArray> RangeEntries(const WadFile& wad, const QString& start,
                                        const QString& end)
{
    // A missing start marker leaves this empty, and so does an end marker that is missing or comes
    // first. A lookup then yields empty bytes and the caller's comparison fails. Of two entries
    // with the same name the later one is kept.
    QHash<QString, QByteArray> entries;
    const int first = wad.indexOf(start);
    const int last = wad.indexOf(end);
    for (int i = first + 1; first >= 0 && i < last; ++i)
        entries.insert(wad.entry(i).name, wad.data(i));
    return entries;
}

} // namespace

class TestPngFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir work_;
    // Set by initTestCase, which Qt Test runs before the first test function. It lies inside
    // work_, so it lasts as long as the test object does.
    QString game_;

    // Builds `target` from a data directory in `dir` of one sprite file
    // trooa1.png, listed under [SPRITES] by `row`.
    void makeOneSprite(const QTemporaryDir& dir, const QString& row, const QByteArray& png,
                       const QString& target, ZarvonRun* run) const
    {
        // The run is handed back through a pointer because QVERIFY leaves a function with a plain
        // return, so the function has to be void. A failure here ends only this helper: callers
        // must ask currentTestFailed() before they use *run.
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/wadinfo.txt"),
                              "[SPRITES]\r\n" + row.toLatin1() + "\r\n"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/sprites/trooa1.png"), png));
        *run =
            RunZarvon(dir.path(), ToolGlobals(data, game_, QStringLiteral("-bmp"),
                                              QStringLiteral("-wav"), QStringLiteral("32")) +
                                      QStringList{QStringLiteral("-make"),
                                                  data + QStringLiteral("/wadinfo.txt"), target});
    }

    // The sprite built from its row and PNG, the run saying exactly the
    // warning given (or nothing).
    void buildOneSprite(const QString& row, const QByteArray& png, const QString& warning,
                        std::optional<WadFile>* wad) const
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("NEW.WAD"));
        ZarvonRun run;
        makeOneSprite(dir, row, png, target, &run);
        // If the files could not be written, `run` holds nothing from the tool, and going on would
        // report a second, misleading failure.
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == 0, qPrintable(run.errorText()));
        // The whole list is compared, so one line more than the expected warning fails the test
        // just as a missing one does.
        QCOMPARE(run.errors, warning.isEmpty() ? QStringList() : QStringList{warning});
        QString error;
        *wad = WadFile::fromFile(target, &error);
        QVERIFY2(*wad, qPrintable(error));
    }

private Q_SLOTS:
    void initTestCase()
    {
        game_ = work_.filePath(QStringLiteral("game"));
        QVERIFY(WritePaletteGame(game_ + QStringLiteral("/DOOM2.WAD"), DuplicatePlaypal()));
    }

    void pngSpritesBuild_data()
    {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<QString>("row");
        QTest::addColumn<DoomPicture>("expected");
        // The warning that the row's offsets are used, not the grAb chunk's.
        QTest::addColumn<QString>("warning");
        // An RGBA file carries colours and no indices, so the pixel drawn with 200 is expected
        // back as 10, the false given to FixtureSprite.
        QTest::newRow("RGBA: alpha 0 transparent, grAb offsets")
            << RgbaSprite(true, -7, 33) << QStringLiteral("TROOA1") << FixtureSprite(-7, 33, false)
            << QString();
        QTest::newRow("RGBA: the row's offsets win over grAb, said")
            << RgbaSprite(true, -7, 33) << QStringLiteral("TROOA1    5    6")
            << FixtureSprite(5, 6, false)
            << QStringLiteral("Warning: ** TROOA1: the offsets 5 6 of its row are used, not the "
                              "offsets -7 33 of the grAb chunk of trooa1.png **");
        // Offsets in a row are no reason to warn as long as they equal those of the chunk.
        QTest::newRow("RGBA: the row's offsets those of grAb, nothing said")
            << RgbaSprite(true, -7, 33) << QStringLiteral("TROOA1   -7   33")
            << FixtureSprite(-7, 33, false) << QString();
        QTest::newRow("RGB: the transparent colour, no grAb")
            << RgbSpriteWithCyan() << QStringLiteral("TROOA1") << FixtureSprite(0, 0, false)
            << QString();
        // The PLTE matches the game palette entry for entry, so the samples count as indices and
        // 200 is expected to survive. Were the pixels matched by colour, it would come back as 10.
        QTest::newRow("palette of the game: indices kept, tRNS transparent")
            << PaletteSprite(256, 8, 255, true, 3, -4, false) << QStringLiteral("TROOA1")
            << FixtureSprite(3, -4, true) << QString();
        QTest::newRow("4-bit palette of the game's first 16 colours")
            << PaletteSprite(16, 4, 15, false, 0, 0, false) << QStringLiteral("TROOA1")
            << SixteenColourSprite() << QString();
        // Each colour sits one entry higher than in the game palette, so the samples cannot be
        // taken as indices. Entry 201 holds index 200's colour, which is found again as 10.
        QTest::newRow("palette of other colour order: colours mapped")
            << PaletteSprite(256, 8, 254, true, 1, 2, true) << QStringLiteral("TROOA1")
            << FixtureSprite(1, 2, false) << QString();
    }

    void pngSpritesBuild()
    {
        QFETCH(QByteArray, png);
        QFETCH(QString, row);
        QFETCH(DoomPicture, expected);
        QFETCH(QString, warning);
        std::optional<WadFile> wad;
        buildOneSprite(row, png, warning, &wad);
        if (QTest::currentTestFailed())
            return;
        // S_START is entry 0 and the sprite entry 1, and the decoding below relies on that
        // position.
        QCOMPARE(wad->entry(0).name, QStringLiteral("S_START"));
        QCOMPARE(wad->entry(1).name, QStringLiteral("TROOA1"));
        QString error;
        const std::optional<DoomPicture> built = DecodePicture(wad->data(1), &error);
        QVERIFY2(built, qPrintable(error));
        QCOMPARE(built->leftOffset, expected.leftOffset);
        QCOMPARE(built->topOffset, expected.topOffset);
        QCOMPARE(built->opaque, expected.opaque);
        QCOMPARE(built->pixels, expected.pixels);
    }

    // A row that puts its PNG file into the WAD as it is: the ports read the
    // grAb chunk, so only a row whose offsets say otherwise is warned of.
    void pngLumpRowOffsets_data()
    {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("warning");
        const QByteArray grabbed = RgbaSprite(true, -7, 33);
        QTest::newRow("the grAb's offsets") << grabbed << QStringLiteral("TROOA1   -7   33 = trooa1.png")
                                            << QString();
        QTest::newRow("no offsets") << grabbed << QStringLiteral("TROOA1 = trooa1.png") << QString();
        // One differing number is enough for the warning: y is 33 on both sides, and only x, 5
        // against -7, is not the same.
        QTest::newRow("other offsets")
            << grabbed << QStringLiteral("TROOA1    5   33 = trooa1.png")
            << QStringLiteral("Warning: ** picture TROOA1: trooa1.png goes into the WAD as it is; "
                              "the offsets of its row are not used (its grAb chunk holds others) "
                              "**");
        // Offsets of 0 and 0 still count as given, so they are warned about although they would
        // move nothing.
        QTest::newRow("offsets, no grAb")
            << RgbSpriteWithCyan() << QStringLiteral("TROOA1    0    0 = trooa1.png")
            << QStringLiteral("Warning: ** picture TROOA1: trooa1.png goes into the WAD as it is; "
                              "the offsets of its row are not used (it has no grAb chunk) **");
    }

    void pngLumpRowOffsets()
    {
        QFETCH(QByteArray, png);
        QFETCH(QString, row);
        QFETCH(QString, warning);
        std::optional<WadFile> wad;
        buildOneSprite(row, png, warning, &wad);
        if (QTest::currentTestFailed())
            return;
        // A missing lump becomes empty bytes, which cannot equal the PNG, so this one comparison
        // also proves that the entry exists.
        QCOMPARE(wad->find(QStringLiteral("TROOA1")).value_or(QByteArray()), png);
    }

    void brokenPngIsAnError_data()
    {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("reason"); // in the message, when it is the tool's own
        const QByteArray good = PaletteSprite(256, 8, 255, true, 3, -4, false);
        // This is where the chunk's type starts, so its data begins at idat + 4. The file cut at
        // idat + 8 keeps four bytes of compressed pixels.
        const qsizetype idat = good.indexOf("IDAT");
        QByteArray badCrc = good;
        // Two bytes of zlib header come first, so this changes the first byte of the compressed
        // data itself. The chunk's CRC is left as it was and no longer fits.
        badCrc[idat + 6] = static_cast<char>(badCrc[idat + 6] ^ 0x55);
        QTest::newRow("cut inside the pixels")
            << good.left(idat + 8) << QStringLiteral("TROOA1") << QString();
        QTest::newRow("cut before IEND")
            << good.left(good.size() - 12) << QStringLiteral("TROOA1") << QString();
        QTest::newRow("damaged pixels") << badCrc << QStringLiteral("TROOA1") << QString();
        QTest::newRow("only the signature") << Signature << QStringLiteral("TROOA1") << QString();
        // libpng would take room for the whole text before finding it cut.
        QTest::newRow("a text chunk longer than the file")
            << good.left(good.size() - 12) + BigEndian(536870949) +
                   QByteArray("tEXtComment\0abc", 15)
            << QStringLiteral("TROOA1") << QString();
        // This form of row copies the file without turning it into a picture, yet a cut file has
        // to be refused here as well.
        QTest::newRow("cut, kept as a PNG lump")
            << good.left(idat + 8) << QStringLiteral("TROOA1 = trooa1.png") << QString();
        // Index 9 of a palette of four colours has no colour.
        PngLayout fourColours{4, 3, 3, 8, {}, {}, {}, false, 0, 0};
        for (int k = 0; k < 4; ++k)
            fourColours.palette << PaletteColour(k);
        // The lengths are given because the rows contain zero bytes, at which a plain string would
        // end. The 9 is the second sample of the second row, hence "pixel 1, 1" in the message.
        fourColours.rows = {QByteArray("\x00\x01\x02\x03", 4), QByteArray("\x03\x09\x01\x00", 4),
                            QByteArray(4, '\x02')};
        const QByteArray pastPalette = PngFile(fourColours);
        const QString pastReason = QStringLiteral("pixel 1, 1 has colour 9, past the 4 colours");
        QTest::newRow("palette index past the PLTE")
            << pastPalette << QStringLiteral("TROOA1") << pastReason;
        QTest::newRow("palette index past the PLTE, kept as a PNG lump")
            << pastPalette << QStringLiteral("TROOA1 = trooa1.png") << pastReason;
        // Offsets that are not what was written.
        QByteArray badGrab = good;
        const qsizetype grab = good.indexOf("grAb");
        // The second byte of x: 3 becomes 0x00010003, or 65539, under the old CRC. The small g
        // marks a chunk that PNG readers may skip, so a reader could drop the offsets in silence;
        // the test demands an error instead.
        badGrab[grab + 5] = static_cast<char>(badGrab[grab + 5] ^ 0x01);
        QTest::newRow("grAb with a bad CRC")
            << badGrab << QStringLiteral("TROOA1") << QStringLiteral("grAb chunk");
    }

    void brokenPngIsAnError()
    {
        QFETCH(QByteArray, png);
        QFETCH(QString, row);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("NEW.WAD"));
        ZarvonRun run;
        makeOneSprite(dir, row, png, target, &run);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errorText().startsWith(QStringLiteral("Error: *** TROOA1: ")) &&
                     run.errorText().contains(QStringLiteral("trooa1.png")),
                 qPrintable(run.errorText()));
        QVERIFY2(run.errorText().contains(reason), qPrintable(run.errorText()));
        // A refused build must not leave a target behind, not even a partial one.
        QVERIFY(!QFile::exists(target));
    }

    void pngLumpsStayInTheirRanges()
    {
        // A PWAD as the source ports take it: PNG lumps among Doom pictures.
        const QByteArray spritePng = RgbaSprite(true, 12, 40);
        const QByteArray patchPng = PaletteSprite(256, 8, 255, false, 0, 0, false);
        PngLayout flatSpec{64, 64, 3, 8, {}, {}, {}, false, 0, 0};
        for (int k = 0; k < 256; ++k)
            flatSpec.palette << PaletteColour(k);
        // Each row is of one index, three more than the row above, up to 63 * 3 = 189, so it stays
        // inside the palette.
        for (int y = 0; y < 64; ++y)
            flatSpec.rows << QByteArray(64, static_cast<char>(y * 3));
        const QByteArray flatPng = PngFile(flatSpec);
        // Through a true-colour BMP file: index 200 comes back as 10.
        const QByteArray doomSprite = EncodePicture(FixtureSprite(2, 3, false));
        WadWriter source;
        source.addMarker(QStringLiteral("S_START"));
        source.add(QStringLiteral("TROOA1"), doomSprite);
        source.add(QStringLiteral("TROOB1"), spritePng);
        // Repeats the entry before it, so TROOC1 stands for the bytes of TROOB1. The extraction
        // has to write it as a row with * and no file of its own, and the build must give it the
        // same bytes again.
        source.addRepeat(QStringLiteral("TROOC1"));
        source.addMarker(QStringLiteral("S_END"));
        source.addMarker(QStringLiteral("P_START"));
        source.add(QStringLiteral("WALLP"), patchPng);
        source.addMarker(QStringLiteral("P_END"));
        source.addMarker(QStringLiteral("F_START"));
        source.add(QStringLiteral("FLATP"), flatPng);
        source.addMarker(QStringLiteral("F_END"));
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        const QString sourcePath = dir.filePath(QStringLiteral("SOURCE.WAD"));
        QVERIFY(WriteTestFile(sourcePath, source.toBytes()));
        const QStringList globals = ToolGlobals(data, game_, QStringLiteral("-bmp"),
                                                QStringLiteral("-wav"), QStringLiteral("255"));
        const ZarvonRun extract =
            RunZarvon(dir.path(), globals + QStringList{QStringLiteral("-extract"), sourcePath});
        QVERIFY2(extract.exitCode == 0 && extract.errors.isEmpty(),
                 qPrintable(extract.errorText()));

        // Each PNG lump is its own file in the range's folder, its row naming it.
        const QStringList wadinfo = ReadLines(data + QStringLiteral("/wadinfo.txt"));
        QVERIFY2(wadinfo.contains(QStringLiteral("TROOB1   = TROOB1.PNG")),
                 qPrintable(wadinfo.join('\n')));
        QVERIFY(wadinfo.contains(QStringLiteral("TROOC1   *")));
        QVERIFY(wadinfo.contains(QStringLiteral("WALLP    = WALLP.PNG")));
        QVERIFY(wadinfo.contains(QStringLiteral("FLATP    = FLATP.PNG")));
        QVERIFY(wadinfo.indexOf(QStringLiteral("TROOB1   = TROOB1.PNG")) >
                wadinfo.indexOf(QStringLiteral("[SPRITES]")));
        QCOMPARE(ReadTestFile(data + QStringLiteral("/sprites/TROOB1.PNG")), spritePng);
        QCOMPARE(ReadTestFile(data + QStringLiteral("/patches/WALLP.PNG")), patchPng);
        QCOMPARE(ReadTestFile(data + QStringLiteral("/flats/FLATP.PNG")), flatPng);
        // No lumps folder at all, so none of the PNG lumps was put there instead of into the
        // folder of its range.
        QVERIFY(!QFile::exists(data + QStringLiteral("/lumps")));

        const QString target = dir.filePath(QStringLiteral("NEW.WAD"));
        const ZarvonRun make = RunZarvon(
            dir.path(), globals + QStringList{QStringLiteral("-make"),
                                              data + QStringLiteral("/wadinfo.txt"), target});
        QVERIFY2(make.exitCode == 0 && make.errors.isEmpty(), qPrintable(make.errorText()));
        QString error;
        const std::optional<WadFile> built = WadFile::fromFile(target, &error);
        QVERIFY2(built, qPrintable(error));
        const QHash<QString, QByteArray> sprites =
            RangeEntries(*built, QStringLiteral("S_START"), QStringLiteral("S_END"));
        QCOMPARE(sprites.value(QStringLiteral("TROOA1")), doomSprite);
        QCOMPARE(sprites.value(QStringLiteral("TROOB1")), spritePng);
        QCOMPARE(sprites.value(QStringLiteral("TROOC1")), spritePng);
        QCOMPARE(RangeEntries(*built, QStringLiteral("P_START"), QStringLiteral("P_END"))
                     .value(QStringLiteral("WALLP")),
                 patchPng);
        QCOMPARE(RangeEntries(*built, QStringLiteral("F_START"), QStringLiteral("F_END"))
                     .value(QStringLiteral("FLATP")),
                 flatPng);
        // The order counts too: the PNG sprite must follow the Doom picture directly, as it did in
        // the source.
        QCOMPARE(built->indexOf(QStringLiteral("TROOB1")),
                 built->indexOf(QStringLiteral("TROOA1")) + 1);

        // -check accepts them, with a word for the engines that cannot show them.
        const ZarvonRun check =
            RunZarvon(dir.path(), globals + QStringList{QStringLiteral("-check"), target});
        QVERIFY2(check.exitCode == 0, qPrintable(check.errorText()));
        QVERIFY2(check.outputText().contains(QStringLiteral("TROOB1")) &&
                     check.outputText().contains(QStringLiteral("PNG lumps")),
                 qPrintable(check.outputText()));
    }

    void aPictureWithoutPixelsIsNoPngFile()
    {
        QString error;
        const std::optional<Palette> palette = Palette::fromPlaypal(DuplicatePlaypal(), &error);
        QVERIFY2(palette, qPrintable(error));
        // One side is zero in each size, so either alone must be enough for a refusal, and the
        // message has to give the size, such as "0 x 5".
        for (const QSize size : {QSize(0, 5), QSize(7, 0)}) {
            DoomPicture empty;
            empty.width = size.width();
            empty.height = size.height();
            QVERIFY(!EncodePngPicture(empty, *palette, &error));
            QVERIFY2(error.contains(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())),
                     qPrintable(error));
        }
    }

    void aSpriteOfAll256IndicesIsWrittenAsRgba()
    {
        // 16 x 17: every index once, and a last row of transparent pixels.
        DoomPicture sprite;
        sprite.width = 16;
        sprite.height = 17;
        sprite.leftOffset = -3;
        sprite.topOffset = 70;
        sprite.pixels = QByteArray(16 * 17, '\0');
        sprite.opaque = QByteArray(16 * 17, '\0');
        // The first 16 rows take all 256 indices and the 16 pixels of the last row stay
        // transparent. An 8-bit palette then has no entry left to stand for transparency, so the
        // file has to be RGBA.
        for (int i = 0; i < 256; ++i) {
            sprite.pixels[i] = static_cast<char>(i);
            sprite.opaque[i] = 1;
        }
        WadWriter source;
        source.addMarker(QStringLiteral("S_START"));
        source.add(QStringLiteral("ALLCA0"), EncodePicture(sprite));
        source.addMarker(QStringLiteral("S_END"));
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("SOURCE.WAD")), source.toBytes()));
        const QStringList globals = ToolGlobals(data, game_, QStringLiteral("-png"),
                                                QStringLiteral("-wav"), QStringLiteral("32"));
        const ZarvonRun extract = RunZarvon(
            dir.path(), globals + QStringList{QStringLiteral("-extract"),
                                              dir.filePath(QStringLiteral("SOURCE.WAD"))});
        QVERIFY2(extract.exitCode == 0, qPrintable(extract.errorText()));
        const QHash<QByteArray, QByteArray> chunks =
            Chunks(ReadTestFile(data + QStringLiteral("/sprites/ALLCA0.PNG")));
        // Width and height take the first eight bytes of IHDR, so depth and colour type are bytes
        // 8 and 9.
        QCOMPARE(chunks.value("IHDR").mid(8, 2), QByteArray("\x08\x06", 2)); // 8-bit RGBA
        QCOMPARE(chunks.value("grAb"), BigEndian(quint32(-3)) + BigEndian(70));
        const QString target = dir.filePath(QStringLiteral("NEW.WAD"));
        const ZarvonRun make = RunZarvon(
            dir.path(), globals + QStringList{QStringLiteral("-make"),
                                              data + QStringLiteral("/wadinfo.txt"), target});
        QVERIFY2(make.exitCode == 0, qPrintable(make.errorText()));
        QString error;
        const std::optional<WadFile> built = WadFile::fromFile(target, &error);
        QVERIFY2(built, qPrintable(error));
        const std::optional<DoomPicture> back =
            DecodePicture(built->data(built->indexOf(QStringLiteral("ALLCA0"))), &error);
        QVERIFY2(back, qPrintable(error));
        // The colours come back; index 200, index 10's colour again, as 10.
        DoomPicture expected = sprite;
        // Pixel 200 is the one with index 200, as each of the first 256 pixels holds its own
        // position. RGBA keeps only the colour, and the build finds that at 10.
        expected.pixels[200] = 10;
        QCOMPARE(*back, expected);
    }

    void pngExtractionOfFreedoomSprites()
    {
        const QString iwad = QDir(QStringLiteral(FREEDOOM_DIR)).filePath("freedoom2.wad");
        if (!QFile::exists(iwad))
            QSKIP("Freedoom is not installed");
        QTemporaryDir dir;
        QDir work(dir.path());
        QVERIFY(work.mkpath(QStringLiteral("game")) && work.mkpath(QStringLiteral("data")));
        // The link lets one large file serve both as the game and as the WAD to extract, without a
        // copy.
        QVERIFY(QFile::link(iwad, work.filePath(QStringLiteral("game/DOOM2.WAD"))));
        const QString data = work.filePath(QStringLiteral("data"));
        const QStringList globals =
            ToolGlobals(data, work.filePath(QStringLiteral("game")), QStringLiteral("-png"),
                        QStringLiteral("-wav"), QStringLiteral("32"));
        const ZarvonRun extract = RunZarvon(
            dir.path(), globals + QStringList{QStringLiteral("-extract"),
                                              work.filePath(QStringLiteral("game/DOOM2.WAD"))});
        QVERIFY2(extract.exitCode == 0, qPrintable(extract.errorText()));

        QString error;
        const std::optional<WadFile> original = WadFile::fromFile(iwad, &error);
        QVERIFY2(original, qPrintable(error));
        // The first palette alone, 256 colours of three bytes, to be compared with the PLTE chunks
        // byte for byte.
        const QByteArray playpal = original->find(QStringLiteral("PLAYPAL"))->left(768);
        const WadLayout layout = ClassifyWad(*original);
        int checked = 0;
        QStringList faults;
        QHash<QString, int> spriteOf; // the first entry of each name
        for (int i = 0; i < original->count(); ++i) {
            const QString name = original->entry(i).name;
            // The files are looked up by lump name, so a second sprite of the same name has no
            // file of its own to compare.
            if (layout.kinds[i] != EntryKind::Sprite || spriteOf.contains(name))
                continue;
            spriteOf.insert(name, i);
            const std::optional<DoomPicture> sprite = DecodePicture(original->data(i), &error);
            const QByteArray file = ReadTestFile(data + QStringLiteral("/sprites/") +
                                                 SafeFilePart(name) + QStringLiteral(".PNG"));
            const QHash<QByteArray, QByteArray> chunks = Chunks(file);
            if (!sprite || chunks.isEmpty()) {
                faults << name + QStringLiteral(": no PNG file");
                continue;
            }
            const QByteArray grab = chunks.value("grAb");
            const QByteArray header = chunks.value("IHDR");
            // The size is tested first so that bytes 8 and 9 are there to be read.
            const bool palette = header.size() == 13 && header[8] == 8 && header[9] == 3;
            const bool rgba = header.size() == 13 && header[8] == 8 && header[9] == 6;
            // The size check comes first here too, as ReadBigEndian needs its four bytes. The cast
            // brings the sign back: FF FF FF FD is -3. Each sprite adds at most one fault, the
            // first in this chain that applies.
            if (grab.size() != 8 || qint32(ReadBigEndian(grab, 0)) != sprite->leftOffset ||
                qint32(ReadBigEndian(grab, 4)) != sprite->topOffset)
                faults << name + QStringLiteral(": grAb does not hold the offsets");
            else if (!palette && !rgba)
                faults << name + QStringLiteral(": neither an 8-bit palette PNG nor RGBA");
            else if (palette && chunks.value("PLTE") != playpal)
                faults << name + QStringLiteral(": PLTE is not the game palette");
            else if (palette && sprite->opaque.contains('\0') != chunks.contains("tRNS"))
                faults << name + QStringLiteral(": tRNS where no pixel is transparent, or none");
            ++checked;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join('\n')));
        // If no entry were classed as a sprite, the loop would find no faults and the test would
        // pass without having looked at anything.
        QVERIFY(checked > 0);

        const QString target = work.filePath(QStringLiteral("NEW.WAD"));
        const ZarvonRun make = RunZarvon(
            dir.path(), globals + QStringList{QStringLiteral("-make"),
                                              data + QStringLiteral("/wadinfo.txt"), target});
        QVERIFY2(make.exitCode == 0, qPrintable(make.errorText()));
        const std::optional<WadFile> built = WadFile::fromFile(target, &error);
        QVERIFY2(built, qPrintable(error));
        // Each sprite noted here has been decoded once already, and a failure would have ended the
        // test above, so `before` holds a picture. `faults` is empty again for the same reason.
        for (auto it = spriteOf.cbegin(); it != spriteOf.cend(); ++it) {
            // Negative when the build lost the sprite; `after` is then left empty and the name is
            // listed as a fault.
            const int at = built->indexOf(it.key());
            const std::optional<DoomPicture> before =
                DecodePicture(original->data(it.value()), &error);
            const std::optional<DoomPicture> after =
                at < 0 ? std::nullopt : DecodePicture(built->data(at), &error);
            // A palette PNG keeps every index: the very same picture.
            if (!after || !(*after == *before))
                faults << it.key();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join('\n')));
    }
};

// Gives a main() with a QCoreApplication, so the tests run without a display. The .moc file has to
// be included below the class, because Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPngFiles)
#include "tst_PngFiles.moc"
