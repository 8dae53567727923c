// One section of a directive file as the editors edit it: what is written
// back when entries are added, removed, moved or changed, and that every
// other line stays as it was.

#include "../common/TestFiles.h"
#include "shared/directive/SectionDocument.h"

#include <QTemporaryDir>
#include <QTest>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// New lines are the fixed-column rows: a name is padded to 8 columns.
// The changes a test makes to the entries, one a word: "+NAME" adds an entry
// at the end, "-N" removes entry N, "N>M" moves entry N to M, "xN" gives
// entry N the X offset 5.
QList<SectionEntry> Edited(SectionDocument& document, const QString& steps)
{
    QList<SectionEntry> entries = document.entries();
    for (const QString& step : steps.split(' ', Qt::SkipEmptyParts)) {
        if (step.startsWith('+')) {
            SectionEntry entry;
            entry.name = step.mid(1);
            entry.id = document.newId();
            entries.append(entry);
        } else if (step.startsWith('-')) {
            entries.removeAt(step.mid(1).toInt());
        } else if (step.startsWith('x')) {
            SectionEntry& entry = entries[step.mid(1).toInt()];
            entry.x = 5;
            entry.raw.clear();
        } else {
            const QStringList rows = step.split('>');
            entries.move(rows[0].toInt(), rows[1].toInt());
        }
    }
    return entries;
}

} // namespace

class TestSectionDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void compose_data();
    void compose();
    void savedTwiceKeepsTrackOfTheLines();
    void missingFileReadsEmptyAndIsNotWritten();
};

void TestSectionDocument::compose_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray odd = "# mine\r\n[LUMPS] ; x\r\n\"abc\"\r\nDEHACKED = DEHACKED~2   # 2nd\r\n"
                           "info\r\n[FLATS]\r\nf1\r\n";
    QTest::newRow("nothing changed") << odd << "LUMPS"
                                     << "" << odd;
    QTest::newRow("a section missing is added at the end")
        << QByteArray("[FLATS]\r\nF1") << "LUMPS"
        << "+NEW" << QByteArray("[FLATS]\r\nF1\r\n[LUMPS]\r\nNEW     \r\n");
    QTest::newRow("lines ending in LF get LF")
        << QByteArray("[LUMPS]\nA\n[FLATS]\n") << "LUMPS"
        << "+NEW" << QByteArray("[LUMPS]\nA\nNEW     \n[FLATS]\n");
    QTest::newRow("an empty section takes the entry after its header")
        << QByteArray("[LUMPS]\n# none yet\n[FLATS]\n") << "LUMPS"
        << "+NEW" << QByteArray("[LUMPS]\nNEW     \n# none yet\n[FLATS]\n");
    QTest::newRow("removed: its line alone goes")
        << odd << "LUMPS"
        << "-1" << QByteArray("# mine\r\n[LUMPS] ; x\r\n\"abc\"\r\ninfo\r\n[FLATS]\r\nf1\r\n");
    QTest::newRow("changed: formatted with its comment")
        << odd << "LUMPS"
        << "x1"
        << QByteArray("# mine\r\n[LUMPS] ; x\r\n\"abc\"\r\nDEHACKED    5 = DEHACKED~2   # 2nd\r\n"
                      "info\r\n[FLATS]\r\nf1\r\n");
    QTest::newRow("moved up, as it was written") << QByteArray("[S]\nA\nb 1\nC\n") << "S"
                                                 << "2>0" << QByteArray("[S]\nC\nA\nb 1\n");
    QTest::newRow("moved across the blocks of a section")
        << QByteArray("[S]\nA\n[T]\nx\n[S]\nB\n") << "S"
        << "1>0" << QByteArray("[S]\nB\nA\n[T]\nx\n[S]\n");
    QTest::newRow("added after the last block of a section")
        << QByteArray("[s]\nA\n[T]\nx\n[ S ] # more\nB\n\n") << "S"
        << "+NEW" << QByteArray("[s]\nA\n[T]\nx\n[ S ] # more\nB\nNEW     \n\n");
    QTest::newRow("an odd name added is quoted") << QByteArray("[S]\n") << "S"
                                                 << "+[A]" << QByteArray("[S]\n\"[A]\"   \n");
}

void TestSectionDocument::compose()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, steps);
    QTemporaryDir dir;
    const QString file = dir.filePath("wadinfo.txt");
    QVERIFY(WriteTestFile(file, content));
    SectionDocument document;
    QString error;
    QVERIFY2(document.read(file, section, &error), qPrintable(error));
    QTEST(document.compose(Edited(document, steps)), "expected");
}

// After a save the document holds what was written: a second change and
// save start from it, and undoing both gives the first file back.
void TestSectionDocument::savedTwiceKeepsTrackOfTheLines()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("WADINFO.TXT");
    const QByteArray content = "[S]\r\na 1 2\r\nb ; b\r\nc\r\n[T]\r\n";
    QVERIFY(WriteTestFile(file, content));
    SectionDocument document;
    QVERIFY(document.read(file, "S", nullptr));
    const QList<SectionEntry> original = document.entries();
    QString error;
    QVERIFY2(document.save(Edited(document, "-0 x1"), &error), qPrintable(error));
    QCOMPARE(ReadTestFile(file), QByteArray("[S]\r\nb ; b\r\nC           5\r\n[T]\r\n"));
    QCOMPARE(ReadTestFile(dir.filePath("WADINFO.bak")), content);
    QVERIFY(document.save(Edited(document, "1>0 +D"), &error));
    QCOMPARE(ReadTestFile(file),
             QByteArray("[S]\r\nC           5\r\nb ; b\r\nD       \r\n[T]\r\n"));
    QVERIFY(document.save(original, &error));
    QCOMPARE(ReadTestFile(file), content);
}

void TestSectionDocument::missingFileReadsEmptyAndIsNotWritten()
{
    QTemporaryDir dir;
    SectionDocument document;
    QVERIFY(document.read(dir.filePath("wadinfo.txt"), "S", nullptr));
    QVERIFY(!document.fileRead() && !document.found() && document.entries().isEmpty());
    bool skipped = false;
    QVERIFY(document.save(Edited(document, "+A"), nullptr, &skipped));
    QVERIFY(skipped);
    QVERIFY(!QFile::exists(dir.filePath("wadinfo.txt")));
}

QTEST_MAIN(TestSectionDocument)
#include "tst_SectionDocument.moc"
