// The section editors driven offscreen through their controls, with scripted
// message-box answers and chooser results, real files and real processes.

#include "../common/Controls.h"
#include "../common/PersonInput.h"
#include "../common/WriteFault.h"
#include "EditorActions.h"
#include "EditorFixture.h"
#include "editors/section/EdtFlat.h"
#include "editors/section/EdtGraph.h"
#include "editors/section/EdtLevel.h"
#include "editors/section/EdtLump.h"
#include "editors/section/EdtSound.h"
#include "editors/section/EdtSprit.h"
#include "platform/ui/DialogMessageService.h"
#include "shared/directive/SectionDocument.h"
#include "shared/ui/DirListBox.h"
#include "shared/ui/DriveListBox.h"
#include "shared/ui/FileListBox.h"
#include "shared/ui/IdentBox.h"
#include "wad/Palette.h"
#include "wad/Picture.h"
#include "wad/PngFile.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>

using namespace winzarv;
using namespace winzarv::testing;
using winzarv::test::WriteFault;
using winzarv::test::WriteFaultReason;
using winzarv::test::WriteFaultScope;

namespace {

using winzarv::test::Child;

// Takes the display text from the model rather than from what is painted, so rows scrolled out of
// sight count too, and an empty list gives an empty QStringList. The texts keep their padding, and
// expected values must hold it: a name is filled with blanks to 8 characters before " = ", so E1M2
// reads "E1M2     = E1M2".
QStringList Rows(QWidget* window, const QString& list)
{
    QStringList rows;
    const QAbstractItemModel* model = Child<QListView>(window, list)->model();
    for (int i = 0; i < model->rowCount(); ++i)
        rows.append(model->index(i, 0).data().toString());
    return rows;
}

// The index belongs to the model's present state. Removing, moving or undoing a row can make it
// stale, so callers ask for a new one before each use instead of keeping it across an edit.
QModelIndex RowIndex(QListView* list, int row)
{
    return list->model()->index(row, 0);
}

// A click with the mouse.
void Click(QWidget* window, const QString& button)
{
    person::ClickButton(Child<QPushButton>(window, button));
}

// A click on the row with the mouse.
void SelectRow(QWidget* window, const QString& list, int row)
{
    auto* view = Child<QListView>(window, list);
    person::ClickRow(view, RowIndex(view, row));
}

// What a double click does depends on the editor: it starts a program for DMXGUS, ENDTEXT, PC
// sounds and music, plays a wave sound, and in the flats list identifies the row. A test that
// expects a program must therefore call recordProgram before it calls this.
void DoubleClickRow(QWidget* window, const QString& list, int row)
{
    auto* view = Child<QListView>(window, list);
    person::DoubleClickRow(view, RowIndex(view, row));
}

// The key goes straight to the list widget, with no need for an active window, for focus or for a
// selected row. That lets a test press Delete on an empty list. Tests that want the key to travel
// as a person's would use person::Press after person::Activate.
void PressDelete(QWidget* window, const QString& list)
{
    QTest::keyClick(Child<QListView>(window, list), Qt::Key_Delete);
}

// The text has two parts: characters 0 to 7 hold the name or pattern, filled with blanks, and the
// description starts at character 9. "E1M1     Doom/HT Episode 1" is thus the name E1M1, four
// blanks of filling, one blank between, and the description. Comparisons of the whole text check
// both parts.
QString CurrentIdent(QWidget* window, const QString& box = QStringLiteral("Ident"))
{
    return Child<QComboBox>(window, box)->currentText();
}

// Opens the identification box's list, walks to the row with the arrow keys
// and types into its placeholders, as a person does.
void TypeName(QWidget* window, int identRow, const QString& keys,
              const QString& box = QStringLiteral("Ident"))
{
    // A failed QVERIFY returns from this helper and not from the test that called it. The test is
    // marked as failed but runs on, so a later comparison of the box's text may fail as well; the
    // first failure reported is the one to look at.
    auto* ident = Child<QComboBox>(window, box);
    QVERIFY(person::Activate(window));
    QVERIFY(person::OpenListAt(ident, identRow));
    person::Type(keys);
}

// The names of the identification rows of a box, for a row found by pattern.
int IdentRowOf(QWidget* window, const QString& pattern)
{
    // Looks in the box "Ident" and gives the first match, or -1 when no row fits. The pattern is
    // filled to 8 characters before the comparison, so "HELP#" is searched as "HELP#" with three
    // blanks and cannot match a longer pattern that begins the same way. The result is a row
    // number for TypeName or setCurrentIndex.
    auto* ident = Child<QComboBox>(window, QStringLiteral("Ident"));
    for (int i = 0; i < ident->count(); ++i) {
        if (ident->itemText(i).startsWith(pattern.leftJustified(8, QLatin1Char(' '))))
            return i;
    }
    return -1;
}

} // namespace

// Each slot builds its own EditorFixture from the text of a directive file, opens one editor on
// it, works the controls and then compares rows, messages and files on disk. A slot ending in
// _data fills the table for the slot of the same name, which runs once for each table row. Answers
// and chooser results must be queued before the click that needs them, because the question is
// asked while the click is still running; with no answer queued, the question's own default answer
// is taken.
class TestSectionEditors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The framework.
    void closingWithoutChangeAsksNothing();
    void enterOnTheClosingQuestionSaves();
    void deleteWithNoRowStillAsksOnClosing();
    void cancelKeepsSectionButNotDeletedFile();
    void okSavesSectionInPlace();
    void sectionInTwoBlocksIsKeptWhole();
    void afterSaveClosingAsksNothing();
    void failedSaveReportsAndKeepsWindowOpen_data();
    void failedSaveReportsAndKeepsWindowOpen();
    void fileChangedOutsideIsNotOverwrittenUnasked();
    void newWithPlaceholderLeftCopiesNothing();
    void newRefusesFileNameTheDirectiveCannotHold();
    void copyErrorIsReportedAndListUnchanged();
    void escapeLeavesTheEditorOpen_data();
    void escapeLeavesTheEditorOpen();
    void listsAndBoxesDrawFixedPitch_data();
    void listsAndBoxesDrawFixedPitch();
    void everyNameBoxFiltersTypedKeys_data();
    void everyNameBoxFiltersTypedKeys();

    // The model: every field kept, undo and redo.
    void roundTripKeepsOddRows_data();
    void roundTripKeepsOddRows();
    void removedFileComesBackWithUndo_data();
    void removedFileComesBackWithUndo();
    void removedFileWithoutTrashGoesAtSave();
    void removeAsksForTheRowsOwnFile_data();
    void removeAsksForTheRowsOwnFile();
    void fileThatCannotBeDeletedIsReported();
    void lumpsRemoveTheRowsOwnFile();
    void moveFromTheContextMenu();
    void replaceFromTheContextMenu_data();
    void replaceFromTheContextMenu();
    void replaceButtonOffersTheFilesTheBuildReads_data();
    void replaceButtonOffersTheFilesTheBuildReads();
    void pngTakesItsOwnOffsets_data();
    void pngTakesItsOwnOffsets();
    void applyKeepsQuotedNameAndRepeatMark();

    // Levels.
    void levelsOpenOnTheGamesFirstLevel_data();
    void levelsOpenOnTheGamesFirstLevel();
    void levelsOpenOnEpisodeOneMissionOne();
    void levelNames_data();
    void levelNames();
    void newLevelAndSetLevel();
    void levelIdentification();
    void buildNodesGetsLevelWadAndName();
    void playLevelWarpsToIt_data();
    void playLevelWarpsToIt();

    // Lumps.
    void lumpsKeepHelpAndAddIt();
    void newLumpOfATakenNameHasItsOwnFile();
    void lumpIdentification_data();
    void lumpIdentification();
    void lumpsKeepNamesOnly();
    void dmxgusOpensAsText();
    void dmxgusTextThatCannotBeWritten();
    void dmxgusMissingIsReported();
    void lumpEditorForHereticScreens();

    // Sounds.
    void soundsSplitAndGatherInOrder();
    void soundsNewChecksTheKind();
    void soundsNewMidiConvertsTheCopy();
    void soundsPlayMusic();
    void soundIdentification();

    // Flats.
    void flatsNewAndRepeat();
    void flatsRepeatMarkAndIdentify();

    // Sprites.
    void spriteFrameAndViewpoint_data();
    void spriteFrameAndViewpoint();
    void spriteShowsOffsetsAndPicture();
    void spritesShowPngPictures();
    void rowClickedWithTheMouseIsShown();
    void spritePresets_data();
    void spritePresets();
    void spritePhaseNeverZero();
    void spriteNewAndApply();
    void previewBoxesHaveNames();
    void spriteIdentification_data();
    void spriteIdentification();

    // Graphics.
    void graphicsPresetsAndApply();
    void graphicsRepeatRow();
    void graphicsIdentifyAndNew();
    void graphicsImportOnRepeatRow();
    void graphicsExport();
    void graphicsOutsideLists();
};

// ---------------------------------------------------------------- framework

void TestSectionEditors::closingWithoutChangeAsksNothing()
{
    // The directive file has no [LEVELS] section at all. Opening the editor on it must give an
    // empty list and must not add the section, so Exit finds nothing to save, asks nothing and
    // leaves the bytes alone.
    const QByteArray before = "[LUMPS]\nplaypal\n";
    EditorFixture f("levels", before);
    auto w = f.open<EdtLevel>();
    QCOMPARE(Rows(w.get(), "LevelLst"), QStringList());
    Click(w.get(), "Exit");
    QVERIFY(f.messages().shown().isEmpty());
    QVERIFY(!w->isVisible());
    QCOMPARE(ReadTestFile(f.wadinfoPath()), before);
    QVERIFY(!QFile::exists(f.path("data/wadinfo.BAK")));
}

