// -changes through the real zarvon: a small game WAD taken apart by the tool,
// one thing changed in the data directory, and the PWAD of the changes holds
// exactly what the rules keep; the failures leave the target as it was.

#include "../common/TestFiles.h"
#include "../common/TestPictures.h"
#include "../common/TestWads.h"
#include "wad/Picture.h"
#include "wad/TextureLump.h"
#include "wad/WadFile.h"
#include "wad/WadLayout.h"
#include "zarvon/EngineChecks.h"
#include "ZarvonTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// A picture whose columns all point at one column's data, as the IWADs
// store repeated columns: built again from its file, each column gets its
// own data, and only the pixels say that it is the same picture.
QByteArray SharedColumnPicture(int width, int height, int seed)
{
    QByteArray bytes;
    auto u16 = [&bytes](int v) {
        bytes.append(static_cast<char>(v & 0xFF));
        bytes.append(static_cast<char>((v >> 8) & 0xFF));
    };
    // The header is four 16-bit little-endian numbers: width, height, left offset 3 and top offset
    // height - 2. The "sprite offsets" change relies on these values differing from 1 and 1.
    u16(width);
    u16(height);
    u16(3);
    u16(height - 2);
    // The column data starts after the 8 header bytes and one 4-byte offset per column: for width
    // 6 that is 8 + 24 = 32. All the offsets hold this one number, its low half first and then a
    // zero high half.
    const int column = 8 + 4 * width;
    for (int x = 0; x < width; ++x) {
        u16(column);
        u16(0);
    }
    // One post covers the whole column: start row 0, its length, a padding byte, the pixels,
    // another padding byte, then 0xFF to end the column. The length is a single byte, so height
    // has to stay below 256.
    bytes.append('\0');
    bytes.append(static_cast<char>(height));
    bytes.append('\0');
    for (int y = 0; y < height; ++y)
        bytes.append(static_cast<char>((seed + y * 5) % 250));
    bytes.append('\0');
    bytes.append('\xFF');
    return bytes;
}

// Writes a level as its marker and the first ten map lumps. Size and seed both come from the
// length of the lump's name: SECTORS has 7 letters, so in MAP01 (seed 1) it gets 34 bytes made
// with seed 8. The bytes are filler, not real map data.
void AddMap(WadWriter& writer, const QString& name, int seed)
{
    writer.addMarker(name);
    for (const QString& lump : MapLumpNames().mid(0, 10))
        writer.add(lump, SeededBytes(20 + 2 * int(lump.size()), seed + int(lump.size())));
}

// The entry names AddMap writes for a level, in the same order. The two must take the same slice
// of MapLumpNames, or the expected lists stop matching the game.
QStringList MapBlock(const QString& name)
{
    return QStringList{name} + MapLumpNames().mid(0, 10);
}

QByteArray FlatBytes(int seed)
{
    QByteArray flat = SeededBytes(FlatSize, seed);
    // Keeps each index below 250, so a flat never holds index 251, the colour PaintPixel puts in.
    // The cast to uint8_t comes first because a negative char would give a negative remainder; a
    // byte of 253 becomes 3.
    for (char& c : flat)
        c = static_cast<char>(static_cast<uint8_t>(c) % 250);
    return flat;
}

