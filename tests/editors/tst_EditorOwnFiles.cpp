// The section editors write, replace and delete only files of their own:
// Replace... never writes over another entry's file and its undo gives back
// every file it wrote.

#include "../common/PersonInput.h"
#include "EditorFixture.h"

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
        WriteAll(f.work("HELLO.LMP"), "hello");
        WriteAll(f.work("NEWONE.LMP"), "newone");
        WriteAll(f.work("HELLO~2.LMP"), "stray");
        WriteAll(f.outside("HELLO.LMP"), "elsewhere");
        WriteAll(f.outside("NEWONE.LMP"), "new bytes");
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
};

QTEST_MAIN(TestEditorOwnFiles)
#include "tst_EditorOwnFiles.moc"
