// The creation-directive file: entry lines read into rows for each editor
// mode, rows split back, and sections written through a backup.

#include "../common/TestFiles.h"
#include "shared/directive/DirectiveFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace winzarv;
using namespace winzarv::test;

class TestDirectiveFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wordValues_data();
    void wordValues();
    void rowsFromLines_data();
    void rowsFromLines();
    void splitRows_data();
    void splitRows();
    void everyWrittenOffsetReadsBack();
    void loadFindsSectionOrNot_data();
    void loadFindsSectionOrNot();
    void saveSection_data();
    void saveSection();
    void saveKeepsBackupAndIsStable();
    void saveSkipsMissingOrWrongName();
    void failedSaveKeepsFile_data();
    void failedSaveKeepsFile();
    void readsWholeDocument();
};

// The number a word of a directive or texture definition line gives.
void TestDirectiveFile::wordValues_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("value");
    QTest::newRow("halves away from zero") << "2.5" << 3;
    QTest::newRow("negative half") << "-2.5" << -3;
    QTest::newRow("plus sign, fraction alone") << "+.5" << 1;
    QTest::newRow("leading blanks") << "  12" << 12;
    QTest::newRow("number then text") << "7x" << 7;
    QTest::newRow("no exponent") << "1e3" << 1;
    QTest::newRow("text first") << "x7" << 0;
    QTest::newRow("sign alone") << "-" << 0;
    QTest::newRow("only ASCII digits count") << QString("12") + QChar(0x0663) << 12;
    QTest::newRow("too large for a double") << QString(400, QLatin1Char('9')) << 1000000000;
    QTest::newRow("too small for a double") << "0." + QString(400, QLatin1Char('0')) + "1" << 0;
}

void TestDirectiveFile::wordValues()
{
    QFETCH(QString, word);
    QFETCH(int, value);
    QCOMPARE(WordValue(word), value);
}

// One line of a section read with LoadSectionRows in each mode.
void TestDirectiveFile::rowsFromLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("rows");
    const QString titlepic = QStringLiteral("titlepic -5 120 = title.bmp *  # picture");
    QTest::newRow("full") << titlepic << 0 << QStringList{"TITLEPIC   -5  120 = title.bmp *"};
    QTest::newRow("flats") << titlepic << 1 << QStringList{"TITLEPIC = title.bmp *"};
    QTest::newRow("name and file") << titlepic << 5 << QStringList{"TITLEPIC = title.bmp"};
    QTest::newRow("name only") << titlepic << 7 << QStringList{"TITLEPIC"};
    QTest::newRow("other mode is full")
        << titlepic << 3 << QStringList{"TITLEPIC   -5  120 = title.bmp *"};
    QTest::newRow("short name padded") << "map01" << 7 << QStringList{"MAP01   "};
    QTest::newRow("semicolon comment, file defaults")
        << "e1m1 ; start" << 5 << QStringList{"E1M1     = E1M1"};
    QTest::newRow("= and * glued to words")
        << "a 1 2 =b*" << 0 << QStringList{"A           1    2 = A"};
    QTest::newRow("glued file") << "a =b" << 0 << QStringList{"A           0 = A"};
    QTest::newRow("only a comment") << "   # nothing" << 0 << QStringList{};
    QTest::newRow("blanks and tabs") << " \t \t " << 0 << QStringList{};
    QTest::newRow("one number") << "E1M1 10" << 0 << QStringList{"E1M1       10 = E1M1"};
    QTest::newRow("tabs separate")
        << "trooa1\t33\t58\t=\ttroo" << 0 << QStringList{"TROOA1     33   58 = troo"};
    QTest::newRow("not a number reads 0, fraction rounds")
        << "x abc 2.6" << 0 << QStringList{"X           0    3 = X"};
    QTest::newRow("words beyond the third ignored")
        << "x 1 2 3 4 = f" << 0 << QStringList{"X           1    2 = f"};
    QTest::newRow("wide offsets") << "e1m1 1000 -1000" << 0
                                  << QStringList{"E1M1      1000 -1000 = E1M1"};
    QTest::newRow("offsets limited to 16 bits")
        << "e1m1 99999 -99999" << 0 << QStringList{"E1M1      32767 -32768 = E1M1"};
    // Their rows would read back as section headers once saved.
    QTest::newRow("indented bracket name is no entry") << " [x]" << 7 << QStringList{};
    QTest::newRow("bracket name with a late close") << "[]A" << 0 << QStringList{};
}