// The real question box: Enter takes its default button, which saves.
void TestSectionEditors::enterOnTheClosingQuestionSaves()
{
    EditorFixture f("flats", "[FLATS]\none\ntwo\n");
    // A real message service takes the place of the scripted one, since the point is which button
    // the Return key presses. It is declared before the editor that uses it, so it is destroyed
    // after the editor.
    DialogMessageService dialogs;
    Services& scripted = f.services();
    // The members are given by position, so this list has to follow the order of the members in
    // Services. Everything but the message service is taken from the fixture, which keeps
    // settings, chooser and programs scripted.
    Services services{scripted.settings, dialogs,      scripted.chooser,
                      scripted.programs, scripted.sound, scripted.help,
                      scripted.restart,  scripted.runDirectory, scripted.programDirectory};
    EdtFlat w(services, f.context());
    w.show();
    QVERIFY(person::Activate(&w));
    SelectRow(&w, "FlatLst", 0);
    person::Press(Qt::Key_Delete); // ONE.BMP is not there: nothing asked
    QString question;
    // The click on Exit does not return while the question box is open, so whatever answers the
    // box has to be set up before the click. The timer fires inside the box's own event loop,
    // notes the text and presses Return. When no message box is the active modal window, the
    // lambda leaves question empty and the comparison after the click fails.
    QTimer::singleShot(0, &w, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        question = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    Click(&w, "Exit");
    QCOMPARE(question, "Save file " + f.wadinfoPath() + " ?");
    QVERIFY(!w.isVisible());
    QCOMPARE(ReadTestFile(f.wadinfoPath()), QByteArray("[FLATS]\ntwo\n"));
}

// Delete on an empty list removes nothing and asks nothing, yet it counts as an edit: closing
// still puts the save question. No answer is queued, so the default, Ok, is taken; the section is
// saved and comes out byte for byte as before. The test also fixes the title, icon, buttons and
// default of that question.
void TestSectionEditors::deleteWithNoRowStillAsksOnClosing()
{
    const QByteArray before = "[FLATS]\n";
    EditorFixture f("flats", before);
    auto w = f.open<EdtFlat>();
    PressDelete(w.get(), "FlatLst");
    QVERIFY(f.messages().shown().isEmpty());
    w->close();
    QCOMPARE(f.messages().shown().size(), 1);
    const MessageRequest& question = f.messages().shown()[0];
    QCOMPARE(question.text, "Save file " + f.wadinfoPath() + " ?");
    QCOMPARE(question.title, "Warning");
    QCOMPARE(question.icon, MessageIcon::Stop);
    QCOMPARE(question.buttons, MessageButtons::OkCancel);
    QCOMPARE(question.defaultAnswer, MessageAnswer::Ok); // Enter saves
    QVERIFY(!w->isVisible());
    QCOMPARE(ReadTestFile(f.wadinfoPath()), before);
}

// Deleting a row's file and saving the section are two separate decisions. The file goes as soon
// as the first question is answered with Ok, while the line in the directive file stays until a
// save. Cancel on the second question drops the row's removal but does not bring the file back.
void TestSectionEditors::cancelKeepsSectionButNotDeletedFile()
{
    const QByteArray before = "[LEVELS]\ne1m1 = mymap\ne1m2\n";
    EditorFixture f("levels", before);
    QVERIFY(WriteTestFile(f.work("MYMAP.WAD"), "PWAD"));
    auto w = f.open<EdtLevel>();
    // Answers are used up in the order they were queued, so the deletion's answer has to come
    // first. Swapped, Cancel would keep MYMAP.WAD and Ok would save the section. Delete works
    // without a selecting click because the editor opens with its first row selected.
    f.messages().queueAnswer(MessageAnswer::Ok);     // File Deletion
    f.messages().queueAnswer(MessageAnswer::Cancel); // Save file ?
    PressDelete(w.get(), "LevelLst");
    QCOMPARE(Rows(w.get(), "LevelLst"), QStringList{"E1M2     = E1M2"});
    QVERIFY(!QFile::exists(f.work("MYMAP.WAD")));
    Click(w.get(), "Exit");
    QCOMPARE(f.messages().shown().size(), 2);
    QCOMPARE(f.messages().shown()[0].title, "File Deletion");
    QCOMPARE(ReadTestFile(f.wadinfoPath()), before);
    QVERIFY(!QFile::exists(f.work("MYMAP.WAD")));
}

// The section stays where it stands; only the removed entry's line goes.
void TestSectionEditors::okSavesSectionInPlace()
{
    EditorFixture f("lumps", "[LUMPS] # data\nplaypal 1 2 = pal.lmp *\nendoom\n[FLATS]\nf_sky1\n");
    auto w = f.open<EdtLump>();
    f.messages().queueAnswer(MessageAnswer::Cancel); // no file to delete: ENDOOM.lmp missing
    SelectRow(w.get(), "LumpLst", 1);
    // The waste bin shows the bundled picture.
    QCOMPARE(Child<QLabel>(w.get(), "CmdForget")->pixmap().size(), QSize(32, 32));
    QTest::mouseClick(Child<QLabel>(w.get(), "CmdForget"), Qt::LeftButton);
    // The Cancel queued above was not used, as there was no file to ask about. It must not stay in
    // the queue: it would answer the save question, and the file would remain unsaved.
    f.messages().clear();
    f.messages().queueAnswer(MessageAnswer::Ok);
    Click(w.get(), "Exit");
    QCOMPARE(f.messages().shown().size(), 1);
    // The line of PLAYPAL has offsets, a file name with extension and a repeat mark that the lumps
    // list does not show. They come through the save untouched, as does the comment behind
    // [LUMPS], because entries that were not edited are written back as they stood.
    QCOMPARE(ReadTestFile(f.wadinfoPath()),
             QByteArray("[LUMPS] # data\nplaypal 1 2 = pal.lmp *\n[FLATS]\nf_sky1\n"));
    QCOMPARE(ReadTestFile(f.path("data/wadinfo.bak")),
             QByteArray("[LUMPS] # data\nplaypal 1 2 = pal.lmp *\nendoom\n[FLATS]\nf_sky1\n"));
}

// A section written by hand in two blocks: the editor shows the rows of both
// and saves them in their blocks.
void TestSectionEditors::sectionInTwoBlocksIsKeptWhole()
{
    EditorFixture f("sprites", "# mine\n[SPRITES]\ntrooa1 1 2\n[FLATS]\nfloor1\n"
                               "[SPRITES] ; more\npossa1 5 6\nsarga1\n[LUMPS]\nplaypal\n");
    auto w = f.open<EdtSprit>();
    // A row with offsets shows the name filled to 8 characters, then each offset right-aligned in
    // 5, then the file part. For trooa1 1 2 that is TROOA1 with two blanks, four blanks and 1,
    // four blanks and 2, then " = TROOA1". SARGA1 has no offsets, so its file part follows the
    // filled name directly.
    QCOMPARE(Rows(w.get(), "SprtLst"),
             (QStringList{"TROOA1      1    2 = TROOA1", "POSSA1      5    6 = POSSA1",
                          "SARGA1   = SARGA1"}));
    auto* list = Child<QListView>(w.get(), "SprtLst");
    list->setFocus();
    // The editor opens on row 0, so two steps down reach row 2. They cross from the first
    // [SPRITES] block into the second, which the list must present as one run of rows although
    // [FLATS] stands between the blocks in the file.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex().row(), 2);
    PressDelete(w.get(), "SprtLst"); // no SARGA1.BMP: nothing to delete, no question
    f.messages().queueAnswer(MessageAnswer::Ok);
    Click(w.get(), "Exit");
    QCOMPARE(f.messages().shown().size(), 1);
    QCOMPARE(ReadTestFile(f.wadinfoPath()),
             QByteArray("# mine\n[SPRITES]\ntrooa1 1 2\n[FLATS]\nfloor1\n[SPRITES] ; more\n"
                        "possa1 5 6\n[LUMPS]\nplaypal\n"));
}

// Follows the modified state through a whole session. A save with nothing changed writes nothing
// and makes no backup; a save after Apply writes the file and leaves the editor unmodified, so
// Exit closes without a question. An editor that asked here would make the user doubt the save
// just done.
void TestSectionEditors::afterSaveClosingAsksNothing()
{
    EditorFixture f("sprites", "[SPRITES]\ntrooa1 1 2\ntroob1 3 4\n");
    auto w = f.open<EdtSprit>();
    Click(w.get(), "CmdSave"); // nothing changed: nothing written
    QVERIFY(!QFile::exists(f.path("data/wadinfo.bak")));
    // Moving the bar does not change the row; Apply is what carries the bars into it. The Y bar
    // still holds the 2 it took from the row on opening, so the row becomes -7 and 2. Its line is
    // written anew with a capital name and aligned columns, while the line of troob1, not edited,
    // keeps its small letters.
    Child<QScrollBar>(w.get(), "SetOfsX")->setValue(-7);
    Click(w.get(), "CmdApply");
    Click(w.get(), "CmdSave");
    QCOMPARE(ReadTestFile(f.wadinfoPath()), QByteArray("[SPRITES]\nTROOA1     -7    2\ntroob1 3 4\n"));
    Click(w.get(), "Exit");
    QVERIFY(f.messages().shown().isEmpty());
}

// A save that cannot be written says why, with the system's reason and the
// file's name; the window stays open so that the edits are not lost, and the
// file is as it was.
void TestSectionEditors::failedSaveReportsAndKeepsWindowOpen_data()
{
    QTest::addColumn<WriteFault>("fault");
    QTest::newRow("read-only file") << WriteFault::ReadOnlyFile;
    QTest::newRow("read-only directory") << WriteFault::ReadOnlyDirectory;
    QTest::newRow("file-size limit") << WriteFault::FileSizeLimit;
}

void TestSectionEditors::failedSaveReportsAndKeepsWindowOpen()
{
    QFETCH(WriteFault, fault);
    const QByteArray before = "[FLATS]\nnukage1\n";
    EditorFixture f("flats", before);
    auto w = f.open<EdtFlat>();
    // There is no NUKAGE1.BMP in the work directory, so the delete asks nothing. That fixes the
    // numbering used below: message 0 is the save question and message 1 the error report.
    PressDelete(w.get(), "FlatLst");
    f.messages().queueAnswer(MessageAnswer::Ok);
    {
        // The scope object lives for this block alone, so the fault covers the one click on Exit.
        // The comparisons and the second close after the block have to run without it.
        WriteFaultScope scope(fault, f.wadinfoPath(), 8);
        Click(w.get(), "Exit");
    }
    QCOMPARE(f.messages().shown().size(), 2);
    QCOMPARE(f.messages().shown()[1].title, "Error");
    const QString text = f.messages().shown()[1].text;
    // Either file name is accepted because a save writes wadinfo.bak as well as wadinfo.txt, and a
    // fault may strike at the backup first. The reason behind the colon has to fit the fault of
    // this table row.
    QVERIFY2(text.contains(QRegularExpression("Cannot write .*/data/wadinfo\\.(txt|bak): ")) &&
                 text.contains(WriteFaultReason(fault)),
             qPrintable(text));
    QVERIFY(w->isVisible());
    QCOMPARE(ReadTestFile(f.wadinfoPath()), before);
    // Closing again with Cancel drops the edits.
    f.messages().queueAnswer(MessageAnswer::Cancel);
    Click(w.get(), "Exit");
    QVERIFY(!w->isVisible());
    QCOMPARE(ReadTestFile(f.wadinfoPath()), before);
}

// The directive file changed by a text editor while the section editor was
// open: a save asks before it writes over that, No (the default) keeps the
// file and the window as they are, Yes saves and keeps the file as it was in
// wadinfo.bak.
void TestSectionEditors::fileChangedOutsideIsNotOverwrittenUnasked()
{
    EditorFixture f("flats", "[FLATS]\nnukage1\nnukage2\n");
    auto w = f.open<EdtFlat>();
    PressDelete(w.get(), "FlatLst");
    const QByteArray outside = "[FLATS]\nnukage1\nnukage2\n[LUMPS]\nmylump\n";
    // The outside change is made after the editor has read the file and after the row was deleted,
    // so both sides now hold changes of their own. Written earlier, it would simply be the text
    // the editor opened.
    QVERIFY(test::WriteTestFile(f.wadinfoPath(), outside));
    QVERIFY(person::Activate(w.get()));
    f.messages().queueAnswer(MessageAnswer::No);
    person::Press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.messages().shown().size(), 1);
    // A copy and not a reference, so that it stays good while further questions are added to the
    // list of messages shown.
    const MessageRequest asked = f.messages().shown()[0];
    QVERIFY2(asked.text.contains("was changed by another program"), qPrintable(asked.text));
    QCOMPARE(asked.defaultAnswer, MessageAnswer::No);
    QCOMPARE(ReadTestFile(f.wadinfoPath()), outside);
    QVERIFY(w->isModified());
    // Closing: the save question, then this one; No keeps the window open.
    f.messages().queueAnswer(MessageAnswer::Ok);
    // The two answers belong to two questions in a row: Ok to saving, then No to writing over the
    // changed file. The No has to stop the close as well as the save, since a window that closed
    // here would take the edit with it. One earlier question and these two make three.
    f.messages().queueAnswer(MessageAnswer::No);
    Click(w.get(), "Exit");
    QCOMPARE(f.messages().shown().size(), 3);
    QVERIFY(w->isVisible());
    QCOMPARE(ReadTestFile(f.wadinfoPath()), outside);
    // Yes saves; the file as the other program left it is the backup.
    f.messages().queueAnswer(MessageAnswer::Yes);
    person::Press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.messages().shown().size(), 4);
    QVERIFY(!w->isModified());
    QCOMPARE(ReadTestFile(f.path("data/wadinfo.bak")), outside);
    const QByteArray saved = ReadTestFile(f.wadinfoPath());
    // The file began with two nukage lines and the editor has removed one, so one must be left.
    // The count shows that the edit made before the outside change reached the file once Yes was
    // given.
    QCOMPARE(saved.count("nukage"), 1);
    // The file is the editor's own again: the next save asks nothing.
    PressDelete(w.get(), "FlatLst");
    person::Press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.messages().shown().size(), 4);
    QVERIFY(ReadTestFile(f.wadinfoPath()) != saved);
}

// The name is checked first: no file is chosen or copied for a name that
// still holds a placeholder.
void TestSectionEditors::newWithPlaceholderLeftCopiesNothing()
{
    EditorFixture f("sprites", "[SPRITES]\n");
    WriteBitmap(f.outside("IMP1.BMP"), 8, 8);
    auto w = f.open<EdtSprit>();
    // The box opens on a pattern that still has a placeholder, so the test needs no typing. The
    // chooser result queued next would be taken if New asked for a file before checking the name;
    // the empty list of chooser calls below proves the order of the two steps.
    QCOMPARE(CurrentIdent(w.get()), "GAUN#0   Gauntlets (HT)");
    f.chooser().queueResult(f.outside("IMP1.BMP"));
    Click(w.get(), "CmdNew");
    QVERIFY(f.chooser().calls().isEmpty());
    QCOMPARE(f.messages().shown().size(), 1);
    // The name in the message is the box's 8 characters with their filling, so GAUN#0, six
    // characters long, is followed by two blanks. The comparison fails without them.
    QCOMPARE(f.messages().shown()[0].text, "Replace all '#' by valid characters in GAUN#0  ");
    QCOMPARE(Rows(w.get(), "SprtLst"), QStringList());
    QVERIFY(!QFile::exists(f.work("IMP1.BMP")));
    QVERIFY(!w->isModified());
}

// The name box opens on F_SKY1, which holds no placeholder, so New gets as far as the chooser. The
// chosen file has a blank in its name, and the refusal has to come between choosing and copying:
// the message names the file, no row appears and the work directory gets no copy.
void TestSectionEditors::newRefusesFileNameTheDirectiveCannotHold()
{
    EditorFixture f("flats", "[FLATS]\n");
    WriteBitmap(f.outside("MY GOO.BMP"), 64, 64);
    auto w = f.open<EdtFlat>();
    f.chooser().queueResult(f.outside("MY GOO.BMP"));
    Click(w.get(), "CmdNew");
    QCOMPARE(f.messages().shown().size(), 1);
    QVERIFY(f.messages().shown()[0].text.contains("MY GOO.BMP"));
    QCOMPARE(Rows(w.get(), "FlatLst"), QStringList());
    QVERIFY(!QFile::exists(f.work("MY GOO.BMP")));
}

// The copy is the step that can fail after the user has chosen a file, so the row may be added
// once the copy has succeeded and not before. Otherwise the list would name a bitmap that is not
// in the work directory. The editor must also stay unmodified, so that closing does not ask to
// save a change that never happened.
void TestSectionEditors::copyErrorIsReportedAndListUnchanged()
{
    EditorFixture f("flats", "[FLATS]\n");
    WriteBitmap(f.outside("GOO.BMP"), 64, 64);
    // An immutable work directory takes no new file, not even from root.
    if (QProcess::execute("chattr", {"+i", f.work()}) != 0)
        QSKIP("chattr +i is not available here");
    auto w = f.open<EdtFlat>();
    f.chooser().queueResult(f.outside("GOO.BMP"));
    Click(w.get(), "CmdNew");
    // The attribute is taken off before the first comparison. A failed comparison returns from the
    // test at once, and a directory still marked immutable could then not be cleared away.
    QProcess::execute("chattr", {"-i", f.work()});
    QCOMPARE(f.messages().shown().size(), 1);
    QCOMPARE(f.messages().shown()[0].title, "Error");
    QVERIFY(f.messages().shown()[0].text.contains("GOO.BMP"));
    QCOMPARE(Rows(w.get(), "FlatLst"), QStringList());
    QVERIFY(!QFile::exists(f.work("GOO.BMP")));
    QVERIFY(!w->isModified());
}

// ---------------------------------------------------------------- levels

namespace {

// Builds the smallest section with two entries for a kind; "sounds" gives
// "[SOUNDS]\nDSPISTOL\nD_RUNNIN\n", one wave sound and one piece of music, which land in different
// lists. The names are in capitals and have no file part, so a name read from the model is the
// same text as its line, and tests can search the file's bytes for it.
QByteArray TwoRowsOf(const QString& kind)
{
    const QByteArray section = kind == "graphics" ? "GRAPHICS" : kind.toUpper().toLatin1();
    const QByteArray rows = kind == "levels" ? "MAP01\nMAP02\n"
                            : kind == "sounds" ? "DSPISTOL\nD_RUNNIN\n"
                                               : "ONE\nTWO\n";
    return "[" + section + "]\n" + rows;
}

// Gives a table with one column and six rows. The same word serves as the label of the row in the
// test report, as the argument of openKind and, in capitals, as the section's name, so a new kind
// has to fit all three uses.
void AddEditorKinds()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"levels", "lumps", "sounds", "flats", "sprites", "graphics"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

} // namespace

// Escape would reach the closing question, whose default drops the edits: it
// does nothing, wherever the focus is. The close command still asks.
void TestSectionEditors::escapeLeavesTheEditorOpen_data()
{
    AddEditorKinds();
}

