// The zarvon tool run as the window runs it (zarvon.pif -output ...): its
// command line, report files and exit status, building a PWAD from
// hand-written inputs, checking and extracting broken WADs, listings, and
// the game's old textures and patches.

#include "../common/TestFiles.h"
#include "../common/TestPictures.h"
#include "../common/TestWads.h"
#include "wad/ByteOrder.h"
#include "wad/Palette.h"
#include "wad/Picture.h"
#include "wad/PictureFile.h"
#include "wad/Sound.h"
#include "wad/TextureLump.h"
#include "wad/WadFile.h"
#include "wad/WadLayout.h"
#include "zarvon/Checker.h"
#include "ZarvonTestSupport.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sndfile.h>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// The colour that stands for a hole in picture files. PictureToImage() paints holes with it and
// ImageToPicture() turns it back into holes, so both directions must use the same value or a
// picture would return with its holes as pixels.
const QRgb Cyan = qRgb(0, 255, 255);

// Built from the same PLAYPAL bytes that MainWad() stores. The pictures a test draws with this
// palette and the palette the tool reads from the game directory therefore agree index by index,
// which the exact picture comparisons need.
Palette TestPalette()
{
    QString error;
    return *Palette::fromPlaypal(TestPlaypal(), &error);
}

// A square with a hole at every fifth pixel, the first among them.
DoomPicture Square(int side, int firstIndex)
{
    // The counter i runs over the pixels, so with side 9 the pixels 0, 5, 10 and so on are holes
    // while pixel 1 is solid. The build test relies on that when it recolours pixel 1 of its title
    // picture.
    return IndexedPicture(side, side, firstIndex, [](int i) { return i % 5 == 0; });
}

// Takes unsigned 8-bit samples and writes them as sound frames in the given libsndfile format. The
// same value goes to each channel, so a stereo file mixed down to mono gives back the original
// samples. False means that the file could not be opened, written in full or closed.
bool WriteSound(const QString& path, int format, int rate, int channels, const QByteArray& samples)
{
    // libsndfile creates the file but not its directory, so the path has to exist before
    // sf_open().
    QDir().mkpath(QFileInfo(path).path());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<short> frames;
    // The cast to uint8_t comes first because char may be signed. Sample 0 becomes -32768, 128
    // becomes 0 and 255 becomes 32512. The low byte stays zero, so an 8-bit format can hold the
    // value without loss.
    for (const char s : samples)
        for (int c = 0; c < channels; ++c)
            frames.push_back(static_cast<short>((uint8_t(s) - 128) * 256));
    // sf_writef_short() counts frames, not single values, so the result is compared with the
    // number of samples whatever the number of channels.
    const bool ok = sf_writef_short(file, frames.data(), samples.size()) == samples.size();
    // The close stands before ok in the condition, so the file is closed even after a short write.
    // Its own status counts too, as the last data may be written there.
    return sf_close(file) == 0 && ok;
}

// A ramp that wraps at 256, so a lost, doubled or shifted sample shows in a comparison.
// Samples(500, 3) starts at 40, 43, 46 and ends with (499 * 3 + 40) & 0xFF = 1. Its first and last
// samples differ, which lets the padding checks tell the two ends apart.
QByteArray Samples(int count, int seed)
{
    QByteArray samples;
    for (int i = 0; i < count; ++i)
        samples.append(static_cast<char>((i * seed + 40) & 0xFF));
    return samples;
}

// A sound entry's rate and audible samples, without its padding.
DmxSound Audible(const QByteArray& entry)
{
    // An entry that does not decode gives rate 0 and no samples. The caller's comparison then
    // fails with an ordinary mismatch instead of reading an empty optional.
    QString error;
    const std::optional<DmxSound> sound = DecodeDmxSound(entry, &error);
    return sound ? DmxSound(sound->rate, sound->samples) : DmxSound(0, QByteArray());
}

// A marker followed by the first ten map lumps, without those of NodeMapLumps() when withNodes is
// false. The contents are filler of byte 1: 20 bytes are two 10-byte things, and 840 bytes are 28
// sidedefs of 30 bytes or 30 nodes of 28. The sizes matter to warningsGoOn(), whose expected use
// counts follow from them.
QByteArray MapWad(const QString& name, bool withNodes)
{
    WadWriter writer;
    writer.addMarker(name);
    for (const QString& lump : MapLumpNames().mid(0, 10)) {
        if (!withNodes && NodeMapLumps().contains(lump))
            continue;
        writer.add(lump, QByteArray(lump == QLatin1String("THINGS") ? 20 : 28 * 30, '\x01'));
    }
    return writer.toBytes();
}

// The game directory's main WAD: a palette, one patch WALL1 and a texture.
QByteArray MainWad()
{
    // The tests depend on these contents in detail. The six entries, markers included, give the
    // total in the progress test, and WALL1 as patch 0 sets the patch numbers of a built PNAMES.
    WadWriter writer(WadType::Iwad);
    writer.add(QStringLiteral("PLAYPAL"), TestPlaypal());
    writer.add(QStringLiteral("PNAMES"), EncodePatchNames({QStringLiteral("WALL1")}));
    // OLDWALL is 64 by 32 and draws patch 0, which is WALL1 in PNAMES, twice: at 0, 0 and at 16,
    // -4. The negative position makes oldTexturesAndPatches() show that a sign survives the
    // listing.
    writer.add(
        QStringLiteral("TEXTURE1"),
        EncodeTextureLump({{QStringLiteral("OLDWALL"), 0, 64, 32, {{0, 0, 0}, {16, -4, 0}}}}));
    writer.addMarker(QStringLiteral("P_START"));
    writer.add(QStringLiteral("WALL1"), EncodePicture(Square(8, 50)));
    writer.addMarker(QStringLiteral("P_END"));
    return writer.toBytes();
}

// Every report line of error.txt has the window's exact form.
bool ReportLinesWellFormed(const ZarvonRun& run)
{
    // An error has three asterisks on both sides and a warning two, with some text between them.
    // An empty list passes this function, so a caller that expects a message has to check for one
    // itself.
    static const QRegularExpression form(
        QStringLiteral("^(Error: \\*\\*\\* .+ \\*\\*\\*|Warning: \\*\\* .+ \\*\\*)$"));
    for (const QString& line : run.errors) {
        if (!form.match(line).hasMatch())
            return false;
    }
    return true;
}

} // namespace

// Qt Test calls initTestCase() first, then the other slots, and runs a slot once per row of the
// _data function with its name. Slots that work in work_ share one directory, where a later run
// replaces the reports of an earlier one. Tests that check which files exist make a temporary
// directory of their own, so that such leftovers cannot disturb them.
class TestZarvonTool : public QObject
{
    Q_OBJECT

    QTemporaryDir work_;
    // The directory of the main WAD, set by initTestCase(). It is empty before that, so globals()
    // is of use only inside the tests.
    QString game_;

    // The options put before an operation, for one data directory and the shared game directory.
    // Two tests replace element 2, the number given to -select, by its index, so a change to the
    // order in ToolGlobals() has to be followed there.
    QStringList globals(const QString& data) const { return ToolGlobals(data, game_); }

private Q_SLOTS:
    // When a check fails here, Qt Test skips the other tests, which would otherwise fail one by
    // one for want of a main WAD.
    void initTestCase()
    {
        game_ = work_.filePath(QStringLiteral("game"));
        QVERIFY(WriteTestFile(game_ + QStringLiteral("/doom2.wad"), MainWad()));
    }

