// The creation-directive file: the numbers of its words, rows written and
// split back, and the whole file as the tool reads it.

#include "../common/TestFiles.h"
#include "shared/directive/DirectiveFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace winzarv;
using namespace winzarv::test;

// Feeds literal rows and small files to WordValue, ParseEntryLine, FormatEntryLine and
// ReadDirectiveFile and compares what comes back. Qt Test runs a slot once for each row of the
// slot with the same name ending in _data, so the column names and types of a table must match
// those its test fetches. The two round-trip tests format a row, parse it and compare the fields,
// one over a range of offsets, the other over the byte values a name can hold. The class has no
// members, so the slots share no state and can run alone or in any order.
class TestDirectiveFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wordValues_data();
    void wordValues();
    void splitRows_data();
    void splitRows();
    void everyWrittenOffsetReadsBack();
    void everyWrittenNameReadsBack();
    void readsWholeDocument();
};

// The number a word of a directive or texture definition line gives.
void TestDirectiveFile::wordValues_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("value");
    // A half moves away from zero on both sides: 2.5 gives 3 and the -2.5 below gives -3, where
    // adding 0.5 and rounding down would give -2.
    QTest::newRow("halves away from zero") << "2.5" << 3;
    QTest::newRow("negative half") << "-2.5" << -3;
    QTest::newRow("plus sign, fraction alone") << "+.5" << 1;
    QTest::newRow("leading blanks") << "  12" << 12;
    QTest::newRow("number then text") << "7x" << 7;
    // Reading stops at the first character that cannot continue a plain decimal, so the "e" ends
    // the number and the result is 1, not 1000.
    QTest::newRow("no exponent") << "1e3" << 1;
    QTest::newRow("text first") << "x7" << 0;
    QTest::newRow("sign alone") << "-" << 0;
    // U+0663 is the Arabic-Indic digit three. QChar::isDigit accepts it, so a reader built on that
    // would give 123 here.
    QTest::newRow("only ASCII digits count") << QString("12") + QChar(0x0663) << 12;
    // Four hundred nines lie beyond the largest double, about 1.8e308. The word must give the
    // ceiling 1000000000, which fits an int, and not 0 or an overflowed value.
    QTest::newRow("too large for a double") << QString(400, QLatin1Char('9')) << 1000000000;
    QTest::newRow("too small for a double") << "0." + QString(400, QLatin1Char('0')) + "1" << 0;
}

void TestDirectiveFile::wordValues()
{
    QFETCH(QString, word);
    QFETCH(int, value);
    QCOMPARE(WordValue(word), value);
}

