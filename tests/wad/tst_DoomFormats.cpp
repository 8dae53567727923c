// Pictures (with tall patches and broken posts), flats, sounds, PC speaker
// sounds, music headers, PNAMES and TEXTUREx.

#include "wad/ByteOrder.h"
#include "wad/Picture.h"
#include "wad/Sound.h"
#include "wad/TextureLump.h"

#include <QTest>

using namespace winzarv;

namespace {

// A picture whose opaque pixels follow a pattern with holes, so that
// columns hold several posts, some empty columns and runs across row 254.
DoomPicture Pattern(int width, int height, int left, int top)
{
    DoomPicture picture;
    picture.width = width;
    picture.height = height;
    picture.leftOffset = left;
    picture.topOffset = top;
    picture.pixels = QByteArray(qsizetype(width) * height, '\0');
    picture.opaque = QByteArray(qsizetype(width) * height, '\0');
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // Column 1 is empty at every height. The other columns lose seven rows in every 35,
            // shifted by column: column 0 lacks rows 0 to 6 and 35 to 41, column 3 lacks rows 14
            // to 20 and 49 to 55. In a tall picture the run in column 0 from row 252 to 279
            // crosses row 254, and column 2 gets a gap of 350 rows or more, too wide for one
            // post's byte-sized row step.
            const bool hole = x == 1 || (y / 7 + x) % 5 == 0 || (x == 2 && y >= 250 && y < 600);
            if (hole)
                continue;
            // Holes keep index 0 besides opaque 0. An entry stores pixels only for its posts, so
            // any other value under a hole could not come back from a round trip.
            picture.pixels[y * width + x] = static_cast<char>((x * 31 + y) & 0xFF);
            picture.opaque[y * width + x] = 1;
        }
    }
    return picture;
}

// Builds the smallest entry by hand: 8 header bytes, one column offset, one post and the end byte,
// 17 + length bytes in all. Nothing is checked here, so a top and length that overrun the height
// can be written on purpose.
QByteArray OnePostPicture(int height, int top, int length)
{
    QByteArray bytes;
    AppendU16(bytes, 1);
    AppendU16(bytes, height);
    AppendU16(bytes, 0);
    AppendU16(bytes, 0);
    // The only column starts right behind the header and the one-entry table: 8 + 4 = 12.
    AppendU32(bytes, 12);
    AppendU8(bytes, top);
    AppendU8(bytes, length);
    // A post has one unused byte before its pixels and one after them, hence length + 2.
    bytes.append(QByteArray(length + 2, '\x07'));
    AppendU8(bytes, 255);
    return bytes;
}

} // namespace

