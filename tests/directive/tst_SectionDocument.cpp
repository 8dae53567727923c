// One section of a directive file as the editors edit it: what is written
// back when entries are added, removed, moved or changed, and that every
// other line stays as it was.

#include "../common/TestFiles.h"
#include "../common/WriteFault.h"
#include "shared/directive/SectionDocument.h"
#include "shared/directive/SectionModel.h"

#include <memory>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// New lines are the fixed-column rows: a name is padded to 8 columns.
// The changes a test makes to the entries, one a word: "+NAME" adds an entry
// at the end, "-N" removes entry N, "N>M" moves entry N to M, "xN" gives
// entry N the X offset 5. A step that names no entry there is (a typing
// error in a table) fails the test, naming the step; the entries are then
// as the steps before it left them.
QList<SectionEntry> Edited(SectionDocument& document, const QString& steps)
{
    // The steps change this copy. The result reaches the document only when the caller passes it
    // to compose or save.
    QList<SectionEntry> entries = document.entries();
    // Gives -1 for a text that is no number or no index of the list. The list is captured by
    // reference, so the check uses its size after the steps already done: with 3 entries "2" gives
    // 2, and "3" or an empty text gives -1.
    const auto row = [&entries](const QString& number) {
        bool ok = false;
        const int n = number.toInt(&ok);
        return ok && n >= 0 && n < entries.size() ? n : -1;
    };
    // Steps run from left to right, and their numbers count in the list as it then is: "-0 x1" on
    // a, b, c removes a and then changes c, not b. An empty text has no steps and leaves the
    // entries alone.
    for (const QString& step : steps.split(' ', Qt::SkipEmptyParts)) {
        // This is tested first, so the rest of the word is a name whatever it holds, such as the
        // brackets of "+[A]".
        if (step.startsWith('+')) {
            SectionEntry entry;
            entry.name = step.mid(1);
            // The id is asked of the document, so this helper need not know which ids the other
            // entries carry.
            entry.id = document.newId();
            entries.append(entry);
            continue;
        }
        const QStringList rows = step.split('>');
        // A word with none of the three prefixes is taken for a move. A typing error such as "foo"
        // therefore ends in the check below, as it gives no row number.
        const bool move = !step.startsWith('-') && !step.startsWith('x');
        const int from = row(move ? rows.value(0) : step.mid(1));
        // value(1) gives an empty text when there is no second part, which row turns into -1. The
        // other steps have no target and get 0, so that the check lets them pass.
        const int to = move ? row(rows.value(1)) : 0;
        if (from < 0 || to < 0 || (move && rows.size() != 2)) {
            // qFail records the failure but does not leave this function, hence the return after
            // it. The calling test goes on with the entries it gets, and is still reported as
            // failed.
            QTest::qFail(qPrintable(QStringLiteral("the step \"%1\" names no entry: there are %2")
                                        .arg(step, QString::number(entries.size()))),
                         __FILE__, __LINE__);
            return entries;
        }
        if (step.startsWith('-')) {
            entries.removeAt(from);
        } else if (step.startsWith('x')) {
            // The two assignments belong together. An entry that still has its raw text is written
            // back as it stood in the file, so the new offset would be lost if raw were not
            // emptied.
            entries[from].x = 5;
            entries[from].raw.clear();
        } else {
            // The entry ends up at index `to` and the others close up: "2>0" on A, b, C gives C,
            // A, b.
            entries.move(from, to);
        }
    }
    return entries;
}

// The entries' rows in a form.
QStringList Rows(const QList<SectionEntry>& entries, RowForm form = RowForm::Full)
{
    QStringList rows;
    for (const SectionEntry& entry : entries)
        rows.append(RowText(entry, form));
    return rows;
}

} // namespace

// Lets the test tables hold a RowForm in a column. The macro has to stand outside all namespaces,
// with the type's full name.
Q_DECLARE_METATYPE(winzarv::RowForm)

class TestSectionDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesReadAsEntries_data();
    void linesReadAsEntries();
    void readFindsSectionOrNot_data();
    void readFindsSectionOrNot();
    void compose_data();
    void compose();
    void savedTwiceKeepsTrackOfTheLines();
    void saveReplacesBackupWhateverItsCase();
    void missingOrOtherFileIsNotWritten();
    void failedSaveKeepsFile_data();
    void failedSaveKeepsFile();
};

