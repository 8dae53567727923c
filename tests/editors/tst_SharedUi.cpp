// The procedures that work on a window's controls: the identification box
// with its "#" placeholders, the section list, and the picture box.

#include "../common/PersonInput.h"
#include "EditorFixture.h"
#include "shared/ui/IdentBox.h"
#include "shared/ui/PictureBox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>

using namespace winzarv;
using namespace winzarv::testing;

// Checks the identification box, its lookup and name extraction, and the picture box by driving
// real widgets and comparing text, caret, index, messages or pixmap afterwards. The slots that
// need a combo box get a fresh one from NameBox, so no edit carries over from one slot to the
// next. Keys arrive in two ways: QTest sends them straight to the line edit, while the person
// helpers are given no target and depend on the box having been activated first. Errors go to a
// ScriptedMessageService, whose list of shown messages the tests then inspect.
class TestSharedUi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typingOverwritesPlaceholdersOnly();
    void typingFillsEachPlaceholderInTurn();
    // Qt Test pairs this with the slot of the same name without "_data" and runs that slot once
    // per row, so the two names must change together.
    void everyKeyThatReachesTheBoxIsFiltered_data();
    void everyKeyThatReachesTheBoxIsFiltered();
    void entryNameRefusesPlaceholder();
    void identifyEntrySelectsFirstMatchOrNone();
    void wrongKindOfControlIsLeftAlone();
    void showPictureAtItsOwnSize();

private:
    // A filtered name box with the rows of the given patterns, first row picked.
    static std::unique_ptr<QComboBox> NameBox(const QList<QPair<QString, QString>>& rows)
    {
        // The box has no parent; the returned unique_ptr owns it, and it goes away at the end of
        // the calling test.
        auto box = std::make_unique<QComboBox>();
        SetUpIdentBox(box.get());
        MakeFilteredNameBox(box.get());
        for (const auto& row : rows)
            AddIdentRow(box.get(), row.first, row.second);
        box->setCurrentIndex(0);
        box->show();
        return box;
    }
};

void TestSharedUi::typingOverwritesPlaceholdersOnly()
{
    auto box = NameBox({{"demo#", "Game Demo"}});
    QLineEdit* edit = box->lineEdit();
    QCOMPARE(box->currentText(), "DEMO#    Game Demo");
    // Picking a row puts the caret on the first '#', index 4 in "DEMO#". The typed '2' therefore
    // replaces that character and moves the caret to 5. The name is padded to eight columns and
    // followed by a blank, so the description starts at index 9 before and after the key.
    QCOMPARE(edit->cursorPosition(), 4);
    QTest::keyClick(edit, '2');
    QCOMPARE(box->currentText(), "DEMO2    Game Demo");
    QCOMPARE(edit->cursorPosition(), 5);
    // Before a blank, after the placeholders, over a letter, past column 8:
    // every key is discarded, Backspace included.
    QTest::keyClick(edit, 'x');
    QTest::keyClick(edit, Qt::Key_Backspace);
    edit->setCursorPosition(1);
    QTest::keyClick(edit, 'Z');
    edit->setCursorPosition(12);
    QTest::keyClick(edit, 'Q');
    QCOMPARE(box->currentText(), "DEMO2    Game Demo");
    ScriptedMessageService messages;
    // The name comes back without its padding blanks and without the description.
    QCOMPARE(GetEntryName(box.get(), messages), "DEMO2");
    QVERIFY(messages.shown().isEmpty());
}

void TestSharedUi::typingFillsEachPlaceholderInTurn()
{
    auto box = NameBox({{"DSPOS###", "Former humans"}});
    QTest::keyClicks(box->lineEdit(), "IT1");
    QCOMPARE(box->currentText(), "DSPOSIT1 Former humans");
    // All three placeholders are used up by "IT1", so the caret stands after the eighth column and
    // the X is dropped.
    QTest::keyClicks(box->lineEdit(), "X");
    QCOMPARE(box->currentText(), "DSPOSIT1 Former humans");
}

