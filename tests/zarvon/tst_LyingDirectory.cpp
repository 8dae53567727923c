// WADs whose directory lies (it starts inside the header, or an entry
// overlaps the header or runs past the end of the file) are refused by every
// operation of the real zarvon that reads a WAD, with an "Error:" line naming
// the WAD and the fault, exit 1, and nothing written. Entries that merely
// overlap each other are legal and stay readable.

#include "../common/TestFiles.h"
#include "wad/ByteOrder.h"
#include "wad/WadFile.h"
#include "wad/WadLayout.h"
#include "ZarvonTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// A map and two lumps: MAP01 and its ten entries, then ONE and TWO.
QByteArray GoodWad()
{
    WadWriter writer;
    writer.addMarker(QStringLiteral("MAP01"));
    for (const QString& lump : MapLumpNames().mid(0, 10))
        writer.add(lump, QByteArray(lump == QLatin1String("THINGS") ? 20 : 28, '\x01'));
    writer.add(QStringLiteral("ONE"), QByteArray(100, 'a'));
    writer.add(QStringLiteral("TWO"), QByteArray(100, 'b'));
    return writer.toBytes();
}

// Where the record of entry `index` starts.
qsizetype Record(const QByteArray& wad, int index)
{
    return qsizetype(ReadU32(wad, 8)) + qsizetype(index) * WadRecordSize;
}

// Every file under dir with a digest of its bytes.
QMap<QString, QByteArray> Snapshot(const QString& dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(dir).relativeFilePath(path),
                     QCryptographicHash::hash(ReadTestFile(path), QCryptographicHash::Sha1));
    }
    return files;
}

} // namespace

class TestLyingDirectory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedByEveryReader_data()
    {
        QTest::addColumn<QByteArray>("wad");
        QTest::addColumn<QString>("fault"); // empty: the WAD is sound
        const QByteArray good = GoodWad();
        const int one = 11;
        const int two = 12;
        for (const int offset : {0, 4, 8}) {
            QByteArray inHeader = good;
            WriteU32At(inHeader, 8, offset);
            QTest::addRow("directory at %d, in the header", offset)
                << inHeader
                << QStringLiteral("the directory offset %1 points into the WAD's own header")
                       .arg(offset);
        }
        QByteArray overHeader = good;
        WriteU32At(overHeader, Record(good, one), 2);
        QTest::newRow("entry over the header")
            << overHeader << QStringLiteral("entry ONE (11): data at 2 overlaps the WAD's header");
        // Offsets are signed: a forged one is told as the WAD holds it.
        QByteArray negative = good;
        WriteU32At(negative, Record(good, one), static_cast<uint32_t>(-100));
        QTest::newRow("entry at -100")
            << negative << QStringLiteral("entry ONE (11): data at -100 overlaps the WAD's header");
        QByteArray pastEnd = good;
        WriteU32At(pastEnd, Record(good, two) + 4, 0x70000000u);
        QTest::newRow("entry past the end")
            << pastEnd << QStringLiteral("entry TWO (12): data at");
        QByteArray cut = good.left(good.size() - 20);
        QTest::newRow("directory past the end")
            << cut << QStringLiteral("the directory of 13 entries");
        QByteArray overlapping = good;
        WriteU32At(overlapping, Record(good, two), ReadU32(good, Record(good, one)) + 50);
        QTest::newRow("entries overlapping each other") << overlapping << QString();
    }

    void refusedByEveryReader()
    {
        QFETCH(QByteArray, wad);
        QFETCH(QString, fault);
        QTemporaryDir work;
        QDir dir(work.path());
        QVERIFY(dir.mkpath(QStringLiteral("data/levels")));
        QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("LIAR.WAD")), wad));
        QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("TARGET.WAD")), GoodWad()));
        // The same WAD as a level of a build.
        QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("data/levels/MAP01.WAD")), wad));
        QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("data/wadinfo.txt")),
                              "[LEVELS]\r\nMAP01\r\n"));
        const QStringList global{QStringLiteral("-dir"), dir.filePath(QStringLiteral("data"))};
        const QString liar = dir.filePath(QStringLiteral("LIAR.WAD"));
        const QList<QStringList> operations{
            {QStringLiteral("-wadir"), liar},
            {QStringLiteral("-check"), liar},
            {QStringLiteral("-unused"), liar},
            {QStringLiteral("-extract"), liar},
            {QStringLiteral("-join"), dir.filePath(QStringLiteral("TARGET.WAD")), liar},
            {QStringLiteral("-make"), dir.filePath(QStringLiteral("data/wadinfo.txt")),
             dir.filePath(QStringLiteral("NEW.WAD"))},
        };
        for (const QStringList& operation : operations) {
            const QMap<QString, QByteArray> before = Snapshot(work.path());
            const ZarvonRun run = RunZarvon(work.path(), global + operation);
            const QString what = operation.first();
            if (fault.isEmpty()) {
                QVERIFY2(run.exitCode == 0 || what == QLatin1String("-check"),
                         qPrintable(what + QLatin1Char(' ') + run.errorText()));
                QVERIFY2(!run.errorText().contains(QLatin1String("Error:")) ||
                             what == QLatin1String("-check"),
                         qPrintable(what + QLatin1Char(' ') + run.errorText()));
                continue;
            }
            QVERIFY2(run.exitCode == 1, qPrintable(what));
            // The build names the level's file, the others the WAD they read.
            const QString wadName = what == QLatin1String("-make") ? QStringLiteral("MAP01.WAD")
                                                                   : QStringLiteral("LIAR.WAD");
            bool named = false;
            for (const QString& line : run.errors)
                named = named || (line.startsWith(QLatin1String("Error: *** ")) &&
                                  line.contains(wadName) && line.contains(fault));
            QVERIFY2(named, qPrintable(what + QLatin1Char(' ') + run.errorText()));
            QMap<QString, QByteArray> after = Snapshot(work.path());
            after.remove(QStringLiteral("output.txt"));
            after.remove(QStringLiteral("error.txt"));
            QMap<QString, QByteArray> old = before;
            old.remove(QStringLiteral("output.txt"));
            old.remove(QStringLiteral("error.txt"));
            QVERIFY2(after == old, qPrintable(what + QStringLiteral(": files changed")));
        }
    }
};

QTEST_GUILESS_MAIN(TestLyingDirectory)
#include "tst_LyingDirectory.moc"
