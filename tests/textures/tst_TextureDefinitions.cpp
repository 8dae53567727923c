// The texture definition files as the program reads and writes them: the
// composer and the tool through TextureSet, which keeps every line and names
// every line the tool would build otherwise than written.

#include "../common/TestFiles.h"
#include "shared/textures/TextureEditing.h"
#include "shared/textures/TextureSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// One texture per string: «NAME W H|PATCH X Y|...».
QStringList Describe(const QList<SetTexture>& textures)
{
    QStringList out;
    for (const SetTexture& t : textures) {
        QString s = t.row();
        for (const SetPatch& p : t.patches)
            s += QStringLiteral("|%1 %2 %3").arg(p.name).arg(p.x).arg(p.y);
        out << s;
    }
    return out;
}

// The lines a fault list names: «line 2», «line 4» ...
QStringList FaultLines(const QStringList& faults)
{
    QStringList lines;
    for (const QString& fault : faults)
        lines << fault.section(QLatin1Char(':'), 0, 0);
    return lines;
}

QByteArray Joined(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toLatin1();
}

} // namespace

class TestTextureDefinitions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The textures the composer lists and the tool builds of the same lines,
    // with the lines the tool refuses, and a fault's text where its number
    // matters.
    void read_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("textures");
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<QString>("said");

        QTest::newRow("begin, comment, end")
            << QStringList{"Begin: x", "STARTAN3 128 128 # comment", "* SW1BRCOM 0 0", "End: x"}
            << QStringList{"STARTAN3 128 128|SW1BRCOM 0 0"} << QStringList{} << QString();
        QTest::newRow("leading blank, digit start, two-word patch")
            << QStringList{"A 64 64", "   * WALL 0 0", "2WALL 64 64", "* P 3", "*\tQ\t-8\t16"}
            << QStringList{"A 64 64|Q -8 16"} << QStringList{"line 4"}
            << "patch line of texture A has 2 words";
        QTest::newRow("patch before any texture")
            << QStringList{"* EARLY 1 2", "T 8 8", "* LATE 3 4"} << QStringList{"T 8 8|LATE 3 4"}
            << QStringList{"line 1"} << "patch EARLY follows no texture";
        // The numbers stand as written, beyond what a composer's record once
        // held; the tool refuses only what a texture lump cannot hold.
        QTest::newRow("offsets as written")
            << QStringList{"T 8 8", "* P -1200 7000", "* Q 9000 -40000"}
            << QStringList{"T 8 8|P -1200 7000|Q 9000 -40000"} << QStringList{"line 3"}
            << "patch Q of texture T has Y offset -40000";
        // The composer reads on past what the tool refuses: words after the
        // third, fractions rounded, a number's leading digits.
        QTest::newRow("extra words, semicolon, fraction, garbage number")
            << QStringList{"T 8 8 9 10 ; tail", "* P 2.6 x7 more", "* R -2.5 0;c"}
            << QStringList{"T 8 8|P 3 0|R -3 0"} << QStringList{"line 1", "line 2", "line 3"}
            << "texture line T has 5 words";
        QTest::newRow("whole numbers only, to the tool")
            << QStringList{"T 0x40 8", "* P 1e3 +5"} << QStringList{"T 0 8|P 1 5"}
            << QStringList{"line 1", "line 2"} << "X of patch P of texture T \"1e3\"";
        // A CR that ends the file ends its last line to the tool as well.
        QTest::newRow("last line ends in CR alone")
            << QStringList{"T 8 8", "* P 1 2\r"} << QStringList{"T 8 8|P 1 2"} << QStringList{}
            << QString();
        QTest::newRow("long names are cut to 8")
            << QStringList{"LONGTEXTURENAME 64 64", "* LONGPATCHNAME 1 1"}
            << QStringList{"LONGTEXT 64 64|LONGPATC 1 1"} << QStringList{} << QString();
        QTest::newRow("short texture line starts nothing")
            << QStringList{"A 8 8", "* P 1 1", "B 16", "* Q 2 2", "C 4 4", "* R 0 0"}
            << QStringList{"A 8 8|P 1 1", "C 4 4|R 0 0"} << QStringList{"line 3", "line 4"}
            << "patch Q follows no texture";
        QTest::newRow("a texture without patches, comment only")
            << QStringList{"# all comment", "", "E 64 128"} << QStringList{"E 64 128"}
            << QStringList{"line 3"} << "texture E has no patch";
        // A size is named as written, though the composer's field holds less.
        QTest::newRow("sizes beyond a texture lump")
            << QStringList{"W 0 8", "* P 0 0", "H 2000000000 8", "* P 0 0"}
            << QStringList{"W 0 8|P 0 0", "H 1000000000 8|P 0 0"} << QStringList{"line 1", "line 3"}
            << "texture H has width 2000000000";
        QTest::newRow("a number no int holds")
            << QStringList{"T 8 8", "* P 99999999999 0"} << QStringList{"T 8 8|P 1000000000 0"}
            << QStringList{"line 2"} << "X of patch P of texture T 99999999999 lies beyond";
    }

    void read()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, textures);
        QFETCH(QStringList, faults);
        QFETCH(QString, said);
        QStringList found;
        QCOMPARE(Describe(TextureSet::parse(Joined(lines), &found).textures), textures);
        QCOMPARE(FaultLines(found), faults);
        QVERIFY2(found.join(QLatin1Char('\n')).contains(said),
                 qPrintable(found.join(QLatin1Char('\n'))));
    }

    // A file read unchanged is written back byte for byte, whatever its line
    // ends and comments; a changed patch rewrites its own line alone, with
    // its comment and line end, and a new texture is written in the
    // composer's form after the others.
    void unchangedLinesStay()
    {
        const QByteArray file = "; made by hand\n"
                                "Begin: TEXTURE1\r\n"
                                "DOOR9\t64 128   # the door\r\n"
                                "*  DOOR9_1 0 0\n"
                                "* DOORTRAK 56 0 # its track\r\n"
                                "\n"
                                "End: TEXTURE1";
        TextureSet set = TextureSet::parse(file);
        QCOMPARE(set.format(), file);
        QCOMPARE(set.lineEnd, QByteArray("\n"));

        set.textures[0].patches[1].x = -1200;
        SetTexture added;
        added.name = QStringLiteral("NEW");
        added.width = 8;
        added.height = 16;
        added.patches.append({QStringLiteral("P"), 3, -4, {}, {}});
        set.textures.append(added);
        QCOMPARE(set.format(), QByteArray("; made by hand\n"
                                          "Begin: TEXTURE1\r\n"
                                          "DOOR9\t64 128   # the door\r\n"
                                          "*  DOOR9_1 0 0\n"
                                          "*\tDOORTRAK\t-1200\t0\t# its track\r\n"
                                          "\n"
                                          "End: TEXTURE1\n"
                                          "NEW\t8\t16\n"
                                          "*\tP\t3\t-4\n"));
    }

    // What the tool writes (the textures of -dmtex, the composer's form of
    // each) it and the composer read back as they were, without a fault.
    void theToolsTextReadsBack()
    {
        TextureSet set;
        for (const auto& [name, width, height, patches] :
             {std::tuple{"DOOR9", 64, 128,
                         QList<SetPatch>{{"DOOR9_1", 0, 0, {}, {}}, {"DOORTRAK", 56, 0, {}, {}}}},
              std::tuple{"NEG", 8, 8, QList<SetPatch>{{"P", -32768, 32767, {}, {}}}}}) {
            SetTexture texture;
            texture.name = QString::fromLatin1(name);
            texture.width = width;
            texture.height = height;
            texture.patches = patches;
            set.textures.append(texture);
        }
        const QByteArray text = set.format();
        QCOMPARE(text, QByteArray("DOOR9\t64\t128\r\n*\tDOOR9_1\t0\t0\r\n*\tDOORTRAK\t56\t0\r\n"
                                  "NEG\t8\t8\r\n*\tP\t-32768\t32767\r\n"));
        QStringList faults;
        const TextureSet back = TextureSet::parse(text, &faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(Describe(back.textures), Describe(set.textures));
        QCOMPARE(back.format(), text);
    }

    void readFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("T.TXT");
        QVERIFY(WriteTestFile(path, "A\t64\t64\r\n*\tP\t1\t2\r\nB 8 8\n* Q 3 4\nC 8 8"));
        TextureSet set;
        QStringList faults;
        QString error;
        QVERIFY2(ReadTextureSet(path, &set, &error, &faults), qPrintable(error));
        QCOMPARE(Describe(set.textures), (QStringList{"A 64 64|P 1 2", "B 8 8|Q 3 4", "C 8 8"}));
        QCOMPARE(faults, QStringList{"line 5: texture C has no patch; a texture is drawn from at "
                                     "least one"});

        const QString missing = dir.filePath("MISSING.TXT");
        QVERIFY(!ReadTextureSet(missing, &set, &error, &faults));
        QVERIFY2(error.contains("MISSING.TXT"), qPrintable(error));
    }

    void writeKeepsBackupAndOldFileOnFailure()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("TEXTURE1.TXT");
        const QString backup = dir.filePath("TEXTURE1.bak");
        QString error;
        QVERIFY(WriteTextureSetFile(path, TextureSet::parse("OLD\t8\t8\r\n"), backup, &error));
        QVERIFY(!QFile::exists(backup)); // nothing to back up the first time
        QVERIFY(WriteTextureSetFile(path, TextureSet::parse("NEW\t8\t8\r\n"), backup, &error));
        QCOMPARE(ReadTestFile(backup), QByteArray("OLD\t8\t8\r\n"));

        // A backup that cannot be replaced (a directory holding a file stands
        // in its place, which no rights can delete as a file): the write is
        // refused and the file stays as it was.
        QVERIFY(QFile::remove(backup));
        QVERIFY(QDir(dir.path()).mkpath("TEXTURE1.bak/keep"));
        QVERIFY(!WriteTextureSetFile(path, TextureSet::parse("LOST\t8\t8\r\n"), backup, &error));
        QVERIFY2(error.contains("TEXTURE1.bak"), qPrintable(error));
        QCOMPARE(ReadTestFile(path), QByteArray("NEW\t8\t8\r\n"));

        // A file in a directory that does not exist cannot be written at all.
        QVERIFY(!WriteTextureSetFile(dir.filePath("none/T.TXT"), TextureSet(), QString(), &error));
        QVERIFY2(error.contains("T.TXT"), qPrintable(error));
    }

    // The grid, unique names and size warnings, at their edges.
    void snapAndNames_data()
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

    void snapAndNames()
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
    void clipboardLines()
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
            "WALL 64 64\n* P 1 2\n* Q 40000 0\n* R 1\n  * S 0 0\n* T 0x10 0\nplain text\n* U -3 4\n"
            "* \u03a9 0 0\n* V 1 1 # \u03a9");
        QStringList names;
        for (const SetPatch& patch : mixed)
            names << QStringLiteral("%1@%2,%3").arg(patch.name).arg(patch.x).arg(patch.y);
        QCOMPARE(names, (QStringList{"P@1,2", "U@-3,4", "V@1,1"}));
        QVERIFY(PatchesFromText(QString()).isEmpty());
    }

    void unusedTextures()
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
};

QTEST_GUILESS_MAIN(TestTextureDefinitions)
#include "tst_TextureDefinitions.moc"
