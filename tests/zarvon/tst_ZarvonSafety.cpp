// The zarvon tool against input that would destroy the user's files or pass
// as good: a build over its own inputs, rows that reach outside the data
// directory, writes that fail (file-size limit, read-only directory, full
// disk), cut and out-of-range entry files, names that look like something
// else. Each run goes through the real zarvon.pif on a small data directory.

#include "../common/TestFiles.h"
#include "../common/TestPictures.h"
#include "../common/TestWads.h"
#include "shared/directive/DirectiveFile.h"
#include "wad/Picture.h"
#include "wad/PictureFile.h"
#include "wad/SoundFile.h"
#include "wad/TextureLump.h"
#include "wad/WadFile.h"
#include "wad/WadLayout.h"
#include "ZarvonTestSupport.h"

#include <atomic>
#include <optional>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// MAP01, with one record of each kind of lump and the given sidedefs.
void AddOneMap(WadWriter& wad, const QByteArray& sidedefs)
{
    // The caller passes the sidedefs because they carry the texture names a test is about. The
    // marker and ten lumps take eleven entries, which percentSignsInNamesStayAsTheyAre counts on
    // for its entry numbers.
    wad.addMarker(QStringLiteral("MAP01"));
    const QHash<QString, QByteArray> records{{QStringLiteral("THINGS"), QByteArray(10, '\0')},
                                             {QStringLiteral("LINEDEFS"), QByteArray(14, '\0')},
                                             {QStringLiteral("SIDEDEFS"), sidedefs},
                                             {QStringLiteral("VERTEXES"), QByteArray(8, '\0')},
                                             {QStringLiteral("SEGS"), QByteArray(12, '\0')},
                                             {QStringLiteral("SSECTORS"), QByteArray(4, '\0')},
                                             {QStringLiteral("NODES"), QByteArray(28, '\0')},
                                             {QStringLiteral("SECTORS"), QByteArray(26, '\0')}};
    // Ten lumps are written but the table has eight, so the rest fall back to 8 zero bytes. Taking
    // the order from MapLumpNames matters: a map's lumps are known by their place after the
    // marker, and the order of a QHash is arbitrary.
    for (const QString& lump : MapLumpNames().mid(0, 10))
        wad.add(lump, records.value(lump, QByteArray(8, '\0')));
}

// A level file for the data directory, with filler in place of real geometry. The 20 bytes of
// THINGS are two 10-byte records. 28 * 30 = 840 bytes is a whole number of records of 14, 30, 12,
// 4 and 28 bytes, so one size serves several lumps.
QByteArray MapWad(const QString& name)
{
    WadWriter writer;
    writer.addMarker(name);
    for (const QString& lump : MapLumpNames().mid(0, 10))
        writer.add(lump, QByteArray(lump == QLatin1String("THINGS") ? 20 : 28 * 30, '\x01'));
    return writer.toBytes();
}

// A small picture of palette colours (index i has red i), saved as BMP.
QByteArray PictureBmp(int width, int height)
{
    // Each pixel has the colour of index x + y: at (3, 2) that is index 5, red 5, green 250 and
    // blue 35. qRgb keeps the low 8 bits of each part, so in the picture 5000 pixels wide the
    // values simply wrap after 255.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x + y, 255 - (x + y), ((x + y) * 7) & 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// With holes, a picture of fewer than 256 pixels is transparent at i = 3, 10, 17 and so on. A
// larger one has holes from pixel 256 on: 17 x 16 gives 272 pixels, and the holes fall at 262 and
// 269.
DoomPicture Picture(int width, int height, int firstIndex, bool withHoles)
{
    // Holes past the first 256 pixels: those show every index.
    const int count = width * height;
    return IndexedPicture(width, height, firstIndex, [withHoles, count](int i) {
        return withHoles && i % 7 == 3 && (i >= 256 || count < 256);
    });
}

// The names come back in directory order and without any change of case. Latin-1 maps each
// character to one byte, so names with bytes above 127 can be compared with the literals of a
// test.
QList<QByteArray> RawNames(const WadFile& wad)
{
    QList<QByteArray> names;
    for (const WadEntry& entry : wad.entries())
        names << entry.name.toLatin1();
    return names;
}

} // namespace

// The tests share nothing but the small game that initTestCase writes. Most of them build a data
// directory with MakeData, alter one thing in it or around it, run the tool, and then look at the
// exit code, the message and the files left behind.
class TestZarvonSafety : public QObject
{
    Q_OBJECT

    QTemporaryDir work_;
    QString game_;

    // The defaults of ToolGlobals apply here, among them -bmp for pictures, which the GIF test
    // finds in the list and replaces.
    QStringList globals(const QString& data) const { return ToolGlobals(data, game_); }

    // A data directory of one level, one lump and one sprite in `root`/data.
    static QString MakeData(const QString& root, const QByteArray& directive = {})
    {
        // The three entry files are written even when the caller's directive does not mention
        // them, so a test can name LUMPA or TROOA1 in rows of its own. The && chain stops at the
        // first write that fails, and the caller then gets an empty string instead of a path.
        const QString data = root + QStringLiteral("/data");
        const bool ok =
            WriteTestFile(
                data + QStringLiteral("/wadinfo.txt"),
                directive.isEmpty()
                    ? QByteArray("[LEVELS]\nMAP01\n[LUMPS]\nLUMPA\n[SPRITES]\nTROOA1 5 10\n")
                    : directive) &&
            WriteTestFile(data + QStringLiteral("/levels/MAP01.WAD"), MapWad("MAP01")) &&
            WriteTestFile(data + QStringLiteral("/lumps/LUMPA.LMP"), "lump a") &&
            WriteTestFile(data + QStringLiteral("/sprites/TROOA1.BMP"), PictureBmp(6, 4));
        return ok ? data : QString();
    }

    // The directive is named by its full path, so the result does not depend on the directory the
    // tool runs in. inChild is passed on to RunZarvon for limits that must bind the tool alone.
    ZarvonRun make(const QString& root, const QString& data, const QString& target,
                   const std::function<void()>& inChild = {}) const
    {
        return RunZarvon(root,
                         globals(data) + QStringList{QStringLiteral("-make"),
                                                     data + QStringLiteral("/wadinfo.txt"), target},
                         inChild);
    }

private Q_SLOTS:
    void initTestCase()
    {
        game_ = work_.filePath(QStringLiteral("game"));
        // The palette of this game is the one the pictures of the tests are drawn with, so their
        // colours have an index to go to.
        QVERIFY(WritePaletteGame(game_ + QStringLiteral("/doom2.wad")));
    }

