// A PWAD built by the real zarvon from a data directory (one level, a changed
// sprite, a new flat from a BMP, a new texture composed from an old one) is
// loaded by a real engine, which plays a demo on it to the end.
//
// The level is the one DEMO1 of freedoom2.wad plays (MAP15), taken out of the
// IWAD by -extract and changed only where gameplay does not look: its most
// used wall texture and floor flat become the new ones, so that the engine
// draws them in every frame of the demo and the demo stays in step.

#include "E2ESupport.h"
#include "wad/WadFile.h"

#include <QHash>
#include <QImage>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::e2e;

namespace {

constexpr int SidedefSize = 30; // x, y, upper, lower, middle, sector
constexpr int SidedefMiddle = 20;
constexpr int SectorSize = 26; // floor h, ceiling h, floor, ceiling, light, special, tag
constexpr int SectorFloor = 4;

// Replaces, in records of `size` bytes, the most used name at `field` by
// `replacement` (names for which `skip` holds are never chosen). Returns the
// name replaced, empty when there was none.
QString ReplaceMostUsed(QByteArray& data, int size, int field, const QByteArray& replacement,
                        const std::function<bool(const QString&)>& skip)
{
    QHash<QString, int> uses;
    for (qsizetype at = 0; at + size <= data.size(); at += size) {
        const QString name = NameAt(data, at + field);
        if (!skip(name))
            ++uses[name];
    }
    QString most;
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        if (most.isEmpty() || it.value() > uses.value(most))
            most = it.key();
    }
    if (most.isEmpty())
        return most;
    QByteArray field8 = replacement.left(8);
    field8.append(QByteArray(8 - field8.size(), '\0'));
    for (qsizetype at = 0; at + size <= data.size(); at += size) {
        if (NameAt(data, at + field) == most)
            data.replace(at + field, 8, field8);
    }
    return most;
}