void TestDirectiveFile::rowsFromLines()
{
    QFETCH(QString, line);
    QFETCH(int, mode);
    QFETCH(QStringList, rows);
    QTemporaryDir dir;
    const QString file = dir.filePath("wadinfo.txt");
    QVERIFY(WriteTestFile(file, "[S]\r\n" + line.toUtf8() + "\r\n[T]\r\nother\r\n"));
    const SectionRows read = LoadSectionRows(file, "S", mode);
    QVERIFY(read.fileRead);
    QVERIFY(read.found);
    QCOMPARE(read.rows, rows);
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
    QTest::newRow("x only") << "E1M1       10 = E1M1"
                            << "E1M1" << 10 << NoOffset << "E1M1" << false;
    QTest::newRow("longer name read whole") << "LONGNAME9    1    2 = F"
                                            << "LONGNAME9" << 1 << 2 << "F" << false;
    QTest::newRow("star glued to file is not a mark")
        << "A        = b*"
        << "A" << NoOffset << NoOffset << "b*" << false;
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
    QCOMPARE(FormatEntryLine("a", 1234, -123, "", true), "A         1234 -123 *");
    QCOMPARE(FormatEntryLine("", 1, 2, "f", false), QString());
    for (int v = -1200; v <= 1200; ++v) {
        const QString row = FormatEntryLine("TROOA1", v, -v, "IMP", v % 2 == 0);
        if (v >= -999 && v <= 999)
            QCOMPARE(row.size(),
                     QStringLiteral("TROOA1      0    0 = IMP").size() + (v % 2 == 0 ? 2 : 0));
        const DirectiveEntry e = ParseEntryLine(row);
        QCOMPARE(e.x, v);
        QCOMPARE(e.y, -v);
        QCOMPARE(e.file, "IMP");
        QCOMPARE(e.repeat, v % 2 == 0);
        QCOMPARE(FormatEntryLine(e.name, e.x, e.y, e.file, e.repeat), row);
    }
    // A name that would read back as something else is quoted; a plain one
    // is written as before.
    QCOMPARE(FormatEntryLine("[LUMPS]", NoOffset, NoOffset, "[LUMPS]", false), "\"[LUMPS]\"");
    QCOMPARE(FormatEntryLine("a#b", 1, 2, "A_B", true), "\"A\\x23B\"    1    2 = A_B *");
    QCOMPARE(FormatEntryLine("abc", NoOffset, NoOffset, "ABC", false, true), "\"abc\"    = ABC");
    QCOMPARE(FormatEntryLine("D\u00DFRUNINI", NoOffset, NoOffset, "", false, true),
             "\"D\\xDFRUNINI\"");
    QCOMPARE(FormatEntryLine("d_runnin", NoOffset, NoOffset, "", false), "D_RUNNIN");
}