// The game: two levels, lumps, two textures of one patch, a graphic,
// sprites, patches and flats with nested markers.
QByteArray GameWad()
{
    WadWriter writer(WadType::Iwad);
    AddMap(writer, QStringLiteral("MAP01"), 1);
    AddMap(writer, QStringLiteral("MAP02"), 2);
    writer.add(QStringLiteral("PLAYPAL"), TestPlaypal());
    writer.add(QStringLiteral("LUMPA"), SeededBytes(100, 3));
    writer.add(QStringLiteral("LUMPB"), SeededBytes(100, 5));
    // Both textures use the patch at position 0 of PNAMES. WALL1 has it at x 0 and WALL2 at x 8,
    // so the "texture" change can find WALL2's row by its 8 alone.
    const QList<TextureLumpEntry> textures{
        {QStringLiteral("WALL1"), 0, 16, 8, {TexturePatch{0, 0, 0}}},
        {QStringLiteral("WALL2"), 0, 16, 8, {TexturePatch{8, 0, 0}}}};
    writer.add(QStringLiteral("TEXTURE1"), EncodeTextureLump(textures));
    writer.add(QStringLiteral("PNAMES"), EncodePatchNames({QStringLiteral("PATCH1")}));
    writer.add(QStringLiteral("GRAPH"), SharedColumnPicture(6, 5, 7));
    writer.addMarker(QStringLiteral("S_START"));
    // The first sprite shares its column data and the second is encoded the ordinary way, so the
    // rebuild is tried on both layouts.
    writer.add(QStringLiteral("TROOA1"), SharedColumnPicture(5, 9, 11));
    writer.add(QStringLiteral("TROOA2"), EncodePicture(SeededPicture(5, 9, 13)));
    writer.addMarker(QStringLiteral("S_END"));
    writer.addMarker(QStringLiteral("P_START"));
    writer.addMarker(QStringLiteral("P1_START"));
    writer.add(QStringLiteral("PATCH1"), EncodePicture(SeededPicture(8, 8, 17)));
    writer.addMarker(QStringLiteral("P1_END"));
    writer.addMarker(QStringLiteral("P_END"));
    writer.addMarker(QStringLiteral("F_START"));
    writer.addMarker(QStringLiteral("F1_START"));
    writer.add(QStringLiteral("FLAT1"), FlatBytes(19));
    writer.add(QStringLiteral("FLAT2"), FlatBytes(23));
    writer.addMarker(QStringLiteral("F1_END"));
    writer.addMarker(QStringLiteral("F_END"));
    return writer.toBytes();
}

// The test palette's colour of index 251, which no picture of the game uses.
const QRgb Paint = qRgb(251, 4, (251 * 7) & 0xFF);

// Repaints one pixel of an extracted BMP in place. False when the file cannot be loaded or saved,
// so a wrong path fails the test row instead of leaving the data unchanged.
bool PaintPixel(const QString& bmp, int x, int y)
{
    QImage image(bmp);
    if (image.isNull())
        return false;
    // On an image with a colour table setPixel takes an index, not a colour, so the image is made
    // RGB first.
    image = image.convertToFormat(QImage::Format_RGB32);
    image.setPixel(x, y, Paint);
    return image.save(bmp, "BMP");
}

// Replaces every match of the pattern, with ^ and $ working line by line. A pattern that matches
// nothing gives false, so a change that did not take hold cannot pass for one that did. Latin-1
// both ways keeps each byte as it was.
bool ReplaceInFile(const QString& path, const QString& pattern, const QString& replacement)
{
    QString text = QString::fromLatin1(ReadTestFile(path));
    const QString before = text;
    text.replace(QRegularExpression(pattern, QRegularExpression::MultilineOption), replacement);
    return text != before && WriteTestFile(path, text.toLatin1());
}

// Copies the files below `from` to the same relative places below `to`. Directories are made only
// for the files they hold, so empty ones do not come along. QFile::copy does not overwrite, so a
// target that already has one of the files makes this false.
bool CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // What is cut off is `from` without a trailing slash, so the rest still starts with one:
        // extracted/lumps/LUMPB.LMP gives /lumps/LUMPB.LMP.
        const QString target = to + file.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

} // namespace

// Qt Test runs initTestCase once before the other tests, and it takes the fixture game apart a
// single time. The tests never change that extracted data: each row that needs it copies it to a
// directory of its own, so rows do not affect one another and can run alone. Directories and
// targets are named after the row, so a row name must be unique across all three tests.
class TestChangesPwad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void keepsWhatDiffers_data();
    void keepsWhatDiffers();
    void refusalsLeaveTheTarget_data();
    void refusalsLeaveTheTarget();
    void engineCheckOfTheWrittenWad_data();
    void engineCheckOfTheWrittenWad();

private:
    bool change(const QString& what, const QString& data);

    // Holds the game, the extracted data and all the rows' output, and is removed with the test
    // object.
    QTemporaryDir m_root;
    QString m_game;
    QString m_extracted;
};