// Animated walls and flats, switches and the sky change or mean something in
// play; the others are only looks.
bool Special(const QString& name)
{
    static const char* const prefixes[] = {
        "-",       "SW1",     "SW2",    "NUKAGE", "FWATER", "SWATER", "LAVA",  "BLOOD",
        "SLIME",   "F_SKY",   "RROCK0", "BLODG",  "BLODR",  "FIREL",  "FIREB", "FIREM",
        "GSTFONT", "ROCKRED", "DBRAIN", "WFALL",  "SFALL",  "BFALL"};
    if (name.isEmpty())
        return true;
    for (const char* prefix : prefixes) {
        if (name.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

} // namespace

class TestEngineCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void buildIsClean();
    void engineLoadsTheBuiltPwad_data();
    void engineLoadsTheBuiltPwad();
    void rebuiltIwadPlaysEveryDemo_data();
    void rebuiltIwadPlaysEveryDemo();

private:
    void makeDataDirectory();
    void changeSprite();
    void makeFlat();
    void composeTexture();
    void useInLevel();

    QTemporaryDir m_root;
    Tool m_tool;
    QString m_extracted;
    QString m_data;
    QString m_iwad;
    QString m_pwad;    // built for the ports
    QString m_vanilla; // built for a vanilla engine's -file
    EngineRun m_baseline;
    QString m_replacedTexture;
    QString m_replacedFlat;
};

void TestEngineCheck::initTestCase()
{
    if (EngineProgram().isEmpty())
        QSKIP("chocolate-doom is not installed (Debian package chocolate-doom)");
    QVERIFY(m_root.isValid());
    m_data = m_root.filePath(QStringLiteral("DATA"));
    m_pwad = m_root.filePath(QStringLiteral("OUT.WAD"));
    m_vanilla = m_root.filePath(QStringLiteral("VANILLA.WAD"));

    // What the user starts from: the game's levels and sprites (-select 1 +
    // 32) and its old textures.
    ExtractedGame game;
    QString why;
    QVERIFY2(ExtractGame(m_root.path(), 33, &m_tool, &game, &why), qPrintable(why));
    m_iwad = game.iwad;
    m_extracted = game.extracted;

    makeDataDirectory();
    m_tool.dataDir = m_data;
    ProcessResult r =
        m_tool.run(255, {QStringLiteral("-engine"), QStringLiteral("port"), QStringLiteral("-make"),
                         m_data + QStringLiteral("/wadinfo.txt"), m_pwad});
    QVERIFY2(r.exitCode == 0, qPrintable(m_tool.errors()));
    r = m_tool.run(255,
                   {QStringLiteral("-make"), m_data + QStringLiteral("/wadinfo.txt"), m_vanilla});
    QVERIFY2(r.exitCode == 0, qPrintable(m_tool.errors()));
    QCOMPARE(m_tool.errors(), QString());

    // The engine on the game alone: how a timed demo ends on this machine.
    m_baseline = PlayDemo(m_iwad, {}, m_root.filePath(QStringLiteral("engine-base")));
    QVERIFY2(m_baseline.gametics > 0 && !m_baseline.process.crashed,
             m_baseline.process.output.left(2000).constData());
}

void TestEngineCheck::makeDataDirectory()
{
    for (const char* sub : {"levels", "sprites", "flats", "textures"})
        QVERIFY(QDir().mkpath(m_data + QLatin1Char('/') + QLatin1String(sub)));
    QVERIFY(QFile::copy(m_extracted + QStringLiteral("/levels/MAP15.WAD"),
                        m_data + QStringLiteral("/levels/MAP15.WAD")));
    changeSprite();
    makeFlat();
    composeTexture();
    useInLevel();
    QVERIFY(WriteTestFile(m_data + QStringLiteral("/wadinfo.txt"),
                          "# made by the engine check\r\n"
                          "[LEVELS]\r\nMAP15\r\n"
                          "[TEXTURE1]\r\nTEXTURE1.TXT\r\n"
                          "[SPRITES]\r\nPISGA0   -120  -90\r\n"
                          "[FLATS]\r\nE2EFLAT\r\n"));
}

// The pistol, on screen in every frame of the demo: new pixels and a new
// insertion point.
void TestEngineCheck::changeSprite()
{
    QImage sprite(m_extracted + QStringLiteral("/sprites/PISGA0.BMP"));
    QVERIFY(!sprite.isNull());
    sprite = sprite.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < sprite.height(); y += 4) {
        for (int x = 0; x < sprite.width(); ++x) {
            if (sprite.pixel(x, y) != qRgb(0, 255, 255))
                sprite.setPixel(x, y, qRgb(200, 0, 0));
        }
    }
    QVERIFY(sprite.save(m_data + QStringLiteral("/sprites/PISGA0.BMP"), "BMP"));
}

