// WAD files read from bytes and written back, broken headers and directories,
// and entry classification.

#include "../common/TestFiles.h"
#include "platform/AtomicFile.h"
#include "wad/ByteOrder.h"
#include "wad/Picture.h"
#include "wad/Sound.h"
#include "wad/WadFile.h"
#include "wad/WadLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>

using namespace winzarv;
using winzarv::test::WriteTestFile;

namespace {

// Small but complete: a 2 by 2 picture with every pixel opaque. Classification tests store these
// same bytes under different names and places, so a different kind can only come from the entry's
// name or position.
QByteArray SmallPicture()
{
    DoomPicture picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixels = QByteArray("\x01\x02\x03\x04", 4);
    picture.opaque = QByteArray(4, '\1');
    return EncodePicture(picture);
}

// A WAD that cannot be read back gives an empty list, which then fails the caller's comparison
// with the expected kinds.
QList<EntryKind> Kinds(const WadWriter& writer)
{
    QString error;
    const std::optional<WadFile> wad = WadFile::fromBytes(writer.toBytes(), &error);
    return wad ? ClassifyWad(*wad).kinds : QList<EntryKind>();
}

} // namespace

// Most tests build their WAD with WadWriter and read it with WadFile, so the two check each other;
// the broken ones start from a good WAD and change single fields at known byte positions.
class TestWadFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesAndReadsBack()
    {
        WadWriter writer(WadType::Iwad);
        writer.add(QStringLiteral("FIRST"), QByteArray("abc"));
        writer.addMarker(QStringLiteral("F_START"));
        // Eight characters fill a directory name completely, with no zero byte left to end it, so
        // the reader must stop at the field's length.
        writer.add(QStringLiteral("EIGHTCHR"), QByteArray("defg"));
        writer.addRepeat(QStringLiteral("SAME"));
        QString error;
        const std::optional<WadFile> wad = WadFile::fromBytes(writer.toBytes(), &error);
        QVERIFY2(wad, qPrintable(error));
        QCOMPARE(wad->type(), WadType::Iwad);
        QCOMPARE(wad->count(), 4);
        QCOMPARE(wad->entry(2).name, QStringLiteral("EIGHTCHR"));
        QCOMPARE(wad->data(0), QByteArray("abc"));
        QCOMPARE(wad->entry(1).size, 0);
        // The repeat points at the same bytes, not a copy.
        QCOMPARE(wad->entry(3).offset, wad->entry(2).offset);
        QCOMPARE(wad->data(3), QByteArray("defg"));
        // Names are looked up without regard to case.
        QCOMPARE(wad->indexOf(QStringLiteral("same")), 3);
        // An index past the last entry gives empty data, not a crash.
        QCOMPARE(wad->data(99), QByteArray());
    }

    void writeFileReplacesTarget()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NEW.WAD"));
        QVERIFY(WriteTestFile(path, "old contents"));
        WadWriter writer;
        writer.add(QStringLiteral("LUMP"), QByteArray("x"));
        QString error;
        QVERIFY(writer.writeFile(path, &error));
        QVERIFY(WadFile::fromFile(path, &error));
        // The target stands alone in the directory, so writing left no temporary file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("NEW.WAD")});
        // The directories on this path do not exist, and the writer does not make them.
        QVERIFY(!writer.writeFile(dir.filePath(QStringLiteral("no/such/dir.wad")), &error));
        QVERIFY(error.contains(QStringLiteral("no/such/dir.wad")));
    }

    // A WAD that cannot be written whole reports the system's reason with
    // the file's name and leaves the old WAD as it was, written entry by
    // entry or all at once.
    void failedWriteKeepsTheOldWad_data()
    {
        QTest::addColumn<bool>("streaming");
        QTest::addColumn<QString>("fault");
        QTest::newRow("entry by entry, file-size limit") << true << QStringLiteral("limit");
        QTest::newRow("all at once, file-size limit") << false << QStringLiteral("limit");
        QTest::newRow("entry by entry, read-only directory") << true << QStringLiteral("dir");
        QTest::newRow("all at once, read-only directory") << false << QStringLiteral("dir");
    }

    void failedWriteKeepsTheOldWad()
    {
        QFETCH(bool, streaming);
        QFETCH(QString, fault);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("OLD.WAD"));
        WadWriter old;
        old.add(QStringLiteral("OLD"), QByteArray("the user's WAD"));
        QString error;
        QVERIFY(old.writeFile(path, &error));
        const QByteArray before = old.toBytes();

        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Once it is
        // ignored, the write fails with an error that can be reported.
        IgnoreFileSizeSignal();
        struct rlimit saved
        {
        };
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        if (fault == QLatin1String("limit")) {
            struct rlimit limit = saved;
            // Only the soft limit is lowered, so it can be raised again without privileges. The 40
            // entries of 10000 bytes make 400000, well past 100000, so the fault strikes in the
            // middle of the data.
            limit.rlim_cur = 100000;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        } else {
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        }
        WadWriter writer;
        // Streaming needs open() before the first add(), so that entries go to the file as they
        // come. If open() itself fails, as it may in a read-only directory, no entries are added,
        // commit() is not called and its error is the one checked below.
        bool ok = !streaming || writer.open(path, &error);
        for (int i = 0; ok && i < 40; ++i)
            writer.add(QStringLiteral("BIG%1").arg(i), QByteArray(10000, char('a' + i % 26)));
        // Without open() the entries stay with the writer until writeFile() writes them all.
        if (ok)
            ok = streaming ? writer.commit(&error) : writer.writeFile(path, &error);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The limit and the permissions are put back before any check, because a failing check
        // leaves the slot at once. The limit holds for the whole process and would reach the later
        // tests too.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!ok);
        const QString reason = fault == QLatin1String("limit") ? QStringLiteral("File too large")
                                                               : QStringLiteral("Permission denied");
        QCOMPARE(error, QStringLiteral("Cannot write %1: %2").arg(path, reason));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        // Hidden files are listed as well, so that a temporary file left under a dotted name would
        // be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("OLD.WAD")});
    }

    void brokenWads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("message");
        WadWriter writer;
        writer.add(QStringLiteral("ONE"), QByteArray(100, 'a'));
        writer.add(QStringLiteral("TWO"), QByteArray(100, 'b'));
        // The good WAD is a 12-byte header, the 100 bytes of ONE from 12, those of TWO from 112,
        // and the directory from 212 to the end at 244. Each directory record has 16 bytes:
        // offset, size and an 8-byte name. Counted from the end, ONE's record starts at 32 and
        // TWO's at 16, each with its size 4 bytes further on.
        const QByteArray good = writer.toBytes();

        // Seven bytes are less than the 12 of a header, so the count and directory offset cannot
        // be read.
        QTest::newRow("short header") << good.left(7) << false << "too short";
        QByteArray signature = good;
        signature.replace(0, 4, "JUNK");
        QTest::newRow("no signature") << signature << false << "IWAD or PWAD";
        QByteArray farDirectory = good;
        // Bytes 8 to 11 of the header hold the directory's offset.
        WriteU32At(farDirectory, 8, 100000);
        QTest::newRow("directory past the end") << farDirectory << false << "past the end";
        QByteArray negative = good;
        // Bytes 4 to 7 hold the entry count. Read as a signed number, this value is -16.
        WriteU32At(negative, 4, 0xFFFFFFF0u);
        QTest::newRow("negative count") << negative << false << "negative";
        QTest::newRow("directory cut short")
            << good.left(good.size() - 8) << false << "runs past the end of the file";
        QByteArray inHeader = good;
        // Offset 4 lies within the 12 header bytes, where no directory can be.
        WriteU32At(inHeader, 8, 4);
        QTest::newRow("directory in the header") << inHeader << false << "own header";
        QByteArray pastEnd = good;
        WriteU32At(pastEnd, good.size() - 32, 90000); // offset of ONE
        QTest::newRow("entry past the end") << pastEnd << false << "entry ONE (0)";
        QByteArray hugeSize = good;
        // Added to TWO's offset of 112, this size passes the largest signed 32-bit number, so a
        // sum kept in 32 bits would wrap round and look small.
        WriteU32At(hugeSize, good.size() - 12, 0x7FFFFFF0u); // size of TWO
        QTest::newRow("entry size past the end") << hugeSize << false << "entry TWO (1)";
        QByteArray overHeader = good;
        WriteU32At(overHeader, good.size() - 32, 4); // offset of ONE
        QTest::newRow("entry over the header") << overHeader << false << "overlaps the WAD's header";
        QByteArray negativeSize = good;
        // As a signed number this is -1, which must be told apart from a size that is merely too
        // large.
        WriteU32At(negativeSize, good.size() - 12, 0xFFFFFFFFu);
        QTest::newRow("negative size") << negativeSize << false << "negative size";
        // Entries may overlap each other, and markers may point anywhere.
        QByteArray overlapping = good;
        // ONE covers bytes 12 to 111, so TWO now shares 62 to 111 with it and ends at 161, still
        // inside the file.
        WriteU32At(overlapping, good.size() - 16, 62); // TWO starts inside ONE
        QTest::newRow("entries overlapping") << overlapping << true << QString();
        QByteArray marker = good;
        // Offset 0 lies in the header, which is refused for an entry with data but accepted here
        // because the size is 0.
        WriteU32At(marker, good.size() - 16, 0);
        WriteU32At(marker, good.size() - 12, 0);
        QTest::newRow("marker at offset 0") << marker << true << QString();
    }

    void brokenWads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        QFETCH(QString, message);
        QString error;
        const std::optional<WadFile> wad = WadFile::fromBytes(bytes, &error);
        QCOMPARE(wad.has_value(), readable);
        if (!readable) {
            QVERIFY2(error.contains(message), qPrintable(error));
            return;
        }
        // The readable rows change TWO's record alone, so ONE must still come back whole.
        QCOMPARE(wad->data(0), QByteArray(100, 'a'));
        // TWO's bytes differ from row to row, so just their number is compared with the directory.
        QCOMPARE(wad->data(1).size(), wad->entry(1).size);
    }

    // A WAD read from its file keeps its directory only: the data comes from
    // the file, entry by entry, and a file that shrinks afterwards is a read
    // error, never an entry of made-up bytes.
    void readsEntriesFromTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("BIG.WAD"));
        WadWriter writer;
        QString error;
        QVERIFY2(writer.open(path, &error), qPrintable(error));
        writer.add(QStringLiteral("FIRST"), QByteArray(5000, 'a'));
        writer.addMarker(QStringLiteral("MARK"));
        writer.add(QStringLiteral("SECOND"), QByteArray(7000, 'b'));
        writer.addRepeat(QStringLiteral("AGAIN"));
        // Nothing may appear under the final name until commit(), although the entries have
        // already been added.
        QVERIFY(!QFile::exists(path));
        QVERIFY2(writer.commit(&error), qPrintable(error));
        const std::optional<WadFile> wad = WadFile::fromFile(path, &error);
        QVERIFY2(wad, qPrintable(error));
        QCOMPARE(wad->fileSize(), QFileInfo(path).size());
        QCOMPARE(wad->count(), 4);
        QCOMPARE(wad->data(0), QByteArray(5000, 'a'));
        QCOMPARE(wad->data(3), QByteArray(7000, 'b'));
        // The repeated entry shares the offset of the one before it, so its 7000 bytes are in the
        // file once.
        QCOMPARE(wad->entry(3).offset, wad->entry(2).offset);
        // The same WAD as the one held in memory.
        WadWriter held;
        held.add(QStringLiteral("FIRST"), QByteArray(5000, 'a'));
        held.addMarker(QStringLiteral("MARK"));
        held.add(QStringLiteral("SECOND"), QByteArray(7000, 'b'));
        held.addRepeat(QStringLiteral("AGAIN"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), held.toBytes());
        file.close();
        // Checked before the file shrinks, so that the error found further down can only come from
        // the read after it.
        QVERIFY(wad->readError().isEmpty());
        // FIRST ends at 12 + 5000 = 5012, where SECOND begins. A file of 6000 bytes keeps 988 of
        // its 7000, and the read must give nothing rather than that part.
        QVERIFY(QFile::resize(path, 6000));
        QCOMPARE(wad->data(2), QByteArray());
        // data() returns bytes only, so a failed read is told from an empty entry by readError().
        QVERIFY2(wad->readError().contains(path), qPrintable(wad->readError()));
    }

    // A choice of a WAD's entries reads their data where it is; so does a
    // choice of a WAD assembled from parts, by the parts' own indices.
    void selectedAndAssembledEntries()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SOME.WAD"));
        WadWriter writer;
        writer.add(QStringLiteral("FIRST"), "one");
        writer.addMarker(QStringLiteral("MARK"));
        writer.add(QStringLiteral("SECOND"), "two");
        QString error;
        QVERIFY2(writer.writeFile(path, &error), qPrintable(error));
        const std::optional<WadFile> wad = WadFile::fromFile(path, &error);
        QVERIFY2(wad, qPrintable(error));
        // The list gives both the choice and the order: entry 2 becomes entry 0 of the new WAD,
        // and entry 0 becomes entry 1.
        const WadFile chosen = wad->selected({2, 0}, WadType::Iwad);
        QCOMPARE(chosen.type(), WadType::Iwad);
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(chosen.entry(0).name, QStringLiteral("SECOND"));
        QCOMPARE(chosen.data(0), QByteArray("two"));
        QCOMPARE(chosen.data(1), QByteArray("one"));

        const QList<QByteArray> parts{"alpha", QByteArray(), "gamma"};
        // The data comes from the function, called with an entry's index, so the offsets can all
        // be 0. The sizes have to match what the function returns. The lambda holds its own copy
        // of the list and does not depend on the local one.
        const WadFile assembled = WadFile::assembled(
            WadType::Pwad,
            {{QStringLiteral("A"), 0, 5}, {QStringLiteral("B"), 0, 0}, {QStringLiteral("C"), 0, 5}},
            [parts](int index) { return parts.at(index); });
        QCOMPARE(assembled.data(0), QByteArray("alpha"));
        QCOMPARE(assembled.data(1), QByteArray());
        QCOMPARE(assembled.find(QStringLiteral("c")), std::optional<QByteArray>("gamma"));
        // C is entry 0 of this choice but must still be asked for as part 2; passing on the new
        // index would return "alpha".
        const WadFile part = assembled.selected({2}, WadType::Pwad);
        QCOMPARE(part.entry(0).name, QStringLiteral("C"));
        QCOMPARE(part.data(0), QByteArray("gamma"));
    }

    // A WAD held in memory up to a size: below it nothing reaches the disk
    // and the held WAD reads as the file would; past it the file is written
    // whole, what was held first, byte for byte as one written directly.
    void heldUpToASize_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("held");
        // The entries bring 3 + 4 + 30 = 37 bytes of data: far below 1000, but past 20 before the
        // last one is in, and past 0 with the first.
        QTest::newRow("held") << qint64(1000) << true;
        QTest::newRow("past it after two entries") << qint64(20) << false;
        QTest::newRow("past it at once") << qint64(0) << false;
    }

    void heldUpToASize()
    {
        QFETCH(qint64, limit);
        QFETCH(bool, held);
        // One function fills both writers, so that any difference in the bytes comes from holding
        // and not from the entries.
        const auto fill = [](WadWriter& writer) {
            writer.add(QStringLiteral("FIRST"), QByteArray("abc"));
            writer.addMarker(QStringLiteral("F_START"));
            writer.add(QStringLiteral("SECOND"), QByteArray("defg"));
            writer.addRepeat(QStringLiteral("SAME"));
            writer.add(QStringLiteral("THIRD"), QByteArray(30, 'x'));
        };
        WadWriter direct;
        fill(direct);
        const QByteArray expected = direct.toBytes();

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("FULL.WAD"));
        WadWriter writer;
        // The limit is set before open(), so that it is known when the first entry arrives.
        writer.setHoldUpTo(limit);
        QString error;
        QVERIFY2(writer.open(path, &error), qPrintable(error));
        fill(writer);
        QVERIFY2(writer.commit(&error), qPrintable(error));
        // Asked after commit(), this tells where the WAD ended up: true means it is in memory and
        // heldWad() can be used, false that it was written to the path.
        QCOMPARE(writer.holding(), held);
        if (!held) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), expected);
            return;
        }
        // Hidden files count too, so not even a temporary file may have been made.
        QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        const std::optional<WadFile> reference = WadFile::fromBytes(expected, &error);
        QVERIFY2(reference, qPrintable(error));
        const WadFile wad = writer.heldWad();
        QCOMPARE(wad.count(), reference->count());
        for (int i = 0; i < wad.count(); ++i) {
            QCOMPARE(wad.entry(i).name, reference->entry(i).name);
            // The offsets must be those the entries would have in a file, not positions in some
            // private buffer.
            QCOMPARE(wad.entry(i).offset, reference->entry(i).offset);
            QCOMPARE(wad.entry(i).size, reference->entry(i).size);
            QCOMPARE(wad.data(i), reference->data(i));
        }
    }

    void classifiesEntries()
    {
        WadWriter writer;
        writer.addMarker(QStringLiteral("MAP01"));
        // The map's data lumps follow their marker directly; that is what makes them map data,
        // since their content here is just filler.
        for (const QString& lump : MapLumpNames().mid(0, 10))
            writer.add(lump, QByteArray(4, 'm'));
        // Fourteen palettes of 256 colours at 3 bytes each. There is no kind of its own for them,
        // so the entry counts as a plain lump.
        writer.add(QStringLiteral("PLAYPAL"), QByteArray(768 * 14, '\0'));
        DmxSound sound{11025, QByteArray(100, char(128))};
        writer.add(QStringLiteral("DSPISTOL"), EncodeDmxSound(sound));
        writer.add(QStringLiteral("DPPISTOL"), EncodePcSpeaker(QByteArray("\x01\x02", 2)));
        // A MUS header with a score length of 4 and a score start of 16, low byte first. The 12
        // zero bytes complete the 16-byte header and add the 4 of score.
        writer.add(QStringLiteral("D_RUNNIN"),
                   QByteArray("MUS\x1a\x04\x00\x10\x00", 8) + QByteArray(12, '\0'));
        writer.add(QStringLiteral("TITLEPIC"), SmallPicture());
        writer.add(QStringLiteral("TEXT"), QByteArray("plain text, not a picture"));
        writer.addMarker(QStringLiteral("S_START"));
        // The bytes are those of TITLEPIC above; lying between S_START and S_END is what makes
        // this a sprite and the other a graphic.
        writer.add(QStringLiteral("TROOA1"), SmallPicture());
        writer.addMarker(QStringLiteral("S_END"));
        writer.addMarker(QStringLiteral("F_START"));
        // A nested range inside the flats: its markers count as markers, and the entry within it
        // is still a flat.
        writer.addMarker(QStringLiteral("F1_START"));
        // A flat is 64 by 64 pixels of one byte each, 4096 in all, with no header.
        writer.add(QStringLiteral("FLOOR0_1"), QByteArray(4096, 'f'));
        writer.addMarker(QStringLiteral("F1_END"));
        writer.addMarker(QStringLiteral("F_END"));
        const QList<EntryKind> kinds = Kinds(writer);
        QList<EntryKind> expected{EntryKind::MapMarker};
        for (int i = 0; i < 10; ++i)
            expected << EntryKind::MapData;
        expected << EntryKind::Lump << EntryKind::Sound << EntryKind::PcSound << EntryKind::Music
                 << EntryKind::Graphic << EntryKind::Lump << EntryKind::Marker << EntryKind::Sprite
                 << EntryKind::Marker << EntryKind::Marker << EntryKind::Marker << EntryKind::Flat
                 << EntryKind::Marker << EntryKind::Marker;
        QCOMPARE(kinds, expected);
    }

    void unbalancedRangesAreReported()
    {
        WadWriter writer;
        writer.addMarker(QStringLiteral("S_START"));
        writer.add(QStringLiteral("TROOA1"), SmallPicture());
        writer.add(QStringLiteral("NOTES"), QByteArray("text"));
        writer.addMarker(QStringLiteral("F_END"));
        QString error;
        const std::optional<WadFile> wad = WadFile::fromBytes(writer.toBytes(), &error);
        // Unpaired markers do not make a WAD unreadable; they are reported by the classification
        // instead.
        QVERIFY(wad);
        const WadLayout layout = ClassifyWad(*wad);
        QCOMPARE(layout.problems, (QStringList{QStringLiteral("S_START has no end marker"),
                                               QStringLiteral("F_END has no start marker")}));
        // Without its end the range is no range: its entries are classified
        // by their content.
        QCOMPARE(layout.kinds[1], EntryKind::Graphic);
        QCOMPARE(layout.kinds[2], EntryKind::Lump);
    }

    // The names of markers and maps, in any case; near misses are neither.
    void markerAndMapNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("range"); // RangeKind
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("nested");
        QTest::addColumn<bool>("map");
        // The name serves as the row's tag as well, so a failure shows at once which name was
        // misjudged.
        const auto row = [](const char* name, RangeKind range, bool start, bool nested,
                            bool map) {
            QTest::newRow(name) << QString::fromLatin1(name) << int(range) << start << nested
                                << map;
        };
        row("S_START", RangeKind::Sprites, true, false, false);
        row("ss_end", RangeKind::Sprites, false, false, false);
        row("PP_START", RangeKind::Patches, true, false, false);
        row("P2_END", RangeKind::Patches, false, true, false);
        row("f3_start", RangeKind::Flats, true, true, false);
        row("FF_End", RangeKind::Flats, false, false, false);
        // Each name misses by one thing. Sprites take no numbered range although patches and flats
        // do, 3 is accepted for flats but 4 is not, and a letter may be doubled but not mixed or
        // tripled.
        for (const char* none : {"S1_START", "F4_START", "PS_START", "SSS_START", "S_STARTX",
                                 "_START", "S_", "FLAT_END", "S-START", "X_END"})
            row(none, RangeKind::None, false, false, false);
        row("E1M1", RangeKind::None, false, false, true);
        row("e9m9", RangeKind::None, false, false, true);
        row("MAP00", RangeKind::None, false, false, true);
        row("map32", RangeKind::None, false, false, true);
        // Episode and map digits run from 1 to 9, one of each, while MAP takes exactly two digits;
        // that is why MAP00 passes above and MAP1 and MAP123 do not.
        for (const char* none : {"E0M1", "E1M0", "E1M10", "EXM1", "MAP1", "MAP123", "MAPX1"})
            row(none, RangeKind::None, false, false, false);
    }

    void markerAndMapNames()
    {
        QFETCH(QString, name);
        QFETCH(int, range);
        QFETCH(bool, start);
        QFETCH(bool, nested);
        QFETCH(bool, map);
        // Both start as false, the value expected for names that are no markers.
        bool isStart = false;
        bool isNested = false;
        QCOMPARE(int(MarkerRange(name, &isStart, &isNested)), range);
        QCOMPARE(isStart, start);
        QCOMPARE(isNested, nested);
        QCOMPARE(IsMapName(name), map);
    }
};

QTEST_GUILESS_MAIN(TestWadFile)
#include "tst_WadFile.moc"
