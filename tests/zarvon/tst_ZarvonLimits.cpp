// The zarvon tool at the edges of the format and of the disk: a write that
// fails in any section of a real build, a WAD past its 32-bit offsets, PNAMES
// past 16-bit indices, textures the build refuses, numbers the tool would
// misread, pictures known by their names, names twice in one range, and a
// build over the main WAD. Each run goes through the real zarvon.pif.

#include "../common/TestFiles.h"
#include "../common/TestPictures.h"
#include "inplace/RestoreRecord.h"
#include "shared/directive/DirectiveFile.h"
#include "wad/Picture.h"
#include "wad/TextureLump.h"
#include "wad/WadFile.h"
#include "ZarvonTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// The picture is one flat colour, because the tests that use it look at names, rows and offsets
// and not at pixels. Format_RGB32 carries no alpha, so the BMP has no transparent pixels. The
// buffer writes straight into bytes and needs no copy at the end.
QByteArray PictureBmp(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(200, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A main WAD of the test palette and the named entries (each a small
// picture, for patches).
QByteArray MainWad(const QStringList& patches = {})
{
    // The same names give the same bytes on each call. refusesToBuildOverTheMainWad relies on
    // that: it writes one result to disk and later compares the file with the result of a second
    // call. Without names the WAD holds the palette alone, which is what smallGame_ gets.
    WadWriter main(WadType::Iwad);
    main.add(QStringLiteral("PLAYPAL"), TestPlaypal());
    // Encoded once, outside the loop, since patchIndicesPastSixteenBits passes up to 33000 names
    // and they can all share one 2 x 2 picture.
    const QByteArray patch = EncodePicture(SolidPicture(2, 2, 5));
    for (const QString& name : patches)
        main.add(name, patch);
    return main.toBytes();
}

// The files of a directory, hidden ones included.
QStringList FilesIn(const QString& dir)
{
    // A plain entryList leaves out names that begin with a dot, so a temporary file of that kind
    // would go unseen. The tests compare this list with the exact names they expect in the
    // directory, which turns any leftover into a failure.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

// initTestCase fills the three paths below once, and the tests only read from them. What a test
// writes goes into a QTemporaryDir of its own, so rows can run in any order or alone. A slot whose
// name ends in _data supplies the rows that QFETCH reads in the slot of the same name.
class TestZarvonLimits : public QObject
{
    Q_OBJECT

    QTemporaryDir work_;
    QString freedoomGame_; // DOOM2.WAD: freedoom2
    QString freedoomData_; // its extraction
    QString smallGame_;    // DOOM2.WAD: the test palette

    // Runs one build of data/wadinfo.txt into target. The default select of 255 is the sum of the
    // eight section bits 1, 2, 4 ... 128 listed in everySectionReportsAFailedWrite_data, so a test
    // that names none builds every section. inChild is handed on to RunZarvon; it carries limits
    // meant for the tool and not for the test's own process.
    ZarvonRun make(const QString& root, const QString& data, const QString& game,
                   const QString& target, const QString& select = QStringLiteral("255"),
                   const std::function<void()>& inChild = {}) const
    {
        return RunZarvon(
            root,
            ToolGlobals(data, game, QStringLiteral("-bmp"), QStringLiteral("-wav"), select) +
                QStringList{QStringLiteral("-make"), data + QStringLiteral("/wadinfo.txt"), target},
            inChild);
    }

private Q_SLOTS:
    // A QSKIP here makes Qt Test skip the whole class, including the tests that use nothing but
    // smallGame_. The extraction is done once because its result is the input for all the rows of
    // everySectionReportsAFailedWrite.
    void initTestCase()
    {
        const QString freedoom2 = QStringLiteral(FREEDOOM_DIR "/freedoom2.wad");
        if (!QFile::exists(freedoom2))
            QSKIP("freedoom2.wad is not installed");
        freedoomGame_ = work_.filePath(QStringLiteral("freedoom"));
        QVERIFY(QDir().mkpath(freedoomGame_));
        // The tool is given a game directory and not a file, so Freedoom's WAD has to appear there
        // as DOOM2.WAD. A link gives it that name without copying it.
        QVERIFY(QFile::link(freedoom2, freedoomGame_ + QStringLiteral("/DOOM2.WAD")));
        freedoomData_ = work_.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(freedoomData_));
        const ZarvonRun extraction =
            RunZarvon(work_.path(), ToolGlobals(freedoomData_, freedoomGame_) +
                                        QStringList{QStringLiteral("-extract"), freedoom2});
        QVERIFY2(extraction.exitCode == 0, qPrintable(extraction.errorText()));
        smallGame_ = work_.filePath(QStringLiteral("small"));
        // No mkpath goes before this line, so it relies on WriteTestFile to make the directory
        // "small".
        QVERIFY(WriteTestFile(smallGame_ + QStringLiteral("/DOOM2.WAD"), MainWad()));
    }

    // A write that fails, in whichever section of the build it comes, ends
    // the run with the system's reason and the target's name, exit 1, and
    // the old target whole with no temporary file beside it.
    void everySectionReportsAFailedWrite_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<bool>("fullDisk"); // else a file-size limit
        // Each section has one bit of the select value, so a row builds one section by itself and
        // the failing write must come from that section. Eight sections under two kinds of fault
        // give sixteen rows, named for example "levels, full disk".
        const QList<std::pair<const char*, int>> sections{
            {"levels", 1},    {"lumps", 2},    {"sounds", 4},   {"textures", 8},
            {"graphics", 16}, {"sprites", 32}, {"patches", 64}, {"flats", 128}};
        for (const bool full : {false, true}) {
            for (const auto& [name, bit] : sections)
                QTest::addRow("%s, %s", name, full ? "full disk" : "file-size limit")
                    << QString::number(bit) << full;
        }
    }

    // The order of steps matters: mount first, then write the old WAD, run the build, read back
    // what is left, unmount, and compare last. The old WAD has to lie on the small disk itself;
    // written before the mount it would be hidden underneath.
    void everySectionReportsAFailedWrite()
    {
        QFETCH(QString, select);
        QFETCH(bool, fullDisk);
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        // Every section of freedoom2 builds to more than this.
        constexpr int Limit = 32 * 1024;
        std::function<void()> inChild;
        bool mounted = false;
        if (fullDisk) {
            // The disk has 32 KiB, the same figure as Limit, and holds the old WAD besides
            // whatever the build writes. Mounting needs root, so an ordinary user's run skips
            // these rows and still does the file-size ones.
            mounted =
                ::mount("tmpfs", QFile::encodeName(out).constData(), "tmpfs", 0, "size=32k") == 0;
            if (!mounted)
                QSKIP("no small tmpfs can be mounted here (needs root)");
        } else {
            // Set through inChild so that the limit binds the tool alone; in the test process it
            // would also stop the test's own writes. Linux answers a write past RLIMIT_FSIZE with
            // SIGXFSZ, which by default ends the process. The write returns "File too large" if
            // the signal is ignored or handled, and the exit code and message below need that.
            inChild = [] {
                const rlimit limit{Limit, Limit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            };
        }
        // QVERIFY and QCOMPARE return from the function when they fail, so this guard covers an
        // early exit while the disk is mounted. The directory could not be removed with a mount on
        // it. MNT_DETACH takes the mount away even if something still has a file open there.
        auto unmount = qScopeGuard([&] {
            if (mounted)
                ::umount2(QFile::encodeName(out).constData(), MNT_DETACH);
        });
        const QString target = out + QStringLiteral("/OLD.WAD");
        QVERIFY(WriteTestFile(target, "the user's old WAD"));
        const ZarvonRun run =
            make(dir.path(), freedoomData_, freedoomGame_, target, select, inChild);
        // Both results are read before the unmount, since the contents of a tmpfs are gone once it
        // is unmounted.
        const QByteArray after = ReadTestFile(target);
        const QStringList left = FilesIn(out);
        // The guard is dismissed because the unmount now happens by hand on the next lines;
        // otherwise umount2 would be called a second time at the end. From here on a failed
        // comparison leaves nothing mounted.
        unmount.dismiss();
        if (mounted)
            ::umount2(QFile::encodeName(out).constData(), MNT_DETACH);
        QCOMPARE(run.exitCode, 1);
        const QString reason =
            fullDisk ? QStringLiteral("No space left on device") : QStringLiteral("File too large");
        // The message must carry the full target path the user gave, not the name of some
        // temporary file the build was writing at that moment.
        QVERIFY2(
            run.errorText().contains(QStringLiteral("Cannot write %1: %2").arg(target, reason)),
            qPrintable(run.errorText()));
        QCOMPARE(after, QByteArray("the user's old WAD"));
        QCOMPARE(left, QStringList{"OLD.WAD"});
    }

    // A WAD holds at most 2147483647 bytes (signed 32-bit offsets and
    // sizes). An entry file larger than that is refused before it is read; a
    // WAD of exactly that size builds, one byte more is an error, and
    // nothing is left behind. The entry files are sparse: no disk used. (The
    // WADs at the limit are built of four quarters, so that the build does
    // not hold the whole 2 GiB at once.)
    void aWadPastItsOffsets_data()
    {
        QTest::addColumn<QList<qint64>>("sizes"); // of PART1.LMP ..., after SMALL.LMP's 5 bytes
        QTest::addColumn<QString>("error");
        // 536870912 bytes. With a 12-byte header, SMALL's 5 bytes, three quarters and five 16-byte
        // records, the last part comes to 2147483647 - 12 - 5 - 1610612736 - 80 = 536870814 bytes.
        // qint64 is needed for the sizes in the rows: 2200 * 1024 * 1024 does not fit an int.
        const qint64 quarter = qint64(512) * 1024 * 1024;
        // header + SMALL + the parts + their directory records
        const qint64 last = MaxWadSize - WadHeaderSize - 5 - 3 * quarter - 5 * WadRecordSize;
        QTest::newRow("2200 MiB") << QList<qint64>{qint64(2200) * 1024 * 1024}
                                  << "[LUMPS] line 3: %1 holds 2306867200 bytes, more than a WAD "
                                     "can hold";
        // A WAD with this file as its only entry would need 12 + 16 bytes for the header and one
        // record, which leaves 2147483619 for the data. The row asks for 2147483620, so the file
        // is refused on its own size, whatever else the build holds.
        QTest::newRow("one file one byte more than a WAD holds")
            << QList<qint64>{MaxWadSize - WadHeaderSize - WadRecordSize + 1}
            << "[LUMPS] line 3: %1 holds 2147483620 bytes, more than a WAD can hold";
        QTest::newRow("a WAD of 2147483647 bytes")
            << QList<qint64>{quarter, quarter, quarter, last} << "";
        // Here each file is small enough by itself and only the sum is too large, so the expected
        // message gives the limit and names no file.
        QTest::newRow("a WAD one byte larger") << QList<qint64>{quarter, quarter, quarter, last + 1}
                                               << "the WAD would pass 2147483647 bytes";
    }

    void aWadPastItsOffsets()
    {
        QFETCH(QList<qint64>, sizes);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        QByteArray directive("[LUMPS]\nSMALL\n");
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            const QString part = QStringLiteral("PART%1").arg(i + 1);
            directive += part.toLatin1() + '\n';
            const QString file = data + QStringLiteral("/lumps/%1.LMP").arg(part);
            QVERIFY(WriteTestFile(file, QByteArray()));
            QVERIFY(QFile::resize(file, sizes.at(i)));
        }
        QVERIFY(WriteTestFile(data + QStringLiteral("/wadinfo.txt"), directive));
        QVERIFY(WriteTestFile(data + QStringLiteral("/lumps/SMALL.LMP"), "small"));
        // The target gets a directory of its own, so the listing at the end can be compared with
        // an empty list: neither the WAD nor a temporary file may remain.
        const QString target = dir.filePath(QStringLiteral("out/NEW.WAD"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("out"))));
        const ZarvonRun run = make(dir.path(), data, smallGame_, target);
        if (error.isEmpty()) {
            QVERIFY2(run.exitCode == 0, qPrintable(run.errorText()));
            QCOMPARE(QFileInfo(target).size(), MaxWadSize);
            QString why;
            const std::optional<WadFile> built = WadFile::fromFile(target, &why);
            QVERIFY2(built, qPrintable(why));
            QCOMPARE(built->count(), 5);
            // The last entry sits closest to the limit. Its size read back from the directory
            // shows that the record was written without overflow.
            QCOMPARE(built->entries().at(4).size, sizes.last());
            return;
        }
        QCOMPARE(run.exitCode, 1);
        // Just the messages about a single file hold a "%1" for its path. Calling arg() on the
        // others would make Qt warn about a missing place marker, hence the test before it.
        QVERIFY2(run.errorText().contains(error.contains(QLatin1String("%1"))
                                              ? error.arg(data + QStringLiteral("/lumps/PART1.LMP"))
                                              : error),
                 qPrintable(run.errorText()));
        QCOMPARE(FilesIn(dir.filePath(QStringLiteral("out"))), QStringList());
    }

    // -join appends to the PWAD in place: a PWAD that ends at exactly
    // 2147483647 bytes after the join is joined to, one that would end a
    // byte past is refused and left as it was. The PWADs are sparse: one big
    // unused space and the empty directory at the end.
    void aJoinPastTwoGiB_data()
    {
        // Each row makes the PWAD longer by this many bytes, so the two differ by a single byte on
        // either side of the limit.
        QTest::addColumn<qint64>("past"); // bytes past the most a WAD holds
        QTest::newRow("ends at 2147483647 bytes") << qint64(0);
        QTest::newRow("one byte more") << qint64(1);
    }

    void aJoinPastTwoGiB()
    {
        QFETCH(qint64, past);
        QTemporaryDir dir;
        WadWriter source;
        source.add(QStringLiteral("EXTRA"), QByteArray("abcd"));
        const QString extra = dir.filePath(QStringLiteral("EXTRA.WAD"));
        QVERIFY(WriteTestFile(extra, source.toBytes()));
        // The join writes its two restore records, the new lump and the
        // directory after the old end.
        const qint64 length = MaxWadSize - 2 * kRestoreRecordSize - 4 - WadRecordSize + past;
        // The length worked out above leaves room for exactly what the join adds. The 4 is the
        // size of EXTRA's data "abcd" and the one WadRecordSize is for a directory of one entry,
        // as the old directory is empty.
        const QString target = dir.filePath(QStringLiteral("BIG.WAD"));
        {
            // The inner scope closes the file, so the header has reached it before the tool opens
            // it. The header tells of 0 entries with the directory at offset length, the very end,
            // which makes everything between header and end unused space.
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(EncodeWadHeader(WadType::Pwad, 0, length)) == WadHeaderSize);
            QVERIFY(file.resize(length));
        }
        QCOMPARE(QFileInfo(target).size(), length);
        const ZarvonRun run =
            RunZarvon(dir.path(), {QStringLiteral("-join"), QStringLiteral("BIG.WAD"),
                                   QStringLiteral("EXTRA.WAD")});
        if (past == 0) {
            QVERIFY2(run.exitCode == 0, qPrintable(run.errorText()));
            QCOMPARE(QFileInfo(target).size(), MaxWadSize);
            QString why;
            const std::optional<WadFile> joined = WadFile::fromFile(target, &why);
            QVERIFY2(joined, qPrintable(why));
            // The new directory lists EXTRA and nothing else: the restore records and the big
            // unused space are not entries.
            QCOMPARE(joined->count(), 1);
            QCOMPARE(joined->find(QStringLiteral("EXTRA")), std::optional<QByteArray>("abcd"));
            return;
        }
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errorText().contains(QStringLiteral("would grow past 2 GiB")),
                 qPrintable(run.errorText()));
        // The size and the 12 header bytes together show that nothing was appended and that the
        // directory offset still points to the old end. Comparing the whole file would mean
        // reading nearly 2 GiB.
        QCOMPARE(QFileInfo(target).size(), length);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(WadHeaderSize), EncodeWadHeader(WadType::Pwad, 0, length));
    }

    // A texture names its patches by a signed 16-bit PNAMES index: 32768
    // patches build, with the last at index 32767; one more is an error that
    // names the texture list and the count.
    void patchIndicesPastSixteenBits_data()
    {
        QTest::addColumn<int>("patches");
        QTest::newRow("32768 patches") << 32768;
        QTest::newRow("33000 patches") << 33000;
    }

    void patchIndicesPastSixteenBits()
    {
        QFETCH(int, patches);
        QTemporaryDir dir;
        QStringList names;
        QByteArray definitions;
        // Every patch is used by one texture of its own, so the number of patches in use equals
        // the number of rounds. The zero-filled width of 7 after the letter gives names of exactly
        // eight characters, P0000000 to P0032767 in the passing row, and none of them repeats.
        for (int i = 0; i < patches; ++i) {
            names << QStringLiteral("P%1").arg(i, 7, 10, QLatin1Char('0'));
            definitions += QStringLiteral("T%1\t2\t2\r\n*\t%2\t0\t0\r\n")
                               .arg(i, 7, 10, QLatin1Char('0'))
                               .arg(names.last())
                               .toLatin1();
        }
        const QString game = dir.filePath(QStringLiteral("game"));
        // The patches come from the main WAD, so the data directory needs no file for each of the
        // 33000 names.
        QVERIFY(WriteTestFile(game + QStringLiteral("/DOOM2.WAD"), MainWad(names)));
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/wadinfo.txt"), "[TEXTURE1]\nTEXTURE1.TXT\n"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/textures/TEXTURE1.TXT"), definitions));
        const QString target = dir.filePath(QStringLiteral("NEW.WAD"));
        const ZarvonRun run = make(dir.path(), data, game, target);
        // MaxPatchIndex + 1 is 32768, the count that still fits because indices start at 0. The
        // count 33000 in the message is written out, as just one row reaches this branch.
        if (patches > MaxPatchIndex + 1) {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.errorText().contains(
                         QStringLiteral("[TEXTURE1] TEXTURE1.TXT: its textures use 33000 patches")),
                     qPrintable(run.errorText()));
            QVERIFY(!QFile::exists(target));
            return;
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.errorText()));
        QString error;
        const std::optional<WadFile> wad = WadFile::fromFile(target, &error);
        QVERIFY2(wad, qPrintable(error));
        const std::optional<QList<TextureLumpEntry>> textures =
            DecodeTextureLump(*wad->find(QStringLiteral("TEXTURE1")), patches, &error);
        QVERIFY2(textures, qPrintable(error));
        // The last texture uses the last patch, so its index is the highest in the lump. A wrap to
        // a negative number would show here.
        QCOMPARE(textures->last().patches.first().patch, MaxPatchIndex);
    }

    // What -make refuses of a texture, -extract tells as a warning and -check
    // as a fault, in the same words.
    void texturesTheBuildRefuses_data()
    {
        // A width of 65535 is stored in the lump as FFFFh, which a signed 16-bit field reads back
        // as -1; the expected message shows the value as read.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("withPatch");
        QTest::addColumn<QString>("fault");
        QTest::newRow("no patch") << 64 << false
                                  << "texture BADTEX has no patch; a texture is drawn from at "
                                     "least one";
        QTest::newRow("width 0xFFFF") << 0xFFFF << true
                                      << "texture BADTEX has width -1; a texture's width and "
                                         "height are 1 to 32767";
    }

    // One WAD goes through three runs that must agree on the wording of the fault while each puts
    // its own prefix before it. The build comes last because its input is the data directory the
    // extraction has just written.
    void texturesTheBuildRefuses()
    {
        QFETCH(int, width);
        QFETCH(bool, withPatch);
        QFETCH(QString, fault);
        QTemporaryDir dir;
        WadWriter pwad;
        pwad.add(QStringLiteral("PNAMES"), EncodePatchNames({QStringLiteral("WALL1")}));
        QList<TexturePatch> patches;
        if (withPatch)
            patches << TexturePatch{0, 0, 0};
        pwad.add(QStringLiteral("TEXTURE1"),
                 EncodeTextureLump({{QStringLiteral("GOODTEX"), 0, 64, 64, {{0, 0, 0}}},
                                    {QStringLiteral("BADTEX"), 0, width, 64, patches}}));
        pwad.addMarker(QStringLiteral("P_START"));
        pwad.add(QStringLiteral("WALL1"), EncodePicture(SolidPicture(8, 8, 5)));
        pwad.addMarker(QStringLiteral("P_END"));
        const QString source = dir.filePath(QStringLiteral("SOURCE.WAD"));
        QVERIFY(WriteTestFile(source, pwad.toBytes()));
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        const QStringList globals = ToolGlobals(data, smallGame_);

        const ZarvonRun check =
            RunZarvon(dir.path(), globals + QStringList{QStringLiteral("-check"), source});
        QCOMPARE(check.exitCode, 1);
        QVERIFY2(check.output.contains(QStringLiteral("fault: TEXTURE1: ") + fault),
                 qPrintable(check.outputText()));

        const ZarvonRun extraction =
            RunZarvon(dir.path(), globals + QStringList{QStringLiteral("-extract"), source});
        // The bad texture does not fail the extraction: it is still written out, and so the build
        // below meets the same fault.
        QVERIFY2(extraction.exitCode == 0, qPrintable(extraction.errorText()));
        QVERIFY2(extraction.errorText().contains(QStringLiteral("Warning: ** TEXTURE1: ") + fault),
                 qPrintable(extraction.errorText()));

        const QString target = dir.filePath(QStringLiteral("NEW.WAD"));
        const ZarvonRun build = make(dir.path(), data, smallGame_, target);
        QCOMPARE(build.exitCode, 1);
        QVERIFY2(build.errorText().contains(QStringLiteral("TEXTURE1.TXT line 3: ") + fault),
                 qPrintable(build.errorText()));
        QVERIFY(!QFile::exists(target));
    }

    // A word the tool would read as another number than the one written, or
    // a word too many, is an error naming the file, the line and the word.
    void wordsTheToolWouldMisread_data()
    {
        QTest::addColumn<QByteArray>("sprite");  // the [SPRITES] row, line 2
        QTest::addColumn<QByteArray>("texture"); // TEXTURE1.TXT
        QTest::addColumn<QString>("file");       // empty: it builds
        QTest::addColumn<QString>("message");
        const QByteArray wall("WALL\t64\t128\r\n*\tWALL1\t0\t0\r\n");
        const QString wadinfo = QStringLiteral("wadinfo.txt [SPRITES] line 2: ");
        // Unlike the prefix for wadinfo.txt, this one ends before the line number; the messages of
        // the texture rows begin with it.
        const QString texture = QStringLiteral("TEXTURE1.TXT line ");
        // The row that must pass holds a minus sign, a plus sign, a file part and a closing "*",
        // so the stricter reading of numbers may not turn those away.
        QTest::newRow("well formed") << QByteArray("TROOA1 -5 +7 = TROOA1 *") << wall << ""
                                     << "";
        QTest::newRow("hexadecimal") << QByteArray("TROOA1 0x10 0") << wall << wadinfo
                                     << "X offset \"0x10\" of TROOA1 is not a whole decimal number";
        QTest::newRow("exponent") << QByteArray("TROOA1 0 1e3") << wall << wadinfo
                                  << "Y offset \"1e3\" of TROOA1 is not a whole decimal number";
        QTest::newRow("trailing letters")
            << QByteArray("TROOA1 12abc 0") << wall << wadinfo
            << "X offset \"12abc\" of TROOA1 is not a whole decimal number";
        QTest::newRow("a word too many") << QByteArray("TROOA1 5 6 7") << wall << wadinfo
                                         << "\"7\" after the offsets of TROOA1 is a word too many";
        // Twenty nines are more than a 64-bit integer holds. The message has to repeat the digits
        // as written, not a clamped or wrapped value.
        QTest::newRow("twenty digits")
            << QByteArray("TROOA1 99999999999999999999 0") << wall << wadinfo
            << "X offset 99999999999999999999 of TROOA1 is outside -32768 .. 32767";
        QTest::newRow("texture width in hexadecimal")
            << QByteArray("TROOA1") << QByteArray("WALL 0x40 128\n* WALL1 0 0\n") << texture
            << "1: width of texture WALL \"0x40\" is not a whole decimal number";
        QTest::newRow("patch X with an exponent")
            << QByteArray("TROOA1") << QByteArray("WALL 64 128\n* WALL1 1e3 0\n") << texture
            << "2: X of patch WALL1 of texture WALL \"1e3\" is not a whole decimal number";
        QTest::newRow("texture line of four words")
            << QByteArray("TROOA1") << QByteArray("WALL 64 128 7\n* WALL1 0 0\n") << texture
            << "1: texture line WALL has 4 words";
        QTest::newRow("patch line of four words")
            << QByteArray("TROOA1") << QByteArray("WALL 64 128\n* WALL1 0 0 9\n") << texture
            << "2: patch line of texture WALL has 4 words";
        QTest::newRow("patch Y of twenty digits")
            << QByteArray("TROOA1") << QByteArray("WALL 64 128\n* WALL1 0 99999999999999999999\n")
            << texture
            << "2: Y of patch WALL1 of texture WALL 99999999999999999999 lies beyond every field";
    }

    void wordsTheToolWouldMisread()
    {
        QFETCH(QByteArray, sprite);
        QFETCH(QByteArray, texture);
        QFETCH(QString, file);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/wadinfo.txt"),
                              "[SPRITES]\n" + sprite + "\n[TEXTURE1]\nTEXTURE1.TXT\n"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/sprites/TROOA1.BMP"), PictureBmp(4, 4)));
        QVERIFY(WriteTestFile(data + QStringLiteral("/patches/WALL1.BMP"), PictureBmp(8, 8)));
        QVERIFY(WriteTestFile(data + QStringLiteral("/textures/TEXTURE1.TXT"), texture));
        const QString target = dir.filePath(QStringLiteral("NEW.WAD"));
        const ZarvonRun run = make(dir.path(), data, smallGame_, target);
        if (file.isEmpty()) {
            QVERIFY2(run.exitCode == 0, qPrintable(run.errorText()));
            return;
        }
        QCOMPARE(run.exitCode, 1);
        // The two kinds of file lie in different places: texture lists under textures/,
        // wadinfo.txt directly in the data directory. The check covers the full path up to the
        // line number.
        const QString directory = file.startsWith(QLatin1String("TEXTURE"))
                                      ? data + QStringLiteral("/textures/")
                                      : data + QLatin1Char('/');
        QVERIFY2(run.errorText().contains(directory + file + message), qPrintable(run.errorText()));
        QVERIFY(!QFile::exists(target));
    }

    // An entry the graphics' identification patterns name a picture is
    // checked as one; a name twice in a sprite, patch or flat range is
    // doubtful, in a WAD and in the rows of a build.
    void picturesByNameAndNamesTwice()
    {
        // The order of adds fixes the entry numbers in the expected text: TITLEPIC is 0, M_DOOM 1,
        // S_START 2, the two TROOA1 are 3 and 4, and the two FLOOR1 are 7 and 9 with F1_START
        // between them.
        QTemporaryDir dir;
        WadWriter pwad;
        QByteArray titlepic = EncodePicture(SolidPicture(4, 4, 5));
        // Width and height 60000 (EA60h), little-endian.
        for (const int at : {0, 2}) {
            titlepic[at] = '\x60';
            titlepic[at + 1] = '\xEA';
        }
        pwad.add(QStringLiteral("TITLEPIC"), titlepic);
        // A sound picture under a name of the same kind. It may not lead to a finding, which the
        // count of 3 below confirms.
        pwad.add(QStringLiteral("M_DOOM"), EncodePicture(SolidPicture(4, 4, 5)));
        pwad.addMarker(QStringLiteral("S_START"));
        pwad.add(QStringLiteral("TROOA1"), EncodePicture(SolidPicture(4, 4, 5)));
        pwad.add(QStringLiteral("TROOA1"), EncodePicture(SolidPicture(5, 5, 5)));
        pwad.addMarker(QStringLiteral("S_END"));
        pwad.addMarker(QStringLiteral("F_START"));
        // Both flats have the full 4096 bytes, so their size gives no finding. One stands in the
        // outer range and one in the F1 sub-range, and they still count as the same range.
        pwad.add(QStringLiteral("FLOOR1"), QByteArray(4096, '\x01'));
        pwad.addMarker(QStringLiteral("F1_START"));
        pwad.add(QStringLiteral("FLOOR1"), QByteArray(4096, '\x02'));
        pwad.addMarker(QStringLiteral("F1_END"));
        pwad.addMarker(QStringLiteral("F_END"));
        const QString source = dir.filePath(QStringLiteral("SOURCE.WAD"));
        QVERIFY(WriteTestFile(source, pwad.toBytes()));
        const ZarvonRun check =
            RunZarvon(dir.path(), ToolGlobals(dir.path(), smallGame_) +
                                      QStringList{QStringLiteral("-check"), source});
        QCOMPARE(check.exitCode, 1);
        QStringList findings =
            check.output.filter(QRegularExpression(QStringLiteral("^(fault|doubtful): ")));
        QCOMPARE(findings.size(), 3);
        QVERIFY2(findings.at(0).startsWith(QLatin1String(
                     "fault: TITLEPIC (entry 0): a picture by its name, but it does not decode")),
                 qPrintable(findings.at(0)));
        QCOMPARE(findings.mid(1),
                 (QStringList{"doubtful: TROOA1 (entry 4): sprite TROOA1 stands twice in its range "
                              "(also entry 3); the engine takes one of them",
                              "doubtful: FLOOR1 (entry 9): flat FLOOR1 stands twice in its range "
                              "(also entry 7); the engine takes one of them"}));

        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/wadinfo.txt"),
                              "[SPRITES]\nTROOA1\nTROOB1\nTROOA1 = TROOB1\n"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/sprites/TROOA1.BMP"), PictureBmp(4, 4)));
        QVERIFY(WriteTestFile(data + QStringLiteral("/sprites/TROOB1.BMP"), PictureBmp(4, 4)));
        const ZarvonRun build =
            make(dir.path(), data, smallGame_, dir.filePath(QStringLiteral("NEW.WAD")));
        // In a build a doubled name is a warning and the exit code stays 0, while the -check above
        // exits 1 because of the broken TITLEPIC.
        QVERIFY2(build.exitCode == 0, qPrintable(build.errorText()));
        QCOMPARE(build.errors, QStringList{"Warning: ** [SPRITES] line 4: TROOA1 stands twice in "
                                           "the range (also line 2); the engine takes one of "
                                           "them **"});
    }

    // The tool's own refusal to build over the main WAD, whatever path
    // names it: the main WAD stays as it was.
    void refusesToBuildOverTheMainWad_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("the main WAD") << false;
        QTest::newRow("a link to it") << true;
    }

    void refusesToBuildOverTheMainWad()
    {
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        const QString game = dir.filePath(QStringLiteral("G"));
        const QString main = game + QStringLiteral("/DOOM2.WAD");
        QVERIFY(WriteTestFile(main, MainWad()));
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/wadinfo.txt"), "[LUMPS]\nLUMPA\n"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/lumps/LUMPA.LMP"), "lump a"));
        QString target = main;
        if (throughLink) {
            target = dir.filePath(QStringLiteral("ELSEWHERE.WAD"));
            QVERIFY(QFile::link(main, target));
        }
        // This run does not use make(): it passes a relative directive name, so the first argument
        // has to be the data directory, and -doom alone names the game.
        const ZarvonRun run =
            RunZarvon(data, {QStringLiteral("-doom"), game, QStringLiteral("-make"),
                             QStringLiteral("wadinfo.txt"), target});
        QCOMPARE(run.exitCode, 1);
        // The message must show the target as it was typed. In the link row that is ELSEWHERE.WAD,
        // not the DOOM2.WAD it leads to.
        QCOMPARE(run.errors, QStringList{QStringLiteral("Error: *** %1 is the main WAD; build into "
                                                        "another file ***")
                                             .arg(target)});
        QCOMPARE(ReadTestFile(main), MainWad());
        // The build could leave a temporary file beside its target, which in the first row is the
        // game directory.
        QCOMPARE(FilesIn(game), QStringList{"DOOM2.WAD"});
    }
};

QTEST_GUILESS_MAIN(TestZarvonLimits)
#include "tst_ZarvonLimits.moc"