    // The baseline for the refusals below: the unaltered data directory builds with exit code 0
    // and without a single message. When this test fails, a failure in another test says little
    // about the thing that test alters.
    void theFixtureBuilds()
    {
        QTemporaryDir dir;
        const QString data = MakeData(dir.path());
        const ZarvonRun run = make(dir.path(), data, dir.filePath(QStringLiteral("NEW.WAD")));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.errors.isEmpty(), qPrintable(run.errorText()));
        const std::optional<WadFile> wad = ReadWad(dir.filePath(QStringLiteral("NEW.WAD")));
        QVERIFY(wad);
        QCOMPARE(wad->find(QStringLiteral("LUMPA")), std::optional<QByteArray>("lump a"));
    }

    // The target is one of the build's own inputs, named another way: the
    // build is refused and the input stays as it was.
    void refusesToBuildOverItsOwnInputs_data()
    {
        // The input is a path under data/ and the target a path under the test's root, so the two
        // can spell the same file in different ways. For the links, "how" tells which system call
        // makes the target first.
        QTest::addColumn<QString>("input");  // the input, under data/
        QTest::addColumn<QString>("target"); // how the target names it, under the root
        QTest::addColumn<QString>("how");    // "path", "symlink" or "hardlink"
        QTest::newRow("directive file") << "wadinfo.txt"
                                        << "data/wadinfo.txt"
                                        << "path";
        // On a case-sensitive file system no file WADINFO.TXT exists, and the target would be a
        // new file beside the directive. The refusal is expected all the same, so the comparison
        // must not depend on the case of the letters.
        QTest::newRow("directive file, other case") << "wadinfo.txt"
                                                    << "data/WADINFO.TXT"
                                                    << "path";
        // data/levels is there because MakeData wrote MAP01.WAD into it; the path with ".." in it
        // therefore leads to an existing file.
        QTest::newRow("directive file, other path") << "wadinfo.txt"
                                                    << "data/levels/../wadinfo.txt"
                                                    << "path";
        QTest::newRow("directive file, link") << "wadinfo.txt"
                                              << "LINK.WAD"
                                              << "symlink";
        QTest::newRow("level file") << "levels/MAP01.WAD"
                                    << "data/levels/MAP01.WAD"
                                    << "path";
        QTest::newRow("level file, other case") << "levels/MAP01.WAD"
                                                << "data/LEVELS/map01.wad"
                                                << "path";
        QTest::newRow("lump file, link") << "lumps/LUMPA.LMP"
                                         << "LINK.WAD"
                                         << "symlink";
        // A hard link has no target to follow: resolving HARD.WAD gives HARD.WAD again. Only the
        // identity of the file on disk shows that it is the sprite's picture.
        QTest::newRow("picture file, hard link") << "sprites/TROOA1.BMP"
                                                 << "HARD.WAD"
                                                 << "hardlink";
    }

    void refusesToBuildOverItsOwnInputs()
    {
        QFETCH(QString, input);
        QFETCH(QString, target);
        QFETCH(QString, how);
        QTemporaryDir dir;
        const QString data = MakeData(dir.path());
        const QString inputPath = data + QLatin1Char('/') + input;
        const QString targetPath = dir.filePath(target);
        // The link has to exist before the run, since the tool can recognise its input through it
        // only then. The "path" rows need no preparation.
        if (how == QLatin1String("symlink"))
            QVERIFY(QFile::link(inputPath, targetPath));
        else if (how == QLatin1String("hardlink"))
            QCOMPARE(::link(QFile::encodeName(inputPath).constData(),
                            QFile::encodeName(targetPath).constData()),
                     0);
        const QByteArray before = ReadTestFile(inputPath);
        const ZarvonRun run = make(dir.path(), data, targetPath);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errorText().startsWith(QLatin1String("Error: *** ")) &&
                     run.errorText().contains(QLatin1String("write over its own input")),
                 qPrintable(run.errorText()));
        // The refusal is worth nothing if the file was already opened for writing, hence the
        // comparison of the contents as well as of the message.
        QCOMPARE(ReadTestFile(inputPath), before);
    }

    // Names that look like a section header, a repeat mark, a comment or a
    // separator, lower case and bytes above 127: each comes back byte for
    // byte through -extract and -make; a plain name keeps its plain row.
    void everyNameComesBackByteForByte()
    {
        // Several of these names mean something in the directive's own syntax: a section header,
        // "*", "#", ";" and "=". Others hold a space, a slash, quotes or control bytes. PLAIN1 is
        // the counterpart that needs no quoting.
        const QList<QByteArray> odd{"[LUMPS]",     "*",   "A#B",          "A;B", "A B",   "=",
                                    "D\xDFRUNINI", "abc", "\xFF\x01\x7F", "A/B", "\"Q\"", "PLAIN1"};
        WadWriter source;
        source.add(QStringLiteral("PLAYPAL"), TestPlaypal());
        // The data of each entry repeats its name. A mix-up of two odd names, such as two that end
        // up with the same file name, would therefore show as wrong contents later on.
        for (const QByteArray& name : odd)
            source.add(QString::fromLatin1(name), QByteArray("data of ") + name);
        // A sprite whose offset is -6666, which once meant "no offset".
        source.addMarker(QStringLiteral("S_START"));
        DoomPicture sprite = Picture(4, 3, 20, true);
        sprite.leftOffset = -6666;
        sprite.topOffset = 12;
        // The "#" in the name would begin a comment in the directive, so this row tests a quoted
        // name together with offsets and a separate file name.
        source.add(QStringLiteral("TRO#A1"), EncodePicture(sprite));
        source.addMarker(QStringLiteral("S_END"));
        // A sub-marker in lower case stays in lower case.
        source.addMarker(QStringLiteral("P_START"));
        source.addMarker(QStringLiteral("p1_start"));
        source.add(QStringLiteral("WALLA"), EncodePicture(Picture(4, 4, 30, false)));
        source.addMarker(QStringLiteral("p1_end"));
        source.addMarker(QStringLiteral("P_END"));
        QTemporaryDir dir;
        const QString wad = dir.filePath(QStringLiteral("ODD.WAD"));
        QVERIFY(WriteTestFile(wad, source.toBytes()));
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        const ZarvonRun extract =
            RunZarvon(dir.path(), globals(data) + QStringList{QStringLiteral("-extract"), wad});
        QVERIFY2(extract.exitCode == 0 && extract.errors.isEmpty(),
                 qPrintable(extract.errorText()));
        // The rows are compared as whole lines, spacing included. Names are filled up to eight
        // columns: "abc" with its quotes takes five, so three spaces of filling and one separator
        // stand before the "=". PLAIN1 is followed by two spaces and has no file part.
        const QStringList rows = ReadLines(data + QStringLiteral("/wadinfo.txt"));
        for (const char* row :
             {"\"[LUMPS]\"", "\"*\"      = _", "\"D\\xDFRUNINI\" = D_RUNINI", "\"abc\"    = ABC",
              "PLAIN1  ", "\"TRO\\x23A1\" -6666   12 = TRO_A1"})
            QVERIFY2(rows.contains(QString::fromUtf8(row)), qPrintable(rows.join('\n')));
        const QString target = dir.filePath(QStringLiteral("BACK.WAD"));
        const ZarvonRun build = make(dir.path(), data, target);
        QVERIFY2(build.exitCode == 0 && build.errors.isEmpty(), qPrintable(build.errorText()));
        const std::optional<WadFile> back = ReadWad(target);
        QVERIFY(back);
        const QList<QByteArray> names = RawNames(*back);
        // The names are compared as raw bytes, so a marker that came back as P1_START would not be
        // found. The order counts too, because a sub-range is nothing but the entries between its
        // two markers.
        QVERIFY2(names.indexOf("p1_start") >= 0 &&
                     names.indexOf("p1_start") < names.indexOf("WALLA") &&
                     names.indexOf("WALLA") < names.indexOf("p1_end"),
                 names.join(' ').constData());
        // The lookup by name checks the contents, and contains() on the raw list checks the exact
        // bytes of the name. On failure the name is printed in hex, as some of its bytes cannot be
        // shown.
        for (const QByteArray& name : odd)
            QVERIFY2(back->find(QString::fromLatin1(name)) == QByteArray("data of ") + name &&
                         names.contains(name),
                     name.toHex().constData());
        QString error;
        // The offsets went through the directive as text and back into the picture's header.
        // Decoding the new lump shows that -6666 arrived as an ordinary number.
        const std::optional<DoomPicture> picture =
            DecodePicture(*back->find(QStringLiteral("TRO#A1")), &error);
        QVERIFY2(picture, qPrintable(error));
        QCOMPARE(picture->leftOffset, -6666);
        QCOMPARE(picture->topOffset, 12);
    }

    // A GIF holds 256 colours: a picture of all 256 with transparent pixels
    // is an error of its own, naming the formats that hold it; the other
    // entries and the directive file are still written.
    void aPictureAGifCannotHoldIsAnErrorOfItsOwn()
    {
        WadWriter source;
        source.add(QStringLiteral("PLAYPAL"), TestPlaypal());
        source.addMarker(QStringLiteral("S_START"));
        // 272 pixels starting at index 0 show each of the 256 indices in the first 256 pixels. The
        // holes at 262 and 269 then need a 257th colour table entry for transparency. SMALA1 has
        // holes as well but few colours, so it does fit.
        source.add(QStringLiteral("FULLA1"), EncodePicture(Picture(17, 16, 0, true)));
        source.add(QStringLiteral("SMALA1"), EncodePicture(Picture(4, 4, 9, true)));
        source.addMarker(QStringLiteral("S_END"));
        source.add(QStringLiteral("LUMPB"), QByteArray("lump b"));
        QTemporaryDir dir;
        const QString wad = dir.filePath(QStringLiteral("FULL.WAD"));
        QVERIFY(WriteTestFile(wad, source.toBytes()));
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        QStringList arguments = globals(data);
        // The list already holds -bmp, and two picture formats at once are not what the test is
        // after, so the word is replaced in its place. indexOf must find it: replace() has no
        // valid position for -1.
        arguments.replace(arguments.indexOf(QStringLiteral("-bmp")), QStringLiteral("-gif"));
        const ZarvonRun run =
            RunZarvon(dir.path(), arguments + QStringList{QStringLiteral("-extract"), wad});
        QCOMPARE(run.exitCode, 1);
        // One picture that cannot be written gives one error and exit code 1, and the run goes on
        // to the other entries; the checks below look at the files it still has to write.
        QCOMPARE(run.errors.size(), 1);
        QVERIFY2(run.errorText().contains(QLatin1String("FULLA1.GIF")) &&
                     run.errorText().contains(QLatin1String("BMP, PPM and PNG")),
                 qPrintable(run.errorText()));
        QVERIFY(!QFileInfo::exists(data + QStringLiteral("/sprites/FULLA1.GIF")));
        QVERIFY(QFileInfo::exists(data + QStringLiteral("/sprites/SMALA1.GIF")));
        QCOMPARE(ReadTestFile(data + QStringLiteral("/lumps/LUMPB.LMP")), QByteArray("lump b"));
        // A zero offset pair is written as two numbers, and the columns line up: the name is
        // filled to eight places and each number takes five.
        QVERIFY(ReadLines(data + QStringLiteral("/wadinfo.txt"))
                    .contains(QStringLiteral("SMALA1      0    0")));
    }

    // An entry file that declares more than it holds is an error naming the
    // file, never filled in: the whole file builds, the same file cut short
    // is refused and the WAD built before stays.
    void cutEntryFilesAreErrors_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("keep"); // percent of the bytes left
        // The ASCII variant has a file of its own because its pixels are words of text, so a cut
        // shows as missing numbers and not as missing bytes of a fixed-size block.
        for (const char* file : {"PIC.BMP", "PIC.GIF", "PIC.PPM", "PICASCII.PPM"})
            QTest::newRow(file) << "sprites" << file << 60;
        for (const char* file : {"SND.WAV", "SND.AU", "SND.VOC"})
            QTest::newRow(file) << "sounds" << file << 60;
        // Only the last sample missing.
        QTest::newRow("SND.WAV, one byte short") << "sounds"
                                                 << "SND.WAV" << -1;
    }

    // The same file is built twice, first whole and then cut. The first build proves that the file
    // as written is valid, so the second can fail for no other reason than the cut, and it leaves
    // the WAD that must survive the second run.
    void cutEntryFilesAreErrors()
    {
        QFETCH(QString, section);
        QFETCH(QString, file);
        QFETCH(int, keep);
        QTemporaryDir dir;
        // The row names the entry file with its extension after "=", which ties the test to one
        // format at a time.
        const QString data = MakeData(
            dir.path(), section == QLatin1String("sprites")
                            ? QByteArray("[SPRITES]\nTROOA1 3 4 = ") + file.toLatin1() + "\n"
                            : QByteArray("[SOUNDS]\nDSPISTOL = ") + file.toLatin1() + "\n");
        const QString path = data + QLatin1Char('/') + section + QLatin1Char('/') + file;
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QString error;
        if (file == QLatin1String("PICASCII.PPM")) {
            // Written by hand with a comment line in the header, so the text form of PPM is
            // covered without relying on the picture writer. The 20 pixels match the 5 x 4 of the
            // header and follow the same colour rule as the images below.
            QByteArray text("P3\n# hand-made\n5 4\n255\n");
            for (int i = 0; i < 20; ++i)
                text += QByteArray::number(i) + " " + QByteArray::number(255 - i) + " " +
                        QByteArray::number((i * 7) & 0xFF) + "\n";
            QVERIFY(WriteTestFile(path, text));
        } else if (section == QLatin1String("sprites")) {
            QImage image(5, 4, QImage::Format_RGB32);
            for (int i = 0; i < 20; ++i)
                image.setPixel(i % 5, i / 5, qRgb(i, 255 - i, (i * 7) & 0xFF));
            const PictureFormat format = file.endsWith(QLatin1String("BMP"))   ? PictureFormat::Bmp
                                         : file.endsWith(QLatin1String("GIF")) ? PictureFormat::Gif
                                                                               : PictureFormat::Ppm;
            QVERIFY(WritePictureFile(path, image, format, &error));
        } else {
            const SoundFormat format = file.endsWith(QLatin1String("WAV"))  ? SoundFormat::Wav
                                       : file.endsWith(QLatin1String("AU")) ? SoundFormat::Au
                                                                            : SoundFormat::Voc;
            // The values climb in steps of 5 and wrap at 256, which gives the sound changing
            // samples instead of one repeated byte.
            QByteArray samples;
            for (int i = 0; i < 400; ++i)
                samples.append(static_cast<char>((i * 5) & 0xFF));
            QVERIFY(WriteSoundFile(path, DmxSound{11025, samples}, format, &error));
        }
        const QString target = dir.filePath(QStringLiteral("NEW.WAD"));
        const ZarvonRun whole = make(dir.path(), data, target);
        QVERIFY2(whole.exitCode == 0, qPrintable(whole.errorText()));
        const QByteArray built = ReadTestFile(target);

        QByteArray bytes = ReadTestFile(path);
        // Cutting a VOC by one byte would remove just the terminator and no sample, so such a row
        // would test something else. The QFAIL stops anyone who adds one.
        if (file.endsWith(QLatin1String("VOC")) && keep < 0)
            QFAIL("a VOC file ends with its terminator: cut it by percent");
        // The percentage is taken in whole numbers: 60 percent of 101 bytes leaves 60. The header
        // still claims the old length, and that mismatch is what the tool has to notice.
        bytes.truncate(keep < 0 ? bytes.size() - 1 : bytes.size() * keep / 100);
        QVERIFY(WriteTestFile(path, bytes));
        const ZarvonRun cut = make(dir.path(), data, target);
        QCOMPARE(cut.exitCode, 1);
        QVERIFY2(cut.errorText().contains(path) &&
                     cut.errorText().contains(QLatin1String("cut short")),
                 qPrintable(cut.errorText()));
        // The new build must fail without touching the WAD the first one made, byte for byte.
        QCOMPARE(ReadTestFile(target), built);
    }

    // Numbers beyond the fields of the lumps are errors naming the file and
    // line, never wrapped; the limits themselves build exactly.
    void outOfRangeNumbersAreErrors_data()
    {
        QTest::addColumn<QByteArray>("texture"); // TEXTURE1.TXT
        QTest::addColumn<QByteArray>("sprite");  // the [SPRITES] row
        QTest::addColumn<int>("width");          // of the sprite's picture
        QTest::addColumn<QString>("message");    // empty: it builds
        const QByteArray wall("WALL 64 128\n* WALL1 0 0\n");
        // The extremes that must still build, spread over one texture with two patches: the
        // largest width, the smallest and largest patch offset, and both extremes as sprite
        // offsets.
        QTest::newRow("limits") << QByteArray(
                                       "BIGWALL 32767 1\n* WALL1 -2000 32767\n* WALL1 -32768 0\n")
                                << QByteArray("TROOA1 -32768 32767") << 5 << "";
        QTest::newRow("texture width 70000")
            << QByteArray("# mine\nBIGWALL 70000 128\n* WALL1 0 0\n") << QByteArray("TROOA1") << 5
            << "TEXTURE1.TXT line 2: texture BIGWALL has width 70000";
        QTest::newRow("texture width -64")
            << QByteArray("NEGWALL -64 128\n* WALL1 0 0\n") << QByteArray("TROOA1") << 5
            << "TEXTURE1.TXT line 1: texture NEGWALL has width -64";
        QTest::newRow("texture height 0") << QByteArray("FLAT 64 0\n") << QByteArray("TROOA1") << 5
                                          << "TEXTURE1.TXT line 1: texture FLAT has height 0";
        QTest::newRow("patch X 40000")
            << wall + "* WALL1 40000 0\n"
            << QByteArray("TROOA1") << 5
            << "TEXTURE1.TXT line 3: patch WALL1 of texture WALL has X offset 40000";
        QTest::newRow("patch Y -32769")
            << wall + "* WALL1 0 -32769\n"
            << QByteArray("TROOA1") << 5
            << "TEXTURE1.TXT line 3: patch WALL1 of texture WALL has Y offset -32769";
        QTest::newRow("row X 70000") << wall << QByteArray("TROOA1 70000 4") << 5
                                     << "[SPRITES] line 2: X offset 70000 of TROOA1";
        QTest::newRow("row Y -32769") << wall << QByteArray("TROOA1 0 -32769") << 5
                                      << "[SPRITES] line 2: Y offset -32769 of TROOA1";
        // The offsets are in order here and the picture is what fails. Its message is checked in
        // two parts: this prefix, and the size "5000 x 1" that the test adds for any picture wider
        // than 5.
        QTest::newRow("picture 5000 wide")
            << wall << QByteArray("TROOA1") << 5000 << "[SPRITES] line 2: ";
    }

    void outOfRangeNumbersAreErrors()
    {
        QFETCH(QByteArray, texture);
        QFETCH(QByteArray, sprite);
        QFETCH(int, width);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString data =
            MakeData(dir.path(), "[SPRITES]\n" + sprite + "\n[TEXTURE1]\nTEXTURE1.TXT\n");
        QVERIFY(WriteTestFile(data + QStringLiteral("/textures/TEXTURE1.TXT"), texture));
        // The patch is there in all rows, so a missing WALL1 can never be the reason for a
        // refusal.
        QVERIFY(WriteTestFile(data + QStringLiteral("/patches/WALL1.BMP"), PictureBmp(8, 8)));
        QVERIFY(WriteTestFile(data + QStringLiteral("/sprites/TROOA1.BMP"), PictureBmp(width, 1)));
        const QString target = dir.filePath(QStringLiteral("NEW.WAD"));
        const ZarvonRun run = make(dir.path(), data, target);
        if (!message.isEmpty()) {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.errorText().contains(message), qPrintable(run.errorText()));
            if (width > 5)
                QVERIFY2(run.errorText().contains(QLatin1String("TROOA1.BMP is 5000 x 1")),
                         qPrintable(run.errorText()));
            QVERIFY(!QFileInfo::exists(target));
            return;
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.errorText()));
        const std::optional<WadFile> wad = ReadWad(target);
        QString error;
        const std::optional<QList<TextureLumpEntry>> textures =
            DecodeTextureLump(*wad->find(QStringLiteral("TEXTURE1")), -1, &error);
        QVERIFY2(textures, qPrintable(error));
        // BIGWALL is the one texture in the file and its two patch lines keep their order, so the
        // places 0 and 1 below match the lines of the directive. A value that had wrapped would
        // come back with another sign.
        QCOMPARE(textures->first().width, 32767);
        QCOMPARE(textures->first().patches.at(0).x, -2000);
        QCOMPARE(textures->first().patches.at(0).y, 32767);
        QCOMPARE(textures->first().patches.at(1).x, -32768);
        const std::optional<DoomPicture> picture =
            DecodePicture(*wad->find(QStringLiteral("TROOA1")), &error);
        QCOMPARE(picture->leftOffset, -32768);
        QCOMPARE(picture->topOffset, 32767);
    }

    // -check warns of every sidedef that names the first texture of
    // TEXTURE1, which the engines never draw.
    void checkWarnsOfTextureZero()
    {
        // Fills a name up to the eight bytes of the field with zeros. AASHITTY already has eight
        // letters and gets none. A longer name must not be passed, because the count would turn
        // negative and the field would grow past its size.
        auto name8 = [](const char* name) {
            QByteArray field(name);
            field.append(QByteArray(8 - field.size(), '\0'));
            return field;
        };
        // One 30-byte record: 4 bytes of offsets, three names of 8 bytes in the order upper,
        // lower, middle, and 2 bytes for the sector. The zeros point to sector 0, which AddOneMap
        // provides.
        auto sidedef = [&](const char* upper, const char* lower, const char* middle) {
            return QByteArray(4, '\0') + name8(upper) + name8(lower) + name8(middle) +
                   QByteArray(2, '\0');
        };
        WadWriter wad;
        // Sidedef 0 names only WALL and must not be reported. Sidedef 1 has the first texture in
        // the middle, sidedef 2 has it above and below, so one warning must gather two places.
        AddOneMap(wad, sidedef("-", "-", "WALL") + sidedef("-", "-", "AASHITTY") +
                           sidedef("AASHITTY", "AASHITTY", "-"));
        wad.add(QStringLiteral("PNAMES"), EncodePatchNames({QStringLiteral("WALL1")}));
        // The order in this list decides the outcome: AASHITTY is texture 0 because it comes
        // first. With WALL in front, the warnings would fall on sidedef 0.
        wad.add(QStringLiteral("TEXTURE1"),
                EncodeTextureLump({{QStringLiteral("AASHITTY"), 0, 8, 8, {{0, 0, 0}}},
                                   {QStringLiteral("WALL"), 0, 8, 8, {{0, 0, 0}}}}));
        wad.addMarker(QStringLiteral("P_START"));
        wad.add(QStringLiteral("WALL1"), EncodePicture(Picture(8, 8, 1, false)));
        wad.addMarker(QStringLiteral("P_END"));
        QTemporaryDir dir;
        QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("MAP.WAD")), wad.toBytes()));
        const ZarvonRun run = RunZarvon(
            dir.path(), globals(dir.path()) + QStringList{QStringLiteral("-check"),
                                                          dir.filePath(QStringLiteral("MAP.WAD"))});
        QStringList doubtful;
        for (const QString& line : run.output)
            if (line.startsWith(QLatin1String("doubtful: ")))
                doubtful << line;
        // The whole list is compared, not just searched, so a warning for sidedef 0 or a second
        // one for sidedef 2 would fail the test.
        QCOMPARE(doubtful,
                 (QStringList{QStringLiteral("doubtful: map MAP01: sidedef 1 names AASHITTY, the "
                                             "first texture of TEXTURE1, which the engines never "
                                             "draw (middle)"),
                              QStringLiteral("doubtful: map MAP01: sidedef 2 names AASHITTY, the "
                                             "first texture of TEXTURE1, which the engines never "
                                             "draw (upper, lower)")}));
        // Doubtful findings leave the exit code at 0 and appear in the summary as warnings.
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.errorText().startsWith(
                     QLatin1String("Warning: ** MAP.WAD: 0 fault(s), 2 warning(s)")),
                 qPrintable(run.errorText()));
    }

    // -check tells a flat by its size: one that is no whole number of 64-byte
    // rows (none at all among them) is a fault, exit 1; whole rows but not
    // 64 of them (a taller flat some engines draw) are doubtful, exit 0; 4096
    // bytes say nothing. Matched line by line: the doubtful text holds the
    // fault's.
    void checkTellsFlatsByTheirSize_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("exitCode");
        // 100 is one row of 64 and 36 bytes over, and 4095 is 63 rows and 63 bytes over. The entry
        // number is 1 because F_START is entry 0.
        QTest::newRow("100 bytes") << 100 << "fault: FLOOR (entry 1): flat of 100 bytes" << 1;
        QTest::newRow("4095 bytes") << 4095 << "fault: FLOOR (entry 1): flat of 4095 bytes" << 1;
        // Zero is divisible by 64, so a test for whole rows alone would let the empty flat through
        // as merely doubtful. The row holds the tool to treating it as a fault.
        QTest::newRow("empty") << 0 << "fault: FLOOR (entry 1): flat of 0 bytes" << 1;
        // 8192 bytes are 128 whole rows, twice the 64 rows of an ordinary flat.
        QTest::newRow("8192 bytes")
            << 8192 << "doubtful: FLOOR (entry 1): flat of 8192 bytes, not 4096" << 0;
        QTest::newRow("4096 bytes") << 4096 << "" << 0;
    }

    void checkTellsFlatsByTheirSize()
    {
        QFETCH(int, size);
        QFETCH(QString, line);
        QFETCH(int, exitCode);
        WadWriter wad;
        wad.addMarker(QStringLiteral("F_START"));
        wad.add(QStringLiteral("FLOOR"), QByteArray(size, '\1'));
        wad.addMarker(QStringLiteral("F_END"));
        QTemporaryDir dir;
        QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("FLAT.WAD")), wad.toBytes()));
        const ZarvonRun run =
            RunZarvon(dir.path(), globals(dir.path()) + QStringList{QStringLiteral("-check"),
                                                                    QStringLiteral("FLAT.WAD")});
        QCOMPARE(run.exitCode, exitCode);
        // The name FLOOR picks out the lines about the flat, and neither the markers nor FLAT.WAD
        // contain it. An exact comparison then tells a fault from a doubtful finding and also
        // catches a flat that is reported twice.
        const QStringList said = run.output.filter(QLatin1String("FLOOR"));
        QCOMPARE(said, line.isEmpty() ? QStringList() : QStringList{line});
    }

    // Names and paths holding "%1" or "%2" come out in the report as they
    // are: a message fills in all its parts at once, so nothing it takes
    // from a name is read as a place for another part.
    void percentSignsInNamesStayAsTheyAre_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("line");
        // The map takes entries 0 to 10, PNAMES 11, TEXTURE1 12, F_START 13, the flat 14 and F_END
        // 15. That gives the 16 entries and the number 14 the rows expect.
        QTest::newRow("listing: the path") << "-wadir"
                                           << "d%1/MAP.WAD (PWAD, 16 entries)";
        QTest::newRow("listing: an entry") << "-wadir"
                                           << "   14 A%2B           100";
        QTest::newRow("check: an entry") << "-check"
                                         << "A%2B (entry 14): flat of 100 bytes";
        QTest::newRow("check: a map's texture") << "-check"
                                                << "map MAP01: unknown wall texture X%1 (1 use)";
    }

    // The same WAD serves both operations. It has a flat of the wrong size and a texture X%1 that
    // no list defines, so -check has to print each of the two names. The exit code is left out
    // because the two operations do not share one.
    void percentSignsInNamesStayAsTheyAre()
    {
        QFETCH(QString, operation);
        QFETCH(QString, line);
        auto name8 = [](const char* name) {
            QByteArray field(name);
            field.append(QByteArray(8 - field.size(), '\0'));
            return field;
        };
        WadWriter wad;
        AddOneMap(wad, QByteArray(4, '\0') + name8("-") + name8("-") + name8("X%1") +
                           QByteArray(2, '\0'));
        wad.add(QStringLiteral("PNAMES"), EncodePatchNames({QStringLiteral("WALL1")}));
        wad.add(QStringLiteral("TEXTURE1"),
                EncodeTextureLump({{QStringLiteral("WALL"), 0, 8, 8, {{0, 0, 0}}}}));
        wad.addMarker(QStringLiteral("F_START"));
        wad.add(QStringLiteral("A%2B"), QByteArray(100, '\1'));
        wad.addMarker(QStringLiteral("F_END"));
        QTemporaryDir dir;
        // The directory has a "%1" in its name too, so the path at the head of the listing is
        // tested along with the names inside the WAD.
        const QString where = dir.filePath(QStringLiteral("d%1"));
        QVERIFY(WriteTestFile(where + QStringLiteral("/MAP.WAD"), wad.toBytes()));
        const ZarvonRun run = RunZarvon(
            where, globals(where) + QStringList{operation, where + QStringLiteral("/MAP.WAD")});
        const QString report = run.outputText() + QLatin1Char('\n') + run.errorText();
        QVERIFY2(report.contains(line), qPrintable(report));
        // What filling in one part after another would produce: with the entry number 14 in place
        // of %2, A%2B would read A14B, and with the count 1 in place of %1, X%1 would read X1.
        QVERIFY2(!report.contains(QLatin1String("A1")) && !report.contains(QLatin1String("X1")),
                 qPrintable(report));
    }

    // A row whose file part is absolute or climbs out of the data directory
    // is an error naming the row; nothing is built.
    void rowsStayInsideTheDataDirectory_data()
    {
        QTest::addColumn<QByteArray>("directive");
        QTest::addColumn<QString>("row");
        QTest::newRow("absolute") << QByteArray("[LUMPS]\nLUMPA\nSECRET = @SECRET@\n")
                                  << "[LUMPS] line 3: entry SECRET";
        // Counted from data/lumps, two steps up lead to the test's root, where secret.txt does
        // exist. The row would therefore succeed if the tool simply opened the path; it cannot
        // fail for want of a file.
        QTest::newRow("climbs out")
            << QByteArray("[LUMPS]\nSECRET = ../../secret.txt\n") << "[LUMPS] line 2: entry SECRET";
        // The path first goes down into "a" and then up three times: out of "a", out of sounds and
        // out of data. A check of just the beginning of the path for ".." would miss it.
        QTest::newRow("climbs out on the way")
            << QByteArray("[SOUNDS]\nDSPISTOL = a/../../../secret.txt\n")
            << "[SOUNDS] line 2: entry DSPISTOL";
        // In this section the row is the file name itself, and the message shows it in capitals
        // although the directive has it in lower case.
        QTest::newRow("texture list") << QByteArray("[TEXTURE1]\n../../secret.txt\n")
                                      << "[TEXTURE1] line 2: entry ../../SECRET.TXT";
        QTest::newRow("sprite") << QByteArray("# mine\n\n[SPRITES]\nTROOA1 = ../../secret\n")
                                << "[SPRITES] line 4: entry TROOA1";
    }

    // The secret file is written first because its path may have to go into the directive, and the
    // directive has to be complete before MakeData writes it.
    void rowsStayInsideTheDataDirectory()
    {
        QFETCH(QByteArray, directive);
        QFETCH(QString, row);
        QTemporaryDir dir;
        const QString secret = dir.filePath(QStringLiteral("secret.txt"));
        QVERIFY(WriteTestFile(secret, "the user's key"));
        directive.replace("@SECRET@", QFile::encodeName(secret));
        const QString data = MakeData(dir.path(), directive);
        const QString target = dir.filePath(QStringLiteral("NEW.WAD"));
        const ZarvonRun run = make(dir.path(), data, target);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errorText().contains(row) &&
                     run.errorText().contains(QLatin1String("outside the data directory")),
                 qPrintable(run.errorText()));
        QVERIFY(!QFileInfo::exists(target));
    }

    // A name with a NUL or another control byte as it stands, or with \x00
    // in quotes, is no name a WAD holds: an error naming the file and the
    // line, the byte shown as \xHH (a NUL would cut the message); nothing is
    // built. (Another control byte written \xHH in quotes is meant: the
    // extraction writes a WAD's name so, and it is built.)
    void namesWithControlBytesAreErrors_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("message");
        // The length is given because a QByteArray made from a plain C string would end at the NUL
        // and leave just "AB".
        QTest::newRow("raw NUL") << QByteArray("AB\0CD", 5)
                                 << "line 3: the name \"AB\\x00CD\" holds a control byte";
        // The literal is split in two: in one piece, "\x01CD" would be read as a single hex
        // escape, since C and D are hex digits.
        QTest::newRow("raw control byte") << QByteArray("AB\x01"
                                                        "CD")
                                          << "line 3: the name \"AB\\x01CD\" holds a control byte";
        QTest::newRow("raw DEL") << QByteArray("AB\x7f")
                                 << "line 3: the name \"AB\\x7F\" holds a control byte";
        // Here the file holds the backslash, the x and the two zeros as ordinary characters, and
        // the byte arises only when the quoted name is read. The message for this case is another
        // one than for a raw byte.
        QTest::newRow("quoted NUL") << QByteArray("\"AB\\x00\"")
                                    << "line 3: the quoted name \"AB\\x00\" does not read as a "
                                       "name";
    }

    void namesWithControlBytesAreErrors()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString data = MakeData(dir.path(), "[LUMPS]\nLUMPA\n" + row + " = LUMPA\n");
        const QString target = dir.filePath(QStringLiteral("NEW.WAD"));
        const ZarvonRun run = make(dir.path(), data, target);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errorText().contains(data + QStringLiteral("/wadinfo.txt [LUMPS] ") + message),
                 qPrintable(run.errorText()));
        // The exit code alone would not show a message that carries the raw byte; this looks for
        // it in the text itself.
        QVERIFY(!run.errorText().contains(QChar(0)));
        QVERIFY(!QFileInfo::exists(target));
    }

    // A link in the data directory is followed when it leads to a file in it
    // (shared by two sections, say); one that leads out of it, the entry
    // file's own or its section directory's, is refused as `..` in a row is,
    // with a message that names it, and nothing is built.
    void entryFilesAreReadFromInsideTheDataDirectory_data()
    {
        // The two columns start from different places: the link is a path in the data directory,
        // while the place it leads to is counted from the test's own directory, so it can lie
        // outside the data.
        QTest::addColumn<QString>("link");    // made in the data directory
        QTest::addColumn<QString>("leadsTo"); // from the test's directory
        QTest::addColumn<bool>("followed");
        QTest::newRow("a file's link inside") << "lumps/COMMON.LMP"
                                              << "data/shared/COMMON.LMP" << true;
        QTest::newRow("a directory's link inside") << "lumps"
                                                   << "data/shared" << true;
        QTest::newRow("a file's link out") << "lumps/COMMON.LMP"
                                           << "elsewhere/COMMON.LMP" << false;
        QTest::newRow("a directory's link out") << "lumps"
                                                << "elsewhere" << false;
    }

    void entryFilesAreReadFromInsideTheDataDirectory()
    {
        QFETCH(QString, link);
        QFETCH(QString, leadsTo);
        QFETCH(bool, followed);
        QTemporaryDir dir;
        const QString data = MakeData(dir.path(), "[LUMPS]\nCOMMON\n");
        // MakeData has put LUMPA.LMP into lumps. The directory is cleared and made again so that
        // the link is the one thing in it and no plain file can take its place.
        QVERIFY(QDir(data + QStringLiteral("/lumps")).removeRecursively());
        QVERIFY(QDir().mkpath(data + QStringLiteral("/lumps")));
        // Each file holds its own path as its contents, which tells later which of the two was
        // read.
        for (const char* place : {"data/shared/COMMON.LMP", "elsewhere/COMMON.LMP"})
            QVERIFY(WriteTestFile(dir.filePath(QLatin1String(place)), place));
        const QString linkPath = data + QLatin1Char('/') + link;
        // A link without a slash takes the place of the whole section directory, so the directory
        // has to go first; a link cannot be made over an existing name.
        if (!link.contains(QLatin1Char('/')))
            QVERIFY(QDir(linkPath).removeRecursively());
        QVERIFY(QFile::link(dir.filePath(leadsTo), linkPath));
        const QString target = dir.filePath(QStringLiteral("NEW.WAD"));
        const ZarvonRun run = make(dir.path(), data, target);
        if (followed) {
            QCOMPARE(run.exitCode, 0);
            QCOMPARE(ReadWad(target)->find(QStringLiteral("COMMON")),
                     std::optional<QByteArray>("data/shared/COMMON.LMP"));
            return;
        }
        QCOMPARE(run.exitCode, 1);
        // The path in the message is that of the link, not of the place it leads to. For a
        // directory's link this is data/lumps, even though the entry's own file is no link.
        QVERIFY2(run.errorText().contains(QStringLiteral("[LUMPS] COMMON: its file is reached "
                                                         "through the link %1")
                                              .arg(linkPath)) &&
                     run.errorText().contains(QLatin1String("leads out of the data directory")),
                 qPrintable(run.errorText()));
        QVERIFY(!QFileInfo::exists(target));
    }

    // A write that fails reports the system's reason with the file's name,
    // exits 1 and leaves the previous file whole.
    void failedWritesSayWhy_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("reason");
        // The reasons are the system's texts for the error codes of each fault, so a general
        // "cannot write" would not pass.
        QTest::newRow("file-size limit, build") << "limit"
                                                << "make"
                                                << "File too large";
        QTest::newRow("file-size limit, extraction") << "limit"
                                                     << "extract"
                                                     << "File too large";
        QTest::newRow("read-only directory, build") << "read-only"
                                                    << "make"
                                                    << "Permission denied";
        // The directory stays writable in this case, so a build that writes a new file and renames
        // it over the old one would meet no resistance from the system. The tool has to look at
        // the rights of the target itself.
        QTest::newRow("read-only file, build") << "read-only file"
                                               << "make"
                                               << "Permission denied";
        QTest::newRow("full disk, build") << "full"
                                          << "make"
                                          << "No space left on device";
        QTest::newRow("full disk, extraction") << "full"
                                               << "extract"
                                               << "No space left on device";
    }

    void failedWritesSayWhy()
    {
        QFETCH(QString, fault);
        QFETCH(QString, operation);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // A lump larger than every limit below.
        const QByteArray big(300 * 1024, 'b');
        // LUMPA comes before BIG, so a part of the WAD can already be written when the large lump
        // meets the limit.
        const QString data = MakeData(dir.path(), "[LUMPS]\nLUMPA\nBIG\n");
        QVERIFY(WriteTestFile(data + QStringLiteral("/lumps/BIG.LMP"), big));
        const QString out = dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        std::function<void()> inChild;
        bool mounted = false;
        if (fault == QLatin1String("limit")) {
            // 128 KiB for any single file, against the 300 KiB of BIG. It is set in the child,
            // since the test itself still has files to write.
            inChild = [] {
                const rlimit limit{128 * 1024, 128 * 1024};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            };
        } else if (fault == QLatin1String("full")) {
            mounted =
                ::mount("tmpfs", QFile::encodeName(out).constData(), "tmpfs", 0, "size=128k") == 0;
            if (!mounted)
                QSKIP("no tiny file system can be mounted here (needs root)");
        }
        // Covers the early returns of the checks below as well as the normal end. It is declared
        // after dir, so it runs before dir is removed, and the directory "out" is free of its
        // mount by then.
        auto unmount = qScopeGuard([&] {
            if (mounted)
                ::umount(QFile::encodeName(out).constData());
        });
        ZarvonRun run;
        QString victim;
        // In both branches the old file is in place before the fault can touch it: the rights are
        // taken away after the write, and on the small disk the few bytes of text fit easily.
        if (operation == QLatin1String("make")) {
            victim = out + QStringLiteral("/OLD.WAD");
            QVERIFY(WriteTestFile(victim, "the user's old WAD"));
            if (fault == QLatin1String("read-only"))
                QVERIFY(QFile::setPermissions(out, QFile::ReadOwner | QFile::ExeOwner));
            if (fault == QLatin1String("read-only file"))
                QVERIFY(QFile::setPermissions(victim, QFile::ReadOwner | QFile::ReadGroup));
            run = make(dir.path(), data, victim, inChild);
            // Writing is allowed again before any check can return, since otherwise the
            // QTemporaryDir could not delete the files in "out". For the other faults the call
            // changes nothing that matters.
            QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else {
            // Extraction of a WAD with the big lump into a data directory on
            // the faulty disk, whose old directive file must stay.
            WadWriter source;
            source.add(QStringLiteral("BIG"), big);
            const QString wad = dir.filePath(QStringLiteral("SOURCE.WAD"));
            QVERIFY(WriteTestFile(wad, source.toBytes()));
            victim = out + QStringLiteral("/wadinfo.txt");
            QVERIFY(WriteTestFile(victim, "the user's directive"));
            QStringList arguments = globals(out);
            arguments << QStringLiteral("-extract") << wad;
            run = RunZarvon(dir.path(), arguments, inChild);
        }
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errorText().contains(reason), qPrintable(run.errorText()));
        // Each message has to name a file in the output directory, so that the user can tell the
        // full or protected place from the source.
        QVERIFY2(run.errorText().contains(out), qPrintable(run.errorText()));
        QCOMPARE(ReadTestFile(victim), operation == QLatin1String("make")
                                           ? QByteArray("the user's old WAD")
                                           : QByteArray("the user's directive"));
    }

    // -progress names a new file of the run's own, or the progress file of an
    // earlier run: anything else is refused before the run does anything,
    // and stays as it was (a user's file, a link, a FIFO, which no reader
    // empties, a device, a file with another name). A progress file that
    // cannot be written any more (full disk) stops the progress, not the run.
    void theProgressFileIsOneOfItsOwn_data()
    {
        // A row gives the kind of file that stands at the progress path and the words the refusal
        // must contain. The last three rows expect the build to be made.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal"); // empty: the build is made
        QTest::newRow("a file of the user's") << "user's"
                                              << "holds other lines";
        QTest::newRow("a word of the user's") << "word"
                                              << "holds other lines";
        // The first line is a good progress line and only the last one breaks off in the middle,
        // so looking at the beginning of the file is not enough.
        QTest::newRow("progress cut in a line") << "cut"
                                                << "holds other lines";
        QTest::newRow("a link to one") << "link"
                                       << "it is a link";
        QTest::newRow("a dangling link") << "dangling"
                                         << "it is a link";
        QTest::newRow("a FIFO") << "fifo"
                                << "not a regular file";
        QTest::newRow("a device") << "device"
                                  << "not a regular file";
        QTest::newRow("a hard link of a progress file") << "hard link"
                                                        << "other names";
        QTest::newRow("an earlier run's") << "earlier"
                                          << "";
        QTest::newRow("an empty one, as a window may make it") << "empty"
                                                               << "";
        QTest::newRow("a new one on a full disk") << "full"
                                                  << "";
    }

    // The chain below puts one kind of file at the progress path. The checks then fall into three
    // groups: refusals, progress files that are written afresh, and the full disk, where the run
    // goes on without its progress.
    void theProgressFileIsOneOfItsOwn()
    {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString data = MakeData(dir.path());
        const QString out = dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        QString progress = out + QStringLiteral("/progress.txt");
        const QString users = dir.filePath(QStringLiteral("notes.txt"));
        const QByteArray notes("the user's notes\n");
        QVERIFY(WriteTestFile(users, notes));
        bool mounted = false;
        if (kind == QLatin1String("user's")) {
            progress = users;
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(users, progress));
        } else if (kind == QLatin1String("dangling")) {
            // The link leads to a name that does not exist. Opening it for writing would create
            // made.txt, and the test later makes sure that this has not happened.
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("made.txt")), progress));
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(progress).constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            // Every write to /dev/full fails with "No space left on device". A tool that opened it
            // would end with that message instead of the expected refusal.
            progress = QStringLiteral("/dev/full");
        } else if (kind == QLatin1String("hard link")) {
            // The contents are a good progress line, so the second name made beside notes.txt is
            // the only reason left to refuse the file.
            QVERIFY(WriteTestFile(progress, "build 1 3\n"));
            QCOMPARE(::link(QFile::encodeName(progress).constData(),
                            QFile::encodeName(users + QStringLiteral(".2")).constData()),
                     0);
        } else if (kind == QLatin1String("word")) {
            QVERIFY(WriteTestFile(progress, "notes"));
        } else if (kind == QLatin1String("cut")) {
            QVERIFY(WriteTestFile(progress, "build 0 3\nbuild 1"));
        } else if (kind == QLatin1String("empty")) {
            QVERIFY(WriteTestFile(progress, ""));
        } else if (kind == QLatin1String("earlier")) {
            // The lines come from more than one kind of operation and the last one has no line
            // end, yet it is complete, unlike the one in the "cut" row. Such a file is accepted.
            QVERIFY(WriteTestFile(progress, "build 0 3\nbuild 3 3\nwritten 3\nextract 2 9"));
        } else {
            mounted =
                ::mount("tmpfs", QFile::encodeName(out).constData(), "tmpfs", 0, "size=4k") == 0;
            if (!mounted)
                QSKIP("no tiny file system can be mounted here (needs root)");
            // The filler uses up the 4096 bytes of the disk. An empty progress.txt can still be
            // created there, as that takes no data block, but the first line written to it fails.
            QVERIFY(WriteTestFile(out + QStringLiteral("/filler"), QByteArray(4096, 'f')));
        }
        auto unmount = qScopeGuard([&] {
            if (mounted)
                ::umount(QFile::encodeName(out).constData());
        });
        const QString target = dir.filePath(QStringLiteral("NEW.WAD"));
        // These two are not read: opening a FIFO without a writer would wait for ever, and
        // /dev/full delivers zeros without end.
        const QByteArray before = kind == QLatin1String("device") || kind == QLatin1String("fifo")
                                      ? QByteArray()
                                      : ReadTestFile(progress);
        const ZarvonRun run = RunZarvon(
            dir.path(), globals(data) + QStringList{QStringLiteral("-progress"), progress,
                                                    QStringLiteral("-make"),
                                                    data + QStringLiteral("/wadinfo.txt"), target});
        // Checked in each row, since the notes are reached in three ways: directly, through a
        // link, and not at all.
        QCOMPARE(ReadTestFile(users), notes);
        if (!refusal.isEmpty()) {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.errorText().contains(progress + QStringLiteral(" is not used for the "
                                                                        "progress")) &&
                         run.errorText().contains(refusal),
                     qPrintable(run.errorText()));
            // The missing target shows that the refusal came before the build and not after it.
            QVERIFY(!QFileInfo::exists(target));
            if (kind == QLatin1String("hard link") || kind == QLatin1String("word") ||
                kind == QLatin1String("cut"))
                QCOMPARE(ReadTestFile(progress), before);
            if (kind == QLatin1String("dangling"))
                QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("made.txt"))));
            return;
        }
        QCOMPARE(run.exitCode, 0);
        QVERIFY(ReadWad(target));
        if (kind == QLatin1String("earlier") || kind == QLatin1String("empty")) {
            // Written afresh.
            const QByteArray lines = ReadTestFile(progress);
            // The default data directory has three entries, hence "build 0 3". The line "extract 2
            // 9" of the earlier run must be gone, which tells a file written from the start from
            // one that was appended to.
            QVERIFY2(lines.startsWith("build 0 3\n") && lines.contains("\nwritten ") &&
                         !lines.contains("extract"),
                     lines.constData());
        } else {
            QVERIFY2(run.errorText().contains(QStringLiteral("no more progress is shown: %1: No "
                                                             "space left on device")
                                                  .arg(progress)),
                     qPrintable(run.errorText()));
            // The target lies outside "out", so the full disk stops the progress alone and the
            // build succeeds. No temporary file may be left on the full disk, just the filler and
            // the progress file.
            QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden),
                     (QStringList{QStringLiteral("filler"), QStringLiteral("progress.txt")}));
        }
    }

    // The refusal is decided on the file the change writes, not on a path
    // looked at before: while the target's link is swapped between a PWAD
    // of the user's own and one under /usr again and again, runs of -join
    // change the user's PWAD or are refused, and never change the other.
    void aLinkSwappedDuringAJoinChangesNoSystemFile()
    {
        // Lies under /usr/local/share, which gives the test a WAD at a place the tool counts as
        // the system's without going near an installed one.
        SystemTestDirectory system;
        if (!system.isValid())
            QSKIP("no directory of the test's own can be made under /usr/local/share");
        QTemporaryDir dir;
        WadWriter small(WadType::Pwad);
        small.add(QStringLiteral("LUMPA"), QByteArray("lump a"));
        const QString systemWad = system.filePath(QStringLiteral("SYSTEM.WAD"));
        const QString own = dir.filePath(QStringLiteral("OWN.WAD"));
        QVERIFY(WriteTestFile(systemWad, small.toBytes()));
        QVERIFY(WriteTestFile(own, small.toBytes()));
        const QByteArray systemBefore = ReadTestFile(systemWad);
        WadWriter extra(WadType::Pwad);
        extra.add(QStringLiteral("EXTRA"), QByteArray("extra"));
        QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("EXTRA.WAD")), extra.toBytes()));
        const QByteArray target = QFile::encodeName(dir.filePath(QStringLiteral("TARGET.WAD")));
        // TARGET.WAD exists before the thread starts, so the first run of -join already finds a
        // link there.
        QVERIFY(::symlink(QFile::encodeName(own).constData(), target.constData()) == 0);

        std::atomic<bool> stop{false};
        // The new link is made under another name and renamed over the old one. A rename replaces
        // in one step, so TARGET.WAD exists at every moment and leads to one WAD or the other;
        // deleting and making it again would leave gaps in which a run finds nothing.
        std::thread swapper([&] {
            const QByteArray next = target + ".next";
            for (bool toSystem = true; !stop; toSystem = !toSystem) {
                ::symlink(QFile::encodeName(toSystem ? systemWad : own).constData(),
                          next.constData());
                ::rename(next.constData(), target.constData());
            }
        });
        // No check that can return stands between the start of the thread and its join():
        // destroying a std::thread that is still joinable ends the program.
        int changed = 0;
        // Sixty runs are a matter of chance, not of proof: the more there are, the likelier a swap
        // falls between the tool's look at the file and its write. A refused run is a valid
        // outcome and is not counted as a failure.
        for (int run = 0; run < 60; ++run) {
            const ZarvonRun joined =
                RunZarvon(dir.path(), {QStringLiteral("-join"), QStringLiteral("TARGET.WAD"),
                                       QStringLiteral("EXTRA.WAD")});
            if (joined.exitCode == 0)
                ++changed;
        }
        stop = true;
        swapper.join();
        QCOMPARE(ReadTestFile(systemWad), systemBefore);
        // The swaps let some runs through to the user's own PWAD.
        QVERIFY(changed > 0);
    }

    // The game's WAD as the system installed it, or as another user keeps it,
    // is never changed in place: not through a link of the game directory,
    // not as a game directory under /usr, not named directly, not through a
    // hard link or a bind mount made elsewhere of the file under /usr, and
    // not as root. A game directory of the user's own, with Freedoom's name,
    // is changed, and so is a PWAD of the user's own joined to. The system's
    // WAD is a small WAD the test puts under /usr/local/share, so that a
    // broken refusal rewrites nothing installed.
    void changesNoWadOfTheSystemOrAnotherUser_data()
    {
        QTest::addColumn<QString>("game");      // see below
        QTest::addColumn<QString>("operation"); // "merge", "restore", "restore WAD" or "join"
        QTest::addColumn<bool>("refused");
        // Five ways to reach a WAD that is not the user's to change, each with four operations,
        // give twenty refusals. The two rows after the loop are the counterparts that must
        // succeed.
        for (const char* operation : {"merge", "restore", "restore WAD", "join"}) {
            // DOOM2.WAD of the game directory links to Freedoom.
            QTest::addRow("%s, a link into /usr", operation) << "link" << operation << true;
            // -doom names Freedoom's own directory.
            QTest::addRow("%s, Freedoom's directory", operation) << "system" << operation << true;
            // A copy of the user's that another user owns.
            QTest::addRow("%s, another user's file", operation) << "other" << operation << true;
            // DOOM2.WAD of the game directory is another name of Freedoom's file.
            QTest::addRow("%s, a hard link of the file under /usr", operation)
                << "hard link" << operation << true;
            // The game directory is Freedoom's directory mounted there.
            QTest::addRow("%s, a bind mount of the directory under /usr", operation)
                << "bind" << operation << true;
        }
        // The file has the same name as Freedoom's but lies in the user's own directory, so the
        // refusal may not go by the name.
        QTest::newRow("merge, freedoom2.wad of the user's own") << "own"
                                                                << "merge" << false;
        QTest::newRow("join, a PWAD of the user's own") << "own"
                                                        << "join" << false;
    }

    void changesNoWadOfTheSystemOrAnotherUser()
    {
        QFETCH(QString, game);
        QFETCH(QString, operation);
        QFETCH(bool, refused);
        // Without root the file could not be given away, or the link or mount could not be made,
        // so these rows are skipped. Run as root, they also show that root's rights do not lift
        // the refusal.
        if (game == QLatin1String("other") && ::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        if ((game == QLatin1String("hard link") || game == QLatin1String("bind")) &&
            ::geteuid() != 0)
            QSKIP("the system's file is root's, and a mount is made by root");

        QTemporaryDir dir;
        QString gameDir = dir.filePath(QStringLiteral("game"));
        QVERIFY(QDir().mkpath(gameDir));
        QString mainWad = gameDir + QStringLiteral("/DOOM2.WAD");
        // A PWAD for -join, which joins only to one.
        WadWriter small(operation == QLatin1String("join") ? WadType::Pwad : WadType::Iwad);
        small.add(QStringLiteral("PLAYPAL"), TestPlaypal());
        // Optional, because only four of the kinds need a directory under /usr/local/share; the
        // others run without the right to make one.
        std::optional<SystemTestDirectory> system;
        bool mounted = false;
        // Declared after dir and system, so it runs before either is removed. With the bind mount
        // still in place, removing the test's directory would reach into the directory mounted on
        // it.
        auto unmount = qScopeGuard([&] {
            if (mounted)
                ::umount(QFile::encodeName(gameDir).constData());
        });
        if (game == QLatin1String("link") || game == QLatin1String("system") ||
            game == QLatin1String("hard link") || game == QLatin1String("bind")) {
            system.emplace();
            if (!system->isValid())
                QSKIP("no directory of the test's own can be made under /usr/local/share");
            const QString systemWad = system->filePath(QStringLiteral("freedoom2.wad"));
            QVERIFY(WriteTestFile(systemWad, small.toBytes()));
            if (game == QLatin1String("link")) {
                QVERIFY(QFile::link(systemWad, mainWad));
            } else if (game == QLatin1String("hard link")) {
                // A hard link cannot cross file systems, and the temporary directory often lies on
                // another one than /usr. That is a property of the machine, so the row is skipped
                // and does not fail.
                if (::link(QFile::encodeName(systemWad).constData(),
                           QFile::encodeName(mainWad).constData()) != 0)
                    QSKIP("the test's directory is on another file system than /usr/local/share");
            } else if (game == QLatin1String("bind")) {
                // From here on gameDir shows the contents of the system directory. Its path gives
                // no hint of /usr, and there is no link to resolve, so the path alone cannot
                // justify a refusal.
                mounted =
                    ::mount(QFile::encodeName(system->path()).constData(),
                            QFile::encodeName(gameDir).constData(), nullptr, MS_BIND, nullptr) == 0;
                if (!mounted)
                    QSKIP("no bind mount can be made here");
                mainWad = gameDir + QStringLiteral("/freedoom2.wad");
            } else {
                // Both paths move to the system directory, so -doom and the WAD that -join or
                // -restore names agree in this row.
                gameDir = system->path();
                mainWad = systemWad;
            }
        } else if (game == QLatin1String("other")) {
            QVERIFY(WriteTestFile(mainWad, small.toBytes()));
            // The file lies in the user's directory under an ordinary path; its owner is the one
            // thing that sets it apart. The rows for this kind run as root, as checked above, so
            // 65534 is another user.
            QCOMPARE(::chown(QFile::encodeName(mainWad).constData(), 65534, 65534), 0);
        } else {
            mainWad = gameDir + QStringLiteral("/freedoom2.wad");
            QVERIFY(WriteTestFile(mainWad, small.toBytes()));
        }
        WadWriter pwad(WadType::Pwad);
        pwad.add(QStringLiteral("LUMPA"), QByteArray("lump a"));
        const QString source = dir.filePath(QStringLiteral("P.WAD"));
        QVERIFY(WriteTestFile(source, pwad.toBytes()));

        QStringList arguments{QStringLiteral("-doom"), gameDir};
        // -merge and the plain -restore find the WAD through the game directory, while -join and
        // the other -restore get its path as a word. The refusal must hold on both ways to the
        // file.
        if (operation == QLatin1String("merge"))
            arguments << QStringLiteral("-merge") << source;
        else if (operation == QLatin1String("join"))
            arguments << QStringLiteral("-join") << mainWad << source;
        else if (operation == QLatin1String("restore"))
            arguments << QStringLiteral("-restore");
        else
            arguments << QStringLiteral("-restore") << mainWad;
        const QFileInfo before(QFileInfo(mainWad).canonicalFilePath());
        // Read before the run and compared afterwards. Reading through mainWad follows a link, so
        // it is the contents of the real file that are kept.
        const QByteArray ownBefore = ReadTestFile(mainWad);
        const ZarvonRun run = RunZarvon(dir.path(), arguments);
        if (!refused) {
            QCOMPARE(run.exitCode, 0);
            // Both operations add to the end of the WAD, so a larger file shows that the change
            // was made and that exit code 0 does not stand for a run that did nothing.
            QVERIFY(ReadTestFile(mainWad).size() > ownBefore.size());
            return;
        }
        QCOMPARE(run.exitCode, 1);
        // A -restore on a WAD that was never merged into could fail for that reason too. The exact
        // words make sure that it was refused for what the file is, and "Copy it" that the user is
        // told a way out.
        QVERIFY2(run.errorText().contains(QStringLiteral("not changed in place")),
                 qPrintable(run.errorText()));
        QVERIFY2(run.errorText().contains(QStringLiteral("Copy it")), qPrintable(run.errorText()));
        const QFileInfo after(before.filePath());
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.lastModified(), before.lastModified());
        QCOMPARE(ReadTestFile(mainWad), ownBefore);
    }
};

QTEST_GUILESS_MAIN(TestZarvonSafety)
#include "tst_ZarvonSafety.moc"