// QTest runs the private slots as tests. A slot ending in _data fills a table, and the slot of the
// same name then runs once per row, fetching its columns by name. QVERIFY and QCOMPARE return from
// the slot when they fail, so a decoded optional is dereferenced only after the check above it.
class TestDoomFormats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void picturesRoundTrip_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("ordinary") << 13 << 40;
        QTest::newRow("254 rows, the last absolute height") << 4 << 254;
        QTest::newRow("tall patch") << 5 << 700;
        QTest::newRow("very tall patch") << 3 << 2000;
    }

    void picturesRoundTrip()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        // The negative left offset checks that the header's 16-bit offsets are read back as
        // signed.
        const DoomPicture picture = Pattern(width, height, -3, 77);
        const QByteArray bytes = EncodePicture(picture);
        QString error;
        const std::optional<DoomPicture> decoded = DecodePicture(bytes, &error);
        QVERIFY2(decoded, qPrintable(error));
        QVERIFY(*decoded == picture);
        QVERIFY(LooksLikePicture(bytes));
    }

    void completelyOpaqueTallColumn()
    {
        // The stripes of Pattern never leave more than 28 opaque rows in a run, so the round trip
        // above does not reach a post that must be split for its length. Filling the opaque array
        // makes one run of 1024 rows, far beyond what a length byte can hold.
        DoomPicture picture = Pattern(1, 1024, 0, 0);
        picture.opaque.fill('\1');
        QString error;
        const std::optional<DoomPicture> decoded = DecodePicture(EncodePicture(picture), &error);
        QVERIFY2(decoded, qPrintable(error));
        QVERIFY(*decoded == picture);
    }

    void brokenPictures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The base entry is 20 bytes: header 0 to 7, column offset 8 to 11, post 12 to 18, end
        // byte 19. The cuts and patches below are counted from this layout.
        const QByteArray good = OnePostPicture(10, 2, 3);
        QTest::newRow("short header") << good.left(6) << "too short";
        // Ten bytes hold the whole header but only two of the four bytes of the column offset.
        QTest::newRow("column table cut") << good.left(10) << "column table";
        QByteArray farColumn = good;
        WriteU32At(farColumn, 8, 5000);
        QTest::newRow("column offset past the end") << farColumn << "column 0 starts at 5000";
        // Top 8 and length 5 would end at row 13 of a column of 10.
        QTest::newRow("post past its column")
            << OnePostPicture(10, 8, 5) << "past the end of its column";
        // Sixteen bytes keep the post's top and length but end after the first of its three
        // pixels.
        QTest::newRow("post past the entry")
            << good.left(good.size() - 4) << "past the end of the entry";
        QTest::newRow("no end byte") << good.left(good.size() - 1) << "past the end of the entry";
        QByteArray zero = good;
        // The width is little-endian and its high byte is already 0, so clearing the low byte
        // makes the width 0.
        zero[0] = 0;
        QTest::newRow("zero width") << zero << "bad picture size";
    }

    void brokenPictures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!DecodePicture(bytes, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY(!LooksLikePicture(bytes));
    }

    void textIsNoPicture()
    {
        QVERIFY(!LooksLikePicture(QByteArray("Freedoom is free software; see the COPYING file")));
        // Read as a header, four spaces would give a width and height of 0x2020 = 8224, whose
        // column table alone would need 32896 bytes, more than the 4096 here.
        QVERIFY(!LooksLikePicture(QByteArray(4096, '\x20')));
    }

    void flats()
    {
        // A flat has no header: rows are 64 bytes wide and the height follows from the size, here
        // 8192 / 64 = 128. The 100 bytes at the end make no whole number of rows and are refused.
        const QByteArray data(64 * 128, '\x05');
        const std::optional<DoomPicture> tall = FlatToPicture(data);
        QVERIFY(tall);
        QCOMPARE(tall->height, 128);
        QCOMPARE(PictureToFlat(*tall), data);
        QVERIFY(!FlatToPicture(QByteArray(100, 'x')));
    }

    void dmxSoundKeepsItsAudibleSamples()
    {
        // The length is given because the samples contain a zero byte, which would end the array
        // early.
        DmxSound sound{22050, QByteArray("\x10\x80\xff\x00\x42", 5)};
        const QByteArray bytes = EncodeDmxSound(sound);
        QCOMPARE(bytes.size(), 8 + 5 + 32);
        // The count in the header includes the padding of 16 samples on each side: 5 + 32 = 37.
        // Decoding has to take the padding off again to return the five samples.
        QCOMPARE(ReadU32(bytes, 4), 37u);
        QCOMPARE(bytes.at(8), '\x10');  // padding repeats the first sample
        QCOMPARE(bytes.back(), '\x42'); // and the last
        QString error;
        const std::optional<DmxSound> decoded = DecodeDmxSound(bytes, &error);
        QVERIFY2(decoded, qPrintable(error));
        QCOMPARE(decoded->rate, sound.rate);
        QCOMPARE(decoded->samples, sound.samples);
    }

    // A decoded entry encodes back to its own bytes: padding that does not
    // repeat the first and last sample, a sound too short for padding, and
    // bytes after the counted samples.
    void dmxSoundComesBackByteForByte_data()
    {
        QTest::addColumn<QByteArray>("entry");
        // Writes the header and a ramp of samples in which neighbours differ, so the first and
        // last 16 counted samples are not copies of the sample beside them. The extra bytes lie
        // behind the count and are not included in it.
        auto entry = [](int count, const QByteArray& extra) {
            QByteArray bytes;
            AppendU16(bytes, 3);
            AppendU16(bytes, 11025);
            AppendU32(bytes, static_cast<uint32_t>(count));
            for (int i = 0; i < count; ++i)
                bytes.append(static_cast<char>((i * 37 + 11) & 0xFF));
            return bytes + extra;
        };
        QTest::newRow("padding of its own") << entry(100, QByteArray());
        QTest::newRow("too short for padding") << entry(10, QByteArray());
        QTest::newRow("bytes after the samples") << entry(60, QByteArray("\x7f\x80\x81", 3));
    }

    void dmxSoundComesBackByteForByte()
    {
        QFETCH(QByteArray, entry);
        QString error;
        const std::optional<DmxSound> decoded = DecodeDmxSound(entry, &error);
        QVERIFY2(decoded, qPrintable(error));
        // Samples and rate alone would encode with repeated padding, so the decoded sound has to
        // bring along whatever in the entry differs from that.
        QCOMPARE(EncodeDmxSound(*decoded), entry);
    }

    void badSoundHeaders_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Forty samples and their padding give a count of 72 in an entry of 80 bytes, so 100000
        // reaches far past the end.
        const QByteArray good = EncodeDmxSound(DmxSound{11025, QByteArray(40, 'a')});
        QTest::newRow("four bytes") << good.left(4) << "too short";
        QByteArray format = good;
        format[0] = 2;
        QTest::newRow("format 2") << format << "format 2";
        QByteArray count = good;
        WriteU32At(count, 4, 100000);
        QTest::newRow("count past the end") << count << "does not fit";
    }

    void badSoundHeaders()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!DecodeDmxSound(bytes, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void pcSpeakerAndMusic()
    {
        const QByteArray tones("\x00\x30\x31\x00", 4);
        QString error;
        QCOMPARE(DecodePcSpeaker(EncodePcSpeaker(tones), &error).value(), tones);
        // Five bytes leave the four-byte header and one tone, while the header still counts four.
        QVERIFY(!DecodePcSpeaker(EncodePcSpeaker(tones).left(5), &error));
        QByteArray mus("MUS\x1a", 4);
        AppendU16(mus, 4);  // score length
        AppendU16(mus, 16); // score offset
        // Fills the header to 16 bytes, where the score offset points. With four more bytes the
        // score ends exactly at the end of the entry; without them it lies wholly outside.
        mus.append(QByteArray(8, '\0'));
        QCOMPARE(DetectMusic(mus + QByteArray("\x60\0\0\0", 4)), MusicFormat::Mus);
        QCOMPARE(DetectMusic(mus, &error), MusicFormat::None); // score outside the entry
        QVERIFY(error.contains(QStringLiteral("outside")));
        QCOMPARE(DetectMusic(QByteArray("MThd\0\0\0\x06", 8)), MusicFormat::Midi);
        QCOMPARE(DetectMusic(QByteArray("RIFF")), MusicFormat::None);
    }

    void textureLumps()
    {
        const QStringList names{QStringLiteral("WALL00_1"), QStringLiteral("SW1")};
        QString error;
        QCOMPARE(DecodePatchNames(EncodePatchNames(names), &error).value(), names);
        QList<TextureLumpEntry> textures{
            {QStringLiteral("BIGDOOR1"), 0, 128, 96, {{0, 0, 0}, {-8, 72, 1}}},
            {QStringLiteral("EMPTY"), 0, 64, 64, {}}};
        const QByteArray bytes = EncodeTextureLump(textures);
        // The second argument is the number of names in PNAMES, so 2 admits the patch indices 0
        // and 1 that BIGDOOR1 uses. With 1, its second patch is out of range.
        const std::optional<QList<TextureLumpEntry>> decoded = DecodeTextureLump(bytes, 2, &error);
        QVERIFY2(decoded, qPrintable(error));
        QCOMPARE(decoded->size(), 2);
        QCOMPARE(decoded->at(0).name, QStringLiteral("BIGDOOR1"));
        QCOMPARE(decoded->at(0).patches.at(1).x, -8);
        QCOMPARE(decoded->at(0).patches.at(1).y, 72);
        QCOMPARE(decoded->at(1).patches.size(), 0);
        // A PNAMES index past the list names the texture.
        QVERIFY(!DecodeTextureLump(bytes, 1, &error));
        QVERIFY2(error.contains(QStringLiteral("BIGDOOR1")), qPrintable(error));
        QVERIFY(!DecodeTextureLump(bytes.left(40), 2, &error));
        // Only ASCII letters are upper-cased, as the engines' toupper does:
        // other bytes survive a round trip.
        const QByteArray latin1("\x01\0\0\0wall\xff\xb5\xe9\0", 12);
        const QStringList odd = DecodePatchNames(latin1, &error).value();
        QCOMPARE(odd.first(), QString::fromLatin1("WALL\xff\xb5\xe9"));
        QCOMPARE(DecodePatchNames(EncodePatchNames(odd), &error).value(), odd);
        QByteArray count = EncodePatchNames(names);
        // A count of 1000 would need 8004 bytes; two names take 20.
        WriteU32At(count, 0, 1000);
        QVERIFY(!DecodePatchNames(count, &error));
    }

    // A name field's key stands for the name NameField reads: equal keys
    // for equal names whatever follows the NUL, and a name's own key only
    // for one a field can hold.
    void nameFieldKeys_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("eight letters") << QByteArray("STARTAN3") << QStringLiteral("STARTAN3");
        QTest::newRow("cut at NUL") << QByteArray("SW1\0junk", 8) << QStringLiteral("SW1");
        QTest::newRow("lower case") << QByteArray("sw1brn1\0", 8) << QStringLiteral("SW1BRN1");
        QTest::newRow("Latin-1 kept") << QByteArray("w\xe9\xff\0\0\0\0\0", 8)
                                      << QString::fromLatin1("W\xe9\xff");
        QTest::newRow("empty") << QByteArray(8, '\0') << QString();
        QTest::newRow("dash") << QByteArray("-\0\0\0\0\0\0\0", 8) << QStringLiteral("-");
        QTest::newRow("short data") << QByteArray("ab") << QStringLiteral("AB");
    }

    void nameFieldKeys()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, name);
        // Three bytes in front put the field at an offset that is neither zero nor aligned, as it
        // can be inside a table.
        const QByteArray data = QByteArray("pad") + field;
        QCOMPARE(NameField(data, 3), name);
        const quint64 key = NameFieldKey(data, 3);
        QCOMPARE(NameOfKey(key), name);
        QCOMPARE(NameKey(name), std::optional<quint64>(key));
        // The bytes after the name do not count.
        QByteArray other = data;
        // With SW1 the NUL is at index 6 and the byte changed is at 7. A name of seven or eight
        // letters leaves no byte behind a NUL within the field, and the short data ends before
        // one, so those rows compare the key with itself.
        if (name.size() < 7 && other.size() > 3 + name.size() + 1)
            other[3 + name.size() + 1] = 'Z';
        QCOMPARE(NameFieldKey(other, 3), key);
        // One byte earlier the field starts with the d of the padding, so it reads as another name
        // and must get another key.
        QVERIFY(NameFieldKey(data, 2) != key);
    }

    void namesNoFieldHolds()
    {
        QCOMPARE(NameKey(QStringLiteral("NINECHARS")), std::nullopt);
        QCOMPARE(NameKey(QString(QChar(0x100))), std::nullopt);
        // A NUL ends a field, so this name would read back as empty. Giving it a key would make it
        // equal to the empty name.
        QCOMPARE(NameKey(QString(QChar(0)) + QStringLiteral("A")), std::nullopt);
        // A name in lower case is its own: no field reads as it.
        QVERIFY(NameKey(QStringLiteral("sw1")) != NameKey(QStringLiteral("SW1")));
    }
};

// The tests need no window system, so a plain core application is enough. The moc file is included
// below because the class with Q_OBJECT is declared in a source file.
QTEST_GUILESS_MAIN(TestDoomFormats)
#include "tst_DoomFormats.moc"