void TestDirectiveFile::splitRows_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("repeat");
    QTest::newRow("full row") << "TITLEPIC   -5  120 = title.bmp *"
                              << "TITLEPIC" << -5 << 120 << "title.bmp" << true;
    // NoOffset keeps an offset that is not given apart from a written 0, which the second TROOA2A8
    // row expects back as 0. With no "=" part the file is the name.
    QTest::newRow("no offsets") << "E1M1     = E1M1"
                                << "E1M1" << NoOffset << NoOffset << "E1M1" << false;
    QTest::newRow("name only, file is the name")
        << "PLAYPAL "
        << "PLAYPAL" << NoOffset << NoOffset << "PLAYPAL" << false;
    QTest::newRow("repeat without file") << "NUKAGE2  *"
                                         << "NUKAGE2" << NoOffset << NoOffset << "NUKAGE2" << true;
    QTest::newRow("repeat with offsets") << "TROOA2A8    0    0 *"
                                         << "TROOA2A8" << 0 << 0 << "TROOA2A8" << true;
    // Offsets of any width: the fixed columns would read 1000 back as 100.
    QTest::newRow("1000 and 5") << "E1M1      1000    5"
                                << "E1M1" << 1000 << 5 << "E1M1" << false;
    QTest::newRow("-1000 and 12345") << "E1M1     -1000  12345 = F"
                                     << "E1M1" << -1000 << 12345 << "F" << false;
    // A single number is the x offset, and y stays NoOffset.
    QTest::newRow("x only") << "E1M1       10 = E1M1"
                            << "E1M1" << 10 << NoOffset << "E1M1" << false;
    QTest::newRow("longer name read whole") << "LONGNAME9    1    2 = F"
                                            << "LONGNAME9" << 1 << 2 << "F" << false;
    // The repeat mark has to be a word of its own. Here the star is part of the file name b*, so
    // repeat stays false.
    QTest::newRow("star glued to file is not a mark")
        << "A        = b*"
        << "A" << NoOffset << NoOffset << "b*" << false;
    // Four characters are too few for a row, and neither name nor file is set. The PLAYPAL row
    // above ends in a blank that brings it to 8.
    QTest::newRow("too short") << "E1M1"
                               << "" << NoOffset << NoOffset << "" << false;
    // Names that are not plain are quoted, byte for byte; -6666 is an offset.
    QTest::newRow("quoted name") << "\"A\\x20B\" -6666   12 = A_B *"
                                 << "A B" << -6666 << 12 << "A_B" << true;
    QTest::newRow("quoted star is a name, not a mark")
        << "\"*\"      = _"
        << "*" << NoOffset << NoOffset << "_" << false;
    QTest::newRow("quoted lower case and Latin-1, its own file")
        << "\"abc\\xDF\""
        << "abc\u00DF" << NoOffset << NoOffset << "abc\u00DF" << false;
}

void TestDirectiveFile::splitRows()
{
    QFETCH(QString, row);
    const DirectiveEntry e = ParseEntryLine(row);
    // QTEST takes the expected value from the named column of the current row. A failed comparison
    // returns from the slot, so the fields after it go unchecked.
    QTEST(e.name, "name");
    QTEST(e.x, "x");
    QTEST(e.y, "y");
    QTEST(e.file, "file");
    QTEST(e.repeat, "repeat");
}

// Every row FormatEntryLine writes reads back with the same fields, wide
// offsets included, and -999..999 keep the 4-column layout.
void TestDirectiveFile::everyWrittenOffsetReadsBack()
{
    QCOMPARE(FormatEntryLine("titlepic", 23, 56, "TITLEPIC", false),
             "TITLEPIC   23   56 = TITLEPIC");
    // 1234 does not fit 4 columns and its field widens, while -123 keeps the narrow one. An empty
    // file leaves out the "=" part, and the star follows the offsets directly.
    QCOMPARE(FormatEntryLine("a", 1234, -123, "", true), "A         1234 -123 *");
    QCOMPARE(FormatEntryLine("", 1, 2, "f", false), QString());
    // The range passes the edges -1000, -999, 999 and 1000 of the narrow layout. y is -v, so
    // swapped offsets would show, and even values of v carry the repeat mark.
    for (int v = -1200; v <= 1200; ++v) {
        const QString row = FormatEntryLine("TROOA1", v, -v, "IMP", v % 2 == 0);
        // The sample row has 24 characters. An even v adds a blank and a star, which makes 26.
        if (v >= -999 && v <= 999)
            QCOMPARE(row.size(),
                     QStringLiteral("TROOA1      0    0 = IMP").size() + (v % 2 == 0 ? 2 : 0));
        const DirectiveEntry e = ParseEntryLine(row);
        QCOMPARE(e.x, v);
        QCOMPARE(e.y, -v);
        QCOMPARE(e.file, "IMP");
        QCOMPARE(e.repeat, v % 2 == 0);
        // Formatting the parsed fields again must give the same text, so a row does not drift when
        // it is read and written repeatedly.
        QCOMPARE(FormatEntryLine(e.name, e.x, e.y, e.file, e.repeat), row);
    }
    // A name that would read back as something else is quoted; a plain one
    // is written as before.
    QCOMPARE(FormatEntryLine("[LUMPS]", NoOffset, NoOffset, "[LUMPS]", false), "\"[LUMPS]\"");
    // A bare "#" would start a comment when the row is read from a file, so it is written as \x23
    // inside quotes.
    QCOMPARE(FormatEntryLine("a#b", 1, 2, "A_B", true), "\"A\\x23B\"    1    2 = A_B *");
    // The last argument keeps the name's lower case. Such a name needs quotes, because an unquoted
    // one reads back in upper case.
    QCOMPARE(FormatEntryLine("abc", NoOffset, NoOffset, "ABC", false, true), "\"abc\"    = ABC");
    QCOMPARE(FormatEntryLine("D\u00DFRUNINI", NoOffset, NoOffset, "", false, true),
             "\"D\\xDFRUNINI\"");
    QCOMPARE(FormatEntryLine("d_runnin", NoOffset, NoOffset, "", false), "D_RUNNIN");
}

