// Cropping a picture file keeps the sprite where it stands: a real freedoom2
// sprite with a transparent border, in each picture file format.

#include "../common/TestFiles.h"
#include "wad/Palette.h"
#include "wad/PictureFile.h"
#include "wad/PictureFileCrop.h"
#include "wad/PngFile.h"
#include "wad/WadFile.h"

#include <QBuffer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace winzarv;
using winzarv::test::ReadTestFile;
using winzarv::test::WriteTestFile;

namespace {

// Transparent pixels are painted in this colour on the way to an image and read back as
// transparent, so the encoder, the crop and the decoder must all be given the same value.
constexpr QRgb Cyan = 0xFF00FFFF;

struct Sprite
{
    DoomPicture picture;
    Palette palette = Palette::greyRamp();
};

// Gives nothing when the WAD, its palette or the sprite cannot be had. The caller then skips its
// test instead of failing it, so the suite still runs where the freedoom2 file is absent.
std::optional<Sprite> FreedoomSprite(QString* error)
{
    const std::optional<WadFile> wad =
        WadFile::fromFile(QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad"), error);
    if (!wad)
        return std::nullopt;
    const std::optional<Palette> palette =
        Palette::fromPlaypal(wad->find(QStringLiteral("PLAYPAL")).value_or(QByteArray()), error);
    const int at = wad->indexOf(QStringLiteral("TROOA1"));
    if (!palette || at < 0)
        return std::nullopt;
    const std::optional<DoomPicture> picture = DecodePicture(wad->data(at), error);
    if (!picture)
        return std::nullopt;
    return Sprite{*picture, *palette};
}

// Adding the left and top border to the offsets cancels the shift of the pixels, so the bordered
// picture is drawn where the bare one was. A pixel at x with left offset L stands at x - L, and
// with 5 columns added at (x + 5) - (L + 5), the same place.
DoomPicture WithBorder(const DoomPicture& picture, int left, int top, int right, int bottom)
{
    DoomPicture out;
    out.width = picture.width + left + right;
    out.height = picture.height + top + bottom;
    out.leftOffset = picture.leftOffset + left;
    out.topOffset = picture.topOffset + top;
    out.pixels = QByteArray(qsizetype(out.width) * out.height, '\0');
    // All zeros means all transparent, so the border needs no loop of its own; the loop below
    // fills in just the area of the original picture.
    out.opaque = QByteArray(qsizetype(out.width) * out.height, '\0');
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // With a picture 2 wide, left 5, right 7 and top 3, the new rows are 14 wide and pixel
            // (1, 0) lands at 3 * 14 + 1 + 5 = 48.
            const qsizetype at = qsizetype(y + top) * out.width + x + left;
            out.pixels[at] = static_cast<char>(picture.pixel(x, y));
            out.opaque[at] = picture.isOpaque(x, y) ? 1 : 0;
        }
    return out;
}

// Each opaque pixel with its colour, placed relative to the picture's origin:
// what the game draws.
QSet<QString> Placed(const DoomPicture& picture)
{
    // The colour is the palette index. A position occurs once in a picture, so nothing merges in
    // the set, and two pictures compare equal whatever their size or transparent margins. Index 9
    // at (7, 4) with offsets (5, 3) becomes "2,1:9".
    QSet<QString> placed;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.isOpaque(x, y))
                placed.insert(QStringLiteral("%1,%2:%3")
                                  .arg(x - picture.leftOffset)
                                  .arg(y - picture.topOffset)
                                  .arg(picture.pixel(x, y)));
    return placed;
}

// A PNG is encoded from the picture itself and carries its offsets in a grAb chunk; the other
// formats go through an image whose transparent pixels are Cyan. A failed encoding comes back as
// empty bytes.
QByteArray Encode(const DoomPicture& picture, const Palette& palette, PictureFormat format)
{
    QString error;
    if (format == PictureFormat::Png)
        return EncodePngPicture(picture, palette, &error).value_or(QByteArray());
    return EncodePictureFile(PictureToImage(picture, palette, Cyan), format, &error)
        .value_or(QByteArray());
}

// The offsets come from the caller, not from a grAb chunk, so one path serves all four formats.
// The bytes, not the extension, decide whether the file is read as a PNG.
DoomPicture Decode(const QString& path, const Palette& palette, QPoint offsets)
{
    QString error;
    QImage image;
    const QByteArray bytes = ReadTestFile(path);
    if (IsPngData(bytes))
        image = PngWithGamePalette(*DecodePng(bytes, &error), palette);
    else
        image = DecodePictureFile(bytes, path, &error).value_or(QImage());
    return ImageToPicture(image, palette, Cyan, offsets.x(), offsets.y());
}

} // namespace