void TestChangesPwad::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_game = m_root.filePath(QStringLiteral("game"));
    m_extracted = m_root.filePath(QStringLiteral("extracted"));
    QVERIFY(WriteTestFile(m_game + QStringLiteral("/DOOM2.WAD"), GameWad()));
    QVERIFY(QDir().mkpath(m_extracted));
    const ZarvonRun run =
        RunZarvon(m_root.path(), ToolGlobals(m_extracted, m_game) +
                                     QStringList{QStringLiteral("-extract"),
                                                 m_game + QStringLiteral("/DOOM2.WAD")});
    // Extraction has to be silent as well as successful: the other tests build on this data, and
    // Qt Test skips them when this check fails.
    QVERIFY2(run.exitCode == 0 && run.errors.isEmpty(), qPrintable(run.errorText()));
}

// Applies the one change named by `what` to a copy of the extracted data. False when a file cannot
// be read or written, when a pattern is not found, or when the name is unknown.
bool TestChangesPwad::change(const QString& what, const QString& data)
{
    const QString wadinfo = data + QStringLiteral("/wadinfo.txt");
    if (what == QLatin1String("nothing"))
        return true;
    // The same 100 bytes in length as the game's LUMPB but from seed 6 instead of 5, so only the
    // contents tell them apart.
    if (what == QLatin1String("lump"))
        return WriteTestFile(data + QStringLiteral("/lumps/LUMPB.LMP"), SeededBytes(100, 6));
    // The file alone is not enough: the lump also needs its row under [LUMPS] in wadinfo.txt.
    if (what == QLatin1String("new lump"))
        return WriteTestFile(data + QStringLiteral("/lumps/NEWLUMP.LMP"), "new") &&
               ReplaceInFile(wadinfo, QStringLiteral("^\\[LUMPS\\]\r\n"),
                             QStringLiteral("[LUMPS]\r\nNEWLUMP\r\n"));
    if (what == QLatin1String("level entry")) {
        QString error;
        const std::optional<WadFile> level =
            WadFile::fromFile(data + QStringLiteral("/levels/MAP02.WAD"), &error);
        if (!level)
            return false;
        // Copies the level's entries in their order and swaps only the data of SECTORS, so the
        // other entries of the block still equal the game's.
        WadWriter writer;
        for (int i = 0; i < level->count(); ++i)
            writer.add(level->entry(i).name, level->entry(i).name == QLatin1String("SECTORS")
                                                 ? QByteArray("changed sectors")
                                                 : level->data(i));
        return writer.writeFile(data + QStringLiteral("/levels/MAP02.WAD"), &error);
    }
    if (what == QLatin1String("sprite pixel"))
        return PaintPixel(data + QStringLiteral("/sprites/TROOA2.BMP"), 2, 3);
    // Changes only the two offsets, from the 3 and 7 of SharedColumnPicture (height 9 - 2) to 1
    // and 1; the pixels stay. The replacement ends in \r because the rows of wadinfo.txt end in CR
    // LF.
    if (what == QLatin1String("sprite offsets"))
        return ReplaceInFile(wadinfo, QStringLiteral("^TROOA1 .*$"),
                             QStringLiteral("TROOA1     1    1\r"));
    if (what == QLatin1String("flat"))
        return PaintPixel(data + QStringLiteral("/flats/FLAT2.BMP"), 10, 10);
    if (what == QLatin1String("patch"))
        return PaintPixel(data + QStringLiteral("/patches/PATCH1.BMP"), 1, 1);
    // Moves the patch of WALL2 from x 8 to x 9. WALL1 has its patch at 0, so the pattern passes it
    // by.
    if (what == QLatin1String("texture"))
        return ReplaceInFile(data + QStringLiteral("/textures/TEXTURE1.TXT"),
                             QStringLiteral("\tPATCH1\t8\t0"), QStringLiteral("\tPATCH1\t9\t0"));
    // Two rows of one name: the game has the later one.
    if (what == QLatin1String("changed, then as the game's"))
        return WriteTestFile(data + QStringLiteral("/lumps/OTHER.LMP"), "other") &&
               ReplaceInFile(wadinfo, QStringLiteral("^LUMPA +\r\n"),
                             QStringLiteral("LUMPA    = OTHER.LMP\r\nLUMPA\r\n"));
    // The same two rows the other way round: now the later LUMPA is the one that differs.
    if (what == QLatin1String("as the game's, then changed"))
        return WriteTestFile(data + QStringLiteral("/lumps/OTHER.LMP"), "other") &&
               ReplaceInFile(wadinfo, QStringLiteral("^LUMPA +\r\n"),
                             QStringLiteral("LUMPA\r\nLUMPA    = OTHER.LMP\r\n"));
    // A row whose name has no branch here fails its test instead of running with unchanged data.
    return false;
}

