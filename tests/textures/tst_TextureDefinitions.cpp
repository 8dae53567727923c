#include "shared/textures/TextureDefinitions.h"
#include "shared/textures/TextureEditing.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace winzarv;

class TestTextureDefinitions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void records_data();
    void records();
    void formatWritesTabsAndCrLf();
    void readAcceptsLfAndCrLf();
    void writeKeepsBackupAndOldFileOnFailure();
    void definitionsRoundTrip();
    void snapAndNames_data();
    void snapAndNames();
    void clipboardLines();
    void unusedTextures();
};

namespace {

// One texture per string: «ROW|NAME X Y|NAME X Y...».
QStringList Describe(const QList<TextureText>& textures)
{
    QStringList out;
    for (const TextureText& t : textures) {
        QString s = t.row;
        for (const DecodedPatch& p : DecodePatches(t.records))
            s += QStringLiteral("|%1 %2 %3").arg(p.name).arg(p.x).arg(p.y);
        out << s;
    }
    return out;
}

} // namespace

void TestTextureDefinitions::parse_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("begin, comment, end")
        << QStringList{"Begin: x", "STARTAN3 128 128 # comment", "* SW1BRCOM 0 0", "End: x"}
        << QStringList{"STARTAN3 128 128|SW1BRCOM 0 0"};
    QTest::newRow("leading blank, digit start, two-word patch")
        << QStringList{"A 64 64", "   * WALL 0 0", "2WALL 64 64", "* P 3", "*\tQ\t-8\t16"}
        << QStringList{"A 64 64|Q -8 16"};
    QTest::newRow("patch before any texture")
        << QStringList{"* EARLY 1 2", "T 8 8", "* LATE 3 4"} << QStringList{"T 8 8|LATE 3 4"};
    QTest::newRow("clamped positions") << QStringList{"T 8 8", "* P -1200 7000", "* Q 9000 -1000"}
                                       << QStringList{"T 8 8|P -1000 7000|Q 7000 -1000"};
    QTest::newRow("extra words, semicolon, fraction, garbage number")
        << QStringList{"T 8 8 9 10 ; tail", "* P 2.6 x7 more", "* R -2.5 0;c"}
        << QStringList{"T 8 8|P 3 0|R -3 0"};
    QTest::newRow("long names are cut to 8")
        << QStringList{"LONGTEXTURENAME 64 64", "* LONGPATCHNAME 1 1"}
        << QStringList{"LONGTEXT 64 64|LONGPATC 1 1"};
    QTest::newRow("short texture line starts nothing")
        << QStringList{"A 8 8", "* P 1 1", "B 16", "* Q 2 2", "C 4 4"}
        << QStringList{"A 8 8|P 1 1", "C 4 4"};
    QTest::newRow("empty texture and comment only")
        << QStringList{"# all comment", "", "E 64 128"} << QStringList{"E 64 128"};
}

void TestTextureDefinitions::parse()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    QCOMPARE(Describe(ParseTextureDefinitions(lines)), expected);
}

void TestTextureDefinitions::records_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("record");

    QTest::newRow("origin") << "DOOR9_1" << 0 << 0 << "DOOR9_1 10001000";
    QTest::newRow("negative") << "P" << -8 << 16 << "P       09921016";
    QTest::newRow("below range") << "P" << -1200 << -1000 << "P       00000000";
    QTest::newRow("above range") << "P" << 7001 << 9999 << "P       80008000";
    QTest::newRow("eight letters") << "ABCDEFGH" << 5 << 5 << "ABCDEFGH10051005";
}

void TestTextureDefinitions::records()
{
    QFETCH(QString, name);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, record);
    QCOMPARE(EncodePatchRecord(name, x, y), record);
    const QList<DecodedPatch> back = DecodePatches(record + record);
    QCOMPARE(back.size(), 2);
    QCOMPARE(back.at(1).name, name);
    QCOMPARE(back.at(1).x, std::clamp(x, -1000, 7000));
    QCOMPARE(back.at(1).y, std::clamp(y, -1000, 7000));
    QCOMPARE(DecodePatches(record.left(15)).size(), 0);
}