// Keys go to the widget that has the focus: the combo box once a row is
// picked, the open list while it is open. Steps: "type:TEXT", "paste:TEXT"
// (Ctrl+V), or a key: "Backspace", "Delete", "Left", "End", "ShiftLeft", "Cut".
void TestSharedUi::everyKeyThatReachesTheBoxIsFiltered_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("listOpen");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");
    // The rows: DEMO# Game Demo, HELP# help screen, DSPOS### Former humans.
    QTest::newRow("typed after Enter") << 1 << false << QStringList{"type:1"}
                                       << "HELP1    help screen";
    QTest::newRow("typed into the open list") << 1 << true << QStringList{"type:1"}
                                              << "HELP1    help screen";
    // The 1 replaces the '#' and the 2 then meets the padding blank, so only the first key takes
    // effect.
    QTest::newRow("a second key before a blank") << 1 << true << QStringList{"type:12"}
                                                 << "HELP1    help screen";
    QTest::newRow("each placeholder in turn") << 2 << true << QStringList{"type:IT1X"}
                                              << "DSPOSIT1 Former humans";
    QTest::newRow("over a letter") << 2 << false << QStringList{"Left", "type:Q"}
                                   << "DSPOS### Former humans";
    // Removing the placeholder adds no padding in its place: four blanks still follow "HELP", and
    // the description moves one column to the left.
    QTest::newRow("Backspace takes the placeholder") << 1 << false << QStringList{"Backspace"}
                                                     << "HELP    help screen";
    QTest::newRow("Backspace in the open list") << 0 << true << QStringList{"Backspace"}
                                                << "DEMO    Game Demo";
    QTest::newRow("Delete takes the placeholder") << 1 << false << QStringList{"Delete"}
                                                  << "HELP    help screen";
    QTest::newRow("Delete over a letter") << 1 << false << QStringList{"Left", "Delete"}
                                          << "HELP#    help screen";
    QTest::newRow("Backspace after the name") << 1 << false << QStringList{"End", "Backspace"}
                                              << "HELP#    help screen";
    // Pasted text obeys the same rule as typed text: "12X" fills the three placeholders. In the
    // next row "7Z" has only one to fill, so the Z is lost.
    QTest::newRow("pasted") << 2 << false << QStringList{"paste:12X"}
                            << "DSPOS12X Former humans";
    QTest::newRow("pasted into the open list") << 1 << true << QStringList{"paste:7Z"}
                                               << "HELP7    help screen";
    QTest::newRow("pasted over letters") << 2 << false << QStringList{"Left", "paste:AB"}
                                         << "DSPOS### Former humans";
    QTest::newRow("cut") << 1 << false << QStringList{"ShiftLeft", "Cut"}
                         << "HELP#    help screen";
}

void TestSharedUi::everyKeyThatReachesTheBoxIsFiltered()
{
    QFETCH(int, row);
    QFETCH(bool, listOpen);
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    auto box = NameBox({{"DEMO#", "Game Demo"}, {"HELP#", "help screen"},
                        {"DSPOS###", "Former humans"}});
    // Start with no row and no text, so that picking row 0 is a real change too and the final text
    // can only come from the pick and the steps.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    QVERIFY(person::Activate(box.get()));
    QVERIFY(listOpen ? person::OpenListAt(box.get(), row) : person::PickRow(box.get(), row));
    for (const QString& step : steps) {
        // A step that matches none of these branches presses nothing and reports nothing, so a new
        // step name needs its own branch here.
        if (step.startsWith("type:")) {
            person::Type(step.mid(5));
        } else if (step.startsWith("paste:")) {
            QGuiApplication::clipboard()->setText(step.mid(6));
            person::Press(Qt::Key_V, Qt::ControlModifier);
        } else if (step == "Backspace") {
            person::Press(Qt::Key_Backspace);
        } else if (step == "Delete") {
            person::Press(Qt::Key_Delete);
        } else if (step == "Left") {
            person::Press(Qt::Key_Left);
        } else if (step == "End") {
            person::Press(Qt::Key_End);
        } else if (step == "ShiftLeft") {
            person::Press(Qt::Key_Left, Qt::ShiftModifier);
        } else if (step == "Cut") {
            person::Press(Qt::Key_X, Qt::ControlModifier);
        }
    }
    // The list must be closed by now even in the rows that opened it: the first key both closes it
    // and acts on the text.
    QVERIFY(!box->view()->isVisible());
    QCOMPARE(box->currentText(), text);
}