void TestSectionEditors::escapeLeavesTheEditorOpen()
{
    QFETCH(QString, kind);
    EditorFixture f(kind, TwoRowsOf(kind));
    auto w = f.openKind(kind);
    QVERIFY(person::Activate(w.get()));
    QListView* list = nullptr;
    // The sounds editor spreads its rows over several lists, and some of them can be empty. The
    // search therefore asks for a list that has a row, since an edit is needed below; without one,
    // the later check that closing still asks would have nothing to ask about.
    for (QListView* candidate : w->findChildren<QListView*>()) {
        if (candidate->objectName().endsWith("Lst") && candidate->model()->rowCount() > 0) {
            list = candidate;
            break;
        }
    }
    QVERIFY(list);
    const int rows = list->model()->rowCount();
    person::ClickRow(list, RowIndex(list, 0));
    person::Press(Qt::Key_Delete); // the row goes: the editor holds an edit
    QCOMPARE(list->model()->rowCount(), rows - 1);
    // Escape is tried once with the focus in the list and once with it in the name box, as a combo
    // box handles keys of its own. After both, the window has to be open with no question shown,
    // while the close command below still puts one.
    person::Press(Qt::Key_Escape);
    Child<QComboBox>(w.get(), "Ident")->setFocus();
    person::Press(Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QVERIFY(f.messages().shown().isEmpty());
    f.messages().queueAnswer(MessageAnswer::Cancel);
    w->close();
    QCOMPARE(f.messages().shown().size(), 1);
    QVERIFY(f.messages().shown()[0].text.startsWith("Save file "));
    QVERIFY(!w->isVisible());
}

// What the person sees: narrow and wide letters take the same room in every
// section list and identification box, whatever the font database says.
void TestSectionEditors::listsAndBoxesDrawFixedPitch_data()
{
    AddEditorKinds();
}

void TestSectionEditors::listsAndBoxesDrawFixedPitch()
{
    QFETCH(QString, kind);
    EditorFixture f(kind, TwoRowsOf(kind));
    auto w = f.openKind(kind);
    QList<QWidget*> widgets;
    for (QListView* list : w->findChildren<QListView*>()) {
        if (list->objectName().endsWith("Lst"))
            widgets.append(list);
    }
    for (QComboBox* box : w->findChildren<QComboBox*>()) {
        if (box->objectName().endsWith("Ident"))
            widgets.append(box);
    }
    // Guards the loop against passing on nothing: there must be at least one section list and one
    // name box. If the object names changed and the two searches found no widgets, the loop would
    // compare nothing and the test would pass.
    QVERIFY(widgets.size() >= 2);
    for (QWidget* widget : widgets) {
        const QFontMetricsF metrics(widget->font());
        // Four narrow and four wide letters have the same width only in a font of fixed pitch.
        // Rows are lined up with blanks, so in another font the columns of names, offsets and
        // files would no longer stand under one another.
        QCOMPARE(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("WWWW"));
        QCOMPARE(widget->font().pointSize(), 9);
    }
}

// The filtered name boxes, reached the way a person reaches them: the box's
// list opened, a row walked to with the arrow keys, and keys typed into it.
void TestSectionEditors::everyNameBoxFiltersTypedKeys_data()
{
    // The column pattern is the row as the box lists it, keys is what is typed and name is what
    // must then stand in the first 8 characters. In TROO#### the keys A1B2Z fill the four
    // placeholders with A, 1, B and 2, and Z finds none left and is dropped: TROOA1B2. In DS######
    // the keys OOF fill three of six, which leaves DSOOF###.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("name");
    QTest::newRow("graphics") << "graphics" << "Ident" << "HELP#" << "12" << "HELP1";
    QTest::newRow("sprites") << "sprites" << "Ident" << "TROO####" << "A1B2Z" << "TROOA1B2";
    QTest::newRow("sounds") << "sounds" << "Ident" << "DS######" << "OOF" << "DSOOF###";
    QTest::newRow("musics") << "sounds" << "MusicIdent" << "D_######" << "X" << "D_X#####";
    QTest::newRow("levels") << "levels" << "Ident" << "MAP##" << "07" << "MAP07";
    QTest::newRow("lumps") << "lumps" << "Ident" << "DEMO#" << "3" << "DEMO3";
    QTest::newRow("flats") << "flats" << "Ident" << "########" << "GOO" << "GOO#####";
}

void TestSectionEditors::everyNameBoxFiltersTypedKeys()
{
    QFETCH(QString, kind);
    QFETCH(QString, box);
    QFETCH(QString, pattern);
    QFETCH(QString, keys);
    QFETCH(QString, name);
    EditorFixture f(kind, TwoRowsOf(kind));
    auto w = f.openKind(kind);
    auto* ident = Child<QComboBox>(w.get(), box);
    int row = -1;
    for (int i = 0; i < ident->count() && row < 0; ++i) {
        if (ident->itemText(i).startsWith(pattern.leftJustified(8, ' ')))
            row = i;
    }
    QVERIFY(row >= 0);
    TypeName(w.get(), row, keys, box);
    QCOMPARE(ident->currentText().left(8), name.leftJustified(8, ' '));
    // Typing changes the name part alone: the description from character 9 on must still be that
    // of the list's row. The row itself keeps its pattern, so it can be chosen again for another
    // name.
    QCOMPARE(ident->currentText().mid(9), ident->itemText(row).mid(9));
    // Backspace and Delete only take a placeholder, never a typed letter.
    person::Press(Qt::Key_Home);
    person::Press(Qt::Key_Delete);
    person::Press(Qt::Key_End);
    person::Press(Qt::Key_Backspace);
    QCOMPARE(ident->currentText().left(8), name.leftJustified(8, ' '));
}

// ---------------------------------------------------------------- model

namespace {

// Rows the tool writes for odd, quoted, repeated and duplicate names, with
// comments, tabs and a section in two blocks.
const QByteArray OddRows = "# made by hand\r\n"
                           "[LEVELS]   ; the maps\r\n"
                           "e1m1 = mymap   # first\r\n"
                           "\"e1m2\"\r\n"
                           "E1M3 *\r\n"
                           "E1M1 = E1M1~2\r\n"
                           "[LUMPS]\r\n"
                           "DEHACKED\r\n"
                           "INFO\r\n"
                           "DEHACKED = DEHACKED~2\r\n"
                           "\"abc\"\r\n"
                           "ABC = ABC~2\r\n"
                           "[SOUNDS]\r\n"
                           "DSSHOTGN *\r\n"
                           "dspistol = pistol ; bang\r\n"
                           "D_RUNNIN\r\n"
                           "DPPISTOL\r\n"
                           "DSPISTOL\t=\tDSPISTOL~2\r\n"
                           "[FLATS]\r\n"
                           "nukage1 = goo1\r\n"
                           "\"f_sky1\"  *\r\n"
                           "FLOOR1 1 2\r\n"
                           "[SPRITES]\r\n"
                           "\"trooa1\"   1    2 = TROOA1\r\n"
                           "TROOB1 3 4 *   # repeated\r\n"
                           "[GRAPHICS]\r\n"
                           "titlepic\t-5 120 = title *\r\n"
                           "\"D\\xDFRUNINI\" 0 0\r\n"
                           "help1\r\n"
                           "[SPRITES] ; more\r\n"
                           "possa1 5 6\r\n"
                           "POSSA1 7 8 = POSSA1~2\r\n"
                           "\r\n"
                           "[graphics]\r\n"
                           "STBAR";

// Gives the extension in capitals and without its dot. Kinds not named here fall through to BMP,
// which serves flats, sprites and graphics; a new kind that is no picture needs a branch of its
// own. Other helpers and tests use the result BMP as the sign that a kind holds pictures.
QString ExtensionOf(const QString& kind)
{
    return kind == "levels"   ? "WAD"
           : kind == "lumps"  ? "LMP"
           : kind == "sounds" ? "WAV"
                              : "BMP";
}

// The files the choosers offer: every picture or sound file the build reads.
QString PatternOf(const QString& kind)
{
    // The result is compared with the chooser's pattern as one string, so the order of the
    // extensions counts as well as the set. For levels and lumps it is built from the extension
    // alone: WAD gives "*.wad".
    const QString extension = ExtensionOf(kind);
    return extension == "BMP"   ? "*.png;*.bmp;*.gif;*.ppm"
           : extension == "WAV" ? "*.wav;*.au;*.voc"
                                : "*." + extension.toLower();
}

// A palette PNG of a 6 x 4 picture whose grAb chunk holds the offsets.
QByteArray PngWithGrab(int x, int y)
{
    // Both pixel arrays hold one byte for each pixel, 6 x 4 = 24, so a change of width or height
    // has to change both. If the encoding fails the result is empty; the test then writes an empty
    // file, and its check of the offsets fails.
    DoomPicture picture;
    picture.width = 6;
    picture.height = 4;
    picture.leftOffset = x;
    picture.topOffset = y;
    picture.pixels = QByteArray(24, 7);
    picture.opaque = QByteArray(24, 1);
    QString error;
    return EncodePngPicture(picture, Palette::greyRamp(), &error).value_or(QByteArray());
}

} // namespace

// Open, change one entry, save by Ctrl+S: that entry's line alone differs.
// Undo by Ctrl+Z and save again: the file is byte for byte as it was.
void TestSectionEditors::roundTripKeepsOddRows_data()
{
    // Six kinds with three rows each give 18 cases, labelled like "sprites 2". A kind whose list
    // has no such row skips that case rather than failing it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("row");
    for (const char* kind : {"levels", "lumps", "sounds", "flats", "sprites", "graphics"}) {
        for (int row : {0, 1, 2})
            QTest::addRow("%s %d", kind, row) << QString::fromLatin1(kind) << row;
    }
}

void TestSectionEditors::roundTripKeepsOddRows()
{
    QFETCH(QString, kind);
    QFETCH(int, row);
    EditorFixture f(kind, OddRows);
    const QString section = kind.toUpper();
    SectionDocument document;
    QVERIFY(document.read(f.wadinfoPath(), section, nullptr));
    // Checks the starting point before the editor is involved: entries read and written back
    // without an edit must give the same bytes, with their comments, tabs, quotes and CR LF line
    // ends. If this fails, the fault lies in SectionDocument and the later comparisons say nothing
    // about the editor.
    QVERIFY(document.compose(document.entries()) == OddRows);
    auto w = f.openKind(kind);
    QCOMPARE(w->model()->rowCount(), int(document.entries().size()));
    QVERIFY(person::Activate(w.get()));
    if (!ChangeEntryAt(w.get(), kind, row, f.messages()))
        QSKIP("the list has no such row");
    person::Press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!w->isModified());
    const QByteArray changed = ReadTestFile(f.wadinfoPath());
    // One differing line means that the edit did not reformat its neighbours. The backup, checked
    // next, has to hold the file as it was before this save.
    QCOMPARE(LinesDiffering(OddRows, changed), 1);
    QVERIFY(ReadTestFile(f.path("data/wadinfo.bak")) == OddRows);
    // What was written reads back as what the editor shows.
    SectionDocument saved;
    QVERIFY(saved.read(f.wadinfoPath(), section, nullptr));
    // The sizes are compared first because the loop indexes both lists with the same number.
    // Comparing field by field, and not by text, shows that the line just written means the same
    // when it is read again.
    QCOMPARE(saved.entries().size(), w->model()->entries().size());
    for (qsizetype i = 0; i < saved.entries().size(); ++i)
        QVERIFY2(saved.entries()[i].sameFields(w->model()->entries()[i]), qPrintable(QString::number(i)));
    // The keys reach the window from the name box as well.
    Child<QComboBox>(w.get(), "Ident")->setFocus();
    person::Press(Qt::Key_Z, Qt::ControlModifier);
    // The save above made the changed text the saved state, so stepping back from it is a change
    // again. Were the editor to count itself unmodified here, Ctrl+S would write nothing and the
    // old bytes would not return.
    QVERIFY(w->isModified());
    person::Press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(ReadTestFile(f.wadinfoPath()) == OddRows);
    // Redo brings the change back, Ctrl+S writes it again.
    person::Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    person::Press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(ReadTestFile(f.wadinfoPath()) == changed);
}

// A row's file the user agreed to delete goes, and comes back with the row
// on Ctrl+Z; Ctrl+Shift+Z removes both again.
void TestSectionEditors::removedFileComesBackWithUndo_data()
{
    AddEditorKinds();
}

void TestSectionEditors::removedFileComesBackWithUndo()
{
    QFETCH(QString, kind);
    EditorFixture f(kind, TwoRowsOf(kind));
    const QString list = MainListOf(kind);
    auto w = f.openKind(kind);
    const QString first = w->model()->entry(0).name;
    // The row has no file part, so its data is the file named after the entry with the kind's
    // extension, for example ONE.BMP for the flats. It has to exist before Delete is pressed, as a
    // missing file would raise no question.
    const QString file = f.work(first + "." + ExtensionOf(kind));
    QVERIFY(WriteTestFile(file, "data"));
    const QStringList rows = Rows(w.get(), list);
    QVERIFY(person::Activate(w.get()));
    SelectRow(w.get(), list, 0);
    f.messages().queueAnswer(MessageAnswer::Ok); // File Deletion
    person::Press(Qt::Key_Delete);
    QCOMPARE(f.messages().shown().size(), 1);
    QCOMPARE(f.messages().shown()[0].title, "File Deletion");
    QVERIFY(!QFile::exists(file));
    // The file has been moved to the trash, not erased, and that is what lets undo bring it back
    // with its contents. The trash directory belongs to the fixture, so one file in it can only be
    // this one.
    QCOMPARE(QDir(f.trash()).entryList(QDir::Files).size(), 1);
    QCOMPARE(Rows(w.get(), list), rows.mid(1));
    person::Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Rows(w.get(), list), rows);
    QCOMPARE(ReadTestFile(file), QByteArray("data"));
    // Undo leads back to the state the editor opened with, so it counts as unmodified again. The
    // file is part of the same step: row and file return together and, with redo, go together.
    QVERIFY(!w->isModified());
    person::Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Rows(w.get(), list), rows.mid(1));
    QVERIFY(!QFile::exists(file));
    // The list's context menu holds Undo for the mouse.
    auto* view = Child<QListView>(w.get(), list);
    QAction* undo = nullptr;
    for (QAction* action : view->actions())
        undo = action->objectName() == "ActUndo" ? action : undo;
    QVERIFY(undo && undo->isEnabled());
    // With this policy Qt builds the context menu from the list's own actions. Finding the action
    // among them therefore shows that the menu offers it, and triggering it does what a click on
    // the menu item would do.
    QCOMPARE(view->contextMenuPolicy(), Qt::ActionsContextMenu);
    undo->trigger();
    QCOMPARE(ReadTestFile(file), QByteArray("data"));
    w->close();
    QVERIFY(!w->isVisible());
}

// Where the desktop has no trash (here: its place is a file), the file stays
// until the section is saved; undo before that keeps it, Cancel keeps it.
void TestSectionEditors::removedFileWithoutTrashGoesAtSave()
{
    EditorFixture f("flats", "[FLATS]\none\ntwo\n");
    QVERIFY(WriteTestFile(f.path("no-trash"), "a file"));
    // The path leads through no-trash, which is a regular file, so no directory can be made below
    // it and moving a file to the trash must fail. The variable has to be set before the delete,
    // as that is when the trash is looked for.
    qputenv("XDG_DATA_HOME", f.path("no-trash/share").toLocal8Bit());
    QVERIFY(WriteTestFile(f.work("ONE.BMP"), "one"));
    QVERIFY(WriteTestFile(f.work("TWO.BMP"), "two"));
    auto w = f.open<EdtFlat>();
    QVERIFY(person::Activate(w.get()));
    SelectRow(w.get(), "FlatLst", 0);
    f.messages().queueAnswer(MessageAnswer::Ok);
    // The user agreed to the deletion and the row is gone, yet the file must still be there: with
    // no trash to restore it from, undo would have nothing to bring back. The deletion is kept
    // waiting until a save.
    person::Press(Qt::Key_Delete);
    QVERIFY(QFile::exists(f.work("ONE.BMP")));
    person::Press(Qt::Key_Z, Qt::ControlModifier);
    // A save made after the undo must not carry out the deletion that was taken back. The redo
    // below makes it wait again, still without touching the file, and the save after that finally
    // removes ONE.BMP.
    person::Press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(f.work("ONE.BMP")));
    person::Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QFile::exists(f.work("ONE.BMP")));
    person::Press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!QFile::exists(f.work("ONE.BMP")));
    QCOMPARE(ReadTestFile(f.wadinfoPath()), QByteArray("[FLATS]\ntwo\n"));
    // Removed and closed with Cancel: the file stays.
    SelectRow(w.get(), "FlatLst", 0);
    f.messages().queueAnswer(MessageAnswer::Ok);     // File Deletion
    f.messages().queueAnswer(MessageAnswer::Cancel); // Save file ?
    person::Press(Qt::Key_Delete);
    Click(w.get(), "Exit");
    QVERIFY(QFile::exists(f.work("TWO.BMP")));
    QCOMPARE(ReadTestFile(f.wadinfoPath()), QByteArray("[FLATS]\ntwo\n"));
}

void TestSectionEditors::removeAsksForTheRowsOwnFile_data()
{
    // The table sets a row's line against a file IMP.BMP that may be there. A row with the mark
    // "*" has no file of its own, so even with IMP.BMP present nothing is asked and the file
    // stays. In the last case fileKept is false because the file never existed. The answer is
    // stored as an int and cast back where it is queued.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("fileKept");
    QTest::newRow("confirmed") << QByteArray("trooa1 0 0 = IMP") << true << int(MessageAnswer::Ok)
                               << true << false;
    QTest::newRow("cancelled") << QByteArray("trooa1 0 0 = IMP") << true
                               << int(MessageAnswer::Cancel) << true << true;
    QTest::newRow("repeat row asks nothing")
        << QByteArray("imp 0 0 *") << true << int(MessageAnswer::Ok) << false << true;
    QTest::newRow("missing file asks nothing")
        << QByteArray("trooa1 = GONE") << false << int(MessageAnswer::Ok) << false << false;
}