void TestChangesPwad::keepsWhatDiffers_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QStringList>("kept");
    // Why the report says each entry is kept, in the same order.
    QTest::addColumn<QStringList>("why");
    const QString range = QStringLiteral("kept around the entries of its range");
    // One reason for each entry of the block: "changed" stands at the level's marker, although it
    // is SECTORS whose bytes differ, and the entries after it are kept with their level.
    QStringList level{QStringLiteral("changed")};
    while (level.size() < MapBlock(QStringLiteral("MAP02")).size())
        level << QStringLiteral("kept with its level MAP02");
    // The game taken apart and built again: its pictures whose columns shared
    // their data come back laid out otherwise, and still are the game's.
    QTest::newRow("nothing") << "nothing" << QStringList{} << QStringList{};
    QTest::newRow("lump") << "lump" << QStringList{"LUMPB"} << QStringList{"changed"};
    QTest::newRow("new lump") << "new lump" << QStringList{"NEWLUMP"} << QStringList{"new"};
    QTest::newRow("level entry") << "level entry" << MapBlock(QStringLiteral("MAP02")) << level;
    // The sprite TROOA1 is unchanged and stays out, but the markers must come along, since they
    // are what makes TROOA2 a sprite.
    QTest::newRow("sprite pixel") << "sprite pixel" << QStringList{"S_START", "TROOA2", "S_END"}
                                  << QStringList{range, "changed", range};
    QTest::newRow("sprite offsets") << "sprite offsets" << QStringList{"S_START", "TROOA1", "S_END"}
                                    << QStringList{range, "changed", range};
    // Both the outer and the inner pair of markers are expected around the one flat, while FLAT1
    // is left out.
    QTest::newRow("flat") << "flat"
                          << QStringList{"F_START", "F1_START", "FLAT2", "F1_END", "F_END"}
                          << QStringList{range, range, "changed", range, range};
    // A patch is found by name: the texture lists need not come along.
    QTest::newRow("patch") << "patch"
                           << QStringList{"P_START", "P1_START", "PATCH1", "P1_END", "P_END"}
                           << QStringList{range, range, "changed", range, range};
    // PNAMES is unchanged but comes along, because a texture names its patches by their position
    // in that list.
    QTest::newRow("texture") << "texture" << QStringList{"TEXTURE1", "PNAMES"}
                             << QStringList{"changed", "kept with the texture lists"};
    QTest::newRow("changed, then as the game's")
        << "changed, then as the game's" << QStringList{} << QStringList{};
    // Both entries are expected although the first equals the game's; the report gives each its
    // own reason.
    QTest::newRow("as the game's, then changed")
        << "as the game's, then changed" << QStringList{"LUMPA", "LUMPA"}
        << QStringList{"kept with the later entry of its name", "changed"};
}