void TestSharedUi::entryNameRefusesPlaceholder()
{
    auto box = NameBox({{"DSPOS###", "Former humans"}, {"DEMO#", "Game Demo"}});
    // Fills the first of three placeholders, giving "DSPOSA##"; a partly filled name is refused
    // just like an untouched one.
    QTest::keyClick(box->lineEdit(), 'A');
    ScriptedMessageService messages;
    QCOMPARE(GetEntryName(box.get(), messages), QString());
    box->setCurrentIndex(1);
    QCOMPARE(GetEntryName(box.get(), messages), QString());
    QCOMPARE(messages.shown().size(), 2);
    QCOMPARE(messages.shown()[0].text, "Replace all '#' by valid characters in DSPOSA##");
    // The message quotes the full eight columns, so "DEMO#" appears with three trailing blanks.
    QCOMPARE(messages.shown()[1].text, "Replace all '#' by valid characters in DEMO#   ");
    QCOMPARE(messages.shown()[1].title, "Error");
    QCOMPARE(messages.shown()[1].icon, MessageIcon::Stop);
    // Text that starts with blanks yields an empty name but no message, so the count stays at 2.
    // An empty result alone does not tell the caller that an error was shown.
    box->setEditText("  TITLE");
    QCOMPARE(GetEntryName(box.get(), messages), QString());
    QCOMPARE(messages.shown().size(), 2);
}

void TestSharedUi::identifyEntrySelectsFirstMatchOrNone()
{
    auto box = NameBox(
        {{"DSDB####", "Double shotgun"}, {"DEMO#", "Game Demo"}, {"DS######", "Doom Wave sound"}});
    // "dsdbload" fits both "DSDB####" and "DS######"; the earlier row wins, and case is ignored.
    IdentifyEntry(box.get(), "dsdbload");
    QCOMPARE(box->currentIndex(), 0);
    // A '#' may also stand for no character, so the four-letter "DEMO" fits "DEMO#". "DEMO12" is
    // one character too long for it and fits no other row, which clears both selection and text.
    IdentifyEntry(box.get(), "DEMO");
    QCOMPARE(box->currentText(), "DEMO#    Game Demo");
    IdentifyEntry(box.get(), "DEMO12");
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(box->currentText(), QString());
    // With no rows at all the typed text is kept, unlike a failed search in a filled list.
    QComboBox empty;
    empty.setEditable(true);
    empty.setEditText("HELP");
    IdentifyEntry(&empty, "HELP");
    QCOMPARE(empty.currentText(), "HELP");
}

void TestSharedUi::wrongKindOfControlIsLeftAlone()
{
    QLabel label("text");
    ScriptedMessageService messages;
    QString current = "kept";
    AddIdentRow(&label, "DEMO#", "Game Demo");
    IdentifyEntry(&label, "DEMO1");
    CaretToHash(&label);
    QCOMPARE(GetEntryName(&label, messages), QString());
    QListWidget list;
    // ShowPicture must return before touching the current path, since a failed load on a proper
    // label would clear it.
    ShowPicture(&list, current, "/nonexistent.bmp");
    QCOMPARE(current, "kept");
    QCOMPARE(label.text(), "text");
    QVERIFY(messages.shown().isEmpty());
}

void TestSharedUi::showPictureAtItsOwnSize()
{
    QTemporaryDir dir;
    WriteBitmap(dir.filePath("TROOA1.BMP"), 41, 57);
    QVERIFY(WriteTestFile(dir.filePath("BAD.BMP"), "not a bitmap"));
    QLabel picture;
    // Deliberately larger than the bitmap in both directions, so scaling to the label would show
    // up in the pixmap size.
    picture.setFixedSize(64, 64);
    QString current;
    // Found without regard to case.
    ShowPicture(&picture, current, dir.filePath("trooa1.bmp"));
    // The path is remembered as the caller spelled it, not as the file is named on disk.
    QCOMPARE(current, dir.filePath("trooa1.bmp"));
    QCOMPARE(picture.pixmap().size(), QSize(41, 57));
    QCOMPARE(PictureSizeInPixels(&picture), QSize(41, 57));
    ShowPicture(&picture, current, dir.filePath("missing.bmp"));
    QCOMPARE(current, QString());
    QVERIFY(picture.pixmap().isNull());
    // The empty picture area keeps the size it had.
    QCOMPARE(PictureSizeInPixels(&picture), QSize(41, 57) * picture.devicePixelRatioF());
    QString error;
    // The previous call left the path empty, so it needs a value here for the clearing to be
    // visible.
    current = "x";
    ShowPicture(&picture, current, dir.filePath("BAD.BMP"), &error);
    QCOMPARE(current, QString());
    QVERIFY(error.contains("BAD.BMP"));
}

// Supplies main() with a QApplication, which the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestSharedUi)
#include "tst_SharedUi.moc"