void TestTextureDefinitions::formatWritesTabsAndCrLf()
{
    const QList<TextureText> textures{
        {"DOOR9 64 128", EncodePatchRecord("DOOR9_1", 0, 0) + EncodePatchRecord("DOORTRAK", 56, 0)},
        {"NEG 8 8", EncodePatchRecord("P", -1200, -5)},
        {"BROKEN", EncodePatchRecord("LOST", 1, 1)}};
    QCOMPARE(FormatTextureDefinitions(textures),
             QByteArray("DOOR9\t64\t128\r\n*\tDOOR9_1\t0\t0\r\n*\tDOORTRAK\t56\t0\r\n"
                        "NEG\t8\t8\r\n*\tP\t-1000\t-5\r\n"));
}

void TestTextureDefinitions::readAcceptsLfAndCrLf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("T.TXT");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("A\t64\t64\r\n*\tP\t1\t2\r\nB 8 8\n* Q 3 4");
    f.close();
    QList<TextureText> textures;
    QString error;
    QVERIFY(ReadTextureDefinitionFile(path, &textures, &error));
    QCOMPARE(Describe(textures), (QStringList{"A 64 64|P 1 2", "B 8 8|Q 3 4"}));
    QVERIFY(!ReadTextureDefinitionFile(dir.filePath("MISSING.TXT"), &textures, &error));
    QVERIFY(error.contains("MISSING.TXT"));
}

void TestTextureDefinitions::writeKeepsBackupAndOldFileOnFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TEXTURE1.TXT");
    const QString backup = dir.filePath("TEXTURE1.bak");
    QString error;
    QVERIFY(WriteTextureDefinitionFile(path, {{"OLD 8 8", {}}}, backup, &error));
    QVERIFY(!QFile::exists(backup)); // nothing to back up the first time
    QVERIFY(WriteTextureDefinitionFile(path, {{"NEW 8 8", {}}}, backup, &error));
    QFile b(backup);
    QVERIFY(b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), QByteArray("OLD\t8\t8\r\n"));
    b.close();

    // A backup that cannot be replaced (a directory holding a file stands in
    // its place, which no rights can delete as a file): the write is refused
    // and the file stays as it was.
    QVERIFY(QFile::remove(backup));
    QVERIFY(QDir(dir.path()).mkpath("TEXTURE1.bak/keep"));
    QVERIFY(!WriteTextureDefinitionFile(path, {{"LOST 8 8", {}}}, backup, &error));
    QVERIFY(error.contains("TEXTURE1.bak"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("NEW\t8\t8\r\n"));

    // A file in a directory that does not exist cannot be written at all.
    QVERIFY(!WriteTextureDefinitionFile(dir.filePath("none/T.TXT"), {}, QString(), &error));
    QVERIFY(error.contains("T.TXT"));
}

void TestTextureDefinitions::definitionsRoundTrip()
{
    const QList<TextureText> textures =
        ParseTextureDefinitions({"BIGDOOR5 200 128", "* A -8 16", "* B 3 0", "E 64 64"});
    const QList<TextureDefinition> defs = ToDefinitions(textures);
    QCOMPARE(defs.size(), 2);
    QCOMPARE(defs.at(0).name, QString("BIGDOOR5"));
    QCOMPARE(defs.at(0).width, 200);
    QCOMPARE(defs.at(0).height, 128);
    QCOMPARE(defs.at(0).patches.size(), 2);
    QCOMPARE(defs.at(0).patches.at(0).x, -8);
    QCOMPARE(defs.at(1).patches.size(), 0);
    QCOMPARE(Describe(FromDefinitions(defs)), Describe(textures));
}