// Qt Test runs each private slot as a test, once for every row that a slot of the same name ending
// in _data supplies. A failed QVERIFY or QCOMPARE returns from the slot at once, so lines after a
// checked optional may dereference it.
class TestPictureCrop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cropKeepsThePlace_data()
    {
        // The format travels as an int, which Qt's meta-type system knows without a declaration.
        // The QFETCH in the test must name the same column and type.
        QTest::addColumn<int>("format");
        QTest::newRow("BMP") << int(PictureFormat::Bmp);
        QTest::newRow("GIF") << int(PictureFormat::Gif);
        QTest::newRow("PPM") << int(PictureFormat::Ppm);
        QTest::newRow("PNG") << int(PictureFormat::Png);
    }

    void cropKeepsThePlace()
    {
        QFETCH(int, format);
        QString error;
        const std::optional<Sprite> sprite = FreedoomSprite(&error);
        if (!sprite)
            QSKIP(qPrintable(error));
        const DoomPicture& original = sprite->picture;
        // The sprite may have transparent edges of its own, and the crop removes those along with
        // the added border. The expected rectangle is therefore the opaque part, not the whole
        // original.
        const QRect opaque = *OpaqueBounds(PictureToImage(original, sprite->palette, Cyan), Cyan);
        // Four different widths, so that swapped sides or axes would show in the results.
        const DoomPicture bordered = WithBorder(original, 5, 3, 7, 2);
        QTemporaryDir dir;
        const QString path =
            dir.filePath(QStringLiteral("TROOA1") + PictureExtension(PictureFormat(format)));
        QVERIFY(WriteTestFile(path, Encode(bordered, sprite->palette, PictureFormat(format))));

        const QPoint offsets(bordered.leftOffset, bordered.topOffset);
        const std::optional<CropResult> crop = CropPictureFile(path, Cyan, offsets, &error);
        QVERIFY2(crop, qPrintable(error));
        QVERIFY(crop->changed);
        QCOMPARE(crop->kept, opaque.translated(5, 3));
        // Each column cut at the left takes one from the left offset, each row cut at the top one
        // from the top offset. Were the opaque part to begin at (1, 2), the crop would cut 6
        // columns and 5 rows there. What is cut at the right and bottom does not count.
        QCOMPARE(crop->offsets, offsets - QPoint(5 + opaque.left(), 3 + opaque.top()));

        const DoomPicture cropped = Decode(path, sprite->palette, crop->offsets);
        QCOMPARE(QSize(cropped.width, cropped.height), opaque.size());
        QCOMPARE(Placed(cropped), Placed(original));
        if (format == int(PictureFormat::Png)) {
            const std::optional<PngImage> png = DecodePng(ReadTestFile(path), &error);
            QCOMPARE(png->grab, std::optional<QPoint>(crop->offsets));
            // A paletted PNG has to come back paletted, not turned into true colour by the crop.
            QCOMPARE(png->image.format(), QImage::Format_Indexed8);
        }
        // Cropped again, nothing is left to remove: the file stays as it is.
        const QByteArray before = ReadTestFile(path);
        // The offsets of the first crop go in, since they are the ones that fit the file as it now
        // is.
        const std::optional<CropResult> again = CropPictureFile(path, Cyan, crop->offsets, &error);
        QVERIFY(again && !again->changed);
        QCOMPARE(again->offsets, crop->offsets);
        QCOMPARE(ReadTestFile(path), before);
    }

    // The grAb chunk set in place: one replaced, one added after IHDR where
    // none was, every other chunk (the pixels) kept; bytes that are no whole
    // PNG refused.
    void pngWithGrab()
    {
        QString error;
        DoomPicture picture;
        picture.width = 3;
        picture.height = 2;
        picture.leftOffset = 1;
        picture.topOffset = 2;
        picture.pixels = QByteArray("\x01\x02\x03\x04\x05\x06", 6);
        picture.opaque = QByteArray(6, char(1));
        const QByteArray grabbed = *EncodePngPicture(picture, Palette::greyRamp(), &error);
        QImage plain(3, 2, QImage::Format_RGB32);
        plain.fill(qRgb(1, 2, 3));
        QByteArray ungrabbed;
        QBuffer buffer(&ungrabbed);
        buffer.open(QIODevice::WriteOnly);
        // Qt writes no grAb chunk here, which gives the case where one has to be added.
        QVERIFY(plain.save(&buffer, "PNG"));
        for (const QByteArray& png : {grabbed, ungrabbed}) {
            // 70000 does not fit in 16 bits and -300 needs a sign, so together they show that the
            // offsets are kept as signed 32-bit numbers.
            const std::optional<QByteArray> set = PngWithGrab(png, QPoint(-300, 70000), &error);
            QVERIFY2(set, qPrintable(error));
            const std::optional<PngImage> read = DecodePng(*set, &error);
            QVERIFY2(read, qPrintable(error));
            QCOMPARE(read->grab, std::optional<QPoint>(QPoint(-300, 70000)));
            QCOMPARE(read->image, DecodePng(png, &error)->image);
            // A new chunk takes 4 bytes of length, 4 of type, 8 for the two offsets and 4 of
            // checksum, 20 in all. Replacing one leaves the size alone.
            QCOMPARE(set->size(), png.size() + (png == grabbed ? 0 : 20));
            // The signature takes 8 bytes and the whole IHDR chunk 25, so the next chunk starts at
            // 33 and its type follows the 4 length bytes at 37.
            QCOMPARE(set->indexOf("grAb"), 37); // right after IHDR
        }
        // The cut falls inside the closing IEND chunk, so all the pixel data is still there and
        // only the end is missing.
        QVERIFY(!PngWithGrab(grabbed.left(grabbed.size() - 5), QPoint(), &error));
        QVERIFY(!PngWithGrab("BM not a PNG", QPoint(), &error));
    }

    void pngTransparentByAlpha()
    {
        // An RGBA file without the transparent colour: alpha 0 is the border.
        QImage image(6, 5, QImage::Format_RGBA8888);
        image.fill(qRgba(0, 0, 0, 0));
        image.setPixel(2, 1, qRgba(200, 10, 10, 255));
        image.setPixel(3, 3, qRgba(10, 200, 10, 255));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("alpha.png"));
        QVERIFY(image.save(path, "PNG"));
        QString error;
        const std::optional<CropResult> crop = CropPictureFile(path, Cyan, QPoint(3, 4), &error);
        QVERIFY2(crop, qPrintable(error));
        // The opaque pixels at (2, 1) and (3, 3) span columns 2 to 3 and rows 1 to 3, hence 2 wide
        // and 3 high.
        QCOMPARE(crop->kept, QRect(2, 1, 2, 3));
        // The offsets (3, 4) lose the 2 columns and 1 row cut before the first opaque pixel.
        QCOMPARE(crop->offsets, QPoint(1, 3));
        const QImage read(path);
        QCOMPARE(read.size(), QSize(2, 3));
        QCOMPARE(read.pixel(0, 0), qRgba(200, 10, 10, 255));
        // This pixel was (3, 1) before the crop: transparent, but inside the kept rectangle, so it
        // must stay and keep its alpha.
        QCOMPARE(qAlpha(read.pixel(1, 0)), 0);
        // A PNG that came without a grAb chunk gets none from the crop; the new offsets are found
        // in the result alone.
        QCOMPARE(DecodePng(ReadTestFile(path), &error)->grab, std::nullopt);
    }

    void refusedFilesStayAsTheyWere()
    {
        QTemporaryDir dir;
        QString error;
        const QString blank = dir.filePath(QStringLiteral("BLANK.BMP"));
        QImage empty(4, 4, QImage::Format_RGB32);
        empty.fill(Cyan);
        QVERIFY(empty.save(blank, "BMP"));
        const QByteArray blankBytes = ReadTestFile(blank);
        QVERIFY(!CropPictureFile(blank, Cyan, QPoint(), &error));
        QVERIFY2(error.contains(QStringLiteral("no opaque pixel")), qPrintable(error));
        QCOMPARE(ReadTestFile(blank), blankBytes);

        QVERIFY(
            !CropPictureFile(dir.filePath(QStringLiteral("MISSING.BMP")), Cyan, QPoint(), &error));
        QVERIFY2(error.contains(QStringLiteral("MISSING.BMP")), qPrintable(error));

        // A directory that cannot be written: the file keeps its border.
        const QString locked = dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(locked));
        const QString path = locked + QStringLiteral("/DOT.BMP");
        QImage dot(5, 5, QImage::Format_RGB32);
        dot.fill(Cyan);
        dot.setPixel(2, 2, qRgb(1, 2, 3));
        QVERIFY(dot.save(path, "BMP"));
        const QByteArray bytes = ReadTestFile(path);
        // The file itself stays writable. Taking the write permission from its directory is what
        // makes the crop fail, because no new file can be made beside the old one.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        const std::optional<CropResult> crop = CropPictureFile(path, Cyan, QPoint(), &error);
        // Given back before the checks: a failing check leaves the slot at once, and the temporary
        // directory could then not be emptied.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!crop);
        QVERIFY2(error.contains(QStringLiteral("Permission denied")), qPrintable(error));
        QCOMPARE(ReadTestFile(path), bytes);
    }
};

// Runs without a GUI application, so no display is needed. The .moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPictureCrop)
#include "tst_PictureCrop.moc"
