// Entries the text forms of a data directory could lose, taken apart and built
// again by the real zarvon: sub-markers of the patch and flat ranges, a
// sound's padding samples, the texture fields the definition files do not
// hold, and the blocks node builders and ports write in a level. Each small
// WAD comes back entry for entry, in order, byte for byte but for its
// pictures (compared decoded).

#include "../common/TestFiles.h"
#include "../common/TestPictures.h"
#include "wad/ByteOrder.h"
#include "wad/Picture.h"
#include "wad/Sound.h"
#include "wad/TextureLump.h"
#include "wad/WadFile.h"
#include "wad/WadLayout.h"
#include "ZarvonTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sndfile.h>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// A DMX sound entry of `count` samples, then `extra` bytes the count does not
// cover.
QByteArray SoundEntry(int count, int seed, const QByteArray& extra = QByteArray())
{
    QByteArray bytes;
    AppendU16(bytes, 3);
    AppendU16(bytes, 11025);
    AppendU32(bytes, static_cast<uint32_t>(count));
    return bytes + SeededBytes(count, seed) + extra;
}

void AddMap(WadWriter& writer, const QString& name)
{
    writer.addMarker(name);
    for (const QString& lump : MapLumpNames().mid(0, 10))
        writer.add(lump, SeededBytes(lump == QLatin1String("THINGS") ? 20 : 28, int(lump.size())));
}

// Every WAD holds a palette (the pictures need it) and a lump after its
// levels, so that an entry that leaves its level would show.
void Finish(WadWriter& writer)
{
    writer.add(QStringLiteral("PLAYPAL"), TestPlaypal());
    writer.add(QStringLiteral("MYLUMP"), QByteArray("after the levels"));
}

QByteArray MarkerRows()
{
    WadWriter writer;
    Finish(writer);
    writer.addMarker(QStringLiteral("P_START"));
    writer.addMarker(QStringLiteral("P1_START"));
    writer.add(QStringLiteral("WALL1"), EncodePicture(SeededPicture(8, 8, 1)));
    writer.add(QStringLiteral("WALL2"), EncodePicture(SeededPicture(4, 4, 9)));
    writer.addMarker(QStringLiteral("P1_END"));
    writer.addMarker(QStringLiteral("P2_START"));
    writer.addMarker(QStringLiteral("P2_END"));
    writer.addMarker(QStringLiteral("P_END"));
    writer.addMarker(QStringLiteral("F_START"));
    writer.addMarker(QStringLiteral("F1_START"));
    writer.add(QStringLiteral("FLOOR1"), SeededBytes(4096, 5));
    writer.addMarker(QStringLiteral("F1_END"));
    writer.addMarker(QStringLiteral("F3_START"));
    writer.add(QStringLiteral("FLOOR2"), SeededBytes(4096, 7));
    writer.addMarker(QStringLiteral("F3_END"));
    writer.addMarker(QStringLiteral("F_END"));
    return writer.toBytes();
}

QByteArray SoundPadding()
{
    WadWriter writer;
    Finish(writer);
    // Padding that does not repeat the first and last sample, a sound too
    // short for padding, bytes after the counted samples, and the empty
    // placeholder the Freedoom IWADs hold under a wave sound's name.
    writer.add(QStringLiteral("DSPADDED"), SoundEntry(200, 13));
    writer.add(QStringLiteral("DSSHORT"), SoundEntry(10, 29));
    writer.add(QStringLiteral("DSTAIL"), SoundEntry(90, 31, QByteArray("\x01\x02\x03", 3)));
    writer.add(QStringLiteral("DSNONE"), QByteArray(4, '\0'));
    return writer.toBytes();
}