// The grid, unique names and size warnings, at their edges.
void TestTextureDefinitions::snapAndNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // Snapped: value, step -> nearest line, halves away from the line below.
    QTest::newRow("snap off") << "snap"
                              << "13 0"
                              << "13";
    QTest::newRow("snap down") << "snap"
                               << "11 8"
                               << "8";
    QTest::newRow("snap half up") << "snap"
                                  << "12 8"
                                  << "16";
    QTest::newRow("snap negative") << "snap"
                                   << "-5 8"
                                   << "-8";
    QTest::newRow("snap negative near") << "snap"
                                        << "-3 8"
                                        << "0";
    QTest::newRow("snap odd step") << "snap"
                                   << "-9 16"
                                   << "-16";
    // UniqueTextureName: base, then the names taken.
    QTest::newRow("free") << "name"
                          << "WALL A B"
                          << "WALL";
    QTest::newRow("taken any case") << "name"
                                    << "WALL wall WALL2"
                                    << "WALL3";
    QTest::newRow("eight characters") << "name"
                                      << "STARTAN3 STARTAN3"
                                      << "STARTAN2";
    QTest::newRow("ten and up") << "name"
                                << "ABCDEFGH ABCDEFGH ABCDEFG2 ABCDEFG3 ABCDEFG4 ABCDEFG5 "
                                   "ABCDEFG6 ABCDEFG7 ABCDEFG8 ABCDEFG9"
                                << "ABCDEF10";
    // VanillaSizeWarnings: width height -> warnings joined by '|'.
    QTest::newRow("powers of two") << "size"
                                   << "256 128"
                                   << "";
    QTest::newRow("width 1") << "size"
                             << "1 8"
                             << "";
    QTest::newRow("width 200") << "size"
                               << "200 128"
                               << "width 200 is not a power of two: vanilla engines tile it every "
                                  "128 columns";
    QTest::newRow("height 129") << "size"
                                << "64 129"
                                << "height 129 is above 128: vanilla engines draw its rows past "
                                   "128 as the top ones again";
}

void TestTextureDefinitions::snapAndNames()
{
    QFETCH(QString, kind);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    const QStringList words = input.split(' ');
    if (kind == "snap")
        QCOMPARE(QString::number(Snapped(words.at(0).toInt(), words.at(1).toInt())), expected);
    else if (kind == "name")
        QCOMPARE(UniqueTextureName(words.at(0), words.mid(1)), expected);
    else
        QCOMPARE(VanillaSizeWarnings(words.at(0).toInt(), words.at(1).toInt()).join('|'), expected);
}

// Patches copied as definition lines read back as they were; lines that are
// no patch line, or that the build would refuse, are left out.
void TestTextureDefinitions::clipboardLines()
{
    SetPatch a;
    a.name = "sw1brcom";
    a.x = -32768;
    a.y = 32767;
    SetPatch b;
    b.name = "DOOR9_1";
    b.x = 0;
    b.y = 5;
    const QString text = PatchesToText({a, b});
    QCOMPARE(text, QString("*\tsw1brcom\t-32768\t32767\r\n*\tDOOR9_1\t0\t5\r\n"));
    const QList<SetPatch> back = PatchesFromText(text);
    QCOMPARE(back.size(), 2);
    QCOMPARE(back.at(0).name, QString("sw1brcom"));
    QCOMPARE(back.at(0).x, -32768);
    QCOMPARE(back.at(1).y, 5);
    const QList<SetPatch> mixed = PatchesFromText(
        "WALL 64 64\n* P 1 2\n* Q 40000 0\n* R 1\n  * S 0 0\n* T 0x10 0\nplain text\n* U -3 4");
    QStringList names;
    for (const SetPatch& patch : mixed)
        names << QStringLiteral("%1@%2,%3").arg(patch.name).arg(patch.x).arg(patch.y);
    QCOMPARE(names, (QStringList{"P@1,2", "U@-3,4"}));
    QVERIFY(PatchesFromText(QString()).isEmpty());
}

void TestTextureDefinitions::unusedTextures()
{
    QList<SetTexture> textures;
    for (const char* name : {"AASHITTY", "SHOWN", "GONE", "SKY3", "SW1LION", "SW2LION", "SW1BAD",
                             "BFALL2", "SKYLINE"}) {
        SetTexture texture;
        texture.name = QString::fromLatin1(name);
        textures.append(texture);
    }
    // AASHITTY (the first) and SW1LION (its SW2 shown) are kept; SKYLINE is
    // no sky texture.
    QCOMPARE(UnusedTextures(textures, {"SHOWN", "SW2LION"}),
             (QStringList{"GONE", "SW1BAD", "SKYLINE"}));
    QVERIFY(UnusedTextures({}, {}).isEmpty());
}

QTEST_GUILESS_MAIN(TestTextureDefinitions)
#include "tst_TextureDefinitions.moc"
