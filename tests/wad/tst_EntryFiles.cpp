// Picture files (BMP, GIF, PPM) and sound files (WAV, AU, VOC) as the
// entries are extracted to and built from.

#include "../common/TestFiles.h"
#include "../common/TestPlaypal.h"
#include "wad/BmpFile.h"
#include "wad/Palette.h"
#include "wad/PictureFile.h"
#include "wad/SoundFile.h"

#include <cstring>
#include <gif_lib.h>
#include <QTemporaryDir>
#include <QTest>
#include <sndfile.h>
#include <thread>
#include <vector>

using namespace winzarv;
using winzarv::test::WriteTestFile;

namespace {

// Stands for transparent pixels in the picture files, which gives the chosen palette a condition:
// a visible pixel of exactly this colour would come back as a hole.
const QRgb Cyan = qRgb(0, 255, 255);

// The result is dereferenced without a check, so the shared test PLAYPAL has to be a valid one.
Palette TestPalette()
{
    QString error;
    return *Palette::fromPlaypal(test::TestPlaypal(), &error);
}

DoomPicture Picture()
{
    DoomPicture picture;
    picture.width = 7;
    picture.height = 5;
    picture.leftOffset = 3;
    picture.topOffset = 4;
    picture.pixels = QByteArray(35, '\0');
    picture.opaque = QByteArray(35, '\0');
    // Every fourth pixel is a hole, starting with (0, 0), which a test below relies on. As 7 is no
    // multiple of 4 the holes move from row to row: index 4 is (4, 0), index 8 is (1, 1). The
    // largest index is 34 * 7 = 238, so no value wraps and the opaque pixels all have different
    // indices.
    for (int i = 0; i < 35; ++i) {
        picture.opaque[i] = i % 4 != 0;
        picture.pixels[i] = picture.opaque[i] ? static_cast<char>(i * 7) : '\0';
    }
    return picture;
}

} // namespace

class TestEntryFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void picturesRoundTrip_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("BMP") << int(PictureFormat::Bmp);
        QTest::newRow("GIF") << int(PictureFormat::Gif);
        QTest::newRow("PPM") << int(PictureFormat::Ppm);
    }

    void picturesRoundTrip()
    {
        QFETCH(int, format);
        // The directory and the files written into it are removed when the slot returns, also
        // after a failed check.
        QTemporaryDir dir;
        const Palette palette = TestPalette();
        const DoomPicture picture = Picture();
        const QString path =
            dir.filePath(QStringLiteral("PIC") + PictureExtension(PictureFormat(format)));
        QString error;
        QVERIFY2(WritePictureFile(path, PictureToImage(picture, palette, Cyan),
                                  PictureFormat(format), &error),
                 qPrintable(error));
        const std::optional<QImage> image = ReadPictureFile(path, &error);
        QVERIFY2(image, qPrintable(error));
        QCOMPARE(image->size(), QSize(7, 5));
        QVERIFY(image->pixel(0, 0) == Cyan); // transparent pixel in the transparent colour
        // The picture file is only asked for pixels; the offsets are handed in again and have to
        // be those of Picture() for the comparison to hold.
        const DoomPicture back = ImageToPicture(*image, palette, Cyan, 3, 4);
        QVERIFY(back == picture);
    }

    void flatsKeepTheirIndices_data()
    {
        // PPM has no row here: it stores colours without a colour table, so it could not tell the
        // two blacks apart.
        QTest::addColumn<int>("format");
        QTest::newRow("BMP") << int(PictureFormat::Bmp);
        QTest::newRow("GIF") << int(PictureFormat::Gif);
    }

    void flatsKeepTheirIndices()
    {
        // Indices 0 and 247 are both black, as in Doom's PLAYPAL.
        QByteArray playpal(768, '\0');
        // Only the red byte is set, which gives each index its own shade except 247, which repeats
        // the black of index 0.
        for (int i = 1; i < 256; ++i)
            playpal[3 * i] = i == 247 ? 0 : static_cast<char>(i);
        QString error;
        const Palette palette = *Palette::fromPlaypal(playpal, &error);
        QByteArray flat(4096, '\0');
        // Every third byte is 247, the first one included, so a reader that looks colours up
        // instead of keeping indices would already fail at byte 0.
        for (int i = 0; i < flat.size(); ++i)
            flat[i] = static_cast<char>(i % 3 == 0 ? 247 : i & 0xFF);
        QFETCH(int, format);
        QTemporaryDir dir;
        const QString path =
            dir.filePath(QStringLiteral("FLAT") + PictureExtension(PictureFormat(format)));
        QVERIFY2(WritePictureFile(path, FlatToImage(flat, palette), PictureFormat(format), &error),
                 qPrintable(error));
        const std::optional<QImage> image = ReadPictureFile(path, &error);
        QVERIFY2(image, qPrintable(error));
        QCOMPARE(ImageToFlat(*image, palette), flat);
        // A true-colour file maps black to the first black.
        QCOMPARE(ImageToFlat(image->convertToFormat(QImage::Format_RGB32), palette).at(0), '\0');
    }

    // The extraction's own BMP writer and reader stand in for QImage's: the
    // same bytes for every row padding, and the same image back, also from
    // a file whose rows run from the top down. Other forms are left to QImage.
    void bmpFilesAsQImageHasThem_data()
    {
        QTest::addColumn<int>("width");
        // Rows of three-byte pixels are filled up to a multiple of four. Widths 1 to 4 need 1, 2,
        // 3 and 0 bytes, so each padding occurs, and width 5 repeats the first case with a longer
        // row.
        for (int width = 1; width <= 5; ++width)
            QTest::addRow("width %d", width) << width;
    }

    void bmpFilesAsQImageHasThem()
    {
        QFETCH(int, width);
        const Palette palette = TestPalette();
        DoomPicture picture;
        picture.width = width;
        picture.height = 3;
        picture.pixels = QByteArray(3 * width, '\0');
        picture.opaque = QByteArray(3 * width, '\0');
        for (int i = 0; i < 3 * width; ++i) {
            // Holes keep a nonzero index here. They are written in the transparent colour, so that
            // index must not show in the file.
            picture.opaque[i] = i % 3 != 1;
            picture.pixels[i] = static_cast<char>(40 * i + 9);
        }
        // QImage writes the resolution of its application's screen; the
        // tool has none and writes 100 pixels per inch (3937 per metre).
        const auto withoutResolution = [](QByteArray file) {
            // Bytes 38 to 45 of the file are the horizontal and vertical resolution, four bytes
            // each. Clearing them on both sides lets the rest be compared byte for byte.
            return file.replace(38, 8, QByteArray(8, '\0'));
        };
        const auto asQImage = [](const QImage& image) {
            QString error;
            return EncodePictureFile(image, PictureFormat::Bmp, &error)
                ->replace(38, 8, QByteArray(8, '\0'));
        };
        const QByteArray ours = EncodePictureBmp(picture, palette, Cyan);
        QCOMPARE(withoutResolution(ours), asQImage(PictureToImage(picture, palette, Cyan)));
        // A flat is 64 wide, so this one is width + 1 rows high. Its indexed rows of 64 bytes need
        // no padding.
        QByteArray flat(64 * (width + 1), '\0');
        for (int i = 0; i < flat.size(); ++i)
            flat[i] = static_cast<char>(i * 13);
        const QByteArray ourFlat = EncodeFlatBmp(flat, palette);
        QCOMPARE(withoutResolution(ourFlat), asQImage(FlatToImage(flat, palette)));
        // Checks the field that was masked above: 0x0f61 is 3937, stored low byte first, for both
        // directions.
        QCOMPARE(ours.mid(38, 8), QByteArray::fromHex("610f0000610f0000"));

        for (const QByteArray& file : {ours, ourFlat}) {
            QImage qt;
            QVERIFY(qt.loadFromData(file, "BMP"));
            const std::optional<QImage> read = DecodeSimpleBmp(file);
            QVERIFY(read);
            QCOMPARE(read->format(), qt.format());
            QCOMPARE(*read, qt);
            QCOMPARE(read->colorTable(), qt.colorTable());
            // The same rows from the top down: a negative height.
            QByteArray topDown = file;
            const int height = qt.height();
            // The offset of the rows is little-endian. Right behind the headers it is 54 and fits
            // the first byte; behind a table of 256 colours it is 1078 = 0x436 and needs the
            // second one too.
            const qsizetype offset = uchar(file.at(10)) | (uchar(file.at(11)) << 8);
            // Dividing what follows the offset by the height gives the length of a row with its
            // padding, provided nothing comes after the rows.
            const qsizetype row = (file.size() - offset) / height;
            for (int y = 0; y < height; ++y)
                topDown.replace(offset + y * row, row,
                                file.mid(offset + (height - 1 - y) * row, row));
            const int negative = -height;
            // The height is the four-byte field at 22. Its sign tells the row order, so reversing
            // the rows and negating it together must leave the image unchanged.
            std::memcpy(topDown.data() + 22, &negative, 4);
            QCOMPARE(*DecodeSimpleBmp(topDown), qt);
            QVERIFY(!DecodeSimpleBmp(file.left(file.size() - 1)));
            // Straight to a picture, as the decoded image gives it: also a
            // colour the palette does not hold. An indexed file is left to
            // the image.
            QByteArray odd = file;
            // Pixels are stored as blue, green, red, so the first stored pixel becomes (3, 250, 7)
            // in the true-colour file.
            odd[offset] = 7;
            odd[offset + 1] = char(250);
            odd[offset + 2] = 3;
            for (const QByteArray& bmp : {file, topDown, odd}) {
                const std::optional<DoomPicture> direct =
                    DecodeSimpleBmpPicture(bmp, palette, Cyan, 3, -2);
                // The variants of the flat are compared by the original file, since topDown and
                // odd differ from it but are still indexed.
                if (file == ourFlat) {
                    QVERIFY(!direct);
                    continue;
                }
                QVERIFY(direct);
                // The detour over the image is the reference: both ways must choose the same index
                // for each colour and the same holes.
                const DoomPicture viaImage =
                    ImageToPicture(*DecodeSimpleBmp(bmp), palette, Cyan, 3, -2);
                QCOMPARE(direct->width, viaImage.width);
                QCOMPARE(direct->height, viaImage.height);
                QCOMPARE(direct->leftOffset, 3);
                QCOMPARE(direct->topOffset, -2);
                QCOMPARE(direct->pixels, viaImage.pixels);
                QCOMPARE(direct->opaque, viaImage.opaque);
                // And straight to the picture's entry.
                QCOMPARE(EncodeSimpleBmpPicture(bmp, palette, Cyan, 3, -2),
                         std::optional<QByteArray>(EncodePicture(*direct)));
            }
            QVERIFY(!DecodeSimpleBmpPicture(file.left(file.size() - 1), palette, Cyan, 0, 0));
            // The direct encoder has to refuse what the decoder refuses, or a cut file would end
            // up as an entry.
            QVERIFY(!EncodeSimpleBmpPicture(file.left(file.size() - 1), palette, Cyan, 0, 0));
            if (file == ourFlat)
                QVERIFY(!EncodeSimpleBmpPicture(file, palette, Cyan, 0, 0));
        }
        // A tall picture straight to its entry: posts longer than 254 rows
        // and rows past 254.
        DoomPicture tall;
        tall.width = width;
        tall.height = 700;
        tall.pixels = QByteArray(width * 700, '\0');
        tall.opaque = QByteArray(width * 700, '\0');
        for (int i = 0; i < width * 700; ++i) {
            const int y = i / width;
            // Rows 0 to 299 are one run, too long for a single post. Rows 300 to 320 are a gap,
            // and after it every seventh row is a hole, which leaves runs of six such as 323 to
            // 328, the last one ending at the bottom edge. Column 1 is empty where the width has
            // one; at width 1 the only column is column 0.
            tall.opaque[i] = (y < 300 || (y > 320 && y % 7 != 0) || y == 699) && i % width != 1;
            tall.pixels[i] = tall.opaque[i] ? static_cast<char>(40 * i + 9) : '\0';
        }
        const QByteArray tallBmp = EncodePictureBmp(tall, palette, Cyan);
        const std::optional<DoomPicture> tallRead =
            DecodeSimpleBmpPicture(tallBmp, palette, Cyan, 0, 0);
        QVERIFY(tallRead);
        QCOMPARE(tallRead->opaque, tall.opaque);
        // The expected entry is encoded from the picture read back, not from tall, so that only
        // the two ways of encoding are compared and not the mapping of colours to indices.
        QCOMPARE(EncodeSimpleBmpPicture(tallBmp, palette, Cyan, 0, 0),
                 std::optional<QByteArray>(EncodePicture(*tallRead)));
        // 32 bits per pixel, and compressed rows: QImage's to read.
        QByteArray deep = ours;
        // Byte 28 is the low byte of the bits per pixel. Only the header claims another form; the
        // rows stay as they were.
        deep[28] = 32;
        QVERIFY(!DecodeSimpleBmp(deep));
        QByteArray packed = ourFlat;
        packed[30] = 1; // BI_RLE8
        QVERIFY(!DecodeSimpleBmp(packed));
    }

    void interlacedGifWithTransparency()
    {
        // Written with giflib directly: 1 x 10, interlaced, index 2 transparent.
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("I.GIF")));
        int code = 0;
        GifFileType* gif = EGifOpenFileName(path.constData(), false, &code);
        QVERIFY(gif);
        // giflib makes colour maps only with a power of two entries, so a fourth colour fills up
        // the three in use.
        GifColorType colours[4] = {{10, 20, 30}, {200, 100, 50}, {1, 2, 3}, {0, 0, 0}};
        ColorMapObject* map = GifMakeMapObject(4, colours);
        // The fields are disposal, user input, delay in hundredths of a second and the transparent
        // index.
        GraphicsControlBlock control{0, false, 0, 2};
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        QCOMPARE(EGifPutScreenDesc(gif, 1, 10, 2, 0, map), GIF_OK);
        // The control extension applies to the image that follows it, so it has to be written
        // before the image descriptor.
        QCOMPARE(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension), GIF_OK);
        QCOMPARE(EGifPutImageDesc(gif, 0, 0, 1, 10, true, nullptr), GIF_OK);
        // Stored order of an interlaced image: rows 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
        const int stored[10] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
        for (int row : stored) {
            // Even rows get index 0 and odd rows index 1, so a reader that kept the stored order
            // would show wrong colours. Row 9 alone is transparent. giflib does not reorder lines
            // itself, which is why the loop passes them in stored order.
            GifPixelType pixel = row == 9 ? 2 : row % 2;
            QCOMPARE(EGifPutLine(gif, &pixel, 1), GIF_OK);
        }
        // Closing writes the rest of the file and frees gif, so it has to come before the read.
        // The map was copied into the screen descriptor and is still the caller's to free.
        QCOMPARE(EGifCloseFile(gif, &code), GIF_OK);
        GifFreeMapObject(map);
        QString error;
        const std::optional<QImage> image =
            ReadPictureFile(dir.filePath(QStringLiteral("I.GIF")), &error);
        QVERIFY2(image, qPrintable(error));
        // Row 9 is left out because it has no visible colour. The mask removes the alpha byte,
        // which may differ between image formats.
        for (int y = 0; y < 9; ++y)
            QCOMPARE(image->pixel(0, y) & 0xFFFFFF,
                     y % 2 ? qRgb(200, 100, 50) & 0xFFFFFF : qRgb(10, 20, 30) & 0xFFFFFF);
        const DoomPicture picture = ImageToPicture(*image, TestPalette(), Cyan, 0, 0);
        QVERIFY(!picture.isOpaque(0, 9));
        QVERIFY(picture.isOpaque(0, 8));
    }

    void coloursMapToThePalette()
    {
        const Palette palette = TestPalette();
        QCOMPARE(int(palette.nearest(palette.colour(77))), 77);
        // The colour is off by 1, 1 and 2 from that of index 100 and is not itself in the palette,
        // so this needs a search for the nearest one.
        QCOMPARE(int(palette.nearest(qRgb(101, 154, 190))), 100); // near (100, 155, 188)
        // A colour the palette holds twice maps to its first index.
        QByteArray twice(768, '\0');
        // Indices 4 and 9 become the same dark red while the others stay black; the lower index
        // must win.
        twice[3 * 9] = 5;
        twice[3 * 4] = 5;
        QString error;
        QCOMPARE(int(Palette::fromPlaypal(twice, &error)->nearest(qRgb(5, 0, 0))), 4);
        QVERIFY(!Palette::fromPlaypal(QByteArray(700, '\0'), &error));
    }

    // A build converts pictures on several threads against one palette:
    // colours it does not hold, met at once by all of them, map as they do
    // on one thread.
    void threadsShareThePalette()
    {
        const Palette palette = TestPalette();
        QImage image(64, 256, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            // Red depends on x alone and green is y, so all 16384 pixels have different colours
            // and each needs its own lookup.
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 4 + 1, y, (x * 7 + y * 3) % 256));
        }
        const QByteArray alone = ImageToFlat(image, palette);
        // The vector has its full size before the first thread starts, so each thread writes its
        // own element and no element moves.
        std::vector<QByteArray> flats(8);
        std::vector<std::thread> threads;
        // The index is captured by value since the loop goes on changing it. The rest can be
        // captured by reference because the threads are joined within this slot.
        for (size_t i = 0; i < flats.size(); ++i)
            threads.emplace_back([&, i] { flats[i] = ImageToFlat(image, palette); });
        // All threads are joined before the first comparison: QCOMPARE returns on failure, and
        // destroying a thread that is still joinable ends the program.
        for (std::thread& thread : threads)
            thread.join();
        for (const QByteArray& flat : flats)
            QCOMPARE(flat, alone);
    }

    void unreadablePictures()
    {
        QTemporaryDir dir;
        QString error;
        QVERIFY(!ReadPictureFile(dir.filePath(QStringLiteral("NONE.BMP")), &error));
        const QString junk = dir.filePath(QStringLiteral("JUNK.BMP"));
        QVERIFY(WriteTestFile(junk, "BM this is not a bitmap"));
        QVERIFY(!ReadPictureFile(junk, &error));
        // The message has to name the file, as a build reads many of them.
        QVERIFY(error.contains(QStringLiteral("JUNK.BMP")));
    }

    void soundsRoundTrip_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("WAV") << int(SoundFormat::Wav);
        QTest::newRow("AU") << int(SoundFormat::Au);
        QTest::newRow("VOC") << int(SoundFormat::Voc);
    }

    void soundsRoundTrip()
    {
        QFETCH(int, format);
        QTemporaryDir dir;
        DmxSound sound{11025, QByteArray()};
        // As 37 is odd, the first 256 samples take each byte value once. A slip in sign or
        // rounding at any value would therefore show, whichever way the format stores its samples.
        for (int i = 0; i < 300; ++i)
            sound.samples.append(static_cast<char>((i * 37) & 0xFF));
        const QString path =
            dir.filePath(QStringLiteral("DSTEST") + SoundExtension(SoundFormat(format)));
        QString error;
        QVERIFY2(WriteSoundFile(path, sound, SoundFormat(format), &error), qPrintable(error));
        const std::optional<DmxSound> back = ReadSoundFile(path, &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(back->rate, 11025);
        QCOMPARE(back->samples, sound.samples);
    }

    void stereoSixteenBitIsMixedDown()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("S.WAV")));
        SF_INFO info{};
        info.samplerate = 22050;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(path.constData(), SFM_WRITE, &info);
        QVERIFY(file);
        // Five frames of left and right. The mean of a frame is scaled to eight bits around 128:
        // silence gives 0x80, the two extremes 0xff and 0x00, and opposite channels cancel to 0x80
        // again. 12800 / 256 = 50 gives 128 + 50 = 178 = 0xb2.
        const short frames[] = {0, 0, 32767, 32767, -32768, -32768, 25600, -25600, 12800, 12800};
        // The f in the name means the count is in frames, so 5 covers all ten values.
        QCOMPARE(sf_writef_short(file, frames, 5), sf_count_t(5));
        // Closing completes the header and the data on disk, so the file cannot be read back
        // before this.
        sf_close(file);
        QString error;
        const std::optional<DmxSound> sound =
            ReadSoundFile(dir.filePath(QStringLiteral("S.WAV")), &error);
        QVERIFY2(sound, qPrintable(error));
        QCOMPARE(sound->rate, 22050);
        QCOMPARE(sound->samples, QByteArray("\x80\xff\x00\x80\xb2", 5));
    }

    void pcSpeakerText()
    {
        const QByteArray tones("\x00\x11\xff", 3);
        QString error;
        QCOMPARE(ParsePcSpeakerText(FormatPcSpeakerText(tones), &error).value(), tones);
        // Comment lines, blank lines, a comment behind a number, leading spaces and a carriage
        // return are all skipped, leaving two tones.
        QCOMPARE(ParsePcSpeakerText("5\n# comment\n\n 7 # seven\r\n", &error).value(),
                 QByteArray("\x05\x07"));
        // A tone is one byte, so 256 is the first value too large. Lines are counted from 1 in the
        // message.
        QVERIFY(!ParsePcSpeakerText("5\n256\n", &error));
        QVERIFY(error.contains(QStringLiteral("line 2")));
    }
};

// QImage works without a GUI application, so none is started.
QTEST_GUILESS_MAIN(TestEntryFiles)
#include "tst_EntryFiles.moc"