// One line of a section read as an entry, shown as a row of each form.
void TestSectionDocument::linesReadAsEntries_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<RowForm>("form");
    QTest::addColumn<QStringList>("rows");
    // This line has every part a row can show, so the four rows that use it differ by their form
    // alone: NoOffsets drops the two numbers, NameAndFile the star as well, and NameOnly also the
    // file. The comment appears in none of them.
    const QString titlepic = QStringLiteral("titlepic -5 120 = title.bmp *  # picture");
    QTest::newRow("full") << titlepic << RowForm::Full
                          << QStringList{"TITLEPIC   -5  120 = title.bmp *"};
    QTest::newRow("no offsets") << titlepic << RowForm::NoOffsets
                                << QStringList{"TITLEPIC = title.bmp *"};
    QTest::newRow("name and file")
        << titlepic << RowForm::NameAndFile << QStringList{"TITLEPIC = title.bmp"};
    QTest::newRow("name only") << titlepic << RowForm::NameOnly << QStringList{"TITLEPIC"};
    // The padding to 8 columns also applies when nothing follows the name, so MAP01 comes with
    // three blanks.
    QTest::newRow("short name padded") << "map01" << RowForm::NameOnly << QStringList{"MAP01   "};
    QTest::newRow("semicolon comment, file defaults")
        << "e1m1 ; start" << RowForm::NameAndFile << QStringList{"E1M1     = E1M1"};
    // A repeat entry without a file shows no "=" part, unlike the e1m1 row above, where the
    // missing file is shown as the name.
    QTest::newRow("repeat naming no file shows none")
        << "nukage2 *" << RowForm::NoOffsets << QStringList{"NUKAGE2  *"};
    // "=b*" is one word, so it is neither an equals sign nor a repeat mark. It stands after both
    // offsets, where it is ignored, and the file falls back to the name A.
    QTest::newRow("= and * glued to words")
        << "a 1 2 =b*" << RowForm::Full << QStringList{"A           1    2 = A"};
    // Here the glued word stands in the place of the x offset. It does not start with a number and
    // reads as 0, y stays unset, and the file is again the name.
    QTest::newRow("glued file") << "a =b" << RowForm::Full << QStringList{"A           0 = A"};
    QTest::newRow("only a comment") << "   # nothing" << RowForm::Full << QStringList{};
    QTest::newRow("blanks and tabs") << " \t \t " << RowForm::Full << QStringList{};
    QTest::newRow("one number") << "E1M1 10" << RowForm::Full
                                << QStringList{"E1M1       10 = E1M1"};
    QTest::newRow("tabs separate")
        << "trooa1\t33\t58\t=\ttroo" << RowForm::Full << QStringList{"TROOA1     33   58 = troo"};
    QTest::newRow("not a number reads 0, fraction rounds")
        << "x abc 2.6" << RowForm::Full << QStringList{"X           0    3 = X"};
    // The words between y and the "=" are dropped, but the "=" is still found and f is the file.
    QTest::newRow("words beyond the third ignored")
        << "x 1 2 3 4 = f" << RowForm::Full << QStringList{"X           1    2 = f"};
    QTest::newRow("wide offsets") << "e1m1 1000 -1000" << RowForm::Full
                                  << QStringList{"E1M1      1000 -1000 = E1M1"};
    // Values outside the range are set to its nearest end, not wrapped: 99999 would wrap to
    // -31073.
    QTest::newRow("offsets limited to 16 bits")
        << "e1m1 99999 -99999" << RowForm::Full << QStringList{"E1M1      32767 -32768 = E1M1"};
    // Their rows would read back as section headers once saved.
    QTest::newRow("indented bracket name is no entry")
        << " [x]" << RowForm::NameOnly << QStringList{};
    QTest::newRow("bracket name with a late close") << "[]A" << RowForm::Full << QStringList{};
}