void TestChangesPwad::keepsWhatDiffers()
{
    QFETCH(QString, what);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, why);
    // The row's name becomes a file name with its spaces as underscores: "sprite pixel" gives the
    // directory sprite_pixel and the target sprite_pixel.WAD.
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), '_');
    const QString data = m_root.filePath(tag);
    QVERIFY(CopyTree(m_extracted, data));
    QVERIFY2(change(what, data), qPrintable(what));
    const QString target = m_root.filePath(tag + QStringLiteral(".WAD"));
    // The port engine keeps the PWAD to the changes alone; for vanilla it would be completed with
    // the game's sprites and flats, and the expected names would not match.
    const ZarvonRun run = RunZarvon(
        m_root.path(),
        ToolGlobals(data, m_game) + QStringList{QStringLiteral("-engine"), QStringLiteral("port"),
                                                QStringLiteral("-changes"), QStringLiteral("-make"),
                                                data + QStringLiteral("/wadinfo.txt"), target});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errorText()));
    QCOMPARE(EntryNames(target), kept);
    // The report names each entry written, its kind and why, under the count.
    const qsizetype count = run.output.indexOf(
        QRegularExpression(QStringLiteral("^%1 of the \\d+ entries built differ from the main "
                                          "WAD's:?$")
                               .arg(kept.size())));
    QVERIFY2(count >= 0, qPrintable(run.outputText()));
    QStringList names, reasons;
    // The list under the count is the run of lines indented by two spaces; the first other line
    // ends it.
    for (qsizetype i = count + 1; i < run.output.size() && run.output.at(i).startsWith("  "); ++i) {
        const QString& line = run.output.at(i);
        // Fixed columns: two spaces, the name in 8, a space, the kind in 16, a space, then the
        // reason from position 28. The kind is skipped and not compared.
        names << line.mid(2, 8).trimmed();
        reasons << line.mid(2 + 8 + 1 + 16 + 1);
    }
    QCOMPARE(names, kept);
    QCOMPARE(reasons, why);
    // The fixture's levels and textures are not the engines' (the build's
    // engine check says so); only an empty PWAD is warned of as such.
    QVERIFY2(run.errorText().contains(QStringLiteral("no entry differs")) == kept.isEmpty(),
             qPrintable(run.errorText()));
    // It names the target, not a scratch file that is gone.
    if (kept.isEmpty())
        QVERIFY2(run.errorText().contains(target + QStringLiteral(" holds no entry")),
                 qPrintable(run.errorText()));
    // The whole build was made beside the target and is gone.
    QCOMPARE(QDir(m_root.path())
                 .entryList({QStringLiteral(".zarvon-*")}, QDir::AllEntries | QDir::Hidden),
             QStringList());
}

// Each row makes the build fail for a different cause, and `message` is a piece of the error text
// that shows it failed for that cause and no other.
void TestChangesPwad::refusalsLeaveTheTarget_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("withGame");
    QTest::addColumn<bool>("brokenRow");
    QTest::addColumn<QString>("message");
    QTest::newRow("no main WAD") << QStringList{"-changes"} << false << false << "DOOM.WAD";
    QTest::newRow("with -iwad") << QStringList{"-iwad", "-changes"} << true << false << "-iwad";
    QTest::newRow("build fails") << QStringList{"-changes"} << true << true << "NOFILE";
}

void TestChangesPwad::refusalsLeaveTheTarget()
{
    QFETCH(QStringList, options);
    QFETCH(bool, withGame);
    QFETCH(bool, brokenRow);
    QFETCH(QString, message);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), '_');
    const QString data = m_root.filePath(tag);
    QVERIFY(CopyTree(m_extracted, data));
    // Adds a lump row for which the data directory has no file, so the build itself fails and not
    // the reading of the options.
    if (brokenRow)
        QVERIFY(ReplaceInFile(data + QStringLiteral("/wadinfo.txt"),
                              QStringLiteral("^\\[LUMPS\\]\r\n"),
                              QStringLiteral("[LUMPS]\r\nNOFILE\r\n")));
    const QString empty = m_root.filePath(QStringLiteral("nogame"));
    QVERIFY(QDir().mkpath(empty));
    // The target gets a directory to itself, so that the listing at the end shows whatever a
    // failed run leaves beside it.
    const QString targetDir = m_root.filePath(tag + QStringLiteral("-out"));
    const QString target = targetDir + QStringLiteral("/OUT.WAD");
    QVERIFY(WriteTestFile(target, "the old target"));
    const ZarvonRun run =
        RunZarvon(m_root.path(), ToolGlobals(data, withGame ? m_game : empty) + options +
                                     QStringList{QStringLiteral("-make"),
                                                 data + QStringLiteral("/wadinfo.txt"), target});
    // Exactly 1, not merely nonzero: a crash or a timeout gives -1 and must not count as a
    // refusal.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errorText().contains(message), qPrintable(run.errorText()));
    QCOMPARE(ReadTestFile(target), QByteArray("the old target"));
    // Hidden entries are listed too, since the scratch files the other test looks for have names
    // that begin with a dot.
    QCOMPARE(QDir(targetDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("OUT.WAD")});
}