QByteArray TextureFields()
{
    WadWriter writer;
    Finish(writer);
    // The fields the definition files do not hold are 0, as in the Freedoom
    // IWADs: the built lump must have them so, byte for byte.
    writer.add(QStringLiteral("TEXTURE1"),
               EncodeTextureLump({{QStringLiteral("BIGDOOR"), 0, 128, 96, {{0, 0, 0}, {64, -8, 1}}},
                                  {QStringLiteral("STEP1"), 0, 32, 8, {{0, 0, 1}}}}));
    writer.add(QStringLiteral("PNAMES"),
               EncodePatchNames({QStringLiteral("DOOR1"), QStringLiteral("DOOR2")}));
    writer.addMarker(QStringLiteral("P_START"));
    writer.add(QStringLiteral("DOOR1"), EncodePicture(SeededPicture(8, 8, 3)));
    writer.add(QStringLiteral("DOOR2"), EncodePicture(SeededPicture(8, 8, 4)));
    writer.addMarker(QStringLiteral("P_END"));
    return writer.toBytes();
}

QByteArray LevelBlocks()
{
    WadWriter writer;
    // A map as glBSP leaves it: its GL marker (with the builder's text) and
    // GL entries after the map entries; ports' entries inside the block.
    AddMap(writer, QStringLiteral("MAP01"));
    writer.add(QStringLiteral("GL_MAP01"), QByteArray("LEVEL=MAP01\nBUILDER=glBSP 2.24\n"));
    for (const char* gl : {"GL_VERT", "GL_SEGS", "GL_SSECT", "GL_NODES", "GL_PVS"})
        writer.add(QLatin1String(gl), SeededBytes(24, int(qstrlen(gl))));
    // Hexen: BEHAVIOR and the script source after the map entries.
    AddMap(writer, QStringLiteral("MAP02"));
    writer.add(QStringLiteral("BEHAVIOR"), SeededBytes(40, 3));
    writer.add(QStringLiteral("SCRIPTS"), QByteArray("script 1 OPEN { }"));
    // An entry a port writes between two map entries.
    writer.addMarker(QStringLiteral("MAP03"));
    writer.add(QStringLiteral("THINGS"), SeededBytes(20, 1));
    writer.add(QStringLiteral("EXTRAS"), QByteArray("port data"));
    writer.add(QStringLiteral("LINEDEFS"), SeededBytes(28, 2));
    writer.add(QStringLiteral("SIDEDEFS"), SeededBytes(60, 2));
    writer.add(QStringLiteral("VERTEXES"), SeededBytes(8, 2));
    writer.add(QStringLiteral("SECTORS"), SeededBytes(26, 2));
    // UDMF, with compressed nodes.
    writer.addMarker(QStringLiteral("MAP04"));
    writer.add(QStringLiteral("TEXTMAP"), QByteArray("namespace = \"zdoom\";"));
    writer.add(QStringLiteral("ZNODES"), SeededBytes(30, 9));
    writer.addMarker(QStringLiteral("ENDMAP"));
    Finish(writer);
    return writer.toBytes();
}

bool IsPictureKind(EntryKind kind)
{
    return kind == EntryKind::Graphic || kind == EntryKind::Sprite || kind == EntryKind::Patch;
}

QString CompareInOrder(const WadFile& original, const WadFile& built)
{
    const WadLayout layout = ClassifyWad(original);
    for (int i = 0; i < original.count(); ++i) {
        const QString name = original.entry(i).name;
        if (i >= built.count() || built.entry(i).name != name)
            return QStringLiteral("%1 (%2) is not in its place").arg(name).arg(i);
        const QByteArray a = original.data(i);
        const QByteArray b = built.data(i);
        if (IsPictureKind(layout.kinds[i])) {
            QString error;
            const std::optional<DoomPicture> p = DecodePicture(a, &error);
            const std::optional<DoomPicture> q = DecodePicture(b, &error);
            if (!p || !q || p->width != q->width || p->height != q->height ||
                p->leftOffset != q->leftOffset || p->topOffset != q->topOffset ||
                p->pixels != q->pixels || p->opaque != q->opaque)
                return QStringLiteral("picture %1 differs").arg(name);
        } else if (a != b) {
            return QStringLiteral("%1 (%2) differs").arg(name).arg(i);
        }
    }
    if (built.count() != original.count())
        return QStringLiteral("%1 entries instead of %2").arg(built.count()).arg(original.count());
    return QString();
}