void TestSectionDocument::linesReadAsEntries()
{
    QFETCH(QString, line);
    QFETCH(RowForm, form);
    QTemporaryDir dir;
    const QString file = dir.filePath("wadinfo.txt");
    // The section [T] follows the line, so a reader that ran past the end of [S] would show an
    // extra row OTHER.
    QVERIFY(WriteTestFile(file, "[S]\r\n" + line.toUtf8() + "\r\n[T]\r\nother\r\n"));
    SectionDocument document;
    QVERIFY(document.read(file, "S", nullptr));
    QVERIFY(document.fileRead());
    QVERIFY(document.found());
    QTEST(Rows(document.entries(), form), "rows");
}

void TestSectionDocument::readFindsSectionOrNot_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QStringList>("rows");
    // An absent section is no failure: read still returns true, and only found() tells of it.
    QTest::newRow("absent") << QByteArray("[LUMPS]\r\nplaypal\r\n") << false << QStringList{};
    QTest::newRow("header in lower case, with blanks")
        << QByteArray("[ graphics ]\r\ntitlepic\r\n") << true << QStringList{"TITLEPIC = TITLEPIC"};
    // The section is found although it has no entries, which sets it apart from the absent one.
    // Blank lines and comments give no rows.
    QTest::newRow("empty section")
        << QByteArray("[GRAPHICS]\r\n\r\n# none\r\n[LUMPS]\r\nx\r\n") << true << QStringList{};
    QTest::newRow("header with comment, LF lines")
        << QByteArray("[GRAPHICS] # pictures\nhelp1\n[LUMPS] ; next\nplaypal\n") << true
        << QStringList{"HELP1    = HELP1"};
    // No blank stands before the comment. If this were not taken as a header, playpal would show
    // up as an entry of GRAPHICS.
    QTest::newRow("ends at a header with text after it")
        << QByteArray("[GRAPHICS]\r\nhelp1 1 2\r\n[LUMPS]# c\r\nplaypal\r\n") << true
        << QStringList{"HELP1       1    2 = HELP1"};
    QTest::newRow("every block of a section written thrice, in file order")
        << QByteArray("[GRAPHICS]\r\nhelp1\r\n[LUMPS]\r\nplaypal\r\n[GRAPHICS] # more\r\n"
                      "help2 3 4\r\n[graphics]\r\nother\r\n")
        << true
        << QStringList{"HELP1    = HELP1", "HELP2       3    4 = HELP2", "OTHER    = OTHER"};
    // "[]x" ends no section, and is no entry either: saved, its row would.
    QTest::newRow("'[]' is not a header") << QByteArray("[GRAPHICS]\r\n[]x 1\r\nhelp1\r\n") << true
                                          << QStringList{"HELP1    = HELP1"};
    QTest::newRow("a CR ending the file ends the last line")
        << QByteArray("[GRAPHICS]\nhelp1\r") << true << QStringList{"HELP1    = HELP1"};
    // The last line consists of the CR alone and counts as blank, so no entry with an empty name
    // appears.
    QTest::newRow("a CR alone ending the file is no entry")
        << QByteArray("[GRAPHICS]\nhelp1\n\r") << true << QStringList{"HELP1    = HELP1"};
    // The whole name in the brackets is compared, so GRAPHICS does not match as the start of
    // GRAPHICSX.
    QTest::newRow("a longer name is another section")
        << QByteArray("[GRAPHICSX]\r\nhelp1\r\n") << false << QStringList{};
}

void TestSectionDocument::readFindsSectionOrNot()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString file = dir.filePath("wadinfo.txt");
    QVERIFY(WriteTestFile(file, content));
    SectionDocument document;
    QVERIFY(document.read(file, "GRAPHICS", nullptr));
    QTEST(document.found(), "found");
    QTEST(Rows(document.entries()), "rows");
}