void TestSectionEditors::removeAsksForTheRowsOwnFile()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, fileThere);
    QFETCH(int, answer);
    // The row under test stands between two others, so that the selection has a row to move to
    // after the removal. Neither FIRST nor LAST has a bitmap, so their removal asks nothing and
    // leaves the count of messages to the row in the middle.
    EditorFixture f("sprites", "[SPRITES]\nfirst\n" + line + "\nlast\n");
    if (fileThere)
        WriteBitmap(f.work("IMP.BMP"), 4, 4);
    auto w = f.open<EdtSprit>();
    SelectRow(w.get(), "SprtLst", 1);
    f.messages().queueAnswer(MessageAnswer(answer));
    PressDelete(w.get(), "SprtLst");
    QTEST(!f.messages().shown().isEmpty(), "asked");
    if (!f.messages().shown().isEmpty()) {
        QCOMPARE(f.messages().shown()[0].title, "File Deletion");
        QCOMPARE(f.messages().shown()[0].icon, MessageIcon::Question);
        QCOMPARE(f.messages().shown()[0].defaultAnswer, MessageAnswer::Cancel);
        // The question names the file that would go, taken from the row's file part: for trooa1 =
        // IMP it is IMP.BMP and not TROOA1.BMP. The default is Cancel, so a hasty Enter keeps the
        // file.
        QCOMPARE(f.messages().shown()[0].text, f.work("IMP.BMP"));
    }
    QTEST(QFile::exists(f.work("IMP.BMP")), "fileKept");
    // Two rows are left in each case, also when the question was cancelled: Cancel keeps the file,
    // but the row still goes. The row that followed moves up to index 1 and is selected, ready for
    // the next Delete.
    QCOMPARE(Rows(w.get(), "SprtLst").size(), 2);
    auto* list = Child<QListView>(w.get(), "SprtLst");
    QCOMPARE(list->selectionModel()->selectedIndexes().value(0).row(), 1);
    // The last row removed leaves no row selected; then Delete removes nothing.
    PressDelete(w.get(), "SprtLst");
    QVERIFY(list->selectionModel()->selectedIndexes().isEmpty());
    PressDelete(w.get(), "SprtLst");
    QCOMPARE(Rows(w.get(), "SprtLst"), QStringList{"FIRST    = FIRST"});
}

// A file that cannot be deleted (immutable, so root cannot either) stays,
// and saving says so.
void TestSectionEditors::fileThatCannotBeDeletedIsReported()
{
    EditorFixture f("flats", "[FLATS]\nimp\n");
    const QString file = f.work("IMP.BMP");
    WriteBitmap(file, 64, 64);
    if (QProcess::execute("chattr", {"+i", file}) != 0)
        QSKIP("chattr +i is not available here");
    auto w = f.open<EdtFlat>();
    f.messages().queueAnswer(MessageAnswer::Ok);
    // The deletion is agreed to here but cannot be carried out, so the failure comes out with the
    // save. The section is saved without the row all the same, and the error names the file that
    // was left behind.
    PressDelete(w.get(), "FlatLst");
    Click(w.get(), "CmdSave");
    // The attribute comes off before the comparisons, since a failed one returns at once and would
    // leave a file that cannot be removed. It was set after the bitmap had been written, because
    // an immutable file takes no data either.
    QProcess::execute("chattr", {"-i", file});
    QCOMPARE(f.messages().shown().size(), 2);
    QCOMPARE(f.messages().shown()[1].title, "Error");
    QVERIFY2(f.messages().shown()[1].text.contains("IMP.BMP"), qPrintable(f.messages().shown()[1].text));
    QVERIFY(QFile::exists(file));
    QCOMPARE(ReadTestFile(f.wadinfoPath()), QByteArray("[FLATS]\n"));
}

namespace {

// Opens the list's context menu on a row, as a right click does, and picks
// the item whose text begins so ("Undo" reads "Undo Replace ONE") with the
// mouse; false when there is no such item.
bool PickFromContextMenu(QListView* list, int row, const QString& text)
{
    const QModelIndex index = RowIndex(list, row);
    person::ClickRow(list, index);
    bool picked = false;
    // The menu runs an event loop of its own inside the sendEvent call at the end, so the lambda
    // has to be queued before the event is sent. It works on the open menu and writes to picked by
    // reference, which is sound because sendEvent does not return before the menu has closed.
    QTimer::singleShot(0, list, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions()) {
            if (action->text().startsWith(text) && action->isEnabled()) {
                // The click is aimed at the middle of the item's rectangle, in the menu's own
                // coordinates. An item that is disabled does not count as found, so a test also
                // learns that the command could be used.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                picked = true;
                return;
            }
        }
        // Without a matching item the menu has to be closed here; it would otherwise stay open and
        // sendEvent would not return. The result is then false.
        menu->close();
    });
    const QPoint at = person::RowCentre(list, index);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
    return picked;
}

} // namespace

// Move Up and Move Down move an entry past the next one its list shows; the
// lines move as they were written.
void TestSectionEditors::moveFromTheContextMenu()
{
    EditorFixture f("sounds", "[SOUNDS]\ndsa\ndpx ; pc\ndsb\n");
    auto w = f.open<EdtSound>();
    auto* list = Child<QListView>(w.get(), "SoundLst");
    // The section's order is dsa, dpx, dsb, but this list shows DSA and DSB, as dpx belongs to the
    // PC sounds. Moving row 1 up must carry dsb past dsa, the next entry shown, and not just past
    // dpx, which would change nothing on screen. The section becomes dsb, dsa, dpx, with the
    // comment still on the line of dpx.
    QVERIFY(PickFromContextMenu(list, 1, "Move Up"));
    QCOMPARE(Rows(w.get(), "SoundLst"), (QStringList{"DSB      = DSB", "DSA      = DSA"}));
    QCOMPARE(list->selectionModel()->selectedIndexes().value(0).row(), 0);
    // The first row goes no higher.
    QVERIFY(PickFromContextMenu(list, 0, "Move Up"));
    QCOMPARE(Rows(w.get(), "SoundLst"), (QStringList{"DSB      = DSB", "DSA      = DSA"}));
    Click(w.get(), "Exit"); // the question, answered by its default: save
    QCOMPARE(ReadTestFile(f.wadinfoPath()), QByteArray("[SOUNDS]\ndsb\ndsa\ndpx ; pc\n"));
}

// Replace... takes a chosen file for the selected entry: the entry keeps its
// name and place, names the new file, and the step is undone as any other.
void TestSectionEditors::replaceFromTheContextMenu_data()
{
    AddEditorKinds();
}

void TestSectionEditors::replaceFromTheContextMenu()
{
    QFETCH(QString, kind);
    const QByteArray before = TwoRowsOf(kind);
    EditorFixture f(kind, before);
    const QString outside = f.outside("NEW." + ExtensionOf(kind));
    // Pictures are read and shown by the editor, so they need a real bitmap. For levels, lumps and
    // sounds the test compares bytes alone, and some text is enough.
    if (ExtensionOf(kind) == "BMP")
        WriteBitmap(outside, 8, 8);
    else
        QVERIFY(WriteTestFile(outside, "new data"));
    auto w = f.openKind(kind);
    auto* list = Child<QListView>(w.get(), MainListOf(kind));
    const QString name = w->model()->entry(0).name;
    f.chooser().queueResult(outside);
    QVERIFY(PickFromContextMenu(list, 0, "Replace..."));
    QCOMPARE(f.chooser().calls().size(), 1);
    QCOMPARE(f.chooser().calls()[0].pattern, PatternOf(kind));
    QCOMPARE(ReadTestFile(f.work("NEW." + ExtensionOf(kind))), ReadTestFile(outside));
    QCOMPARE(w->model()->entry(0).name, name);
    // The entry names the file without its extension, and its own name is as before. The file
    // itself was copied into the work directory under the name it had outside.
    QCOMPARE(w->model()->entry(0).fileOrName(), "NEW");
    QVERIFY(PickFromContextMenu(list, 0, "Undo"));
    QCOMPARE(w->model()->entry(0).fileOrName(), name);
    QVERIFY(!w->isModified());
    QVERIFY(PickFromContextMenu(list, 0, "Redo"));
    QVERIFY(person::Activate(w.get()));
    person::Press(Qt::Key_S, Qt::ControlModifier);
    // The line feeds on both sides make sure that a whole line is replaced. For flats "\nONE\n"
    // becomes "\nONE" with five blanks of filling, then " = NEW\n". The other line has to stay as
    // it was, so the whole file is compared.
    const QByteArray expected = QByteArray(before).replace(
        "\n" + name.toLatin1() + "\n", "\n" + name.leftJustified(8, ' ').toLatin1() + " = NEW\n");
    QCOMPARE(ReadTestFile(f.wadinfoPath()), expected);
}

// Replace... is a button beside the other commands too, enabled while a row
// is selected; its chooser offers every file of the kind the build reads,
// PNG among the pictures.
void TestSectionEditors::replaceButtonOffersTheFilesTheBuildReads_data()
{
    AddEditorKinds();
}

void TestSectionEditors::replaceButtonOffersTheFilesTheBuildReads()
{
    QFETCH(QString, kind);
    EditorFixture f(kind, TwoRowsOf(kind));
    const bool picture = ExtensionOf(kind) == "BMP";
    const QString outside = f.outside(picture ? "new.png" : "NEW." + ExtensionOf(kind));
    if (picture)
        QVERIFY(QImage(8, 8, QImage::Format_ARGB32).save(outside, "PNG"));
    else
        QVERIFY(WriteTestFile(outside, "new data"));
    auto w = f.openKind(kind);
    auto* button = Child<QPushButton>(w.get(), "CmdRepFile");
    QCOMPARE(button->text(), QStringLiteral("Replace..."));
    // The editor opens with a row selected, which would enable the button from the start. Clearing
    // the selection in all the lists brings about the state without a row, where the button must
    // be disabled, as there is no entry to give a file to.
    for (QListView* list : w->findChildren<QListView*>())
        list->clearSelection();
    QVERIFY(!button->isEnabled());
    SelectRow(w.get(), MainListOf(kind), 0);
    QVERIFY(button->isEnabled());
    f.chooser().queueResult(outside);
    Click(w.get(), "CmdRepFile");
    QCOMPARE(f.chooser().calls().size(), 1);
    QCOMPARE(f.chooser().calls()[0].pattern, PatternOf(kind));
    QCOMPARE(ReadTestFile(f.work(QFileInfo(outside).fileName())), ReadTestFile(outside));
    // The entry takes the file's name in the case it has on disk, so new.png gives "new" and
    // NEW.WAD gives "NEW". The comparison before it shows that the PNG is copied as it is and not
    // converted.
    QCOMPARE(w->model()->entry(0).fileOrName(), picture ? "new" : "NEW");
}

// A PNG sprite or graphic brings its offsets: New and Replace... give
// the entry the offsets of the file's grAb chunk, and the bars show them. A
// PNG without a grAb chunk leaves them as they were.
void TestSectionEditors::pngTakesItsOwnOffsets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("how");
    for (const char* kind : {"sprites", "graphics"})
        for (const char* how : {"new", "replace"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(kind, how)))
                << QString::fromLatin1(kind) << QString::fromLatin1(how);
}

void TestSectionEditors::pngTakesItsOwnOffsets()
{
    QFETCH(QString, kind);
    QFETCH(QString, how);
    // The row already there has offsets 3 and 4, unlike the -21 and 55 in the PNG file, so a test
    // that passes cannot have read the old numbers. New adds its entry behind this row, at index
    // 1, while Replace... works on index 0.
    EditorFixture f(kind, QByteArray("[") + (kind == "sprites" ? "SPRITES" : "GRAPHICS") +
                              "]\nOLDPIC 3 4\n");
    const QString png = f.outside("MYPLAY.PNG");
    QVERIFY(WriteTestFile(png, PngWithGrab(-21, 55)));
    const QString plain = f.outside("PLAIN.PNG");
    QVERIFY(QImage(8, 8, QImage::Format_ARGB32).save(plain, "PNG"));
    auto w = f.openKind(kind);
    if (how == "new") {
        auto* ident = Child<QComboBox>(w.get(), "Ident");
        ident->setEditText(QStringLiteral("MYPLAY"));
        f.chooser().queueResult(png);
        Click(w.get(), "CmdNew");
    } else {
        SelectRow(w.get(), MainListOf(kind), 0);
        f.chooser().queueResult(png);
        Click(w.get(), "CmdRepFile");
    }
    const int row = how == "new" ? 1 : 0;
    QCOMPARE(w->model()->rowCount(), how == "new" ? 2 : 1);
    // The entry holds the file's offsets at once, without a click on Apply. The bars are checked
    // separately after the row has been selected again, since they are a second copy of the
    // numbers that the next Apply would write.
    QCOMPARE(w->model()->entry(row).x, -21);
    QCOMPARE(w->model()->entry(row).y, 55);
    SelectRow(w.get(), MainListOf(kind), row);
    QCOMPARE(Child<QScrollBar>(w.get(), "SetOfsX")->value(), -21);
    QCOMPARE(Child<QScrollBar>(w.get(), "SetOfsY")->value(), 55);
    // A PNG without offsets of its own: the row keeps its numbers.
    SelectRow(w.get(), MainListOf(kind), row);
    f.chooser().queueResult(plain);
    Click(w.get(), "CmdRepFile");
    QCOMPARE(w->model()->entry(row).fileOrName(), "PLAIN");
    QCOMPARE(w->model()->entry(row).x, -21);
    QCOMPARE(w->model()->entry(row).y, 55);
}

// The rows DEHACKED, INFO, DEHACKED = DEHACKED~2: removing INFO keeps the
// file part of the second DEHACKED; removing ABC offers its own file.
void TestSectionEditors::lumpsRemoveTheRowsOwnFile()
{
    EditorFixture f("lumps", OddRows);
    QVERIFY(WriteTestFile(f.work("ABC.LMP"), "abc"));
    QVERIFY(WriteTestFile(f.work("ABC~2.LMP"), "ABC"));
    auto w = f.open<EdtLump>();
    QCOMPARE(Rows(w.get(), "LumpLst"),
             (QStringList{"DEHACKED", "INFO    ", "DEHACKED", "\"abc\"   ", "ABC     "}));
    // INFO is row 1. Once it is gone the rows are DEHACKED, DEHACKED, "abc" and ABC, so index 3
    // below is ABC. A list that mixed up the two rows named DEHACKED, or "abc" with ABC, would
    // offer the wrong file.
    SelectRow(w.get(), "LumpLst", 1);
    PressDelete(w.get(), "LumpLst");
    SelectRow(w.get(), "LumpLst", 3);
    f.messages().queueAnswer(MessageAnswer::Cancel);
    PressDelete(w.get(), "LumpLst");
    QCOMPARE(f.messages().shown().size(), 1);
    // ABC has the file part ABC~2, and that file is the one to be offered. ABC.LMP belongs to no
    // row being removed and must still be there at the end, whatever the answer to this question
    // was.
    QCOMPARE(f.messages().shown()[0].text, f.work("ABC~2.LMP"));
    f.messages().queueAnswer(MessageAnswer::Ok);
    Click(w.get(), "Exit");
    QVERIFY(ReadTestFile(f.wadinfoPath()).contains("[LUMPS]\r\nDEHACKED\r\nDEHACKED = DEHACKED~2\r\n"
                                              "\"abc\"\r\n[SOUNDS]"));
    QVERIFY(QFile::exists(f.work("ABC.LMP")));
}

// Applies offsets to two rows whose lines hold more than a name: a quoted name with a file part,
// and a repeat mark with a comment. X changes from 1 to -7 and from 3 to 9, while Y keeps the 2
// and the 4 that the bars took over when each row was shown. Quotes, mark, comment and the CR LF
// line ends have to survive in the lines written anew.
void TestSectionEditors::applyKeepsQuotedNameAndRepeatMark()
{
    EditorFixture f("sprites", OddRows);
    auto w = f.open<EdtSprit>();
    Child<QScrollBar>(w.get(), "SetOfsX")->setValue(-7);
    Click(w.get(), "CmdApply");
    SelectRow(w.get(), "SprtLst", 1);
    Child<QScrollBar>(w.get(), "SetOfsX")->setValue(9);
    Click(w.get(), "CmdApply");
    Click(w.get(), "CmdSave");
    const QByteArray saved = ReadTestFile(f.wadinfoPath());
    QVERIFY2(saved.contains("[SPRITES]\r\n\"trooa1\"   -7    2 = TROOA1\r\n"
                            "TROOB1      9    4 *   # repeated\r\n"),
             saved.constData());
}