QString SectionText(const QString& wadinfo, const QString& section)
{
    const QStringList lines = ReadLines(wadinfo);
    QStringList rows;
    bool in = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('[')))
            in = line == QLatin1Char('[') + section + QLatin1Char(']');
        else if (in && !line.trimmed().isEmpty())
            rows << line.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    }
    return rows.join(QLatin1Char(' '));
}

} // namespace

class TestExactEntries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void comesBackExactly_data()
    {
        QTest::addColumn<QByteArray>("wad");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("rows"); // the first word of each row of that section
        QTest::newRow("marker rows") << MarkerRows() << QStringLiteral("FLATS")
                                     << QStringLiteral("F1_START FLOOR1 F1_END F3_START FLOOR2 "
                                                       "F3_END");
        QTest::newRow("sound padding")
            << SoundPadding() << QStringLiteral("SOUNDS")
            << QStringLiteral("DSPADDED DSSHORT DSTAIL DSNONE");
        QTest::newRow("texture fields")
            << TextureFields() << QStringLiteral("TEXTURE1") << QStringLiteral("TEXTURE1.TXT");
        QTest::newRow("level blocks") << LevelBlocks() << QStringLiteral("LEVELS")
                                      << QStringLiteral("MAP01 MAP02 MAP03 MAP04");
    }

    void comesBackExactly()
    {
        QFETCH(QByteArray, wad);
        QFETCH(QString, section);
        QFETCH(QString, rows);
        QTemporaryDir work;
        QDir dir(work.path());
        QVERIFY(dir.mkpath(QStringLiteral("data")));
        const QString source = dir.filePath(QStringLiteral("SOURCE.WAD"));
        QVERIFY(WriteTestFile(source, wad));
        const QStringList global{QStringLiteral("-select"), QStringLiteral("255"),
                                 QStringLiteral("-bmp"), QStringLiteral("-wav"),
                                 QStringLiteral("-dir"), dir.filePath(QStringLiteral("data"))};
        const ZarvonRun extract =
            RunZarvon(work.path(), global + QStringList{QStringLiteral("-extract"), source});
        QVERIFY2(extract.exitCode == 0, qPrintable(extract.errorText()));
        const QString wadinfo = dir.filePath(QStringLiteral("data/wadinfo.txt"));
        QCOMPARE(SectionText(wadinfo, section), rows);
        const QString rebuilt = dir.filePath(QStringLiteral("NEW.WAD"));
        const ZarvonRun make = RunZarvon(
            work.path(), global + QStringList{QStringLiteral("-make"), wadinfo, rebuilt});
        QVERIFY2(make.exitCode == 0, qPrintable(make.errorText()));
        QString error;
        const std::optional<WadFile> original = WadFile::fromFile(source, &error);
        const std::optional<WadFile> built = WadFile::fromFile(rebuilt, &error);
        QVERIFY2(original && built, qPrintable(error));
        const QString difference = CompareInOrder(*original, *built);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The padding lives in a chunk other programs skip: the file reads as a
    // plain wave of the audible samples. Without the chunk (a sound edited
    // elsewhere) the padding repeats the first and last sample.
    void paddingChunkIsSkippedByOtherReaders()
    {
        QTemporaryDir work;
        QDir dir(work.path());
        QVERIFY(dir.mkpath(QStringLiteral("data")));
        const QString source = dir.filePath(QStringLiteral("SOURCE.WAD"));
        QVERIFY(WriteTestFile(source, SoundPadding()));
        const QStringList global{QStringLiteral("-select"), QStringLiteral("4"),
                                 QStringLiteral("-dir"), dir.filePath(QStringLiteral("data"))};
        QVERIFY(RunZarvon(work.path(), global + QStringList{QStringLiteral("-extract"), source})
                    .exitCode == 0);
        const QString wave = dir.filePath(QStringLiteral("data/sounds/DSPADDED.WAV"));
        QVERIFY(ReadTestFile(wave).contains("zpad"));
        SF_INFO info{};
        SNDFILE* file = sf_open(QFile::encodeName(wave).constData(), SFM_READ, &info);
        QVERIFY(file);
        QCOMPARE(info.frames, sf_count_t(200 - 2 * DmxPadding));
        QCOMPARE(info.samplerate, 11025);
        QCOMPARE(info.channels, 1);
        sf_close(file);

        // Written again without the chunk, as a sound editor would.
        std::vector<short> samples(168, 0);
        SF_INFO plain{};
        plain.samplerate = 11025;
        plain.channels = 1;
        plain.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
        file = sf_open(QFile::encodeName(wave).constData(), SFM_WRITE, &plain);
        QVERIFY(file);
        samples.front() = 0x1000;
        samples.back() = -0x1000;
        QCOMPARE(sf_write_short(file, samples.data(), sf_count_t(samples.size())),
                 sf_count_t(samples.size()));
        sf_close(file);
        const QString rebuilt = dir.filePath(QStringLiteral("NEW.WAD"));
        QVERIFY(RunZarvon(work.path(),
                          global + QStringList{QStringLiteral("-make"),
                                               dir.filePath(QStringLiteral("data/wadinfo.txt")),
                                               rebuilt})
                    .exitCode == 0);
        QString error;
        const std::optional<WadFile> built = WadFile::fromFile(rebuilt, &error);
        QVERIFY2(built, qPrintable(error));
        const std::optional<DmxSound> sound =
            DecodeDmxSound(*built->find(QStringLiteral("DSPADDED")), &error);
        QVERIFY2(sound, qPrintable(error));
        QCOMPARE(sound->samples.size(), 168);
        QCOMPARE(sound->paddingBefore.value(), QByteArray(DmxPadding, char(128 + 0x10)));
        QCOMPARE(sound->paddingAfter.value(), QByteArray(DmxPadding, char(128 - 0x10)));
    }

    // A level built under another name takes its GL nodes along under it.
    void glNodesFollowARenamedLevel()
    {
        QTemporaryDir work;
        QDir dir(work.path());
        QVERIFY(dir.mkpath(QStringLiteral("data")));
        const QString source = dir.filePath(QStringLiteral("SOURCE.WAD"));
        QVERIFY(WriteTestFile(source, LevelBlocks()));
        const QStringList global{QStringLiteral("-select"), QStringLiteral("1"),
                                 QStringLiteral("-dir"), dir.filePath(QStringLiteral("data"))};
        QVERIFY(RunZarvon(work.path(), global + QStringList{QStringLiteral("-extract"), source})
                    .exitCode == 0);
        const QString wadinfo = dir.filePath(QStringLiteral("data/wadinfo.txt"));
        QVERIFY(WriteTestFile(wadinfo, "[LEVELS]\r\nMAP07 = MAP01\r\n"));
        const QString rebuilt = dir.filePath(QStringLiteral("NEW.WAD"));
        const ZarvonRun make =
            RunZarvon(work.path(), global + QStringList{QStringLiteral("-make"), wadinfo, rebuilt});
        QVERIFY2(make.exitCode == 0, qPrintable(make.errorText()));
        QString error;
        const std::optional<WadFile> built = WadFile::fromFile(rebuilt, &error);
        QVERIFY2(built, qPrintable(error));
        QStringList names;
        for (const WadEntry& entry : built->entries())
            names << entry.name;
        QCOMPARE(names.join(QLatin1Char(' ')),
                 QStringLiteral("MAP07 THINGS LINEDEFS SIDEDEFS VERTEXES SEGS SSECTORS NODES "
                                "SECTORS REJECT BLOCKMAP GL_MAP07 GL_VERT GL_SEGS GL_SSECT "
                                "GL_NODES GL_PVS"));
    }
};

QTEST_GUILESS_MAIN(TestExactEntries)
#include "tst_ExactEntries.moc"