void TestSectionDocument::compose_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QByteArray>("expected");
    // A file whose lines differ from what the formatter would write: a comment above the section
    // and one on its header, a quoted name, lower case, and a comment after an entry. Rewriting an
    // untouched line would show in the result. The entries of LUMPS are 0 "abc", 1 DEHACKED and 2
    // info.
    const QByteArray odd = "# mine\r\n[LUMPS] ; x\r\n\"abc\"\r\nDEHACKED = DEHACKED~2   # 2nd\r\n"
                           "info\r\n[FLATS]\r\nf1\r\n";
    QTest::newRow("nothing changed") << odd << "LUMPS"
                                     << "" << odd;
    // F1 has no line end, so one is written before the new header, which would otherwise run on
    // from F1. It is CR LF, like the line above.
    QTest::newRow("a section missing is added at the end")
        << QByteArray("[FLATS]\r\nF1") << "LUMPS"
        << "+NEW" << QByteArray("[FLATS]\r\nF1\r\n[LUMPS]\r\nNEW     \r\n");
    // The new entry goes after the last entry of its section and before the next header, not at
    // the end of the file.
    QTest::newRow("lines ending in LF get LF")
        << QByteArray("[LUMPS]\nA\n[FLATS]\n") << "LUMPS"
        << "+NEW" << QByteArray("[LUMPS]\nA\nNEW     \n[FLATS]\n");
    // The lone CR is replaced by LF, the line end used in the rest of the file, so that A and the
    // new row stay apart.
    QTest::newRow("a CR ending the file is followed by a whole line end")
        << QByteArray("[S]\nA\r") << "S"
        << "+NEW" << QByteArray("[S]\nA\nNEW     \n");
    // With no entry to follow, the new row goes directly below the header, ahead of the comment.
    QTest::newRow("an empty section takes the entry after its header")
        << QByteArray("[LUMPS]\n# none yet\n[FLATS]\n") << "LUMPS"
        << "+NEW" << QByteArray("[LUMPS]\nNEW     \n# none yet\n[FLATS]\n");
    QTest::newRow("removed: its line alone goes")
        << odd << "LUMPS"
        << "-1" << QByteArray("# mine\r\n[LUMPS] ; x\r\n\"abc\"\r\ninfo\r\n[FLATS]\r\nf1\r\n");
    // Only the changed entry is formatted anew. It gets the x offset 5 and no y, and keeps its
    // comment together with the three blanks before it.
    QTest::newRow("changed: formatted with its comment")
        << odd << "LUMPS"
        << "x1"
        << QByteArray("# mine\r\n[LUMPS] ; x\r\n\"abc\"\r\nDEHACKED    5 = DEHACKED~2   # 2nd\r\n"
                      "info\r\n[FLATS]\r\nf1\r\n");
    QTest::newRow("moved up, as it was written") << QByteArray("[S]\nA\nb 1\nC\n") << "S"
                                                 << "2>0" << QByteArray("[S]\nC\nA\nb 1\n");
    // Entries are numbered through both blocks, A as 0 and B as 1. B moves into the first block to
    // stand before A, and the second header stays although no entry is left under it.
    QTest::newRow("moved across the blocks of a section")
        << QByteArray("[S]\nA\n[T]\nx\n[S]\nB\n") << "S"
        << "1>0" << QByteArray("[S]\nB\nA\n[T]\nx\n[S]\n");
    // The new row follows B, the last entry of the last block, and the blank line that ends the
    // file stays behind it.
    QTest::newRow("added after the last block of a section")
        << QByteArray("[s]\nA\n[T]\nx\n[ S ] # more\nB\n\n") << "S"
        << "+NEW" << QByteArray("[s]\nA\n[T]\nx\n[ S ] # more\nB\nNEW     \n\n");
    // Without quotes the row would read back as the header of a section A. The quotes count in the
    // width: 5 characters and 3 blanks make 8.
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
    // compose returns the bytes that a save would write and needs no second file, so the table can
    // compare them directly.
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
    // Taken before the first save, so that the last save below can bring back line a, which the
    // first one removes.
    const QList<SectionEntry> original = document.entries();
    QString error;
    // Step "-0" removes a, so "x1" then means c. Line b is not touched and keeps its lower case
    // and its comment.
    QVERIFY2(document.save(Edited(document, "-0 x1"), &error), qPrintable(error));
    QCOMPARE(ReadTestFile(file), QByteArray("[S]\r\nb ; b\r\nC           5\r\n[T]\r\n"));
    QCOMPARE(ReadTestFile(dir.filePath("WADINFO.bak")), content);
    // The numbers now refer to the saved entries b and C: "1>0" puts C first and "+D" goes to the
    // end. Lines counted as in the first file would give a wrong result here.
    QVERIFY(document.save(Edited(document, "1>0 +D"), &error));
    QCOMPARE(ReadTestFile(file),
             QByteArray("[S]\r\nC           5\r\nb ; b\r\nD       \r\n[T]\r\n"));
    // The old list includes an entry no longer in the file and lacks D. The raw text in its
    // entries restores a, b and c exactly as first written.
    QVERIFY(document.save(original, &error));
    QCOMPARE(ReadTestFile(file), content);
}