void TestSectionEditors::levelsOpenOnTheGamesFirstLevel_data()
{
    // The game decides first: HERETIC opens on E1M1 although the section holds map05. The names in
    // the section count when the game is not known, and there map05 leads to MAP01. The box must
    // show the same level as the labels, because New Level takes its name from the box.
    QTest::addColumn<GameKind>("game");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QString>("episode");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("box");
    QTest::newRow("DOOM II") << GameKind::Doom2 << QByteArray("[LEVELS]\n") << "DOOM II"
                             << "MAP01" << "MAP01    Doom2 level";
    QTest::newRow("DOOM") << GameKind::Doom << QByteArray("[LEVELS]\n") << "Episode1" << "E1M1"
                          << "E1M1     Doom/HT Episode 1";
    QTest::newRow("HERETIC") << GameKind::Heretic << QByteArray("[LEVELS]\nmap05\n")
                             << "Episode1" << "E1M1" << "E1M1     Doom/HT Episode 1";
    QTest::newRow("not known, MAP levels") << GameKind::Unknown << QByteArray("[LEVELS]\nmap05\n")
                                           << "DOOM II" << "MAP01" << "MAP01    Doom2 level";
}

// New Level takes the name the box shows: the game's first level, or the
// name typed into the box.
void TestSectionEditors::levelsOpenOnTheGamesFirstLevel()
{
    QFETCH(GameKind, game);
    QFETCH(QByteArray, section);
    QFETCH(QString, level);
    EditorFixture f("levels", section);
    QVERIFY(WriteTestFile(f.outside("MYMAP.WAD"), "PWAD"));
    auto w = f.open<EdtLevel>(game);
    QTEST(Child<QLabel>(w.get(), "Episode")->text(), "episode");
    QCOMPARE(Child<QLabel>(w.get(), "Mission")->text(), "Mission 1");
    QTEST(CurrentIdent(w.get()), "box");
    f.chooser().queueResult(f.outside("MYMAP.WAD"));
    Click(w.get(), "Cmd(0)");
    QCOMPARE(Rows(w.get(), "LevelLst").last(), level.leftJustified(8, ' ') + " = MYMAP");
    // A name typed into the box outweighs the level set by the bars: the next row is MAP07 and not
    // the first level again. The same WAD is chosen a second time, and both rows may name it.
    TypeName(w.get(), IdentRowOf(w.get(), "MAP##"), "07");
    f.chooser().queueResult(f.outside("MYMAP.WAD"));
    Click(w.get(), "Cmd(0)");
    QCOMPARE(Rows(w.get(), "LevelLst").last(), "MAP07    = MYMAP");
}

void TestSectionEditors::levelsOpenOnEpisodeOneMissionOne()
{
    EditorFixture f("levels", "[LEVELS]\ne1m1\n");
    auto w = f.open<EdtLevel>();
    QCOMPARE(w->windowTitle(), "Levels");
    QCOMPARE(Child<QLabel>(w.get(), "Episode")->text(), "Episode1");
    QCOMPARE(Child<QLabel>(w.get(), "Mission")->text(), "Mission 1");
    QCOMPARE(w->ChosenLevel(), "E1M1");
    // A line giving only the level names its WAD after it.
    QCOMPARE(Rows(w.get(), "LevelLst"), QStringList{"E1M1     = E1M1"});
    // The name box shows the chosen level, which New Level takes.
    QCOMPARE(CurrentIdent(w.get()), "E1M1     Doom/HT Episode 1");
    QCOMPARE(Child<QListView>(w.get(), "LevelLst")->font().pointSize(), 9);
}

void TestSectionEditors::levelNames_data()
{
    // The numbers are set on the two bars by turns, starting with the episode; episode 0 stands
    // for DOOM II. In 0, 20, 2 the level is first MAP20, and the change to episode 2 then brings
    // the mission down to 9, which gives E2M9. Mission numbers in MAP names have two digits, so 5
    // gives MAP05.
    QTest::addColumn<QList<int>>("moves"); // episode, mission, episode...
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("episode");
    QTest::addColumn<QString>("mission");
    QTest::newRow("DOOM II 5") << QList<int>{0, 5} << "MAP05"
                               << "DOOM II"
                               << "Mission 5";
    QTest::newRow("DOOM II 12") << QList<int>{0, 12} << "MAP12"
                                << "DOOM II"
                                << "Mission 12";
    QTest::newRow("DOOM II 32") << QList<int>{0, 32} << "MAP32"
                                << "DOOM II"
                                << "Mission 32";
    QTest::newRow("episode 3") << QList<int>{3, 9} << "E3M9"
                               << "Episode3"
                               << "Mission 9";
    QTest::newRow("mission 20, then episode 2") << QList<int>{0, 20, 2} << "E2M9"
                                                << "Episode2"
                                                << "Mission 9";
}

void TestSectionEditors::levelNames()
{
    QFETCH(QList<int>, moves);
    EditorFixture f("levels");
    auto w = f.open<EdtLevel>();
    auto* episode = Child<QScrollBar>(w.get(), "CntEpisode");
    auto* mission = Child<QScrollBar>(w.get(), "CntMission");
    // Even positions go to the episode bar and odd ones to the mission bar. The order matters, as
    // the episode decides how far the mission may go: 12 fits while the episode is 0, but not in
    // an episode with nine missions.
    for (int i = 0; i < moves.size(); ++i)
        (i % 2 == 0 ? episode : mission)->setValue(moves[i]);
    QTEST(w->ChosenLevel(), "level");
    QTEST(Child<QLabel>(w.get(), "Episode")->text(), "episode");
    QTEST(Child<QLabel>(w.get(), "Mission")->text(), "mission");
}

void TestSectionEditors::newLevelAndSetLevel()
{
    EditorFixture f("levels", "[LEVELS]\n");
    QVERIFY(WriteTestFile(f.outside("MYMAP.WAD"), "PWAD"));
    auto w = f.open<EdtLevel>();
    f.chooser().queueResult(f.outside("MYMAP.WAD"));
    Click(w.get(), "Cmd(0)");
    QCOMPARE(f.chooser().calls()[0].pattern, "*.wad");
    QCOMPARE(ReadTestFile(f.work("MYMAP.WAD")), QByteArray("PWAD"));
    QCOMPARE(Rows(w.get(), "LevelLst"), QStringList{"E1M1     = MYMAP"});
    // The new row is not selected: Set Level has nothing to work on.
    Child<QScrollBar>(w.get(), "CntEpisode")->setValue(0);
    Click(w.get(), "Cmd(1)");
    QCOMPARE(Rows(w.get(), "LevelLst"), QStringList{"E1M1     = MYMAP"});
    SelectRow(w.get(), "LevelLst", 0);
    Click(w.get(), "Cmd(1)");
    QCOMPARE(Rows(w.get(), "LevelLst"), QStringList{"MAP01    = MYMAP"});
    // No WAD chosen: nothing added.
    Click(w.get(), "Cmd(0)");
    QCOMPARE(Rows(w.get(), "LevelLst").size(), 1);
    f.messages().queueAnswer(MessageAnswer::Ok);
    Click(w.get(), "Exit");
    QCOMPARE(ReadTestFile(f.wadinfoPath()), QByteArray("[LEVELS]\nMAP01    = MYMAP\n"));
}

void TestSectionEditors::levelIdentification()
{
    EditorFixture f("levels", "[LEVELS]\nmap31\nmap07\ne4m1\n");
    auto w = f.open<EdtLevel>();
    // The editor opens on row 0, so another row is clicked first to make the click on row 0 a real
    // change of selection. MAP31 has a row of its own in the box and must not fall to the general
    // MAP##, which MAP07 gets. E4M1 fits no row, and the box then shows none, index -1.
    SelectRow(w.get(), "LevelLst", 1);
    SelectRow(w.get(), "LevelLst", 0);
    QCOMPARE(CurrentIdent(w.get()), "MAP31    Doom2 Wolf level");
    SelectRow(w.get(), "LevelLst", 1);
    QCOMPARE(CurrentIdent(w.get()), "MAP##    Doom2 level");
    SelectRow(w.get(), "LevelLst", 2);
    QCOMPARE(Child<QComboBox>(w.get(), "Ident")->currentIndex(), -1);
}

void TestSectionEditors::buildNodesGetsLevelWadAndName()
{
    EditorFixture f("levels", "[LEVELS]\ne1m1 = mymap\n");
    QVERIFY(WriteTestFile(f.work("MYMAP.wad"), "PWAD"));
    // The command has three placeholders so that the test can tell which argument is which. %WAD%
    // must be the full path of the file as it is spelled on disk, though the row says mymap, and
    // %LEVEL% the name in capitals. The first argument is counted but its value is not compared.
    const QString record = f.recordProgram("Nodes", "%OLD% %WAD% %LEVEL%");
    auto w = f.open<EdtLevel>();
    Click(w.get(), "CmdNodes");
    const QStringList args = RecordedArguments(record);
    QCOMPARE(args.size(), 3);
    QCOMPARE(args[1], f.work("MYMAP.wad"));
    QCOMPARE(args[2], "E1M1");
}

void TestSectionEditors::playLevelWarpsToIt_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("stored"); // the PlayLevel entry before
    QTest::addColumn<QStringList>("expected");
    // The marks <doom> and <work> keep the places of paths that exist only once the test has built
    // its fixture; the test puts the real paths in. A placeholder that is a word by itself can
    // give two arguments, so E2M3 becomes 2 and 3, while inside a word the blank stays: "+map=2 3"
    // is one argument. MAP05 warps with 5, without the leading zero.
    const QStringList iwad{QStringLiteral("-iwad"), QStringLiteral("<doom>"),
                           QStringLiteral("-file")};
    QTest::newRow("MAP05, the default engine command")
        << QByteArray("[LEVELS]\ne1m1 = other\nmap05 = mymap\n") << 1 << QString()
        << iwad + QStringList{QStringLiteral("<work>/mymap.wad"), "-warp", "5"};
    QTest::newRow("E2M3 warps with two arguments")
        << QByteArray("[LEVELS]\ne2m3 = epi\n") << 0 << QString()
        << iwad + QStringList{QStringLiteral("<work>/epi.wad"), "-warp", "2", "3"};
    QTest::newRow("%WARP% inside a word stays one")
        << QByteArray("[LEVELS]\ne2m3 = epi\n") << 0
        << QStringLiteral("dsda-doom -file %WAD% +map=%WARP%")
        << QStringList{"-file", QStringLiteral("<work>/epi.wad"), "+map=2 3"};
}

void TestSectionEditors::playLevelWarpsToIt()
{
    QFETCH(QByteArray, section);
    QFETCH(int, row);
    QFETCH(QString, stored);
    QFETCH(QStringList, expected);
    EditorFixture f("levels", section);
    QVERIFY(WriteTestFile(f.work("mymap.wad"), "PWAD"));
    QVERIFY(WriteTestFile(f.work("epi.wad"), "PWAD"));
    // The game's main WAD in a directory with a blank: one argument.
    QDir().mkpath(f.path("game dir"));
    QVERIFY(WriteTestFile(f.path("game dir/DOOM2.WAD"), "IWAD"));
    f.services().settings.SetMainWad(f.path("game dir/DOOM2.WAD"));
    // A stand-in named after the first engine, in the program's directory.
    const QString record = f.path("engine.args");
    // The script writes its arguments one to a line into a .tmp file and then renames it. The
    // record therefore appears in one step, and a test that waits for it cannot read a list that
    // is still being written.
    QVERIFY(WriteTestFile(
        f.path("dsda-doom"),
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp'\nmv '%1.tmp' '%1'\n")
            .arg(record)
            .toUtf8()));
    QFile::setPermissions(f.path("dsda-doom"),
                          QFile::permissions(f.path("dsda-doom")) | QFileDevice::ExeOwner);
    if (!stored.isEmpty())
        f.services().settings.WriteIni("Extern", "PlayLevel", stored);
    // A target WAD not built yet: the editor leaves the setting as it is.
    f.services().settings.SetTargetWad(f.path("wads/NEW.WAD"));
    auto w = f.open<EdtLevel>();
    SelectRow(w.get(), "LevelLst", row);
    QTest::mouseClick(Child<QPushButton>(w.get(), "CmdPlay"), Qt::LeftButton);
    QStringList wanted;
    // The loop variable is a copy because QString::replace changes the string it is called on, and
    // the fetched list is const. A word holds at most one of the two marks, and words without one
    // pass through unchanged.
    for (QString word : expected)
        wanted << word.replace("<doom>", f.path("game dir/DOOM2.WAD")).replace("<work>", f.work());
    QCOMPARE(RecordedArguments(record), wanted);
    // With no entry stored, playing a level fills in the default command under the engine that was
    // found, so the next start uses the same one. A command the user has stored must come through
    // unchanged.
    QCOMPARE(f.services().settings.GetIni("Extern", "PlayLevel"),
             stored.isEmpty() ? QStringLiteral("dsda-doom -iwad %DOOM% -file %WAD% -warp %WARP%")
                              : stored);
    QVERIFY(f.messages().shown().isEmpty());
    QCOMPARE(f.services().settings.TargetWad(), f.path("wads/NEW.WAD"));
}

// ---------------------------------------------------------------- lumps

void TestSectionEditors::lumpsKeepHelpAndAddIt()
{
    EditorFixture f("lumps", "[LUMPS]\n");
    QVERIFY(WriteTestFile(f.outside("HELP.LMP"), "lump"));
    auto w = f.open<EdtLump>();
    QCOMPARE(w->windowTitle(), "Edit Lumps");
    QCOMPARE(CurrentIdent(w.get()), "HELP");
    // Fixes how many rows the box has, so a row added to or lost from the table of known lumps
    // shows up here. The first of them, HELP, is a plain name without placeholders, and New can be
    // used at once.
    QCOMPARE(Child<QComboBox>(w.get(), "Ident")->count(), 12);
    f.chooser().queueResult(f.outside("HELP.LMP"));
    Click(w.get(), "CmdNewLump");
    QCOMPARE(f.chooser().calls()[0].pattern, "*.lmp");
    QCOMPARE(Rows(w.get(), "LumpLst"), QStringList{"HELP    "});
    QVERIFY(QFile::exists(f.work("HELP.LMP")));
    // The new row is selected and so identified.
    QCOMPARE(CurrentIdent(w.get()), "#######  Unknown lump");
    QVERIFY(w->isModified());
    // A lump file of another name becomes the data of the entry named.
    QVERIFY(WriteTestFile(f.outside("MYPAL.LMP"), "palette"));
    // Lumps differ here from flats and sprites: the copy takes the entry's name and not that of
    // the chosen file. MYPAL.LMP becomes PLAYPAL.LMP in the work directory, so the row needs no
    // file part.
    Child<QComboBox>(w.get(), "Ident")->setEditText("PLAYPAL");
    f.chooser().queueResult(f.outside("MYPAL.LMP"));
    Click(w.get(), "CmdNewLump");
    QCOMPARE(Rows(w.get(), "LumpLst"), (QStringList{"HELP    ", "PLAYPAL "}));
    QCOMPARE(ReadTestFile(f.work("PLAYPAL.LMP")), QByteArray("palette"));
    QVERIFY(!QFile::exists(f.work("MYPAL.LMP")));
    // A name still holding "#" copies nothing.
    Child<QComboBox>(w.get(), "Ident")->setCurrentIndex(2);
    f.chooser().queueResult(f.outside("MYPAL.LMP"));
    Click(w.get(), "CmdNewLump");
    QCOMPARE(f.messages().shown().size(), 1);
    QCOMPARE(Rows(w.get(), "LumpLst").size(), 2);
    QCOMPARE(QDir(f.work()).entryList(QDir::Files).size(), 2);
}