    // Each row has a command line and a part of the message expected in the error report. The
    // messages are plain literals, which Qt Test stores as QString to fit the column's type.
    void commandLineErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // x.wad does not exist either, but the expected message is the one about the option before
        // it.
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("-frobnicate"), QStringLiteral("-wadir"),
                           QStringLiteral("x.wad")}
            << "unknown option -frobnicate";
        QTest::newRow("no operation") << QStringList{QStringLiteral("-v3")} << "no operation";
        // The directive file is missing as well, yet the count of arguments is what gets reported:
        // one given where -make needs two.
        QTest::newRow("missing argument")
            << QStringList{QStringLiteral("-make"), QStringLiteral("wadinfo.txt")}
            << "-make needs 2 argument(s)";
        QTest::newRow("extra argument")
            << QStringList{QStringLiteral("-check"), QStringLiteral("a.wad"),
                           QStringLiteral("b.wad")}
            << "unexpected argument b.wad";
        QTest::newRow("bad selection")
            << QStringList{QStringLiteral("-select"), QStringLiteral("300"),
                           QStringLiteral("-dmtex")}
            << "not a number from 0 to 255";
        // Numbers as toInt() would take them, with blanks or a sign.
        for (const QStringList& numbers :
             {QStringList{QStringLiteral("-select"), QStringLiteral(" 5")},
              QStringList{QStringLiteral("-select"), QStringLiteral("5 ")},
              QStringList{QStringLiteral("-rgb"), QStringLiteral("+1"), QStringLiteral("0"),
                          QStringLiteral("0")},
              QStringList{QStringLiteral("-rgb"), QStringLiteral("-0"), QStringLiteral("0"),
                          QStringLiteral("0")},
              QStringList{QStringLiteral("-rgb"), QStringLiteral("0"), QStringLiteral("0"),
                          QStringLiteral("")}})
            QTest::addRow("malformed number: %s", qPrintable(numbers.join(QLatin1Char('|'))))
                << (numbers + QStringList{QStringLiteral("-dmtex")})
                << "not a number from 0 to 255";
        // Two numbers are given and the command line ends where the third should stand. That is a
        // different message from the one for a number that is there but malformed.
        QTest::newRow("short colour")
            << QStringList{QStringLiteral("-rgb"), QStringLiteral("0"), QStringLiteral("255")}
            << "-rgb needs a number";
        QTest::newRow("missing WAD")
            << QStringList{QStringLiteral("-check"), QStringLiteral("nosuch.wad")}
            << "nosuch.wad: no such WAD file";
        QTest::newRow("missing directive file")
            << QStringList{QStringLiteral("-make"), QStringLiteral("nosuch.txt"),
                           QStringLiteral("NEW.WAD")}
            << "nosuch.txt: no such directive file";
        // -dmtex takes its textures from the main WAD, so an empty place to look in makes it fail.
        // The message names the files that were looked for and the directory.
        QTest::newRow("missing main WAD")
            << QStringList{QStringLiteral("-doom"), QStringLiteral("/nonexistent"),
                           QStringLiteral("-dmtex")}
            << "no DOOM.WAD, DOOM2.WAD, HERETIC.WAD, HERETIC1.WAD, freedoom2.wad or freedoom1.wad "
               "in /nonexistent";
        // The word after -progress is itself an operation. It must not be taken as the file's
        // name, which would leave a command line with no operation and a stray file called -dmtex.
        QTest::newRow("progress without its file")
            << QStringList{QStringLiteral("-progress"), QStringLiteral("-dmtex")}
            << "option -progress needs a file";
        QTest::newRow("restore without a record")
            << QStringList{QStringLiteral("-restore"), QStringLiteral("PLAIN.WAD")} << "";
        // The target is there, as plain.wad, and the source is not. The test function compares the
        // target's bytes afterwards, so a join that started writing before it looked for its
        // source would be caught.
        QTest::newRow("join a missing source")
            << QStringList{QStringLiteral("-join"), QStringLiteral("PLAIN.WAD"),
                           QStringLiteral("gone.wad")}
            << "gone.wad: no such WAD file";
    }

    // Runs one faulty command line in a fresh directory that holds a single small WAD. A row
    // passes when the exit status is 1, the first report line is an error, the message appears and
    // the directory is otherwise as it was.
    void commandLineErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QTemporaryDir dir;
        WadWriter plain;
        plain.add(QStringLiteral("LUMP"), QByteArray("data"));
        const QByteArray plainBytes = plain.toBytes();
        QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("plain.wad")), plainBytes));
        // Taken before the run. The two report files are taken out of the second listing, so what
        // remains must match this one name for name.
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const ZarvonRun run = RunZarvon(dir.path(), arguments);
        QCOMPARE(run.exitCode, 1);
        // The test for an empty list has to come first: the form check accepts an empty list, and
        // first() below needs at least one line.
        QVERIFY2(!run.errors.isEmpty() && ReportLinesWellFormed(run), qPrintable(run.errorText()));
        QVERIFY2(run.errors.first().startsWith(QStringLiteral("Error: *** ")),
                 qPrintable(run.errorText()));
        QVERIFY2(run.errorText().contains(message), qPrintable(run.errorText()));
        // Nothing written but the two reports, and the WAD as it was.
        QStringList after = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        after.removeAll(QStringLiteral("output.txt"));
        after.removeAll(QStringLiteral("error.txt"));
        QCOMPARE(after, before);
        QFile wad(dir.filePath(QStringLiteral("plain.wad")));
        QVERIFY(wad.open(QIODevice::ReadOnly));
        // The names alone would not show a change made in place, and -restore and -join work in
        // place. So the bytes are compared too.
        QCOMPARE(wad.readAll(), plainBytes);
    }

    void pifWithoutTheTool()
    {
        // zarvon.pif alone, with no zarvon beside it nor on PATH.
        QTemporaryDir dir;
        const QString pif = dir.filePath(QStringLiteral("zarvon.pif"));
        // The copy keeps the file's permissions, so the lone zarvon.pif can still be started.
        QVERIFY(QFile::copy(QStringLiteral(ZARVON_PIF), pif));
        QProcess process;
        process.setWorkingDirectory(dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Replaces PATH with a directory that does not exist, so an installed zarvon cannot be
        // found by accident. The test itself starts zarvon.pif by its full path and does not need
        // PATH.
        environment.insert(QStringLiteral("PATH"), dir.filePath(QStringLiteral("empty")));
        process.setProcessEnvironment(environment);
        process.start(pif, {QStringLiteral("-output"), QStringLiteral("-version")});
        QVERIFY(process.waitForFinished());
        // 127 is the status a shell gives for a command it cannot find. The reason must also reach
        // error.txt, as a single line.
        QCOMPARE(process.exitCode(), 127);
        const QStringList errors = ReadLines(dir.filePath(QStringLiteral("error.txt")));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(QStringLiteral("Error: *** cannot run zarvon: ")),
                 qPrintable(errors.first()));
    }

    void helpAndVersion()
    {
        const ZarvonRun help = RunZarvon(work_.path(), {QStringLiteral("-help")});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.outputText().contains(QStringLiteral("-make WADINFO TARGET")));
        QVERIFY(help.errors.isEmpty());
        // Runs in the directory where -help has just left its longer output.txt. The exact
        // comparison below therefore also shows that a run starts its report anew instead of
        // adding to it.
        const ZarvonRun version = RunZarvon(work_.path(), {QStringLiteral("-version")});
        QCOMPARE(version.output, QStringList{QStringLiteral("zarvon 3.1.0")});
        // Report files end their lines in CR LF.
        QFile output(work_.filePath(QStringLiteral("output.txt")));
        // Opened without QIODevice::Text, which would turn CR LF into LF and hide the line ends
        // being tested.
        QVERIFY(output.open(QIODevice::ReadOnly));
        QCOMPARE(output.readAll(), QByteArray("zarvon 3.1.0\r\n"));
    }

    // One build with a row of nearly each kind. The inputs are written first, then the WAD is
    // built and each entry is decoded and compared with the data it was made from. At the end the
    // same directive file is built again with a narrower selection.
    void buildsAPwadFromHandWrittenInputs()
    {
        // A data directory with a blank in its name: zarvon.pif passes it on
        // as one argument.
        const QString data = work_.filePath(QStringLiteral("my data"));
        const Palette palette = TestPalette();
        // The rows differ in form on purpose: CR LF and LF line ends, comments after # and ;,
        // names in lower case. The row for titlepic gives left offset -5, top offset 12 and a file
        // called title. The star after trooa2 repeats the data of the entry before it, so that row
        // has no file of its own.
        QVERIFY(WriteTestFile(data + QStringLiteral("/wadinfo.txt"),
                              "# hand-written\r\n"
                              "[LEVELS]\r\nmap01\r\n"
                              "[LUMPS]\nmylump = notes\n"
                              "[SOUNDS]\ndswav\ndsau\ndsvoc\ndpbeep\nd_tune\n"
                              "[TEXTURE1]\nTEXTURE1.TXT\n"
                              "[GRAPHICS]\ntitlepic  -5  12 = title ; the title\n"
                              "[SPRITES]\ntrooa1 10 20\ntrooa2 10 20 *\n"
                              "[FLATS]\nfloor1\n"));
        // The map inside the file is called MAP07 but the row says map01. The built WAD is
        // expected to hold MAP01, so the row's name wins over the one in the file.
        QVERIFY(WriteTestFile(data + QStringLiteral("/levels/MAP01.WAD"),
                              MapWad(QStringLiteral("MAP07"), true)));
        QVERIFY(WriteTestFile(data + QStringLiteral("/lumps/NOTES.LMP"), "free text"));
        // Three containers, sample formats and rates. The expected entries keep the rate of their
        // file, 22050, 11025 or 8000, so a build that resampled to one common rate would fail.
        QVERIFY(WriteSound(data + QStringLiteral("/sounds/DSWAV.WAV"),
                           SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2, Samples(500, 3)));
        QVERIFY(WriteSound(data + QStringLiteral("/sounds/dsau.au"),
                           SF_FORMAT_AU | SF_FORMAT_PCM_S8, 11025, 1, Samples(300, 5)));
        QVERIFY(WriteSound(data + QStringLiteral("/sounds/DSVOC.VOC"),
                           SF_FORMAT_VOC | SF_FORMAT_PCM_U8, 8000, 1, Samples(200, 7)));
        // One number per line, with a comment line first. The values 0, 40, 41, 0 have to come
        // back as the four bytes 00 28 29 00.
        QVERIFY(
            WriteTestFile(data + QStringLiteral("/sounds/DPBEEP.TXT"), "# beep\n0\n40\n41\n0\n"));
        // The lengths are given because the literals contain zero bytes, at which a plain C string
        // would end. The header takes 8 + 8 = 16 bytes and says that a score of 2 bytes starts at
        // byte 16, which is where the last two bytes stand. The entry must equal these 18 bytes
        // exactly.
        const QByteArray mus = QByteArray("MUS\x1a\x02\x00\x10\x00", 8) + QByteArray(8, '\0') +
                               QByteArray("\x60\x00", 2);
        QVERIFY(WriteTestFile(data + QStringLiteral("/sounds/D_TUNE.MUS"), mus));
        // A texture of 64 by 64 with two patches, each on a line that starts with a star. NEWPATCH
        // exists only as a picture in the data directory and WALL1 only in the main WAD, so both
        // ways of finding a patch are used.
        QVERIFY(WriteTestFile(data + QStringLiteral("/textures/TEXTURE1.TXT"),
                              "NEWWALL\t64\t64\r\n*\tNEWPATCH\t0\t0\r\n*\tWALL1\t32\t0\r\n"));
        QString error;
        // Pictures in the three formats, in files named in any case.
        const DoomPicture title = Square(9, 20);
        QImage titleImage = PictureToImage(title, palette, Cyan);
        // Pixel 1 of the first row, which is solid in Square().
        titleImage.setPixel(1, 0, qRgb(101, 154, 190)); // off the palette: nearest is index 100
        QVERIFY(QDir().mkpath(data + QStringLiteral("/graphics")));
        QVERIFY(titleImage.save(data + QStringLiteral("/graphics/TITLE.BMP"), "BMP"));
        // The directory's name has a capital while the others are in lower case, so it too has to
        // be found whatever its case. It holds a picture for TROOA1 but none for TROOA2.
        QVERIFY(QDir().mkpath(data + QStringLiteral("/Sprites")));
        QVERIFY(WritePictureFile(data + QStringLiteral("/Sprites/trooa1.gif"),
                                 PictureToImage(Square(6, 60), palette, Cyan), PictureFormat::Gif,
                                 &error));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/patches")));
        QVERIFY(PictureToImage(Square(7, 90), palette, Cyan)
                    .save(data + QStringLiteral("/patches/NEWPATCH.PPM"), "PPM"));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/flats")));
        QByteArray flat(4096, '\0');
        // Row plus column, from 0 to 63 + 63 = 126, so neighbouring pixels differ and the value
        // fits a signed char.
        for (int i = 0; i < flat.size(); ++i)
            flat[i] = static_cast<char>(i / 64 + i % 64);
        QVERIFY(FlatToImage(flat, palette)
                    .convertToFormat(QImage::Format_RGB888)
                    .save(data + QStringLiteral("/flats/FLOOR1.PPM"), "PPM"));

        const QString target = work_.filePath(QStringLiteral("NEW.WAD"));
        // The directive file is named WADINFO.TXT here but was written as wadinfo.txt, so it has
        // to be found without regard to case.
        const ZarvonRun run =
            RunZarvon(work_.path(),
                      globals(data) + QStringList{QStringLiteral("-make"),
                                                  data + QStringLiteral("/WADINFO.TXT"), target});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errorText()));
        // The build's engine check: the map's fixture sidedefs name no texture
        // of the game, and NEWWALL's two patches leave columns bare.
        for (const QString& line : run.errors)
            QVERIFY2(line.startsWith(QLatin1String("Warning: ** engine check: ")), qPrintable(line));
        // NEWPATCH is 7 wide at x 0 and covers columns 0 to 6. WALL1 is 8 wide at x 32 and covers
        // 32 to 39. Of the 64 columns that leaves 7..31 and 40..63.
        QVERIFY2(run.errorText().contains(QStringLiteral("texture NEWWALL: columns 7..31, 40..63 "
                                                         "are covered by no patch")),
                 qPrintable(run.errorText()));
        const std::optional<WadFile> wad = ReadWad(target);
        QVERIFY(wad);
        QCOMPARE(wad->type(), WadType::Pwad);
        // The order is that of the build, not of the directive file: TEXTURE1 and PNAMES stand
        // before the sounds although [SOUNDS] comes first in the file. NEWPATCH is there without a
        // [PATCHES] section, because a texture uses it. The sprites, patches and flats get their
        // start and end markers from the build.
        QCOMPARE(EntryNames(*wad).join(QLatin1Char(' ')),
                 QStringLiteral(
                     "MAP01 THINGS LINEDEFS SIDEDEFS VERTEXES SEGS SSECTORS NODES SECTORS REJECT "
                     "BLOCKMAP "
                     "MYLUMP TEXTURE1 PNAMES DSWAV DSAU DSVOC DPBEEP D_TUNE TITLEPIC "
                     "S_START TROOA1 TROOA2 S_END P_START NEWPATCH P_END F_START FLOOR1 F_END"));
        QCOMPARE(*wad->find(QStringLiteral("MYLUMP")), QByteArray("free text"));
        QCOMPARE(*wad->find(QStringLiteral("D_TUNE")), mus);
        QCOMPARE(DecodePcSpeaker(*wad->find(QStringLiteral("DPBEEP")), &error).value(),
                 QByteArray("\x00\x28\x29\x00", 4));
        QCOMPARE(Audible(*wad->find(QStringLiteral("DSWAV"))), (DmxSound{22050, Samples(500, 3)}));
        QCOMPARE(Audible(*wad->find(QStringLiteral("DSAU"))), (DmxSound{11025, Samples(300, 5)}));
        QCOMPARE(Audible(*wad->find(QStringLiteral("DSVOC"))), (DmxSound{8000, Samples(200, 7)}));
        // A file without a padding chunk: the padding repeats the first and
        // last sample.
        const DmxSound wav = DecodeDmxSound(*wad->find(QStringLiteral("DSWAV")), &error).value();
        // With this sound the padding before is the value 40 throughout and the padding after is
        // the value 1, so swapped ends would show.
        QCOMPARE(wav.paddingBefore.value(), QByteArray(DmxPadding, Samples(500, 3).front()));
        QCOMPARE(wav.paddingAfter.value(), QByteArray(DmxPadding, Samples(500, 3).back()));

        // The picture as drawn, with the offsets from its row and with pixel 1 changed to the
        // nearest palette index, since the file had a colour there that the palette lacks.
        DoomPicture expected = title;
        expected.leftOffset = -5;
        expected.topOffset = 12;
        expected.pixels[1] = 100;
        QVERIFY(DecodePicture(*wad->find(QStringLiteral("TITLEPIC")), &error).value() == expected);
        DoomPicture sprite = Square(6, 60);
        sprite.leftOffset = 10;
        sprite.topOffset = 20;
        QVERIFY(DecodePicture(*wad->find(QStringLiteral("TROOA1")), &error).value() == sprite);
        // The repeat mark shares the data.
        QCOMPARE(wad->entry(wad->indexOf(QStringLiteral("TROOA2"))).offset,
                 wad->entry(wad->indexOf(QStringLiteral("TROOA1"))).offset);
        QVERIFY(DecodePicture(*wad->find(QStringLiteral("NEWPATCH")), &error).value() ==
                Square(7, 90));
        QCOMPARE(*wad->find(QStringLiteral("FLOOR1")), flat);
        // NEWPATCH came from patches/; WALL1 is the main WAD's. The engines
        // take TEXTURE1 and PNAMES whole from the PWAD: the main WAD's
        // textures stay with their patch numbers, the new ones follow.
        const QStringList pnames =
            DecodePatchNames(*wad->find(QStringLiteral("PNAMES")), &error).value();
        QCOMPARE(pnames, (QStringList{QStringLiteral("WALL1"), QStringLiteral("NEWPATCH")}));
        const auto textures =
            DecodeTextureLump(*wad->find(QStringLiteral("TEXTURE1")), 2, &error).value();
        QCOMPARE(textures.size(), 2);
        QCOMPARE(textures[0].name, QStringLiteral("OLDWALL"));
        QCOMPARE(textures[1].name, QStringLiteral("NEWWALL"));
        QCOMPARE(textures[1].patches.size(), 2);
        // The numbers count in the PNAMES just checked, where WALL1 is 0 and NEWPATCH is 1. The
        // first patch of NEWWALL therefore has the higher number.
        QCOMPARE(textures[1].patches[0].patch, 1);
        QCOMPARE(textures[1].patches[1].patch, 0);
        QCOMPARE(textures[1].patches[1].x, 32);

        // -select limits the build to the chosen kinds.
        QStringList onlyFlats = globals(data);
        // Element 2 is the number after -select. With 128 the flats alone are built, although the
        // directive file still lists the other kinds.
        onlyFlats[2] = QStringLiteral("128");
        const ZarvonRun flats = RunZarvon(
            work_.path(), onlyFlats + QStringList{QStringLiteral("-make"),
                                                  data + QStringLiteral("/wadinfo.txt"), target});
        QCOMPARE(flats.exitCode, 0);
        // The target is the WAD from the first build, so this also shows that a build replaces the
        // file whole and keeps none of its former entries.
        QCOMPARE(EntryNames(*ReadWad(target)),
                 (QStringList{QStringLiteral("F_START"), QStringLiteral("FLOOR1"),
                              QStringLiteral("F_END")}));
    }

    // Textures alone (-select 8): the patches their textures find in
    // patches/ are added with what their rows of [PATCHES] say (offsets, a
    // file of another name); a patch without a row at 0, 0.
    void texturesAloneAddPatchesAsTheirRowsSay()
    {
        const QString data = work_.filePath(QStringLiteral("textures alone"));
        const Palette palette = TestPalette();
        // The row for filepat gives the offsets 3, 4 and takes the picture from a file called
        // otherfil. NOROW, used by the texture below, is left out here on purpose.
        QVERIFY(WriteTestFile(data + QStringLiteral("/wadinfo.txt"),
                              "[TEXTURE1]\nTEXTURE1.TXT\n"
                              "[PATCHES]\nnewpatch 5 -7\nfilepat 3 4 = otherfil\n"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/textures/TEXTURE1.TXT"),
                              "NEWWALL 64 64\n* NEWPATCH 0 0\n* FILEPAT 8 0\n* NOROW 16 0\n"
                              "* WALL1 32 0\n"));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/patches")));
        // There is no file called FILEPAT: that patch can be found only through its row. WALL1 has
        // no file either, because the main WAD holds it.
        for (const char* file : {"NEWPATCH", "OTHERFIL", "NOROW"})
            QVERIFY(PictureToImage(Square(7, 90), palette, Cyan)
                        .save(data + QStringLiteral("/patches/%1.BMP").arg(QLatin1String(file)),
                              "BMP"));
        QStringList arguments = globals(data);
        // 8 selects the textures without the patches as a kind of their own, so a patch gets into
        // the WAD only because a texture uses it.
        arguments[2] = QStringLiteral("8");
        const QString target = work_.filePath(QStringLiteral("TEXTURES.WAD"));
        const ZarvonRun run =
            RunZarvon(work_.path(), arguments + QStringList{QStringLiteral("-make"),
                                                            data + QStringLiteral("/wadinfo.txt"),
                                                            target});
        QVERIFY2(run.exitCode == 0, qPrintable(run.errorText()));
        const std::optional<WadFile> wad = ReadWad(target);
        QVERIFY(wad);
        // WALL1 is missing from this list although the texture uses it: the game's WAD already has
        // it, so it is named in PNAMES but not copied.
        QCOMPARE(EntryNames(*wad).join(QLatin1Char(' ')),
                 QStringLiteral("TEXTURE1 PNAMES P_START NEWPATCH FILEPAT NOROW P_END"));
        const QList<std::pair<QString, QPoint>> offsets{{QStringLiteral("NEWPATCH"), {5, -7}},
                                                        {QStringLiteral("FILEPAT"), {3, 4}},
                                                        {QStringLiteral("NOROW"), {0, 0}}};
        // The offsets come from the rows and not from the textures. FILEPAT stands at 8, 0 in its
        // texture, for example, but its entry must carry 3, 4.
        for (const auto& [name, offset] : offsets) {
            QString error;
            const DoomPicture patch = DecodePicture(*wad->find(name), &error).value();
            QCOMPARE(QPoint(patch.leftOffset, patch.topOffset), offset);
        }
    }

    // Each row is a directive file with one kind of fault and a part of the message it must give.
    // The input files it refers to are written by the test function, the same for each row.
    void failedBuildLeavesTheTargetAlone_data()
    {
        QTest::addColumn<QByteArray>("directive");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file")
            << QByteArray("[LUMPS]\nLUMPA\nGHOST\n") << "LUMPS GHOST: no file GHOST";
        // NOPATCH is neither among the data files nor in the main WAD, so the build cannot number
        // it. The message has to name the patch and the texture that wants it.
        QTest::newRow("unknown patch")
            << QByteArray("[TEXTURE1]\nTEXTURE1.TXT\n") << "patch NOPATCH of texture BROKEN";
        // The name has 12 characters where a WAD entry has room for 8. It stands on the third line
        // of the directive file, counting the section's heading, and the message must give that
        // place.
        QTest::newRow("name too long") << QByteArray("[LUMPS]\nLUMPA\nLUMPSTOOLONG\n")
                                       << "[LUMPS] line 3: entry name LUMPSTOOLONG is longer";
        QTest::newRow("unreadable picture") << QByteArray("[GRAPHICS]\nJUNK\n") << "JUNK: ";
        // Rows are read on several threads; the first fault in row order is
        // the one reported, also when a later row has no file at all.
        QTest::newRow("first fault first")
            << QByteArray("[SOUNDS]\nBADSND\nGHOST\n") << "sound BADSND: ";
    }

    // Builds over a target that already has contents. After the failure the old contents must
    // still be there, so the build may not open the target for writing before it knows that it
    // will succeed.
    void failedBuildLeavesTheTargetAlone()
    {
        QFETCH(QByteArray, directive);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/wadinfo.txt"), directive));
        QVERIFY(WriteTestFile(data + QStringLiteral("/lumps/LUMPA.LMP"), "a"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/textures/TEXTURE1.TXT"),
                              "BROKEN 64 64\n* NOPATCH 0 0\n"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/graphics/JUNK.BMP"), "BM not a picture"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/sounds/BADSND.WAV"), "RIFF not a sound"));
        const QString target = dir.filePath(QStringLiteral("OLD.WAD"));
        QVERIFY(WriteTestFile(target, "the user's old WAD"));
        const ZarvonRun run = RunZarvon(
            dir.path(), globals(data) + QStringList{QStringLiteral("-make"),
                                                    data + QStringLiteral("/wadinfo.txt"), target});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(ReportLinesWellFormed(run));
        QVERIFY2(run.errorText().contains(message), qPrintable(run.errorText()));
        // One fault gives one error line, even where several rows could have failed.
        QCOMPARE(run.errors.filter(QStringLiteral("Error:")).size(), 1);
        QFile old(target);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("the user's old WAD"));
        // Hidden files are listed too, so a temporary file left behind under a dotted name would
        // be seen. The data directory is not a file and stays out of the list.
        QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        // Sorted by character code, which puts OLD.WAD before the two names in lower case and does
        // not depend on the order QDir uses.
        files.sort();
        QCOMPARE(files, (QStringList{QStringLiteral("OLD.WAD"), QStringLiteral("error.txt"),
                                     QStringLiteral("output.txt")}));
    }

    // zarvon runs the in-place changes and the listings on Qt Core alone, so
    // that they start at once, and hands every operation on picture and
    // sound files to zarvon-full beside it; without zarvon-full such an
    // operation says so, in error.txt too, and ends with exit 1.
    void theToolHandsPicturesToZarvonFull()
    {
        const QString bin = QFileInfo(QStringLiteral(ZARVON_PIF)).absolutePath();
        QProcess readelf;
        // readelf -d prints the libraries that an ELF program is linked to. Reading them from the
        // program catches a Qt Gui dependency that came in through the build rather than through
        // the source.
        readelf.start(QStringLiteral("readelf"),
                      {QStringLiteral("-d"), bin + QStringLiteral("/zarvon")});
        QVERIFY(readelf.waitForFinished());
        const QByteArray needed = readelf.readAllStandardOutput();
        QVERIFY2(needed.contains("libQt6Core") && !needed.contains("libQt6Gui"), needed.constData());

        QTemporaryDir dir;
        const QString alone = dir.filePath(QStringLiteral("zarvon"));
        // The copy stands in an empty directory, so zarvon-full is not beside it. The listing must
        // still work there and the extraction must not.
        QVERIFY(QFile::copy(bin + QStringLiteral("/zarvon"), alone));
        const QString iwad = QStringLiteral(FREEDOOM_DIR "/freedoom2.wad");
        QProcess listing;
        listing.setWorkingDirectory(dir.path());
        listing.start(alone, {QStringLiteral("-wadir"), iwad});
        QVERIFY(listing.waitForFinished());
        QCOMPARE(listing.exitCode(), 0);
        QVERIFY(listing.readAllStandardOutput().contains("PLAYPAL"));
        QProcess extraction;
        extraction.setWorkingDirectory(dir.path());
        extraction.start(alone, {QStringLiteral("-output"), QStringLiteral("-dir"), dir.path(),
                                 QStringLiteral("-extract"), iwad});
        QVERIFY(extraction.waitForFinished());
        QCOMPARE(extraction.exitCode(), 1);
        const QByteArray errors = ReadTestFile(dir.filePath(QStringLiteral("error.txt")));
        QVERIFY2(errors.startsWith("Error: *** cannot find zarvon-full beside "), errors.constData());
        // An extraction writes its directive file to the directory given by -dir. Its absence
        // shows that the refusal came before any result was written there.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("wadinfo.txt"))));
    }

    // Each operation runs on the side it should: those on picture and sound
    // files in zarvon-full alone, the others in zarvon itself; -help lists
    // every one of them.
    void eachOperationOnItsSide()
    {
        // One operation, the number of file names to give it and whether it is expected to be
        // handed to zarvon-full. A new operation needs a row here, since the table is compared
        // with the list in the help text.
        struct Side
        {
            const char* word;
            int arguments;
            bool full;
        };
        const Side sides[] = {
            {"-make", 2, true},   {"-extract", 1, true}, {"-dmtex", 0, true},
            {"-dmpatch", 0, true}, {"-check", 1, true},  {"-texpng", 0, true},
            {"-wadir", 1, false}, {"-unused", 1, false}, {"-join", 2, false},
            {"-merge", 1, false}, {"-app", 1, false},    {"-restore", 0, false},
            {"-help", 0, false},  {"-version", 0, false},
        };
        QTemporaryDir dir;
        const QString alone = dir.filePath(QStringLiteral("zarvon"));
        QVERIFY(QFile::copy(QFileInfo(QStringLiteral(ZARVON_PIF)).absolutePath() +
                                QStringLiteral("/zarvon"),
                            alone));
        // Runs the lone copy and returns what it left in error.txt. The runs share one directory
        // and with it the file, so a message is the latest run's own because -output writes the
        // report anew.
        auto run = [&](const QStringList& arguments) {
            QProcess process;
            process.setWorkingDirectory(dir.path());
            process.start(alone, QStringList{QStringLiteral("-output")} + arguments);
            process.waitForFinished();
            return ReadTestFile(dir.filePath(QStringLiteral("error.txt")));
        };
        QStringList listed;
        for (const Side& side : sides) {
            QStringList arguments{QString::fromLatin1(side.word)};
            // The files named do not exist. An operation that zarvon runs itself may fail on that,
            // which does not matter here: what counts is whether the message about zarvon-full
            // appears.
            for (int i = 0; i < side.arguments; ++i)
                arguments << QStringLiteral("NOSUCH%1.WAD").arg(i);
            const bool handedOn = run(arguments).contains("cannot find zarvon-full");
            QVERIFY2(handedOn == side.full, side.word);
            listed << QString::fromLatin1(side.word);
        }
        QVERIFY(run({QStringLiteral("-help")}).isEmpty());
        const QStringList help = ReadLines(dir.filePath(QStringLiteral("output.txt")));
        QStringList operations;
        // "  -make WADINFO TARGET   build ...", and "  -help, -version".
        const QRegularExpression words(QStringLiteral("^  (-[a-z]+(?:, -[a-z]+)*)"));
        // indexOf() gives -1 when the heading is missing. Then i starts at 0, the loop does not
        // run and the empty list fails the comparison below.
        for (qsizetype i = help.indexOf(QStringLiteral("Operations:")) + 1; i > 0 && i < help.size();
             ++i) {
            const QRegularExpressionMatch match = words.match(help.at(i));
            // A line may hold several operations: "-help, -version" is captured as one piece and
            // split in two. For -make the capture ends at the blank before WADINFO.
            if (match.hasMatch())
                operations << match.captured(1).split(QStringLiteral(", "));
        }
        // Both lists are sorted because the help text and the table may have different orders. An
        // operation that is in one and not in the other, or twice in one, makes the comparison
        // fail.
        listed.sort();
        operations.sort();
        QCOMPARE(operations, listed);
    }

    // A target that names a directory (an existing one, or any name ending
    // in "/") is refused before the build, with the reason the system gives
    // for it, and nothing is written there.
    void aDirectoryIsNoTarget_data()
    {
        // The targets are relative, so they are resolved against the directory the tool runs in.
        // The test function creates out there but leaves NEW.WAD absent.
        QTest::addColumn<QString>("target");
        QTest::newRow("existing directory, with /") << "out/";
        QTest::newRow("existing directory") << "out";
        QTest::newRow("new name ending in /") << "NEW.WAD/";
    }

    void aDirectoryIsNoTarget()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/wadinfo.txt"), "[LUMPS]\nLUMPA\n"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/lumps/LUMPA.LMP"), "a"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("out"))));
        const ZarvonRun run = RunZarvon(
            dir.path(), globals(data) + QStringList{QStringLiteral("-make"),
                                                    data + QStringLiteral("/wadinfo.txt"), target});
        QCOMPARE(run.exitCode, 1);
        // The message repeats the target as it was given, a closing slash included, followed by
        // the system's text for a path that is a directory.
        const QString refusal = QStringLiteral("Cannot write %1: Is a directory").arg(target);
        QVERIFY2(run.errorText().contains(refusal), qPrintable(run.errorText()));
        // Hidden entries are listed as well, so a temporary file started inside the directory
        // would show.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("out")))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("NEW.WAD"))));
    }

    // A build with faults that do not stop it: exit status 0 and a written WAD, with the
    // complaints as warnings.
    void warningsGoOn()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        // The flats are listed before the levels, yet the level's warning is expected first,
        // because the warnings follow the order of the build.
        QVERIFY(WriteTestFile(data + QStringLiteral("/wadinfo.txt"),
                              "[FLATS]\nODDFLAT\n[LEVELS]\nE1M1\n"));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/flats")));
        // The pixels are left unset, as the size alone matters here: 64 by 32 is half a flat.
        QVERIFY(QImage(64, 32, QImage::Format_RGB32)
                    .save(data + QStringLiteral("/flats/ODDFLAT.BMP"), "BMP"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/levels/E1M1.WAD"),
                              MapWad(QStringLiteral("E1M1"), false)));
        const QString target = dir.filePath(QStringLiteral("NEW.WAD"));
        const ZarvonRun run = RunZarvon(
            dir.path(), globals(data) + QStringList{QStringLiteral("-make"),
                                                    data + QStringLiteral("/wadinfo.txt"), target});
        QCOMPARE(run.exitCode, 0);
        // The list is compared whole, so an extra warning or another order fails. The counts
        // follow from the 840 bytes per lump in MapWad(): 28 sidedefs with three textures are 84
        // uses, and 32 whole sectors of 26 bytes with two flats are 64. The filler byte makes the
        // name eight characters of value 1, and arg() fills it in at both places of the message.
        QCOMPARE(
            run.errors,
            (QStringList{
                QStringLiteral("Warning: ** level E1M1 has no nodes: build them before playing **"),
                QStringLiteral("Warning: ** flat ODDFLAT is 64 x 32, not 64 x 64 **"),
                // The fixture's sidedefs and sectors name no texture or flat
                // of the game: the engine check of the PWAD says so.
                QStringLiteral("Warning: ** engine check: map E1M1: unknown wall texture %1 "
                               "(84 uses): the engines stop when they load the map "
                               "(\"R_TextureNumForName: %1 not found\") **")
                    .arg(QString(8, QChar(1))),
                QStringLiteral("Warning: ** engine check: map E1M1: unknown flat %1 (64 uses): the "
                               "engines stop when they load the map (\"R_FlatNumForName: %1 not "
                               "found\") **")
                    .arg(QString(8, QChar(1)))}));
        // The flat is written at the size of its picture, 2048 bytes. It is neither stretched nor
        // padded to the usual 4096.
        QCOMPARE(ReadWad(target)->find(QStringLiteral("ODDFLAT"))->size(), 64 * 32);
    }

    // The damage column names the change that the test function makes to an otherwise fixed WAD.
    // Rows with readable false must be refused by check and extraction alike. In the others the
    // fault is reported and the rest of the WAD is still used.
    void brokenWads_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("readable");
        // A directory that lies is refused whole.
        QTest::newRow("truncated") << "truncate"
                                   << "runs past the end of the file" << false;
        QTest::newRow("directory past the end") << "directory"
                                                << "directory offset" << false;
        // The number 13 is the entry's place in the directory: MAP01 is 0, its ten lumps are 1 to
        // 10, PLAYPAL is 11, GOODLUMP is 12. Adding an entry before DSPISTOL would shift it, here
        // and where the test function overwrites the record.
        QTest::newRow("entry past the end") << "entry"
                                            << "BROKEN.WAD: entry DSPISTOL (13)" << false;
        QTest::newRow("post past its column") << "post"
                                              << "TROOA1 (entry" << true;
        QTest::newRow("missing end marker") << "marker"
                                            << "S_START has no end marker" << true;
        QTest::newRow("map without nodes") << "nodes"
                                           << "map MAP01 (entry 0) has no nodes" << true;
        QTest::newRow("bad sound header") << "sound"
                                          << "DSPISTOL (entry" << true;
    }

    // Builds the WAD with one damage, checks it, then extracts it into an empty directory. Some
    // damages are made to an entry before it is added and others to the finished bytes, depending
    // on where the fault lies.
    void brokenWads()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QFETCH(bool, readable);
        WadWriter writer;
        writer.addMarker(QStringLiteral("MAP01"));
        for (const QString& lump : MapLumpNames().mid(0, 10)) {
            if (damage != QLatin1String("nodes") || !NodeMapLumps().contains(lump))
                writer.add(lump,
                           QByteArray(lump == QLatin1String("THINGS") ? 20 : 28 * 30, '\x01'));
        }
        writer.add(QStringLiteral("PLAYPAL"), TestPlaypal());
        writer.add(QStringLiteral("GOODLUMP"), QByteArray("kept"));
        QByteArray sound = EncodeDmxSound(DmxSound{11025, Samples(100, 3)});
        // The first byte of a DMX sound belongs to its format number, which is 3 for a sampled
        // sound. With 9 the entry is no longer recognised as one.
        if (damage == QLatin1String("sound"))
            sound[0] = 9;
        writer.add(QStringLiteral("DSPISTOL"), sound);
        writer.add(QStringLiteral("bad#name"), QByteArray("x"));
        writer.addMarker(QStringLiteral("S_START"));
        QByteArray picture = EncodePicture(Square(4, 10));
        if (damage == QLatin1String("post"))
            picture[12 + 1] = 9; // the first post of column 0 grows past 4 rows
        writer.add(QStringLiteral("TROOA1"), picture);
        writer.add(QStringLiteral("TROOB1"), EncodePicture(Square(4, 30)));
        if (damage != QLatin1String("marker"))
            writer.addMarker(QStringLiteral("S_END"));
        writer.add(QStringLiteral("LASTLUMP"), QByteArray("last"));
        QByteArray bytes = writer.toBytes();
        // The WAD header holds a 4-byte type, the number of entries and, at byte 8, the offset of
        // the directory. The damages below need that place.
        const qint64 directory = ReadU32(bytes, 8);
        if (damage == QLatin1String("truncate"))
            bytes.chop(20);
        else if (damage == QLatin1String("directory"))
            WriteU32At(bytes, 8, bytes.size() + 1000);
        else if (damage == QLatin1String("entry"))
            WriteU32At(bytes, directory + 13 * WadRecordSize,
                       bytes.size() + 5); // DSPISTOL's offset

        QTemporaryDir dir;
        QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("BROKEN.WAD")), bytes));
        const ZarvonRun check =
            RunZarvon(dir.path(), globals(dir.path()) + QStringList{QStringLiteral("-check"),
                                                                    QStringLiteral("broken.wad")});
        QCOMPARE(check.exitCode, 1);
        QVERIFY(ReportLinesWellFormed(check));
        // A fault found while checking appears in the check's output, whereas a WAD refused on
        // opening is reported as an error. Either place is accepted.
        QVERIFY2(check.outputText().contains(message) || check.errorText().contains(message),
                 qPrintable(check.outputText() + check.errorText()));
        if (readable) {
            // The rest of the WAD is still checked: the bad name stands in
            // every case.
            QVERIFY2(check.outputText().contains(QStringLiteral("bad name \"bad#name\"")),
                     qPrintable(check.outputText()));
        }
        const QString data = dir.filePath(QStringLiteral("data"));
        // Created empty beforehand, so the isEmpty() check below can show that a refused WAD left
        // nothing behind.
        QVERIFY(QDir().mkpath(data));
        const ZarvonRun extract =
            RunZarvon(dir.path(), globals(data) + QStringList{QStringLiteral("-extract"),
                                                              QStringLiteral("BROKEN.WAD")});
        QVERIFY(ReportLinesWellFormed(extract));
        if (!readable) {
            QCOMPARE(extract.exitCode, 1);
            QVERIFY(QDir(data).isEmpty());
            return;
        }
        // Damage to single entries does not make the extraction fail, and the sound entries around
        // it, such as GOODLUMP, still become files.
        QVERIFY2(extract.exitCode == 0, qPrintable(extract.errorText()));
        QVERIFY(QFile::exists(data + QStringLiteral("/lumps/GOODLUMP.LMP")));
        // "#" would start a comment in the directive file: the name is
        // quoted, byte for byte, and its file gets a safe name.
        QVERIFY2(ReadLines(data + QStringLiteral("/wadinfo.txt"))
                     .contains(QStringLiteral("\"bad\\x23name\" = BAD_NAME")),
                 qPrintable(ReadLines(data + QStringLiteral("/wadinfo.txt")).join('\n')));
        QVERIFY(QFile::exists(data + QStringLiteral("/levels/MAP01.WAD")));
        if (damage != QLatin1String("truncate"))
            QVERIFY(QFile::exists(data + QStringLiteral("/lumps/LASTLUMP.LMP")));
        // Without S_END (lost with the end of a cut directory) the sprites
        // are taken as graphics.
        const bool noRange =
            damage == QLatin1String("marker") || damage == QLatin1String("truncate");
        // TROOB1 is looked at rather than TROOA1, because its picture is undamaged in each row and
        // so must have become a file somewhere.
        QVERIFY(QFile::exists(data + (noRange ? QStringLiteral("/graphics/TROOB1.BMP")
                                              : QStringLiteral("/sprites/TROOB1.BMP"))));
    }

    // Calls CheckWad() directly instead of running the tool, so the two lists of findings can be
    // compared whole. The WAD is made to hold several faults at once, and an extra, missing or
    // reordered finding fails the test.
    void checkFindsContentFaults()
    {
        const auto name8 = [](const char* name) { return EncodeWadName(QLatin1String(name)); };
        // A sidedef of 30 bytes: two offsets, the upper, lower and middle texture of 8 bytes each,
        // and the sector's number. The dash means no texture. NOSUCHTX is then the unknown lower
        // texture and GOODTEX the middle one, as the expected warning says.
        QByteArray sidedef = QByteArray(4, '\0') + name8("-") + name8("NOSUCHTX") +
                             name8("GOODTEX") + QByteArray(2, '\0');
        // A sector of 26 bytes: two heights, the floor and ceiling flats, then 6 bytes of further
        // fields. FLOOR1 is defined in this WAD and NOFLAT is not.
        QByteArray sector =
            QByteArray(4, '\0') + name8("FLOOR1") + name8("NOFLAT") + QByteArray(6, '\0');
        WadWriter writer;
        writer.addMarker(QStringLiteral("MAP01"));
        writer.add(QStringLiteral("THINGS"), QByteArray(10, '\0'));
        writer.add(QStringLiteral("LINEDEFS"), QByteArray(14, '\0'));
        // The record is stored twice, which gives the 2 uses of NOSUCHTX and the separate warnings
        // for sidedefs 0 and 1. The sector is stored once, hence 1 use of NOFLAT.
        writer.add(QStringLiteral("SIDEDEFS"), sidedef + sidedef);
        writer.add(QStringLiteral("VERTEXES"), QByteArray(4, '\0'));
        writer.add(QStringLiteral("SEGS"), QByteArray(12, '\0'));
        writer.add(QStringLiteral("SSECTORS"), QByteArray(4, '\0'));
        writer.add(QStringLiteral("NODES"), QByteArray(27, '\0')); // not whole records
        writer.add(QStringLiteral("SECTORS"), sector);
        // WALL1 is not in this WAD either, but it is in the main WAD and so passes. GONE is in
        // neither.
        writer.add(QStringLiteral("PNAMES"),
                   EncodePatchNames({QStringLiteral("WALL1"), QStringLiteral("GONE")}));
        // The same name is used twice, the second time with patch 1, which is GONE. The third
        // texture has a blank in its name, width 0 and no patches, which gives three faults for
        // one texture.
        writer.add(QStringLiteral("TEXTURE1"),
                   EncodeTextureLump({{QStringLiteral("GOODTEX"), 0, 64, 64, {{0, 0, 0}}},
                                      {QStringLiteral("GOODTEX"), 0, 64, 64, {{0, 0, 1}}},
                                      {QStringLiteral("bad tex"), 0, 0, 64, {}}}));
        writer.addMarker(QStringLiteral("F_START"));
        writer.add(QStringLiteral("FLOOR1"), QByteArray(4096, '\0'));
        writer.addMarker(QStringLiteral("F_END"));
        writer.add(QStringLiteral("LAST"), QByteArray("x"));
        QByteArray bytes = writer.toBytes();
        // LAST's data made to run into the directory.
        const qint64 directory = ReadU32(bytes, 8);
        // LAST is entry 14, and the size is the second field of its record, 4 bytes in. From its
        // one byte of data before the directory, 40 bytes reach into the 15 * 16 = 240 bytes of
        // records but not past the end of the file. So the WAD can still be opened and the overlap
        // is left for the check to find.
        WriteU32At(bytes, directory + 14 * WadRecordSize + 4, 40);
        QString error;
        const std::optional<WadFile> wad = WadFile::fromBytes(bytes, &error);
        QVERIFY(wad);
        const std::optional<WadFile> main = WadFile::fromBytes(MainWad(), &error);
        // The main WAD is passed by pointer beside the one being checked. It supplies WALL1, so
        // that patch is found and its width is known for the covered columns.
        const CheckFindings findings = CheckWad(*wad, &*main);
        QCOMPARE(findings.faults,
                 (QStringList{
                     QStringLiteral("LAST (entry 14): data overlaps the directory"),
                     QStringLiteral("map MAP01 (entry 0): NODES of 27 bytes is not a whole number "
                                    "of 28-byte records"),
                     QStringLiteral("PNAMES: patch GONE is in neither the WAD nor the main WAD; a "
                                    "texture that uses it stops the engines (\"R_InitTextures: "
                                    "Missing patch in texture\")"),
                     QStringLiteral("TEXTURE1: bad texture name \"BAD TEX\""),
                     QStringLiteral("TEXTURE1: texture BAD TEX has width 0; a texture's width and "
                                    "height are 1 to 32767"),
                     QStringLiteral("TEXTURE1: texture BAD TEX has no patch; a texture is drawn "
                                    "from at least one"),
                     QStringLiteral("map MAP01: unknown wall texture NOSUCHTX (2 uses): the "
                                    "engines stop when they load the map (\"R_TextureNumForName: "
                                    "NOSUCHTX not found\")"),
                     QStringLiteral("map MAP01: unknown flat NOFLAT (1 use): the engines stop "
                                    "when they load the map (\"R_FlatNumForName: NOFLAT not "
                                    "found\")")}));
        // GOODTEX is the first texture of TEXTURE1, which the engines never draw.
        QCOMPARE(findings.warnings,
                 (QStringList{QStringLiteral("TEXTURE1: texture GOODTEX is defined twice"),
                              QStringLiteral("map MAP01: sidedef 0 names GOODTEX, the first "
                                             "texture of TEXTURE1, which the engines never draw "
                                             "(middle)"),
                              QStringLiteral("map MAP01: sidedef 1 names GOODTEX, the first "
                                             "texture of TEXTURE1, which the engines never draw "
                                             "(middle)"),
                              // WALL1 is 8 wide; the second GOODTEX's patch is missing,
                              // which is a fault of its own.
                              QStringLiteral("TEXTURE1: texture GOODTEX: columns 8..63 are "
                                             "covered by no patch; the engines draw them as "
                                             "streaks of other memory (\"R_GenerateLookup: "
                                             "column without a patch\")")}));
    }

    // The progress a window follows: an extraction and the build from what it
    // extracted count their entries from 0 to all, never backwards, and end
    // with the entries written.
    void progressOfAnExtractionAndABuild()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        const QString progress = dir.filePath(QStringLiteral("progress.txt"));
        // Reads the file again at each call, since the second run writes to the same one, and
        // drops empty lines so that first() and last() give real entries.
        const auto lines = [&progress] {
            QStringList read = ReadLines(progress);
            read.removeAll(QString());
            return read;
        };
        // Every line a phase's count, done never above the total nor going back.
        const auto counts = [](const QStringList& read, const QString& phase) {
            // Starts below 0 so that a first count of 0 is accepted. Equal counts may follow each
            // other, smaller ones may not.
            qint64 last = -1;
            // The last line is left out because it has another form: the word written and one
            // number.
            for (const QString& line : read.mid(0, read.size() - 1)) {
                const QStringList words = line.split(QLatin1Char(' '));
                if (words.size() != 3 || words.at(0) != phase || words.at(1).toLongLong() < last ||
                    words.at(1).toLongLong() > words.at(2).toLongLong())
                    return false;
                last = words.at(1).toLongLong();
            }
            return true;
        };

        QStringList arguments = globals(data);
        arguments << QStringLiteral("-progress") << progress << QStringLiteral("-extract")
                  << game_ + QStringLiteral("/doom2.wad");
        QCOMPARE(RunZarvon(dir.path(), arguments).exitCode, 0);
        QStringList read = lines();
        // At least the start, the end and the closing line. Checked first because first() and
        // last() below need a list that is not empty.
        QVERIFY2(read.size() >= 3, qPrintable(read.join('|')));
        // Six is the number of entries in MainWad(), with the two patch markers counted.
        QCOMPARE(read.first(), QStringLiteral("extract 0 6"));
        QVERIFY(read.contains(QStringLiteral("extract 6 6")));
        QVERIFY2(counts(read, QStringLiteral("extract")), qPrintable(read.join('|')));
        // Counts the rows of the directive file by their first character. An entry's name starts
        // with a capital, while a section's heading starts with a bracket.
        const qsizetype rows = ReadLines(data + QStringLiteral("/wadinfo.txt"))
                                   .filter(QRegularExpression(QStringLiteral("^[A-Z]")))
                                   .size();
        QCOMPARE(read.last(), QStringLiteral("written %1").arg(rows));

        const QString target = dir.filePath(QStringLiteral("NEW.WAD"));
        arguments = globals(data);
        arguments << QStringLiteral("-progress") << progress << QStringLiteral("-make")
                  << data + QStringLiteral("/wadinfo.txt") << target;
        QCOMPARE(RunZarvon(dir.path(), arguments).exitCode, 0);
        read = lines();
        // The file still held the extraction's progress when this run began. That its first line
        // is now the build's shows that a run starts the file anew.
        QCOMPARE(read.first(), QStringLiteral("build 0 %1").arg(rows));
        QVERIFY(read.contains(QStringLiteral("build %1 %1").arg(rows)));
        QVERIFY2(counts(read, QStringLiteral("build")), qPrintable(read.join('|')));
        const std::optional<WadFile> built = ReadWad(target);
        QVERIFY(built);
        // Compared with the entries of the finished WAD and not with rows, because the build adds
        // entries that have no row, such as the markers around the patches.
        QCOMPARE(read.last(), QStringLiteral("written %1").arg(built->count()));
    }

    // ONE takes 10 bytes after the 12-byte header and ALSO points at the same data. TWO follows
    // with 5 bytes at 22, so the data ends at 27, where the directory was.
    void listsTheDirectoryAndUnusedSpace()
    {
        WadWriter writer;
        writer.add(QStringLiteral("ONE"), QByteArray(10, 'a'));
        writer.addRepeat(QStringLiteral("ALSO"));
        writer.add(QStringLiteral("TWO"), QByteArray(5, 'b'));
        QByteArray bytes = writer.toBytes();
        // Move the directory 7 bytes on: a gap of 7 unused bytes.
        const qint64 directory = ReadU32(bytes, 8);
        bytes.insert(directory, QByteArray(7, 'z'));
        // The header must follow the move, from 27 to 34, or the tool would read the inserted
        // bytes as records.
        WriteU32At(bytes, 8, static_cast<uint32_t>(directory + 7));
        QTemporaryDir dir;
        QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("SPACE.WAD")), bytes));
        const ZarvonRun list =
            RunZarvon(dir.path(), {QStringLiteral("-wadir"), QStringLiteral("space.wad")});
        QCOMPARE(list.exitCode, 0);
        // The columns are the entry's number, name, size, offset and kind. ALSO shows ONE's offset
        // 12, as it has no data of its own.
        QVERIFY2(list.output.contains(QStringLiteral("    1 ALSO            10         12 lump")),
                 qPrintable(list.outputText()));
        const ZarvonRun unused =
            RunZarvon(dir.path(), {QStringLiteral("-unused"), QStringLiteral("SPACE.WAD")});
        QCOMPARE(unused.exitCode, 0);
        QVERIFY2(unused.output.contains(QStringLiteral("gap of 7 bytes at offset 27")),
                 qPrintable(unused.outputText()));
        QVERIFY(unused.output.contains(
            QStringLiteral("shared data (10 bytes at offset 12): ONE, ALSO")));
    }

    void oldTexturesAndPatches()
    {
        QTemporaryDir dir;
        // "-dir" with no directory after it (the window's line when no data
        // directory is set): the current directory.
        const ZarvonRun tex =
            RunZarvon(dir.path(), {QStringLiteral("-dir"), QStringLiteral("-doom"), game_,
                                   QStringLiteral("-dmtex")});
        QVERIFY2(tex.exitCode == 0, qPrintable(tex.errorText()));
        // The same form as the texture files a build reads, with tabs between the fields: the name
        // and size, then a starred line per patch with its position. The patch number 0 has been
        // turned back into the name WALL1.
        QCOMPARE(ReadLines(dir.filePath(QStringLiteral("textures/OLDTEX1.TXT"))),
                 (QStringList{QStringLiteral("OLDWALL\t64\t32"), QStringLiteral("*\tWALL1\t0\t0"),
                              QStringLiteral("*\tWALL1\t16\t-4")}));
        // The game has no TEXTURE2, and no empty file is made for it.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("textures/OLDTEX2.TXT"))));
        const ZarvonRun patches =
            RunZarvon(dir.path(), globals(dir.path()) + QStringList{QStringLiteral("-dmpatch")});
        QVERIFY2(patches.exitCode == 0, qPrintable(patches.errorText()));
        QString error;
        const std::optional<QImage> image =
            ReadPictureFile(dir.filePath(QStringLiteral("oldpatch/WALL1.BMP")), &error);
        QVERIFY2(image, qPrintable(error));
        // Turned back with the same palette and hole colour, the picture must equal the one put
        // into the main WAD, holes included. The two zeros are the offsets, which the original has
        // as well.
        QVERIFY(ImageToPicture(*image, TestPalette(), Cyan, 0, 0) == Square(8, 50));
    }
};

// Starts the tests with a QCoreApplication, so they need no display; QImage works without one. The
// include after it brings in the code moc generates for the Q_OBJECT class above, which is needed
// because the class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestZarvonTool)
#include "tst_ZarvonTool.moc"