void TestChangesPwad::engineCheckOfTheWrittenWad_data()
{
    QTest::addColumn<QString>("game");    // "" for the fixture's
    QTest::addColumn<QString>("extract"); // the IWAD taken apart, "" for the fixture's
    QTest::addColumn<QString>("what");    // changed in the fixture's data
    QTest::addColumn<QStringList>("options");
    const QString freedoom = QStringLiteral(FREEDOOM_DIR);
    // A vanilla PWAD is completed with the game's sprites and flats, a
    // port's is not; both lists of textures are merged with the game's.
    QTest::newRow("whole build") << "" << "" << "nothing" << QStringList{};
    // Without -engine port in the options the test checks against the vanilla engine, so this row
    // and the next cover both targets.
    QTest::newRow("changes, vanilla") << "" << "" << "level entry" << QStringList{"-changes"};
    QTest::newRow("changes, port") << "" << "" << "texture"
                                   << QStringList{"-engine", "port", "-changes"};
    // Another game's data over freedoom2: nearly every entry differs, and
    // its levels name the first texture of TEXTURE1.
    QTest::newRow("freedoom1 over freedoom2")
        << freedoom + "/freedoom2.wad" << freedoom + "/freedoom1.wad" << "nothing"
        << QStringList{"-changes"};
}

// The engine check of a build looks at the WAD as it is written: what it
// warns of is what the check finds in the file written, read back whole.
void TestChangesPwad::engineCheckOfTheWrittenWad()
{
    QFETCH(QString, game);
    QFETCH(QString, extract);
    QFETCH(QString, what);
    QFETCH(QStringList, options);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), '_');
    const QString data = m_root.filePath(tag);
    QString gameDir = m_game;
    // With a game given, `what` is not used: the data comes from a fresh extraction and nothing is
    // changed in it.
    if (game.isEmpty()) {
        QVERIFY(CopyTree(m_extracted, data));
        QVERIFY2(change(what, data), qPrintable(what));
    } else {
        gameDir = m_root.filePath(tag + QStringLiteral("-game"));
        QVERIFY(QDir().mkpath(gameDir));
        // The link gives the WAD the name DOOM2.WAD in a directory of its own, the name under
        // which it is also read back below.
        QVERIFY(QFile::link(game, gameDir + QStringLiteral("/DOOM2.WAD")));
        QVERIFY(QDir().mkpath(data));
        const ZarvonRun run = RunZarvon(
            m_root.path(), ToolGlobals(data, gameDir) + QStringList{QStringLiteral("-extract"),
                                                                     extract});
        // Only the exit code counts here; unlike the fixture's extraction, this one may report
        // warnings.
        QVERIFY2(run.exitCode == 0, qPrintable(run.errorText()));
    }
    const QString target = m_root.filePath(tag + QStringLiteral(".WAD"));
    const ZarvonRun run =
        RunZarvon(m_root.path(), ToolGlobals(data, gameDir) + options +
                                     QStringList{QStringLiteral("-make"),
                                                 data + QStringLiteral("/wadinfo.txt"), target});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errorText()));
    // Collects the texts of the engine check's warnings in the order reported. The prefix and the
    // three characters of " **" are cut off, leaving the bare text that EngineChecks gives; other
    // warnings are passed over.
    QStringList warned;
    const QString prefix = QStringLiteral("Warning: ** engine check: ");
    for (const QString& line : run.errors)
        if (line.startsWith(prefix) && line.endsWith(QLatin1String(" **")))
            warned << line.mid(prefix.size(), line.size() - prefix.size() - 3);
    QString error;
    const std::optional<WadFile> written = WadFile::fromFile(target, &error);
    const std::optional<WadFile> main =
        WadFile::fromFile(gameDir + QStringLiteral("/DOOM2.WAD"), &error);
    QVERIFY2(written && main, qPrintable(error));
    // Runs the same check in this process on the finished file, with the main WAD beside it. The
    // target has to match the one the tool was given, or the two lists would differ for that
    // reason alone.
    const CheckFindings findings =
        EngineChecks(*written, ClassifyWad(*written), &*main,
                     options.contains(QLatin1String("port")) ? EngineTarget::Port
                                                             : EngineTarget::Vanilla);
    // Two empty lists would compare equal and prove nothing, so each row must yield at least one
    // finding.
    QVERIFY(!findings.faults.isEmpty() || !findings.warnings.isEmpty());
    // The order counts as well: the tool is expected to report the faults first and then the
    // warnings.
    QCOMPARE(warned, findings.faults + findings.warnings);
}

// No window system is needed, as QImage works without a GUI application. The moc file is included
// after this because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestChangesPwad)
#include "tst_ChangesPwad.moc"