// The backup holds the file as it was before each save; an older one,
// whatever the case of its name, is replaced, and no other file is left.
// A section in two blocks is saved in them and read back whole.
void TestSectionDocument::saveReplacesBackupWhateverItsCase()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("WADINFO.TXT");
    const QByteArray content = "[SPRITES]\r\ntrooa1 1 2\r\n[FLATS]\r\nf\r\n[SPRITES]\r\npossa1\r\n";
    QVERIFY(WriteTestFile(file, content));
    QVERIFY(WriteTestFile(dir.filePath("wadinfo.bak"), "an older backup"));
    SectionDocument document;
    QVERIFY(document.read(file, "SPRITES", nullptr));
    QString error;
    // Entry 1 is possa1 in the second block, so the change and the added TROOB1 both land there,
    // and the first block stays as written.
    const QList<SectionEntry> saved = Edited(document, "x1 +TROOB1");
    QVERIFY2(document.save(saved, &error), qPrintable(error));
    const QByteArray once = ReadTestFile(file);
    QCOMPARE(once, QByteArray("[SPRITES]\r\ntrooa1 1 2\r\n[FLATS]\r\nf\r\n[SPRITES]\r\n"
                              "POSSA1      5\r\nTROOB1  \r\n"));
    // Two names in all: no WADINFO.bak has appeared beside the older backup, and no temporary file
    // is left. The sort ignores case so that the order does not depend on the capitals.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
             (QStringList{"wadinfo.bak", "WADINFO.TXT"}));
    QCOMPARE(ReadTestFile(dir.filePath("wadinfo.bak")), content);
    // A new document has only the file to go by. The lists are compared as rows because a changed
    // entry has an empty raw text, while the same entry read back from the file need not.
    SectionDocument again;
    QVERIFY(again.read(file, "SPRITES", nullptr));
    QCOMPARE(Rows(again.entries()), Rows(saved));
    // Saved again unchanged: the file stays, the backup is the file.
    QVERIFY(document.save(document.entries(), &error));
    QCOMPARE(ReadTestFile(file), once);
    // The content from before the first save is gone now: the backup goes back one save and no
    // further, even when that save changed nothing.
    QCOMPARE(ReadTestFile(dir.filePath("wadinfo.bak")), once);
}

// A missing file reads as empty; neither it nor a file whose name does not
// end in ".TXT" is written, and no backup is made.
void TestSectionDocument::missingOrOtherFileIsNotWritten()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("wadinfo.txt");
    const QString other = dir.filePath("wadinfo.dat");
    QVERIFY(WriteTestFile(other, "[S]\r\n"));
    for (const QString& file : {missing, other}) {
        SectionDocument document;
        QVERIFY(document.read(file, "S", nullptr));
        // fileRead tells a missing file from one that was read. read returns true for both, so a
        // caller has to ask.
        QCOMPARE(document.fileRead(), file == other);
        QCOMPARE(document.found(), file == other);
        QVERIFY(document.entries().isEmpty());
        bool skipped = false;
        // save returns true although it writes nothing, so the flag is the only sign that the new
        // entry did not reach a file.
        QVERIFY(document.save(Edited(document, "+A"), nullptr, &skipped));
        QVERIFY(skipped);
    }
    QCOMPARE(ReadTestFile(other), QByteArray("[S]\r\n"));
    // The added entry did not create the missing wadinfo.txt, and wadinfo.dat has no backup beside
    // it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"wadinfo.dat"});
}

