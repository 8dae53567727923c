// The section editors write, replace and delete only files of their own:
// Replace... never writes over another entry's file and its undo gives back
// every file it wrote; a row the build refuses (a file outside the data
// directory, a name with a NUL) is shown so and keeps its line and its file;
// lines ended by CR alone read as lines.

#include "../common/PersonInput.h"
#include "EditorActions.h"
#include "EditorFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QUndoStack>

using namespace winzarv;
using namespace winzarv::testing;

namespace {

// Replace... on the row, as the user picks it by its key with the list
// focused; the chooser answers `chosen`.
void ReplaceByKey(EditorFixture& f, SectionEditor* editor, const QString& listName, int row,
                  const QString& chosen)
{
    auto* list = Child<QListView>(editor, listName);
    person::ClickRow(list, list->model()->index(row, 0));
    list->setFocus();
    f.chooser().queueResult(chosen);
    person::Press(Qt::Key_R, Qt::ControlModifier);
}

QString RowShown(SectionEditor* editor, int row, int role = Qt::DisplayRole)
{
    return editor->model()->index(row).data(role).toString();
}

} // namespace

class TestEditorOwnFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // HELLO keeps its data in HELLO.LMP, NEWONE in NEWONE.LMP. A file named
    // HELLO.LMP chosen for NEWONE goes to HELLO~2.LMP (HELLO~3 when a file of
    // that name lies there already); the same name as the row's own file
    // writes over that file, and Undo gives it its bytes back.
    void replaceGivesATakenNameAFileOfItsOwn()
    {
        EditorFixture f("lumps", "[LUMPS]\nHELLO\nNEWONE\n");
        QVERIFY(WriteTestFile(f.work("HELLO.LMP"), "hello"));
        QVERIFY(WriteTestFile(f.work("NEWONE.LMP"), "newone"));
        QVERIFY(WriteTestFile(f.work("HELLO~2.LMP"), "stray"));
        QVERIFY(WriteTestFile(f.outside("HELLO.LMP"), "elsewhere"));
        QVERIFY(WriteTestFile(f.outside("NEWONE.LMP"), "new bytes"));
        auto editor = f.open<EdtLump>();
        QVERIFY(person::Activate(editor.get()));

        ReplaceByKey(f, editor.get(), "LumpLst", 1, f.outside("HELLO.LMP"));
        QCOMPARE(editor->model()->entry(1).file, QStringLiteral("HELLO~3"));
        QCOMPARE(ReadTestFile(f.work("HELLO.LMP")), QByteArray("hello"));
        QCOMPARE(ReadTestFile(f.work("HELLO~2.LMP")), QByteArray("stray"));
        QCOMPARE(ReadTestFile(f.work("HELLO~3.LMP")), QByteArray("elsewhere"));

        ReplaceByKey(f, editor.get(), "LumpLst", 0, f.outside("NEWONE.LMP"));
        // NEWONE's own file is no longer NEWONE.LMP: HELLO may take that name.
        QCOMPARE(editor->model()->entry(0).file, QStringLiteral("NEWONE"));
        QCOMPARE(ReadTestFile(f.work("NEWONE.LMP")), QByteArray("new bytes"));

        person::Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ReadTestFile(f.work("NEWONE.LMP")), QByteArray("newone"));
        QCOMPARE(editor->model()->entry(0).fileOrName(), QStringLiteral("HELLO"));
        person::Press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!QFile::exists(f.work("HELLO~3.LMP")));
        QCOMPARE(editor->model()->entry(1).fileOrName(), QStringLiteral("NEWONE"));
        QCOMPARE(ReadTestFile(f.work("HELLO.LMP")), QByteArray("hello"));
        QCOMPARE(ReadTestFile(f.work("HELLO~2.LMP")), QByteArray("stray"));
        QVERIFY(!editor->isModified());
    }

    // New copies the chosen file in under a name of its own too when another
    // row keeps its data under the file's name; and a file of the data
    // directory that is a link leading out is replaced by the copy, never
    // written through.
    void newTakesNoOtherRowsFileAndWritesThroughNoLink()
    {
        EditorFixture f("flats", "[FLATS]\nFLOOR = GOO\n");
        WriteBitmap(f.work("GOO.BMP"), 64, 64);
        const QByteArray floor = ReadTestFile(f.work("GOO.BMP"));
        QDir(f.outside()).mkpath("mine");
        WriteBitmap(f.outside("mine/GOO.BMP"), 64, 32);
        WriteBitmap(f.outside("mine/LINKED.BMP"), 64, 16);
        QVERIFY(WriteTestFile(f.outside("precious.txt"), "precious"));
        QVERIFY(QFile::link(f.outside("precious.txt"), f.work("LINKED.BMP")));
        auto w = f.open<EdtFlat>();

        Child<QComboBox>(w.get(), "Ident")->setEditText("NEWGOO");
        f.chooser().queueResult(f.outside("mine/GOO.BMP"));
        person::ClickButton(Child<QPushButton>(w.get(), "CmdNew"));
        QCOMPARE(w->model()->rowCount(), 2);
        QCOMPARE(w->model()->entry(1).file, QStringLiteral("GOO~2"));
        QCOMPARE(ReadTestFile(f.work("GOO.BMP")), floor);
        QCOMPARE(ReadTestFile(f.work("GOO~2.BMP")), ReadTestFile(f.outside("mine/GOO.BMP")));

        Child<QComboBox>(w.get(), "Ident")->setEditText("LINKED");
        f.chooser().queueResult(f.outside("mine/LINKED.BMP"));
        person::ClickButton(Child<QPushButton>(w.get(), "CmdNew"));
        QCOMPARE(w->model()->rowCount(), 3);
        QCOMPARE(ReadTestFile(f.outside("precious.txt")), QByteArray("precious"));
        QVERIFY(!QFileInfo(f.work("LINKED.BMP")).isSymLink());
        QCOMPARE(ReadTestFile(f.work("LINKED.BMP")), ReadTestFile(f.outside("mine/LINKED.BMP")));
    }

    // Replace... changes the file part alone: the offsets, the name, the
    // comment and the place of the row stay, and so it is written.
    void replaceKeepsTheRowsOffsets()
    {
        EditorFixture f("sprites", "[SPRITES]\nTROOA1 -7  12 ; mine\nTROOB1\n");
        QImage(4, 4, QImage::Format_RGB32).save(f.outside("other.bmp"), "BMP");
        auto editor = f.open<EdtSprit>();
        QVERIFY(person::Activate(editor.get()));
        ReplaceByKey(f, editor.get(), "SprtLst", 0, f.outside("other.bmp"));
        const SectionEntry entry = editor->model()->entry(0);
        QCOMPARE(QPoint(entry.x, entry.y), QPoint(-7, 12));
        QCOMPARE(entry.file, QStringLiteral("other"));
        person::Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ReadTestFile(f.wadinfoPath()),
                 QByteArray("[SPRITES]\nTROOA1     -7   12 = other ; mine\nTROOB1\n"));
    }

    // VICTIM = ../../victim names a file beside the data directory: the row
    // is shown as refused, no picture of it is shown, and its removal asks
    // nothing and leaves the file where it is, also after the save.
    void refusedRowsTouchNoFileOutside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ext");
        QTest::newRow("levels") << "levels"
                                << "MAP01"
                                << "WAD";
        QTest::newRow("lumps") << "lumps"
                               << "VICTIM"
                               << "LMP";
        QTest::newRow("sounds") << "sounds"
                                << "DSVICTIM"
                                << "WAV";
        QTest::newRow("flats") << "flats"
                               << "VICTIM"
                               << "BMP";
        QTest::newRow("sprites") << "sprites"
                                 << "VICTA1"
                                 << "BMP";
        QTest::newRow("graphics") << "graphics"
                                  << "VICTIM"
                                  << "BMP";
    }

    void refusedRowsTouchNoFileOutside()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, ext);
        const QByteArray section = kind.toUpper().toLatin1();
        const QByteArray directive = "[" + section + "]\n" + name.toLatin1() + " = ../../victim\n";
        EditorFixture f(kind, directive);
        const QString victim = f.path("victim." + ext);
        QImage(4, 4, QImage::Format_RGB32).save(victim, "BMP");
        const QByteArray bytes = ReadTestFile(victim);
        auto editor = f.openKind(kind);
        QVERIFY(person::Activate(editor.get()));
        QVERIFY2(RowShown(editor.get(), 0, RefusalRole).contains("outside the data directory"),
                 qPrintable(RowShown(editor.get(), 0, RefusalRole)));
        QVERIFY(RowShown(editor.get(), 0, Qt::AccessibleTextRole).contains("(refused: "));
        QVERIFY(RowShown(editor.get(), 0, Qt::ToolTipRole).startsWith("Refused by the build"));
        auto* list = Child<QListView>(editor.get(), MainListOf(kind));
        person::ClickRow(list, list->model()->index(0, 0));
        QVERIFY(editor->shownFile().isEmpty());
        list->setFocus();
        person::Press(Qt::Key_Delete);
        QCOMPARE(f.messages().shown().size(), 0);
        QCOMPARE(editor->model()->rowCount(), 0);
        person::Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ReadTestFile(victim), bytes);
        QCOMPARE(ReadTestFile(f.wadinfoPath()), QByteArray("[" + section + "]\n"));
        QVERIFY(QDir(f.trash()).isEmpty());
    }

    // A name with a NUL reads back as no other name: its row is shown as
    // refused, a change of it is refused with a message, and it moves with
    // its line as it was written.
    void aNameWithANulKeepsItsLine()
    {
        const QByteArray odd("TROO\0A1 5 5 # mine", 19);
        EditorFixture f("sprites", "[SPRITES]\n" + odd + "\nTROOB1\n");
        auto editor = f.open<EdtSprit>();
        QVERIFY(person::Activate(editor.get()));
        QCOMPARE(RowShown(editor.get(), 0), QStringLiteral("\"TROO\\x00A1\"    5    5"));
        QVERIFY(RowShown(editor.get(), 0, RefusalRole).contains("NUL"));
        QVERIFY(ChangeEntryAt(editor.get(), "sprites", 0, f.messages()));
        QCOMPARE(f.messages().shown().size(), 1);
        QVERIFY2(f.messages().shown()[0].text.contains("is not changed"),
                 qPrintable(f.messages().shown()[0].text));
        QCOMPARE(QPoint(editor->model()->entry(0).x, editor->model()->entry(0).y), QPoint(5, 5));
        auto* list = Child<QListView>(editor.get(), "SprtLst");
        list->setFocus();
        person::Press(Qt::Key_Down, Qt::ControlModifier); // Move Down
        person::Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ReadTestFile(f.wadinfoPath()), "[SPRITES]\nTROOB1\n" + odd + "\n");
    }

    // Lines ended by CR alone are lines: the rows are shown, and a save keeps
    // the file's line ends.
    void linesEndedByCrAloneAreRead()
    {
        EditorFixture f("lumps", "# mine\r[LUMPS]\rLUMPA\rLUMPB ; b\r");
        auto editor = f.open<EdtLump>();
        QVERIFY(person::Activate(editor.get()));
        QCOMPARE(editor->model()->rowCount(), 2);
        QCOMPARE(RowShown(editor.get(), 1), QStringLiteral("LUMPB   "));
        auto* list = Child<QListView>(editor.get(), "LumpLst");
        person::ClickRow(list, list->model()->index(0, 0));
        list->setFocus();
        person::Press(Qt::Key_Delete);
        person::Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ReadTestFile(f.wadinfoPath()), QByteArray("# mine\r[LUMPS]\rLUMPB ; b\r"));
    }

    // The names the build refuses, as the lumps editor reads them: each row
    // is shown refused, saying why, and stays as it was written.
    void refusedNamesAreShownSo_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("why");
        QTest::newRow("NUL") << QByteArray("AB\0CD", 5) << "NUL byte";
        QTest::newRow("control byte") << QByteArray("AB\x01"
                                                    "CD")
                                      << "control byte";
        QTest::newRow("quoted NUL") << QByteArray("\"AB\\x00\"") << "does not read";
        QTest::newRow("not a byte") << QByteArray("\"AB\xd0\x96\"") << "not one byte";
        QTest::newRow("nine characters") << QByteArray("ABCDEFGHI") << "longer than 8";
    }

    void refusedNamesAreShownSo()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, why);
        const QByteArray directive = "[LUMPS]\n" + line + " ; mine\nLUMPA\n";
        EditorFixture f("lumps", directive);
        auto editor = f.open<EdtLump>();
        QVERIFY2(RowShown(editor.get(), 0, RefusalRole).contains(why),
                 qPrintable(RowShown(editor.get(), 0, RefusalRole)));
        QCOMPARE(RowShown(editor.get(), 1, RefusalRole), QString());
        QVERIFY(person::Activate(editor.get()));
        auto* list = Child<QListView>(editor.get(), "LumpLst");
        person::ClickRow(list, list->model()->index(1, 0));
        list->setFocus();
        person::Press(Qt::Key_Up, Qt::ControlModifier); // Move Up
        person::Press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ReadTestFile(f.wadinfoPath()), "[LUMPS]\nLUMPA\n" + line + " ; mine\n");
    }

    // A name of megabytes is shown by its first characters and its length,
    // refused, and not drawn whole.
    void aHugeNameIsShownCut()
    {
        const QByteArray name(10 * 1024 * 1024, 'W');
        EditorFixture f("lumps", "[LUMPS]\n" + name + "\nLUMPA\n");
        auto editor = f.open<EdtLump>();
        QVERIFY(RowShown(editor.get(), 0).size() < 100);
        QVERIFY(RowShown(editor.get(), 0).startsWith(QString(40, QLatin1Char('W')) + "..."));
        QVERIFY(RowShown(editor.get(), 0, RefusalRole).contains("longer than 8"));
    }
};

QTEST_MAIN(TestEditorOwnFiles)
#include "tst_EditorOwnFiles.moc"