void TestDirectiveFile::loadFindsSectionOrNot_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("absent") << QByteArray("[LUMPS]\r\nplaypal\r\n") << false << QStringList{};
    QTest::newRow("case matters") << QByteArray("[graphics]\r\ntitlepic\r\n") << false
                                  << QStringList{};
    QTest::newRow("empty section")
        << QByteArray("[GRAPHICS]\r\n\r\n# none\r\n[LUMPS]\r\nx\r\n") << true << QStringList{};
    QTest::newRow("header with comment, LF lines")
        << QByteArray("[GRAPHICS] # pictures\nhelp1\n[LUMPS] ; next\nplaypal\n") << true
        << QStringList{"HELP1    = HELP1"};
    QTest::newRow("ends at a header with text after it")
        << QByteArray("[GRAPHICS]\r\nhelp1 1 2\r\n[LUMPS]# c\r\nplaypal\r\n") << true
        << QStringList{"HELP1       1    2 = HELP1"};
    // "[]x" ends no section, and is no entry either: saved, its row would.
    QTest::newRow("every block of a section written twice, in file order")
        << QByteArray("[GRAPHICS]\r\nhelp1\r\n[LUMPS]\r\nplaypal\r\n[GRAPHICS] # more\r\n"
                      "help2 3 4\r\n[graphics]\r\nother\r\n")
        << true << QStringList{"HELP1    = HELP1", "HELP2       3    4 = HELP2"};
    QTest::newRow("'[]' is not a header") << QByteArray("[GRAPHICS]\r\n[]x 1\r\nhelp1\r\n") << true
                                          << QStringList{"HELP1    = HELP1"};
}

void TestDirectiveFile::loadFindsSectionOrNot()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString file = dir.filePath("wadinfo.txt");
    QVERIFY(WriteTestFile(file, content));
    const SectionRows read = LoadSectionRows(file, "GRAPHICS", 0);
    QTEST(read.found, "found");
    QTEST(read.rows, "rows");
}

// Files before and after saving [GRAPHICS] with two rows.
void TestDirectiveFile::saveSection_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    const QByteArray rows = "[GRAPHICS]\r\nHELP1       0    0 = MYHELP\r\nTITLEPIC *\r\n";
    QTest::newRow("moved to the end, others kept")
        << QByteArray("# made by hand\r\n[LEVELS]\r\ne1m1\r\n[GRAPHICS]\r\nold 1 2\r\n; "
                      "gone\r\n[LUMPS]\r\nplaypal\r\n")
        << "# made by hand\r\n[LEVELS]\r\ne1m1\r\n[LUMPS]\r\nplaypal\r\n" + rows;
    QTest::newRow("header with a comment is replaced")
        << QByteArray("[GRAPHICS] # pictures\r\nold\r\n[LUMPS]\r\nplaypal\r\n")
        << "[LUMPS]\r\nplaypal\r\n" + rows;
    QTest::newRow("next header with a comment ends the old section")
        << QByteArray("[GRAPHICS]\r\nold\r\n[LUMPS] # data\r\nplaypal\r\n")
        << "[LUMPS] # data\r\nplaypal\r\n" + rows;
    QTest::newRow("absent section appended, LF lines written CR LF")
        << QByteArray("[LUMPS]\nplaypal\n\n[FLATS]\nnukage1")
        << "[LUMPS]\r\nplaypal\r\n\r\n[FLATS]\r\nnukage1\r\n" + rows;
    QTest::newRow("lower-case section is another section")
        << QByteArray("[graphics]\r\nkept\r\n") << "[graphics]\r\nkept\r\n" + rows;
    QTest::newRow("written in two blocks: one block in place of the first")
        << QByteArray("[LEVELS]\r\ne1m1\r\n[GRAPHICS]\r\nold1\r\n[LUMPS]\r\nplaypal\r\n"
                      "[GRAPHICS] # more\r\nold2\r\n[FLATS]\r\nf\r\n")
        << "[LEVELS]\r\ne1m1\r\n" + rows + "[LUMPS]\r\nplaypal\r\n[FLATS]\r\nf\r\n";
    QTest::newRow("empty file") << QByteArray() << rows;
}

void TestDirectiveFile::saveSection()
{
    QFETCH(QByteArray, before);
    QTemporaryDir dir;
    const QString file = dir.filePath("wadinfo.txt");
    QVERIFY(WriteTestFile(file, before));
    QString error;
    bool skipped = true;
    QVERIFY(SaveSectionRows(file, "GRAPHICS", {"HELP1       0    0 = MYHELP", "TITLEPIC *"}, &error,
                            &skipped));
    QVERIFY(!skipped);
    QVERIFY(error.isEmpty());
    QTEST(ReadTestFile(file), "after");
    QCOMPARE(ReadTestFile(dir.filePath("wadinfo.bak")), before);
    // What was saved loads back as the rows saved.
    const SectionRows read = LoadSectionRows(file, "GRAPHICS", 0);
    QCOMPARE(read.rows, (QStringList{"HELP1       0    0 = MYHELP", "TITLEPIC = TITLEPIC *"}));
}