// A save that cannot be written says why and leaves the directive file whole
// (and an older backup as it was when the backup failed); the document keeps
// its edits, and saves them once the fault is gone.
void TestSectionDocument::failedSaveKeepsFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("backupWritten");
    const QString denied = WriteFaultReason(WriteFault::ReadOnlyFile);
    const QString tooLarge = WriteFaultReason(WriteFault::FileSizeLimit);
    // The backup is made before the file is written, so it already has the current content when
    // the file refuses. The read-only rows need a user other than root, whom permission bits do
    // not hold back.
    QTest::newRow("read-only file") << "file" << denied << true;
    // No file can be created, renamed or removed in a read-only directory. The older backup is
    // expected to stay, although its own permissions would allow writing.
    QTest::newRow("read-only directory") << "directory" << denied << false;
    QTest::newRow("read-only backup") << "readonly-backup" << denied << false;
    // A directory has the name the backup needs, so no file can be written under it.
    QTest::newRow("backup name taken by a directory") << "backup-directory"
                                                      << "" << false;
    QTest::newRow("file-size limit on the backup") << "limit-backup" << tooLarge << false;
    // The backup (the file as it was) fits, the longer file does not.
    QTest::newRow("file-size limit on the file") << "limit-file" << tooLarge << true;
}

void TestSectionDocument::failedSaveKeepsFile()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    QFETCH(bool, backupWritten);
    QTemporaryDir dir;
    const QString file = dir.filePath("wadinfo.txt");
    const QByteArray before = "[LUMPS]\r\nplaypal\r\n";
    QVERIFY(WriteTestFile(file, before));
    const QString backup = dir.filePath("wadinfo.bak");
    if (how == "backup-directory")
        QVERIFY(QDir(dir.path()).mkdir("wadinfo.bak"));
    else
        QVERIFY(WriteTestFile(backup, "older"));
    SectionDocument document;
    QVERIFY(document.read(file, "LUMPS", nullptr));
    // The file grows from 18 bytes to 38, as the two padded names with their line ends take 10
    // bytes each. A limit of 18 therefore lets the backup through and stops the file, and a limit
    // of 8 stops the backup already.
    const QList<SectionEntry> edited = Edited(document, "+COLORMAP +ENDOOM");
    const QByteArray after = document.compose(edited);
    QString error;
    // Starts as true, so that the check for failure below can pass only by what save returns.
    bool saved = true;
    {
        // The kind of fault is chosen at run time and a scope cannot be copied, hence the pointer.
        // It stays null for "backup-directory". The end of this block lifts the fault before the
        // files are read back and saved again.
        std::unique_ptr<WriteFaultScope> fault;
        if (how == "file")
            fault = std::make_unique<WriteFaultScope>(WriteFault::ReadOnlyFile, file);
        else if (how == "directory")
            fault = std::make_unique<WriteFaultScope>(WriteFault::ReadOnlyDirectory, file);
        else if (how == "readonly-backup")
            fault = std::make_unique<WriteFaultScope>(WriteFault::ReadOnlyFile, backup);
        else if (how.startsWith("limit"))
            fault = std::make_unique<WriteFaultScope>(WriteFault::FileSizeLimit, file,
                                                      how == "limit-file" ? before.size() : 8);
        saved = document.save(edited, &error);
    }
    QVERIFY(!saved);
    // The message must name the file concerned. "wadinfo" fits both the directive file and its
    // backup, since either can be the one that failed.
    QVERIFY2(error.contains("wadinfo") && error.contains(reason), qPrintable(error));
    QCOMPARE(ReadTestFile(file), before);
    if (how != "backup-directory")
        QCOMPARE(ReadTestFile(backup), backupWritten ? before : QByteArray("older"));
    // Only files are counted: the directive file and the backup, or the first alone where a
    // directory has the backup's name. One more would be a temporary file left by the failed save.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), how == "backup-directory" ? 1 : 2);
    // This obstacle is not lifted with the block above, so a second save cannot be expected to
    // succeed.
    if (how == "backup-directory")
        return;
    // The same document and list are used again without a new read, so the failed save must not
    // have changed the document's view of the file.
    QVERIFY2(document.save(edited, &error), qPrintable(error));
    QCOMPARE(ReadTestFile(file), after);
    // The backup now has the content from before the edits in all the remaining cases, also where
    // the older one had survived the failed save.
    QCOMPARE(ReadTestFile(backup), before);
}

QTEST_MAIN(TestSectionDocument)
#include "tst_SectionDocument.moc"