// HELP twice already, the second in HELP~2.LMP, and a row whose file is
// help~3.lmp: a third HELP gets HELP~4.LMP and leaves the others' data.
void TestSectionEditors::newLumpOfATakenNameHasItsOwnFile()
{
    EditorFixture f("lumps", "[LUMPS]\nHELP\nHELP = HELP~2\nOTHER = help~3.lmp\n");
    QVERIFY(WriteTestFile(f.work("HELP.LMP"), "first"));
    QVERIFY(WriteTestFile(f.work("HELP~2.LMP"), "second"));
    QVERIFY(WriteTestFile(f.work("help~3.lmp"), "other"));
    QVERIFY(WriteTestFile(f.outside("NEW.LMP"), "new"));
    auto w = f.open<EdtLump>();
    // The typed name is turned into capitals and so meets the two HELP rows. The number for the
    // new file must be free among the files named by the other rows too, whatever their case: 2 is
    // in use by the second HELP and 3 by OTHER, which leaves HELP~4.
    Child<QComboBox>(w.get(), "Ident")->setEditText("help");
    f.chooser().queueResult(f.outside("NEW.LMP"));
    Click(w.get(), "CmdNewLump");
    QCOMPARE(Rows(w.get(), "LumpLst"),
             (QStringList{"HELP    ", "HELP    ", "OTHER   ", "HELP    "}));
    QCOMPARE(ReadTestFile(f.work("HELP.LMP")), QByteArray("first"));
    QCOMPARE(ReadTestFile(f.work("HELP~2.LMP")), QByteArray("second"));
    QCOMPARE(ReadTestFile(f.work("help~3.lmp")), QByteArray("other"));
    QCOMPARE(ReadTestFile(f.work("HELP~4.LMP")), QByteArray("new"));
    Click(w.get(), "Exit");
    QVERIFY2(ReadTestFile(f.wadinfoPath()).contains("OTHER = help~3.lmp\nHELP     = HELP~4\n"),
             ReadTestFile(f.wadinfoPath()).constData());
}

void TestSectionEditors::lumpIdentification_data()
{
    // A pattern fits a name that is no longer than itself: TITLE, five characters, fits the seven
    // placeholders of the general row. LUMPDATA has eight and fits neither that row nor a known
    // name, so the box is left empty. DEMO2 gets the row DEMO# and not the general one, although
    // both would fit.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ident");
    QTest::newRow("COLORMAP") << "colormap"
                              << "COLORMAP Mapping of colors";
    QTest::newRow("DEMO2") << "demo2"
                           << "DEMO#    Game Demo";
    QTest::newRow("TITLE") << "title"
                           << "#######  Unknown lump";
    QTest::newRow("LUMPDATA") << "lumpdata"
                              << "";
}

void TestSectionEditors::lumpIdentification()
{
    QFETCH(QString, name);
    EditorFixture f("lumps", "[LUMPS]\n" + name.toUtf8() + "\n");
    auto w = f.open<EdtLump>();
    QTEST(CurrentIdent(w.get()), "ident");
}

// The lumps list shows the name alone, filled to 8 characters, even when the line has offsets, a
// file part and a repeat mark. Edit starts a program for some lumps; for PLAYPAL it does no more
// than bring the matching row into the name box.
void TestSectionEditors::lumpsKeepNamesOnly()
{
    EditorFixture f("lumps", "[LUMPS]\nplaypal 1 2 = mypal *\n");
    auto w = f.open<EdtLump>();
    QCOMPARE(Rows(w.get(), "LumpLst"), QStringList{"PLAYPAL "});
    // Edit on another lump only identifies it.
    Click(w.get(), "CmdEdit");
    QCOMPARE(CurrentIdent(w.get()), "PLAYPAL  Color palette");
    QVERIFY(f.messages().shown().isEmpty());
}

void TestSectionEditors::dmxgusOpensAsText()
{
    EditorFixture f("lumps", "[LUMPS]\ndmxgus\n");
    QVERIFY(WriteTestFile(f.work("DMXGUS.LMP"), "a\nb\r\nc"));
    const QString record = f.recordProgram("EditText", "%FILE%");
    auto w = f.open<EdtLump>();
    DoubleClickRow(w.get(), "LumpLst", 0);
    // Each line feed becomes CR LF, and a CR already in front of it is kept. So "a\n" gives
    // "a\r\n" and "b\r\n" gives "b\r\r\n"; the c at the end has no line feed and is not in the
    // text. The lump itself is left as it was, and opening it does not count as an edit.
    QCOMPARE(ReadTestFile(f.work("DMXGUS.txt")), QByteArray("a\r\nb\r\r\n"));
    QCOMPARE(RecordedArguments(record), QStringList{f.work("DMXGUS.txt")});
    QCOMPARE(ReadTestFile(f.work("DMXGUS.LMP")), QByteArray("a\nb\r\nc"));
    QCOMPARE(Rows(w.get(), "LumpLst"), QStringList{"DMXGUS  "});
    QVERIFY(!w->isModified());
}

// The text form cannot be written: the box says why and names the file, and
// no editor is started on an old or half-written text.
void TestSectionEditors::dmxgusTextThatCannotBeWritten()
{
    EditorFixture f("lumps", "[LUMPS]\ndmxgus\n");
    QVERIFY(WriteTestFile(f.work("DMXGUS.LMP"), "a\nb\n"));
    QVERIFY(WriteTestFile(f.work("DMXGUS.txt"), "old text\r\n"));
    const QString record = f.recordProgram("EditText", "%FILE%");
    auto w = f.open<EdtLump>();
    {
        WriteFaultScope scope(WriteFault::ReadOnlyFile, f.work("DMXGUS.txt"));
        DoubleClickRow(w.get(), "LumpLst", 0);
    }
    QCOMPARE(f.messages().shown().size(), 1);
    QCOMPARE(f.messages().shown()[0].title, "Error");
    QCOMPARE(f.messages().shown()[0].text,
             "Cannot write " + f.work("DMXGUS.txt") + ": Permission denied");
    QCOMPARE(ReadTestFile(f.work("DMXGUS.txt")), QByteArray("old text\r\n"));
    // That a program was not started cannot be waited for, so the test allows it some time in
    // which a wrongly started one would have left its record. Without the pause the check could
    // pass just because the program had not got that far.
    QTest::qWait(200);
    QVERIFY(!QFile::exists(record));
}

// Without DMXGUS.LMP there is nothing to turn into text. The one error must be the end of it: an
// empty DMXGUS.txt made all the same would look like the lump's contents to whoever opened it
// next.
void TestSectionEditors::dmxgusMissingIsReported()
{
    EditorFixture f("lumps", "[LUMPS]\ndmxgus\n");
    auto w = f.open<EdtLump>();
    Click(w.get(), "CmdEdit");
    QCOMPARE(f.messages().shown().size(), 1);
    QCOMPARE(f.messages().shown()[0].title, "Error");
    QVERIFY(!QFile::exists(f.work("DMXGUS.txt")));
}

// Both lumps are screens, but only ENDTEXT is passed to the program set as EditTed, with the path
// of its LMP file. ENDOOM is identified in the name box and no more. The first click needs no
// selection, since the editor opens on row 0, which is ENDOOM.
void TestSectionEditors::lumpEditorForHereticScreens()
{
    EditorFixture f("lumps", "[LUMPS]\nendoom\nendtext\n");
    QVERIFY(WriteTestFile(f.work("ENDOOM.LMP"), "screen"));
    QVERIFY(WriteTestFile(f.work("ENDTEXT.LMP"), "screen"));
    const QString record = f.recordProgram("EditTed", "%LUMP%");
    auto w = f.open<EdtLump>();
    Click(w.get(), "CmdEdit"); // ENDOOM: identified only
    QCOMPARE(CurrentIdent(w.get()), "ENDOOM   End Screen of DOOM");
    QTest::qWait(200);
    QVERIFY(!QFile::exists(record));
    DoubleClickRow(w.get(), "LumpLst", 1);
    QCOMPARE(RecordedArguments(record), QStringList{f.work("ENDTEXT.LMP")});
}

// ---------------------------------------------------------------- sounds

void TestSectionEditors::soundsSplitAndGatherInOrder()
{
    EditorFixture f("sounds",
                    "[SOUNDS]\ndspistol = pistol\ndppistol\nd_e1m1\ndsshotgn\nmus_titl\n");
    auto w = f.open<EdtSound>();
    // The start of the name decides the list: DP goes to the PC sounds, D_ and MUS_ to the music,
    // and the DS names to the wave sounds. The lists are views on one section, so a row number in
    // a list is not the number of the line in the section: DSSHOTGN is row 1 here but the fourth
    // entry of the file.
    QCOMPARE(Rows(w.get(), "SoundLst"), (QStringList{"DSPISTOL = pistol", "DSSHOTGN = DSSHOTGN"}));
    QCOMPARE(Rows(w.get(), "PcLst"), QStringList{"DPPISTOL = DPPISTOL"});
    QCOMPARE(Rows(w.get(), "MusLst"), (QStringList{"D_E1M1   = D_E1M1", "MUS_TITL = MUS_TITL"}));
    QCOMPARE(CurrentIdent(w.get()), "DP###### Doom PC sound"); // PcLst was selected last
    QCOMPARE(CurrentIdent(w.get(), "MusicIdent"), "D_E#M#   Doom Music (Episode/Mission)");
    SelectRow(w.get(), "SoundLst", 1);
    PressDelete(w.get(), "SoundLst"); // no file: nothing asked
    QVERIFY(f.messages().shown().isEmpty());
    f.messages().queueAnswer(MessageAnswer::Ok);
    Click(w.get(), "Exit");
    // Each list in file order; the section keeps its order and its lines.
    QCOMPARE(ReadTestFile(f.wadinfoPath()),
             QByteArray("[SOUNDS]\ndspistol = pistol\ndppistol\nd_e1m1\nmus_titl\n"));
}

void TestSectionEditors::soundsNewChecksTheKind()
{
    EditorFixture f("sounds", "[SOUNDS]\ndsold\n");
    QVERIFY(WriteTestFile(f.outside("MY.WAV"), "RIFF"));
    auto w = f.open<EdtSound>();
    // Five keys fill five of the six placeholders, so one "#" is left and New would refuse the
    // name. A blank is accepted as a filling and ends the name early: DSMYSND, seven characters
    // and one blank.
    TypeName(w.get(), 12, "MYSND"); // DS###### Doom Wave sound
    QCOMPARE(CurrentIdent(w.get()), "DSMYSND# Doom Wave sound");
    person::Type(" ");
    QCOMPARE(CurrentIdent(w.get()), "DSMYSND  Doom Wave sound");
    // The name DSMYSND does not suit the button for PC sounds, and the check comes before the
    // chooser opens. The chooser result is queued after this click, so it is there for the button
    // that fits the name.
    Click(w.get(), "Cmd(0)"); // a PC sound must begin with DP: nothing, no question
    QVERIFY(f.chooser().calls().isEmpty());
    f.chooser().queueResult(f.outside("MY.WAV"));
    Click(w.get(), "Cmd(1)");
    QCOMPARE(f.chooser().calls()[0].pattern, "*.wav;*.au;*.voc");
    QCOMPARE(Rows(w.get(), "SoundLst"), (QStringList{"DSOLD    = DSOLD", "DSMYSND  = MY"}));
    QVERIFY(QFile::exists(f.work("MY.WAV")));
    // Double click plays the wave without waiting.
    DoubleClickRow(w.get(), "SoundLst", 1);
    QCOMPARE(f.sound().played, QStringList{f.work("MY.WAV")});
    f.messages().queueAnswer(MessageAnswer::Ok);
    Click(w.get(), "Exit");
    QCOMPARE(ReadTestFile(f.wadinfoPath()), QByteArray("[SOUNDS]\ndsold\nDSMYSND  = MY\n"));
}

void TestSectionEditors::soundsNewMidiConvertsTheCopy()
{
    EditorFixture f("sounds", "[SOUNDS]\n");
    QVERIFY(WriteTestFile(f.outside("THEME.MID"), "MThd"));
    const QString record = f.recordProgram("Midi2Mus", "%MIDI%");
    auto w = f.open<EdtSound>();
    // RUNNIN fills the six placeholders of D_###### exactly. The sound box and the music box are
    // separate, and the button for a new MIDI file takes its name from this one.
    TypeName(w.get(), 1, "RUNNIN", "MusicIdent");
    f.chooser().queueResult(f.outside("THEME.MID"));
    Click(w.get(), "Cmd(4)");
    QCOMPARE(f.chooser().calls()[0].pattern, "*.mid");
    QCOMPARE(Rows(w.get(), "MusLst"), QStringList{"D_RUNNIN = THEME"});
    // The converter is given the copy in the work directory and not the file outside, so that what
    // it writes beside its input stays out of the user's own directory.
    QCOMPARE(RecordedArguments(record), QStringList{f.work("THEME.MID")});
}

void TestSectionEditors::soundsPlayMusic()
{
    EditorFixture f("sounds", "[SOUNDS]\nd_runnin = theme\ndppistol = pc\n");
    const QString record = f.recordProgram("PlayMidi", "%MIDI%");
    const QString edited = f.recordProgram("EditText", "%FILE%");
    QVERIFY(WriteTestFile(f.work("PC.TXT"), "60 62"));
    auto w = f.open<EdtSound>();
    // There is no THEME.MID yet, so the music cannot be played, and the message names the file
    // part theme rather than the entry D_RUNNIN. Once the MIDI file exists, the same double click
    // starts the player and the count of messages stays at one.
    DoubleClickRow(w.get(), "MusLst", 0);
    QCOMPARE(f.messages().shown().size(), 1);
    QCOMPARE(f.messages().shown()[0].text, "MUS file theme must be converted to MIDI");
    QCOMPARE(f.messages().shown()[0].title, "WinZarv");
    QCOMPARE(f.messages().shown()[0].icon, MessageIcon::None);
    // A PC speaker sound opens as text.
    DoubleClickRow(w.get(), "PcLst", 0);
    QCOMPARE(RecordedArguments(edited), QStringList{f.work("PC.TXT")});
    QVERIFY(WriteTestFile(f.work("THEME.MID"), "MThd"));
    DoubleClickRow(w.get(), "MusLst", 0);
    QCOMPARE(RecordedArguments(record), QStringList{f.work("THEME.MID")});
    QCOMPARE(f.messages().shown().size(), 1);
}

void TestSectionEditors::soundIdentification()
{
    EditorFixture f("sounds", "[SOUNDS]\ndspositx\nimpsit\ngetpow\ndsxyz\n");
    auto w = f.open<EdtSound>();
    // DSPOSITX fits both DSPOS### and DS######, and the closer pattern has to win. DSXYZ falls
    // back to the general row for DS names, and GETPOW, which fits no prefix in the table, to the
    // row made of placeholders alone. All four names are in the wave list, so names without a DS
    // prefix end up there too.
    const QStringList expected{"DSPOS### Former humans", "IMP###   Red Flying Imp",
                               "#######  Heretic sound", "DS###### Doom Wave sound"};
    for (int i = 0; i < expected.size(); ++i) {
        SelectRow(w.get(), "SoundLst", i);
        QCOMPARE(CurrentIdent(w.get()), expected[i]);
    }
}

// ---------------------------------------------------------------- flats