// Whatever byte a name holds, the row FormatEntryLine writes reads back as
// that name, in the directive file as in a list's row, without a fault; a
// name the reader refuses (a NUL) is written as no row at all.
void TestDirectiveFile::everyWrittenNameReadsBack()
{
    for (int byte = 0; byte < 256; ++byte) {
        // The byte stands between two letters so that a blank or a line end falls inside the name,
        // where trimming the row could not hide its loss.
        const QString name = QStringLiteral("A") + QChar(char16_t(byte)) + QStringLiteral("B");
        const QString row = FormatEntryLine(name, 3, 4, QString(), false, true);
        if (byte == 0) {
            QCOMPARE(row, QString());
            continue;
        }
        QCOMPARE(ParseEntryLine(row).name, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wadinfo.txt"));
        // toLatin1 turns the characters 0 to 255 into the bytes of the same value, so the file
        // holds exactly the row that was formatted.
        QVERIFY(WriteTestFile(path, "[LUMPS]\r\n" + row.toLatin1() + "\r\n"));
        DirectiveDocument document;
        QString error;
        QVERIFY2(ReadDirectiveFile(path, &document, &error), qPrintable(error));
        const DirectiveSection* lumps = document.section(QStringLiteral("LUMPS"));
        // The pointer is tested before its use, as section() gives null for a section that is
        // absent. One entry shows that a name with a CR or LF did not split its row in two.
        QVERIFY(lumps && lumps->entries.size() == 1);
        QCOMPARE(lumps->entries.first().name, name);
        QVERIFY2(lumps->faults.isEmpty(), qPrintable(lumps->faults.join('\n')));
    }
}

void TestDirectiveFile::readsWholeDocument()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Wadinfo.txt");
    QVERIFY(WriteTestFile(
        file, "before = x\n[levels]\ne1m1 = mymap\n\n[Sprites] # c\ntrooa1 1 2\ntrooa2a8 *\n"
              "[LEVELS]\ne1m2\n"));
    DirectiveDocument doc;
    QString error;
    // The name is found without regard to case.
    QVERIFY(ReadDirectiveFile(dir.filePath("WADINFO.TXT"), &doc, &error));
    // Three headers give two sections, because [levels] and [LEVELS] are one. The line before the
    // first header makes no section.
    QCOMPARE(doc.sections.size(), 2);
    const DirectiveSection* levels = doc.section("levels");
    QVERIFY(levels);
    QCOMPARE(levels->entries.size(), 2);
    QCOMPARE(levels->entries[0].file, "mymap");
    QCOMPARE(levels->entries[1].name, "E1M2");
    QCOMPARE(levels->lineNumbers, (QList<int>{3, 9}));
    const DirectiveSection* sprites = doc.section("SPRITES");
    QVERIFY(sprites);
    QCOMPARE(sprites->entries[0].x, 1);
    QVERIFY(sprites->entries[1].repeat);
    QVERIFY(!doc.section("LUMPS"));
    // A missing file is a failure here and sets a reason, whereas SectionDocument::read returns
    // true for one.
    QVERIFY(!ReadDirectiveFile(dir.filePath("none.txt"), &doc, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestDirectiveFile)
#include "tst_DirectiveFile.moc"