void TestDirectiveFile::saveKeepsBackupAndIsStable()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("WADINFO.TXT");
    QVERIFY(WriteTestFile(file, "[SPRITES]\r\ntrooa1 1 2\r\n[FLATS]\r\nf\r\n"));
    QVERIFY(WriteTestFile(dir.filePath("wadinfo.bak"), "an older backup"));
    QString error;
    QVERIFY(SaveSectionRows(file, "SPRITES", {"TROOA1      3    4 = TROOA1"}, &error));
    const QByteArray once = ReadTestFile(file);
    // The older backup, whatever the case of its name, is replaced.
    QCOMPARE(ReadTestFile(dir.filePath("wadinfo.bak")),
             QByteArray("[SPRITES]\r\ntrooa1 1 2\r\n[FLATS]\r\nf\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    QVERIFY(SaveSectionRows(file, "SPRITES", {"TROOA1      3    4 = TROOA1"}, &error));
    QCOMPARE(ReadTestFile(file), once);
    QCOMPARE(ReadTestFile(dir.filePath("wadinfo.bak")), once);
}

void TestDirectiveFile::saveSkipsMissingOrWrongName()
{
    QTemporaryDir dir;
    const QString other = dir.filePath("wadinfo.dat");
    QVERIFY(WriteTestFile(other, "[LUMPS]\r\n"));
    for (const QString& file : {dir.filePath("missing.txt"), other}) {
        bool skipped = false;
        QString error;
        QVERIFY(SaveSectionRows(file, "LUMPS", {"PLAYPAL "}, &error, &skipped));
        QVERIFY(skipped);
    }
    QCOMPARE(ReadTestFile(other), QByteArray("[LUMPS]\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"wadinfo.dat"});
    const SectionRows missing = LoadSectionRows(dir.filePath("missing.txt"), "LUMPS", 7);
    QVERIFY(!missing.fileRead);
    QVERIFY(!missing.found);
}

// A save that cannot be written keeps the directive file (and an existing
// backup) as they were and says why.
void TestDirectiveFile::failedSaveKeepsFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only file") << "file";
    QTest::newRow("read-only directory") << "directory";
    QTest::newRow("backup name taken by a directory") << "backup";
    QTest::newRow("read-only backup") << "readonly-backup";
}

void TestDirectiveFile::failedSaveKeepsFile()
{
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString file = dir.filePath("wadinfo.txt");
    const QByteArray before = "[LUMPS]\r\nplaypal\r\n";
    QVERIFY(WriteTestFile(file, before));
    const QString backup = dir.filePath("wadinfo.bak");
    if (how == "backup") {
        QVERIFY(QDir(dir.path()).mkdir("wadinfo.bak"));
    } else {
        QVERIFY(WriteTestFile(backup, "older"));
    }
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                          QFileDevice::ReadOther;
    if (how == "file")
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    if (how == "readonly-backup")
        QVERIFY(QFile::setPermissions(backup, QFileDevice::ReadOwner));
    if (how == "directory")
        QVERIFY(QFile::setPermissions(dir.path(), readOnly));
    QString error;
    const bool saved = SaveSectionRows(file, "LUMPS", {"COLORMAP"}, &error);
    QFile::setPermissions(dir.path(), readOnly | QFileDevice::WriteOwner);
    QVERIFY(!saved);
    QVERIFY2(error.contains("wadinfo"), qPrintable(error));
    QCOMPARE(ReadTestFile(file), before);
    if (how != "backup" && how != "file")
        QCOMPARE(ReadTestFile(backup), QByteArray("older"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), how == "backup" ? 1 : 2);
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
    QVERIFY(!ReadDirectiveFile(dir.filePath("none.txt"), &doc, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestDirectiveFile)
#include "tst_DirectiveFile.moc"