void TestEngineCheck::makeFlat()
{
    QImage flat(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            flat.setPixel(x, y, ((x / 8 + y / 8) % 2) ? qRgb(40, 160, 40) : qRgb(220, 220, 60));
    QVERIFY(flat.save(m_data + QStringLiteral("/flats/E2EFLAT.BMP"), "BMP"));
}

// TEXTURE1.TXT: the game's textures (an engine takes the PWAD's TEXTURE1 as
// the whole list) and E2EWALL, BIGDOOR1's patches with one more on top.
void TestEngineCheck::composeTexture()
{
    QByteArray text = ReadTestFile(m_extracted + QStringLiteral("/textures/OLDTEX1.TXT"));
    const qsizetype start = text.indexOf("BIGDOOR1\t128\t96\r\n");
    QVERIFY2(start >= 0, "BIGDOOR1 is not among the old textures");
    qsizetype end = text.indexOf("\r\n", start) + 2;
    while (end < text.size() && text.at(end) == '*')
        end = text.indexOf("\r\n", end) + 2;
    QByteArray composed = text.mid(start, end - start);
    composed.replace(0, 8, "E2EWALL ");
    composed.replace("E2EWALL \t", "E2EWALL\t");
    const QByteArray firstPatch = composed.mid(composed.indexOf("*\t") + 2).split('\t').at(0);
    composed += "*\t" + firstPatch + "\t32\t40\r\n";
    QVERIFY(WriteTestFile(m_data + QStringLiteral("/textures/TEXTURE1.TXT"), text + composed));
}

void TestEngineCheck::useInLevel()
{
    const QString path = m_data + QStringLiteral("/levels/MAP15.WAD");
    QString error;
    const std::optional<WadFile> level = WadFile::fromFile(path, &error);
    QVERIFY2(level, qPrintable(error));
    WadWriter writer;
    for (int i = 0; i < level->count(); ++i) {
        QByteArray data = level->data(i);
        const QString name = level->entry(i).name;
        if (name == QLatin1String("SIDEDEFS"))
            m_replacedTexture =
                ReplaceMostUsed(data, SidedefSize, SidedefMiddle, "E2EWALL", Special);
        else if (name == QLatin1String("SECTORS"))
            m_replacedFlat = ReplaceMostUsed(data, SectorSize, SectorFloor, "E2EFLAT", Special);
        writer.add(name, data);
    }
    QVERIFY(!m_replacedTexture.isEmpty() && !m_replacedFlat.isEmpty());
    QVERIFY2(writer.writeFile(path, &error), qPrintable(error));
    qInfo("MAP15: %s walls drawn with E2EWALL, %s floors with E2EFLAT",
          qPrintable(m_replacedTexture), qPrintable(m_replacedFlat));
}

void TestEngineCheck::buildIsClean()
{
    QCOMPARE(m_tool.errors(), QString());
    const QStringList names = EntryNames(m_pwad);
    QCOMPARE(names.mid(0, 11),
             (QStringList{"MAP15", "THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS", "SSECTORS",
                          "NODES", "SECTORS", "REJECT", "BLOCKMAP"}));
    QCOMPARE(names.mid(11), (QStringList{"TEXTURE1", "PNAMES", "S_START", "PISGA0", "S_END",
                                         "F_START", "E2EFLAT", "F_END"}));
    ProcessResult check = m_tool.run(
        255, {QStringLiteral("-engine"), QStringLiteral("port"), QStringLiteral("-check"), m_pwad});
    QVERIFY2(check.exitCode == 0, qPrintable(m_tool.errors()));
    QCOMPARE(m_tool.errors(), QString());
    // For a vanilla engine's -file the same PWAD carries the game's whole
    // sprite and flat ranges, its own entries among them.
    const QStringList vanilla = EntryNames(m_vanilla);
    for (const char* name : {"PISGA0", "E2EFLAT", "TROOA1", "FLOOR0_1"})
        QVERIFY2(vanilla.contains(QLatin1String(name)), name);
    QCOMPARE(vanilla.count(QStringLiteral("S_START")), 1);
    QCOMPARE(vanilla.count(QStringLiteral("PISGA0")), 1);
    check = m_tool.run(255, {QStringLiteral("-check"), m_vanilla});
    QVERIFY2(check.exitCode == 0, qPrintable(m_tool.errors()));
    QCOMPARE(m_tool.errors(), QString());
}

void TestEngineCheck::engineLoadsTheBuiltPwad_data()
{
    QTest::addColumn<bool>("vanilla");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QString>("loadOption");
    QTest::addColumn<bool>("playsThrough");
    // Built for the vanilla engine, the PWAD carries the whole sprite and
    // flat ranges.
    QTest::newRow("for -file, -file") << true << false << "-file" << true;
    // A PWAD for the ports has sprite and flat lists of its own that hide the
    // game's from an engine that loads it with -file (the first monster
    // drawn stops it); "-app" completes them, as the window's Complete
    // command does.
    QTest::newRow("for ports, completed by -app, -file") << false << true << "-file" << true;
    // The engine's own merge of sprite and flat lists needs no completion.
    QTest::newRow("for ports, -merge") << false << false << "-merge" << true;
    // The check itself: the broken load is seen as one.
    QTest::newRow("for ports, -file") << false << false << "-file" << false;
}

void TestEngineCheck::engineLoadsTheBuiltPwad()
{
    QFETCH(bool, vanilla);
    QFETCH(bool, completed);
    QFETCH(QString, loadOption);
    QFETCH(bool, playsThrough);

    const QString tag = QString::fromLatin1(QTest::currentDataTag())
                            .replace(QLatin1Char(' '), '_')
                            .replace(QLatin1Char(','), '_');
    const QString wad = m_root.filePath(tag + QStringLiteral(".WAD"));
    QFile::remove(wad);
    QVERIFY(QFile::copy(vanilla ? m_vanilla : m_pwad, wad));
    if (completed) {
        const ProcessResult app = m_tool.run(255, {QStringLiteral("-app"), wad});
        QVERIFY2(app.exitCode == 0, qPrintable(m_tool.errors()));
        QCOMPARE(m_tool.errors(), QString());
    }
    const EngineRun run = PlayDemo(m_iwad, {loadOption, wad}, m_root.filePath(tag));
    QVERIFY2(run.playedThrough(m_baseline.process.exitCode) == playsThrough,
             run.process.output.left(3000).constData());
    if (playsThrough) {
        // The whole demo was played, as on the game alone.
        QCOMPARE(run.gametics, m_baseline.gametics);
        QVERIFY2(run.process.output.contains("adding " + wad.toLocal8Bit()) ||
                     run.process.output.contains("merging " + wad.toLocal8Bit()),
                 run.process.output.left(3000).constData());
    }
}

void TestEngineCheck::rebuiltIwadPlaysEveryDemo_data()
{
    QTest::addColumn<QString>("freedoom"); // the IWAD of Debian's freedoom package
    QTest::addColumn<QString>("gameWad");  // the name the engine knows the game by
    QTest::newRow("DOOM II layout") << "freedoom2.wad"
                                    << "DOOM2.WAD";
    QTest::newRow("DOOM layout") << "freedoom1.wad"
                                 << "DOOM.WAD";
}

// The whole game taken apart and built again as an IWAD: the engine plays
// each of its demos on it to the end, as on the original.
void TestEngineCheck::rebuiltIwadPlaysEveryDemo()
{
    QFETCH(QString, freedoom);
    QFETCH(QString, gameWad);
    const QString root = m_root.filePath(freedoom);
    Tool tool = m_tool;
    tool.gameDir = root + QStringLiteral("/game");
    tool.dataDir = root + QStringLiteral("/data");
    QDir().mkpath(tool.gameDir);
    QDir().mkpath(tool.dataDir);
    const QString original = tool.gameDir + QLatin1Char('/') + gameWad;
    QVERIFY(QFile::link(QStringLiteral(WINZARV_FREEDOOM_DIR "/") + freedoom, original));
    ProcessResult r = tool.run(255, {QStringLiteral("-extract"), original});
    QVERIFY2(r.exitCode == 0, qPrintable(tool.errors()));
    QCOMPARE(tool.errors(), QString());
    const QString rebuilt = root + QStringLiteral("/rebuilt/") + gameWad;
    QDir().mkpath(QFileInfo(rebuilt).path());
    r = tool.run(255, {QStringLiteral("-iwad"), QStringLiteral("-make"),
                       tool.dataDir + QStringLiteral("/wadinfo.txt"), rebuilt});
    QVERIFY2(r.exitCode == 0, qPrintable(tool.errors()));
    QCOMPARE(tool.errors(), QString());

    for (const QString demo : {"demo1", "demo2", "demo3", "demo4"}) {
        const EngineRun before =
            PlayDemo(original, {}, root + QStringLiteral("/engine-") + demo, demo);
        const EngineRun after =
            PlayDemo(rebuilt, {}, root + QStringLiteral("/rebuilt-") + demo, demo);
        QVERIFY2(before.gametics > 0, qPrintable(demo));
        QVERIFY2(after.playedThrough(before.process.exitCode),
                 qPrintable(demo + QLatin1Char('\n') +
                            QString::fromLocal8Bit(after.process.output.left(3000))));
        QCOMPARE(after.gametics, before.gametics);
    }
}

QTEST_GUILESS_MAIN(TestEngineCheck)
#include "tst_EngineCheck.moc"