void TestSectionEditors::flatsNewAndRepeat()
{
    EditorFixture f("flats", "[FLATS]\nnukage1 5 6 = goo1\n");
    WriteBitmap(f.outside("GOO.BMP"), 64, 64);
    auto w = f.open<EdtFlat>();
    QCOMPARE(w->windowTitle(), "Edit Flats");
    // The line has offsets 5 and 6, but the flats list leaves them out and shows name and file
    // alone. New then adds its row behind this one under the name F_SKY1, which the box shows on
    // opening.
    QCOMPARE(Rows(w.get(), "FlatLst"), QStringList{"NUKAGE1  = goo1"});
    QCOMPARE(CurrentIdent(w.get()), "F_SKY1   Display Sky texture");
    f.chooser().queueResult(f.outside("GOO.BMP"));
    Click(w.get(), "CmdNew");
    QCOMPARE(Rows(w.get(), "FlatLst").last(), "F_SKY1   = GOO");
    QVERIFY(QFile::exists(f.work("GOO.BMP")));
    // Selected and shown.
    QCOMPARE(w->shownFile(), f.work("GOO.bmp"));
    QCOMPARE(Child<QLabel>(w.get(), "FlatPic")->pixmap().size(), QSize(64, 64));
    Child<QComboBox>(w.get(), "Ident")->setEditText("NUKAGE2");
    // With no bitmap chosen, New makes a repeat row, marked "*" and without a file part. Such a
    // row has no picture of its own, so the path and the picture of the flat shown before must
    // both be cleared.
    Click(w.get(), "CmdNew"); // no bitmap chosen
    QCOMPARE(Rows(w.get(), "FlatLst").last(), "NUKAGE2  *");
    QCOMPARE(w->shownFile(), QString());
    QVERIFY(Child<QLabel>(w.get(), "FlatPic")->pixmap().isNull());
}

void TestSectionEditors::flatsRepeatMarkAndIdentify()
{
    EditorFixture f("flats", "[FLATS]\nnukage2 *\nslime05\nslime13\n");
    auto w = f.open<EdtFlat>();
    auto* repeat = Child<QCheckBox>(w.get(), "ERepeat");
    QVERIFY(!repeat->isChecked()); // selecting a row does not set it
    repeat->click();               // ticked: the row has the mark already
    QCOMPARE(Rows(w.get(), "FlatLst")[0], "NUKAGE2  *");
    QVERIFY(!w->isModified());
    // Taking the mark off gives the row a bitmap of its own, named after the entry: "NUKAGE2  *"
    // becomes "NUKAGE2  = NUKAGE2". This is the first real change, since the tick before it set a
    // mark that was already there.
    repeat->click();
    QCOMPARE(Rows(w.get(), "FlatLst")[0], "NUKAGE2  = NUKAGE2");
    QVERIFY(w->isModified());
    // Selecting does not identify; a double click does.
    SelectRow(w.get(), "FlatLst", 1);
    QCOMPARE(CurrentIdent(w.get()), "F_SKY1   Display Sky texture");
    DoubleClickRow(w.get(), "FlatLst", 1);
    QCOMPARE(CurrentIdent(w.get()), "SLIME05  Anim start (DOOM2)");
    SelectRow(w.get(), "FlatLst", 2);
    Click(w.get(), "CmdIdent");
    QCOMPARE(CurrentIdent(w.get()), "######## Unidentified Flat");
}

// ---------------------------------------------------------------- sprites

void TestSectionEditors::spriteFrameAndViewpoint_data()
{
    // Character 5 of the name is the frame letter and character 6 the viewpoint, so TROOA1 is
    // frame A seen from 1. TROOA2A8 has two such pairs and the first is shown. In TROOX9B3 the
    // first pair has 9, which is no viewpoint, and the second pair, B3, is shown in its place. The
    // word beside the letter follows from the frame.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("view");
    QTest::newRow("TROOA1") << "trooa1"
                            << "A"
                            << "Moving"
                            << "ViewP(1)";
    QTest::newRow("TROOA2A8") << "trooa2a8"
                              << "A"
                              << "Moving"
                              << "ViewP(2)";
    QTest::newRow("TROOH0") << "trooh0"
                            << "H"
                            << "Wounded"
                            << "ViewP(0)";
    QTest::newRow("POSSL0") << "possl0"
                            << "L"
                            << "Dying"
                            << "ViewP(0)";
    QTest::newRow("SARGE5") << "sarge5"
                            << "E"
                            << "Firing"
                            << "ViewP(5)";
    QTest::newRow("second pair only") << "troox9b3"
                                      << "B"
                                      << "Moving"
                                      << "ViewP(3)";
    QTest::newRow("ARTIPTN2") << "artiptn2"
                              << "-"
                              << "Artifact"
                              << "ViewArti(0)";
    // Fewer than 6 characters: the display stays as the first row and the
    // phase scroll bar left it.
    QTest::newRow("TROO") << "troo"
                          << "E"
                          << "Firing"
                          << "ViewP(7)";
}

void TestSectionEditors::spriteFrameAndViewpoint()
{
    QFETCH(QString, name);
    EditorFixture f("sprites", "[SPRITES]\ntroof7\n" + name.toUtf8() + "\n");
    auto w = f.open<EdtSprit>();
    QCOMPARE(Child<QLabel>(w.get(), "PhaseNam")->text(), "F");
    // The first row, TROOF7, sets frame F and viewpoint 7, and this moves the frame on to number
    // 5, the letter E. The state is thus known before the row under test is selected: a name too
    // short to be read, such as TROO, must leave E, Firing and viewpoint 7 standing.
    Child<QScrollBar>(w.get(), "Phase")->setValue(5);
    SelectRow(w.get(), "SprtLst", 1);
    QTEST(Child<QLabel>(w.get(), "PhaseNam")->text(), "phase");
    QTEST(Child<QLabel>(w.get(), "PhaseInfo")->text(), "info");
    QFETCH(QString, view);
    QVERIFY(Child<QRadioButton>(w.get(), view)->isChecked());
}

void TestSectionEditors::spritesShowPngPictures()
{
    EditorFixture f("sprites", "[SPRITES]\ntrooa1 1 2\ntroob1 = TROOB1.PNG\ntrooc1\n");
    QVERIFY(QImage(20, 30, QImage::Format_ARGB32).save(f.work("TROOA1.PNG"), "PNG"));
    QVERIFY(QImage(7, 9, QImage::Format_ARGB32).save(f.work("TROOB1.PNG"), "PNG"));
    // A bitmap beside the PNG file is the one shown.
    QVERIFY(QImage(5, 5, QImage::Format_ARGB32).save(f.work("TROOC1.PNG"), "PNG"));
    WriteBitmap(f.work("TROOC1.BMP"), 11, 12);
    // The three pictures have different sizes, so the size of the label's pixmap tells which file
    // was loaded. The first row finds its PNG by the entry's name, and the second names it with
    // the extension in its file part.
    auto w = f.open<EdtSprit>();
    QCOMPARE(Child<QLabel>(w.get(), "SprtPic")->pixmap().size(), QSize(20, 30));
    SelectRow(w.get(), "SprtLst", 1);
    QCOMPARE(Child<QLabel>(w.get(), "SprtPic")->pixmap().size(), QSize(7, 9));
    SelectRow(w.get(), "SprtLst", 2);
    QCOMPARE(Child<QLabel>(w.get(), "SprtPic")->pixmap().size(), QSize(11, 12));
}

void TestSectionEditors::spriteShowsOffsetsAndPicture()
{
    EditorFixture f("sprites", "[SPRITES]\ntrooa1 33 58 = trooa1\ntroob1\ntrooc1 -900 900 *\n");
    WriteBitmap(f.work("TROOA1.BMP"), 41, 57);
    auto w = f.open<EdtSprit>();
    QCOMPARE(w->windowTitle(), "Edit Sprites");
    QCOMPARE(Child<QScrollBar>(w.get(), "SetOfsX")->value(), 33);
    QCOMPARE(Child<QLabel>(w.get(), "ShowOfsX")->text(), "33");
    QCOMPARE(Child<QLabel>(w.get(), "ShowOfsY")->text(), "58");
    QCOMPARE(Child<QLabel>(w.get(), "SprtPic")->pixmap().size(), QSize(41, 57));
    QVERIFY(!Child<QCheckBox>(w.get(), "ERepeat")->isChecked());
    // A row without offsets leaves the scroll bars; offsets beyond their ends
    // are clamped on them, and the row stays as it was.
    SelectRow(w.get(), "SprtLst", 1);
    QCOMPARE(Child<QLabel>(w.get(), "ShowOfsX")->text(), "33");
    QVERIFY(Child<QLabel>(w.get(), "SprtPic")->pixmap().isNull());
    SelectRow(w.get(), "SprtLst", 2);
    // The bar for X ends at -320 and the one for Y at 200, so -900 and 900 are shown as these.
    // Moving the bars while a row is being shown must not write back: the row keeps -900 and 900
    // and the editor stays unmodified, until Apply is clicked.
    QCOMPARE(Child<QLabel>(w.get(), "ShowOfsX")->text(), "-320");
    QCOMPARE(Child<QLabel>(w.get(), "ShowOfsY")->text(), "200");
    QVERIFY(Child<QCheckBox>(w.get(), "ERepeat")->isChecked());
    QCOMPARE(Rows(w.get(), "SprtLst")[2], "TROOC1   -900  900 *");
    QVERIFY(!w->isModified());
}

// A mouse press makes a row current before it selects it: the editor must
// show the row the user clicked, or Apply writes another row's offsets.
void TestSectionEditors::rowClickedWithTheMouseIsShown()
{
    EditorFixture f("sprites", "[SPRITES]\nbbrna0 28 84\nbos2a1 24 64\n");
    WriteBitmap(f.work("BBRNA0.BMP"), 57, 89);
    WriteBitmap(f.work("BOS2A1.BMP"), 49, 69);
    auto w = f.open<EdtSprit>();
    w->show();
    // The click is aimed at the rectangle of the second row, which is known only when the window
    // has been laid out and shown. The two rows differ in offsets and in picture size, so each
    // check below tells the clicked row from the first one.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto* list = Child<QListView>(w.get(), "SprtLst");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(RowIndex(list, 1)).center());
    QCOMPARE(Child<QLabel>(w.get(), "ShowOfsX")->text(), "24");
    QCOMPARE(Child<QLabel>(w.get(), "ShowOfsY")->text(), "64");
    QCOMPARE(Child<QLabel>(w.get(), "SprtPic")->pixmap().size(), QSize(49, 69));
    QCOMPARE(Child<QLabel>(w.get(), "PhaseNam")->text(), "A");
    w->hide();
}

void TestSectionEditors::spritePresets_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // The numbers for Normal agree with half the width and the height less 5: 41 / 2 = 20, rounded
    // down, and 57 - 5 = 52. Without a picture the preset still gives a result, worked out from
    // the picture area. Weapon gives negative offsets on both axes.
    QTest::newRow("Normal 41x57") << QSize(41, 57) << 0 << 20 << 52;
    QTest::newRow("Weapon 79x69") << QSize(79, 69) << 1 << -121 << -81;
    QTest::newRow("Normal, no picture: the picture area") << QSize() << 0 << 32 << 59;
}

void TestSectionEditors::spritePresets()
{
    QFETCH(QSize, size);
    EditorFixture f("sprites", "[SPRITES]\ntrooa1 1 2\n");
    if (size.isValid())
        WriteBitmap(f.work("TROOA1.BMP"), size.width(), size.height());
    auto w = f.open<EdtSprit>();
    QFETCH(int, preset);
    // A preset moves the two bars and nothing else. The row still shows 1 and 2 and the editor is
    // unmodified; Apply would be the next step to bring the numbers into the row.
    Child<QRadioButton>(w.get(), QStringLiteral("EOffs(%1)").arg(preset))->click();
    QTEST(Child<QScrollBar>(w.get(), "SetOfsX")->value(), "x");
    QTEST(Child<QScrollBar>(w.get(), "SetOfsY")->value(), "y");
    QCOMPARE(Rows(w.get(), "SprtLst"), QStringList{"TROOA1      1    2 = TROOA1"});
    QVERIFY(!w->isModified());
}

void TestSectionEditors::spritePhaseNeverZero()
{
    EditorFixture f("sprites", "[SPRITES]\npossl0\nartiptn2\n");
    auto w = f.open<EdtSprit>();
    auto* phase = Child<QScrollBar>(w.get(), "Phase");
    // The bar's number is turned into a letter by counting from A = 1, so 26 is Z. It runs on past
    // the alphabet: 30 gives the character four places after Z, "^". Zero has no letter, and while
    // a numbered viewpoint is chosen the bar springs back to 1.
    phase->setValue(26);
    QCOMPARE(Child<QLabel>(w.get(), "PhaseNam")->text(), "Z");
    phase->setValue(30);
    QCOMPARE(Child<QLabel>(w.get(), "PhaseNam")->text(), "^");
    phase->setValue(0);
    QCOMPARE(phase->value(), 1);
    QCOMPARE(Child<QLabel>(w.get(), "PhaseNam")->text(), "A");
    QCOMPARE(Child<QLabel>(w.get(), "PhaseInfo")->text(), "Moving");
    // For an artifact the rule turns round: there is no frame, the number is 0 and the label "-".
    // A value set by hand is put back to 0 as long as this viewpoint is chosen.
    Child<QRadioButton>(w.get(), "ViewArti(0)")->click();
    QCOMPARE(phase->value(), 0);
    QCOMPARE(Child<QLabel>(w.get(), "PhaseNam")->text(), "-");
    phase->setValue(4);
    QCOMPARE(phase->value(), 0);
}

void TestSectionEditors::spriteNewAndApply()
{
    EditorFixture f("sprites", "[SPRITES]\n");
    WriteBitmap(f.outside("IMP1.BMP"), 30, 40);
    auto w = f.open<EdtSprit>();
    const int troo = IdentRowOf(w.get(), "TROO####");
    TypeName(w.get(), troo, "A2A8");
    QCOMPARE(CurrentIdent(w.get()), "TROOA2A8 Imps");
    Click(w.get(), "CmdNew"); // no bitmap chosen: a repeat row
    QCOMPARE(Rows(w.get(), "SprtLst"), QStringList{"TROOA2A8    0    0 *"});
    QVERIFY(Child<QCheckBox>(w.get(), "ERepeat")->isChecked());
    // The two blanks fill the last two placeholders of TROO#### and end the name as TROOA1. Typing
    // A1 alone would leave TROOA1## in the box, and New would refuse it.
    TypeName(w.get(), troo, "A1  ");
    f.chooser().queueResult(f.outside("IMP1.BMP"));
    Click(w.get(), "CmdNew");
    QCOMPARE(Rows(w.get(), "SprtLst")[1], "TROOA1      0    0 = IMP1");
    QVERIFY(QFile::exists(f.work("IMP1.BMP")));
    QCOMPARE(Child<QLabel>(w.get(), "SprtPic")->pixmap().size(), QSize(30, 40));
    // The picture is 30 x 40, so the preset gives 30 / 2 = 15 and 40 - 5 = 35, and Apply writes
    // them in place of the zeros that New put there. New selects the row it adds, which is why no
    // click on the row is needed first.
    Child<QRadioButton>(w.get(), "EOffs(0)")->click();
    Click(w.get(), "CmdApply");
    QCOMPARE(Rows(w.get(), "SprtLst")[1], "TROOA1     15   35 = IMP1");
    // Unticking the repeat mark of the first row names its own bitmap and
    // keeps the row's offsets.
    SelectRow(w.get(), "SprtLst", 0);
    Child<QCheckBox>(w.get(), "ERepeat")->click();
    QCOMPARE(Rows(w.get(), "SprtLst")[0], "TROOA2A8    0    0 = TROOA2A8");
}

// The box follows the row shown, from the rows of the game's sprites: on
// DOOM II data no HERETIC sprite, on HERETIC data no DOOM monster.
void TestSectionEditors::spriteIdentification_data()
{
    QTest::addColumn<GameKind>("game");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("absent");
    QTest::newRow("DOOM II") << GameKind::Doom2
                             << QStringList{"SKEL#### Revenants", "CPOS#### chaingun dudes",
                                            "######## Unidentified sprite", "PLAY#### Player"}
                             << "GAUN#0   Gauntlets (HT)";
    QTest::newRow("HERETIC") << GameKind::Heretic
                             << QStringList{"######## Unidentified sprite",
                                            "######## Unidentified sprite",
                                            "GAUN#0   Gauntlets (HT)", "PLAY#### Player"}
                             << "SKEL#### Revenants";
    QTest::newRow("unknown game") << GameKind::Unknown
                                  << QStringList{"SKEL#### Revenants", "CPOS#### chaingun dudes",
                                                 "GAUN#0   Gauntlets (HT)", "PLAY#### Player"}
                                  << QString();
}

// The preview's number boxes are read by their names.
void TestSectionEditors::previewBoxesHaveNames()
{
    EditorFixture f("sprites", "[SPRITES]\ntrooa1\n");
    auto w = f.open<EdtSprit>();
    // OffsetX and OffsetY are the names the program uses; a screen reader speaks the accessible
    // name. A box without one would be announced as a bare number, with no word on which offset it
    // is.
    const std::pair<const char*, const char*> named[] = {{"OffsetX", "X offset"},
                                                         {"OffsetY", "Y offset"}};
    for (const auto& [box, name] : named)
        QCOMPARE(QAccessible::queryAccessibleInterface(Child<QWidget>(w.get(), box))
                     ->text(QAccessible::Name),
                 QLatin1String(name));
}

void TestSectionEditors::spriteIdentification()
{
    QFETCH(GameKind, game);
    QFETCH(QStringList, expected);
    QFETCH(QString, absent);
    EditorFixture f("sprites", "[SPRITES]\nskela1d1\ncposa1\ngauna0\nplaya1\n");
    auto w = f.open<EdtSprit>(game);
    auto* ident = Child<QComboBox>(w.get(), "Ident");
    // The column is empty for the unknown game, whose box holds the sprites of both games, so
    // there is nothing to look for. In the other cases the row of the other game must be missing
    // from the box altogether, not just passed over when a row is identified.
    if (!absent.isEmpty())
        QCOMPARE(ident->findText(absent), -1);
    // The first row is shown, and named, on opening.
    QCOMPARE(CurrentIdent(w.get()), expected[0]);
    for (int i = 0; i < 4; ++i) {
        SelectRow(w.get(), "SprtLst", i);
        QCOMPARE(CurrentIdent(w.get()), expected[i]);
    }
    // The button works on the selected row, which is the last one after the loop, and must come to
    // the same answer as the selection did.
    Click(w.get(), "CmdIdent");
    QCOMPARE(CurrentIdent(w.get()), expected[3]);
}

// ---------------------------------------------------------------- graphics

void TestSectionEditors::graphicsPresetsAndApply()
{
    EditorFixture f("graphics", "[GRAPHICS]\ntitlepic\nhelp1\n");
    WriteBitmap(f.work("TITLEPIC.BMP"), 320, 200);
    auto w = f.open<EdtGraph>();
    QCOMPARE(w->windowTitle(), "Graphic");
    QCOMPARE(CurrentIdent(w.get()), "TITLEPIC startup screen");
    QCOMPARE(Child<QLabel>(w.get(), "GraphPic")->pixmap().size(), QSize(320, 200));
    // For the 320 x 200 picture this preset gives 320 / 2 = 160 and 200 - 5 = 195. The next one
    // gives 0 and -2 whatever went before. Both move the bars alone, so the rows still have no
    // offsets afterwards.
    Child<QRadioButton>(w.get(), "EOffs(1)")->click();
    QCOMPARE(Child<QLabel>(w.get(), "ShowOfsX")->text(), "160");
    QCOMPARE(Child<QLabel>(w.get(), "ShowOfsY")->text(), "195");
    Child<QRadioButton>(w.get(), "EOffs(2)")->click();
    QCOMPARE(Child<QScrollBar>(w.get(), "SetOfsX")->value(), 0);
    QCOMPARE(Child<QScrollBar>(w.get(), "SetOfsY")->value(), -2);
    QCOMPARE(Rows(w.get(), "GrphLst"), (QStringList{"TITLEPIC = TITLEPIC", "HELP1    = HELP1"}));
    QVERIFY(!w->isModified());
    // A row without offsets leaves the bars; Apply writes what they hold.
    SelectRow(w.get(), "GrphLst", 1);
    QCOMPARE(Child<QScrollBar>(w.get(), "SetOfsY")->value(), -2);
    Click(w.get(), "CmdApply");
    QCOMPARE(Rows(w.get(), "GrphLst")[1], "HELP1       0   -2 = HELP1");
    QVERIFY(w->isModified());
}

// HELP1.BMP is in the work directory, but the row is marked as a repeat, so its picture must not
// be shown and no file counts as shown. Taking the mark off makes the row name that bitmap and
// keeps its offsets 0 and 0.
void TestSectionEditors::graphicsRepeatRow()
{
    EditorFixture f("graphics", "[GRAPHICS]\nhelp1 0 0 *\n");
    WriteBitmap(f.work("HELP1.BMP"), 10, 10);
    auto w = f.open<EdtGraph>();
    QVERIFY(Child<QCheckBox>(w.get(), "ERepeat")->isChecked());
    QVERIFY(Child<QLabel>(w.get(), "GraphPic")->pixmap().isNull());
    QCOMPARE(w->shownFile(), QString());
    Child<QCheckBox>(w.get(), "ERepeat")->click();
    QCOMPARE(Rows(w.get(), "GrphLst"), QStringList{"HELP1       0    0 = HELP1"});
    QVERIFY(w->isModified());
}

void TestSectionEditors::graphicsIdentifyAndNew()
{
    EditorFixture f("graphics", "[GRAPHICS]\nstbar\nplaypal\n");
    WriteBitmap(f.outside("MYHELP.BMP"), 20, 10);
    auto w = f.open<EdtGraph>();
    QCOMPARE(CurrentIdent(w.get()), "ST###### status bar item");
    SelectRow(w.get(), "GrphLst", 1);
    QCOMPARE(CurrentIdent(w.get()), "######## Unknown entry");
    // HELP# left as it is: refused.
    const int help = IdentRowOf(w.get(), "HELP#");
    Child<QComboBox>(w.get(), "Ident")->setCurrentIndex(help);
    Click(w.get(), "CmdNew");
    QCOMPARE(f.messages().shown().size(), 1);
    QCOMPARE(f.messages().shown()[0].text, "Replace all '#' by valid characters in HELP#   ");
    QCOMPARE(Rows(w.get(), "GrphLst").size(), 2);
    TypeName(w.get(), help, "1");
    QCOMPARE(CurrentIdent(w.get()), "HELP1    help screen");
    f.chooser().queueResult(f.outside("MYHELP.BMP"));
    Click(w.get(), "CmdNew");
    QCOMPARE(Rows(w.get(), "GrphLst").last(), "HELP1       0    0 = MYHELP");
    QVERIFY(QFile::exists(f.work("MYHELP.BMP")));
    TypeName(w.get(), help, "2");
    Click(w.get(), "CmdNew");
    QCOMPARE(Rows(w.get(), "GrphLst").last(), "HELP2       0    0 *");
}

void TestSectionEditors::graphicsImportOnRepeatRow()
{
    EditorFixture f("graphics", "[GRAPHICS]\n");
    WriteBitmap(f.outside("NEWHELP.BMP"), 12, 9);
    QVERIFY(WriteTestFile(f.outside("notes.txt"), "not listed"));
    auto w = f.open<EdtGraph>();
    // The row «HELP1       0    0 *» made by New with no bitmap chosen.
    TypeName(w.get(), IdentRowOf(w.get(), "HELP#"), "1");
    Click(w.get(), "CmdNew");
    auto* dirs = Child<DirListBox>(w.get(), "ImportDirec");
    auto* files = Child<FileListBox>(w.get(), "ImportFile");
    dirs->setPath(f.outside());
    // The directory holds NEWHELP.BMP and notes.txt, and the list shows pictures only, so one line
    // is left. The click below can therefore take item 0 without looking at its name.
    QCOMPARE(files->count(), 1);
    // Without an outside file chosen, "<---" does nothing.
    Click(w.get(), "CmdReplace");
    QCOMPARE(Rows(w.get(), "GrphLst"), QStringList{"HELP1       0    0 *"});
    // Choosing an outside file shows it in the same picture area as a row's own bitmap, so its
    // size, 12 x 9, is proof of the choice. The button "<---" then copies it under the entry's
    // name, HELP1.bmp, and the repeat mark gives way to a file part.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                      files->visualItemRect(files->item(0)).center());
    QCOMPARE(Child<QLabel>(w.get(), "GraphPic")->pixmap().size(), QSize(12, 9));
    Click(w.get(), "CmdReplace");
    QCOMPARE(ReadTestFile(f.work("HELP1.bmp")), ReadTestFile(f.outside("NEWHELP.BMP")));
    QCOMPARE(Rows(w.get(), "GrphLst"), QStringList{"HELP1       0    0 = HELP1"});
    // Again: the existing bitmap is not overwritten on Cancel; the row is
    // rewritten all the same.
    QVERIFY(WriteTestFile(f.work("HELP1.bmp"), "mine"));
    f.messages().queueAnswer(MessageAnswer::Cancel);
    files->item(0)->setSelected(true);
    Click(w.get(), "CmdReplace");
    QCOMPARE(f.messages().shown().size(), 1);
    QCOMPARE(f.messages().shown()[0].text, "Overwrite file " + f.work("HELP1.bmp") + " ?");
    QCOMPARE(ReadTestFile(f.work("HELP1.bmp")), QByteArray("mine"));
}

void TestSectionEditors::graphicsExport()
{
    EditorFixture f("graphics", "[GRAPHICS]\nhelp1 = myhelp\nhelp2\n");
    WriteBitmap(f.work("MYHELP.BMP"), 5, 5);
    auto w = f.open<EdtGraph>();
    Child<DirListBox>(w.get(), "ImportDirec")->setPath(f.outside());
    Click(w.get(), "CmdExport");
    // The file goes out under the name in the row's file part, myhelp.bmp, and not under the
    // entry's name HELP1. The file list must show it at once, without the directory being chosen
    // again.
    QCOMPARE(ReadTestFile(f.outside("myhelp.bmp")), ReadTestFile(f.work("MYHELP.BMP")));
    QCOMPARE(Child<FileListBox>(w.get(), "ImportFile")->count(), 1);
    SelectRow(w.get(), "GrphLst", 1);
    // HELP2 has no bitmap, so there is nothing to copy: the message gives the full path that was
    // looked for. Export only reads the work directory, so neither case marks the section as
    // modified.
    Click(w.get(), "CmdExport");
    QCOMPARE(f.messages().shown().size(), 1);
    QCOMPARE(f.messages().shown()[0].text, "File " + f.work("HELP2.bmp") + " Does not exist");
    QVERIFY(!w->isModified());
}

// The directory list names every directory from the root down.
QStringList DirectoryLines(QListWidget* dirs)
{
    QStringList lines;
    for (int i = 0; i < dirs->count(); ++i)
        lines.append(dirs->item(i)->text().trimmed());
    return lines;
}

void TestSectionEditors::graphicsOutsideLists()
{
    EditorFixture f("graphics", "[GRAPHICS]\n");
    WriteBitmap(f.outside("NEWHELP.BMP"), 12, 9);
    QDir(f.outside()).mkpath(QStringLiteral("sub"));
    auto w = f.open<EdtGraph>();
    auto* drives = Child<DriveListBox>(w.get(), "ImportDrive");
    auto* dirs = Child<DirListBox>(w.get(), "ImportDirec");
    auto* files = Child<FileListBox>(w.get(), "ImportFile");
    // They start in the home directory, which the directory list shows by name.
    const QString home = QDir::homePath();
    QCOMPARE(dirs->path(), QDir::cleanPath(home));
    QCOMPARE(files->path(), dirs->path());
    QCOMPARE(drives->drive(), DriveListBox::driveOf(home));
    QCOMPARE(DirectoryLines(dirs).first(), QDir::rootPath());
    if (!QDir(home).isRoot())
        QVERIFY(DirectoryLines(dirs).contains(QFileInfo(home).fileName()));

    // The user sees where "--->" exports to: the whole path, then "sub".
    dirs->setPath(f.outside());
    QStringList expected;
    // Collects the directories above the outside directory, nearest first, and puts each in front.
    // For /a/b/outside the steps give b, a and the root, so the list reads root, a, b. The start
    // itself is not included, as cdUp runs before the first entry is made, and its name is added
    // after the loop.
    for (QDir up(f.outside()); !up.isRoot() && up.cdUp();)
        expected.prepend(up.isRoot() ? QDir::rootPath() : up.dirName());
    expected << QStringLiteral("outside") << QStringLiteral("sub");
    QCOMPARE(DirectoryLines(dirs), expected);
    QCOMPARE(files->path(), f.outside());

    // Activating a line makes it current and lists its files.
    const int sub = DirectoryLines(dirs).indexOf(QStringLiteral("sub"));
    // The signal is sent by hand with the item, which stands for a double click or Enter on that
    // line. "sub" is empty, so no files are listed. Its parent stands one line above it, hence sub
    // - 1 for the way back.
    Q_EMIT dirs->itemActivated(dirs->item(sub));
    QCOMPARE(files->path(), f.outside("sub"));
    QCOMPARE(files->count(), 0);
    Q_EMIT dirs->itemActivated(dirs->item(sub - 1));
    QCOMPARE(files->path(), f.outside());

    // Typing a name forgets the outside file chosen.
    files->setCurrentRow(0);
    QCOMPARE(files->fileName(), "NEWHELP.BMP");
    // The preview serves both the outside file and the rows, so a name being typed has to end the
    // choice of the outside file. Otherwise a later "<---" would copy a file the user no longer
    // has in mind.
    TypeName(w.get(), IdentRowOf(w.get(), "HELP#"), "1");
    QVERIFY(files->fileName().isEmpty());

    // Delete asks first, and the list follows the deletion.
    files->setCurrentRow(0);
    f.messages().queueAnswer(MessageAnswer::Cancel);
    // The queued Cancel keeps both the file and its line. That differs from a section row, which
    // goes even when the deletion of its file is refused: this list shows a directory, and a line
    // in it stands for a file that exists.
    PressDelete(w.get(), "ImportFile");
    QCOMPARE(f.messages().shown().size(), 1);
    QCOMPARE(f.messages().shown()[0].title, "File Deletion");
    QCOMPARE(f.messages().shown()[0].text, f.outside("NEWHELP.BMP"));
    QVERIFY(QFile::exists(f.outside("NEWHELP.BMP")));
    QCOMPARE(files->count(), 1);
    f.messages().queueAnswer(MessageAnswer::Ok);
    PressDelete(w.get(), "ImportFile");
    QVERIFY(!QFile::exists(f.outside("NEWHELP.BMP")));
    QCOMPARE(files->count(), 0);
    // Deleting an outside file does not touch the directive file, so the section has nothing to
    // save and closing would ask nothing.
    QVERIFY(!w->isModified());
}

// Gives the program its main function, with the application object the widgets need, and runs the
// slots in the order of their declaration. The .moc file included after it holds the generated
// code for the class; it has to be included here because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(TestSectionEditors)
#include "tst_SectionEditors.moc"
