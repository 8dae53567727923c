// The texture composer through its real window, offscreen: the definition
// files it reads and writes, the directive file it keeps pointing at them,
// its lists and commands, the closing question, and the composed texture
// drawn pixel by pixel.

#include "platform/FileOps.h"
#include "TextureFixture.h"
#include "wad/PngFile.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>
#include <QWheelEvent>

using namespace winzarv;
using namespace winzarv::testing;

namespace {


// Compares a drawn texture with the expected colour of every pixel and names
// the first pixel that differs.
bool SameImage(const QImage& actual, int w, int h, const std::function<QRgb(int, int)>& expected,
               QString* where)
{
    if (actual.width() != w || actual.height() != h) {
        *where = QStringLiteral("size %1x%2").arg(actual.width()).arg(actual.height());
        return false;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((actual.pixel(x, y) | 0xFF000000) != (expected(x, y) | 0xFF000000)) {
                *where = QStringLiteral("pixel %1,%2 is %3, expected %4")
                             .arg(x)
                             .arg(y)
                             .arg(actual.pixel(x, y), 8, 16)
                             .arg(expected(x, y), 8, 16);
                return false;
            }
    return true;
}

// The size label as it reads from left to right.
QString SizeLabel(QWidget* window)
{
    QList<QWidget*> parts{Child<QSpinBox>(window, "TexWidth1"), Child<QLabel>(window, "Info(6)"),
                          Child<QSpinBox>(window, "TexHeight1")};
    std::sort(parts.begin(), parts.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    auto text = [](QWidget* part) {
        if (auto* box = qobject_cast<QSpinBox*>(part))
            return box->text();
        return static_cast<QLabel*>(part)->text();
    };
    return text(parts.at(0)) + " " + text(parts.at(1)) + " " + text(parts.at(2));
}

#define COMPARE_IMAGE(actual, w, h, expected)                                                      \
    do {                                                                                           \
        QString where;                                                                             \
        QVERIFY2(SameImage(actual, w, h, expected, &where), qPrintable(where));                    \
    } while (false)

} // namespace

class TestTextureComposer : public QObject, ComposerTest
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void keepsDirectiveFilePointingAtDefinitions();
    void escapeLeavesTheComposerOpen();
    void screenReaderNamesTheBoxAndLists();
    void readsNewAndOldTextures();
    void savedSizesAndPositions_data();
    void savedSizesAndPositions();
    void failedSaveKeepsFileAndWindow();
    void refusedLinesToldAndKept_data();
    void refusedLinesToldAndKept();
    void refusedTextureNotSaved_data();
    void refusedTextureNotSaved();
    void closingQuestion();
    void fileChangedOutsideIsNotOverwrittenUnasked();
    void newTextureByName();
    void addOldTextureAndAddTextures();
    void patchListsAndAddPatch();
    void sizeScrollBars();

    void transparencyOrderAndPatchLookup();
    void spaceAndDeleteOnRows();
    void placingWithTheMouse();
    void movesActOnClickedRow();
    void missingAndUnreadableBitmaps();
    void pngPatchesListedAndDrawn();
    void redrawGuard();

    void keepsEveryLine_data();
    void keepsEveryLine();
    void undoAndRedo();
    void transparentColourOfTheContext();
    void dragFromPreviewAdds();
    void zoomOutsideAndTypedPosition();
    void exportPng();
    void droppedFilesBecomePatches();
};

void TestTextureComposer::init()
{
    QVERIFY(setUp());
}

void TestTextureComposer::cleanup()
{
    tearDown();
}

// Escape, wherever the focus is, does not close the composer; Done does.
void TestTextureComposer::escapeLeavesTheComposerOpen()
{
    auto window = open();
    QVERIFY(person::Activate(window.get()));
    for (const char* name : {"TexuNew", "TexuName"}) {
        Child<QWidget>(window.get(), name)->setFocus(Qt::TabFocusReason);
        person::Press(Qt::Key_Escape);
        QVERIFY(window->isVisible());
    }
    person::ClickButton(Child<QPushButton>(window.get(), "Exit"));
    QVERIFY(!window->isVisible());
}

// What a screen reader says for the name box and the four lists.
void TestTextureComposer::screenReaderNamesTheBoxAndLists()
{
    auto window = open();
    const std::pair<const char*, const char*> named[] = {{"TexuName", "Name of a new texture"},
                                                         {"TexuNew", "New Textures"},
                                                         {"TexuOld", "Doom Textures"},
                                                         {"Patches", "New Patches"},
                                                         {"DPatches", "Doom Patches"}};
    for (const auto& [control, name] : named)
        QCOMPARE(QAccessible::queryAccessibleInterface(Child<QWidget>(window.get(), control))
                     ->text(QAccessible::Name),
                 QLatin1String(name));
}

void TestTextureComposer::keepsDirectiveFilePointingAtDefinitions()
{
    const QByteArray levels = "# my wad\r\n[LEVELS]\r\nMAP01\r\n";
    QVERIFY(WriteTestFile(m_dir->wadinfo(), levels));
    open(2)->close();
    QCOMPARE(ReadTestFile(m_dir->wadinfo()), levels + "[TEXTURE2]\r\nTEXTURE2.TXT\r\n");
    const QByteArray once = ReadTestFile(m_dir->wadinfo());
    open(2)->close();
    QCOMPARE(ReadTestFile(m_dir->wadinfo()), once);

    // Other definition files of the section stay; the missing one is added.
    QVERIFY(WriteTestFile(m_dir->wadinfo(), "[TEXTURE1]\nmine.txt\n[LEVELS]\nMAP01\n"));
    open()->close();
    QCOMPARE(ReadTestFile(m_dir->wadinfo()),
             QByteArray("[TEXTURE1]\nmine.txt\nTEXTURE1.TXT\n[LEVELS]\nMAP01\n"));
    // Listed already, with other text: the file stays as it is.
    const QByteArray listed =
        "[textures1]\r\n[TEXTURE1] # walls\r\n  texture1.txt = TEXTURE1.TXT\r\n";
    QVERIFY(WriteTestFile(m_dir->wadinfo(), listed));
    open()->close();
    QCOMPARE(ReadTestFile(m_dir->wadinfo()), listed);

    // No directive file: none is made.
    QFile::remove(m_dir->wadinfo());
    QFile::remove(m_dir->data() + "/wadinfo.BAK");
    open()->close();
    QVERIFY(!QFile::exists(m_dir->wadinfo()));
    QVERIFY(m_services->messages.shown().isEmpty());
}

void TestTextureComposer::readsNewAndOldTextures()
{
    writeDefinitions("Begin: x\r\nSTARTAN3 128 128 # comment\r\n* SW1BRCOM 0 0\r\nEnd: x\r\n"
                     "   * WALL 0 0\r\n2WALL 64 64\r\n* P 3\r\n");
    QVERIFY(
        WriteTestFile(m_dir->textures() + "/oldtex1.txt", "DOOR9\t64\t128\n*\tDOOR9_1\t0\t0\n"));
    auto window = open();
    QCOMPARE(Rows(Child<QListWidget>(window.get(), "TexuNew")), QStringList{"STARTAN3 128 128"});
    QCOMPARE(Rows(Child<QListWidget>(window.get(), "TexuOld")), QStringList{"DOOR9 64 128"});
    QCOMPARE(window->composed()->TextureName(), QString());
    QVERIFY(!window->isModified());
    window->close();
    // The patch line of two words is one the tool refuses: told once, at
    // opening; the old textures' file is not the tool's.
    QCOMPARE(m_services->messages.shown().size(), 1);
    QVERIFY(m_services->messages.shown().at(0).text.contains(
        "line 7: patch line of texture STARTAN3 has 2 words"));
}

void TestTextureComposer::savedSizesAndPositions_data()
{
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("action");
    QTest::addColumn<QByteArray>("stepped"); // saved after one step of that bar

    // A texture keeps the size it was read with; the bars step from there
    // by one pixel.
    const int up = QAbstractSlider::SliderSingleStepAdd;
    const int down = QAbstractSlider::SliderSingleStepSub;
    QTest::newRow("width 200, -1200 kept")
        << QByteArray("BIGDOOR5 200 120\r\n* P -1200 5\r\n* Q 7 -3\r\n") << "200 x 120"
        << "TexHeight" << up << QByteArray("BIGDOOR5\t200\t121\r\n* P -1200 5\r\n* Q 7 -3\r\n");
    QTest::newRow("width 200, one narrower")
        << QByteArray("BIGDOOR5 200 120\r\n* P 0 0\r\n") << "200 x 120"
        << "TexWidth" << down << QByteArray("BIGDOOR5\t199\t120\r\n* P 0 0\r\n");
    QTest::newRow("width 1024") << QByteArray("ODD 1024 64\r\n* P 0 0\r\n") << "1024 x 64"
                                << "TexWidth" << down << QByteArray("ODD\t1023\t64\r\n* P 0 0\r\n");
    QTest::newRow("height above 128")
        << QByteArray("TALL 64 200\r\n* P 0 0\r\n") << "64 x 200"
        << "TexHeight" << down << QByteArray("TALL\t64\t199\r\n* P 0 0\r\n");
    QTest::newRow("larger than drawn")
        << QByteArray("HUGE 30000 8000\r\n* P 0 0\r\n") << "30000 x 8000"
        << "TexHeight" << down << QByteArray("HUGE\t30000\t7999\r\n* P 0 0\r\n");
    QTest::newRow("smallest sizes") << QByteArray("TINY 1 1\r\n* P 0 0\r\n") << "1 x 1"
                                    << "TexWidth" << up << QByteArray("TINY\t2\t1\r\n* P 0 0\r\n");
}

void TestTextureComposer::savedSizesAndPositions()
{
    QFETCH(QByteArray, definition);
    QFETCH(QString, shown);
    QFETCH(QString, bar);
    QFETCH(int, action);
    QFETCH(QByteArray, stepped);
    writeDefinitions(definition);
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    QCOMPARE(SizeLabel(window.get()), shown);
    // Drawn whole up to 4096 by 4096.
    QCOMPARE(window->composed()->TextureImage().size(),
             QSize(std::min(shown.section(" x ", 0, 0).toInt(), 4096),
                   std::min(shown.section(" x ", 1).toInt(), 4096)));
    QVERIFY(!window->isModified());
    Child<QPushButton>(window.get(), "CmdSave")->click();
    QCOMPARE(ReadTestFile(textureFile()), definition);

    Child<QScrollBar>(window.get(), bar)->triggerAction(QAbstractSlider::SliderAction(action));
    QVERIFY(window->isModified());
    Child<QPushButton>(window.get(), "CmdSave")->click();
    QCOMPARE(ReadTestFile(textureFile()), stepped);
    QCOMPARE(ReadTestFile(m_dir->textures() + "/TEXTURE1.bak"), definition);
    QVERIFY(!window->isModified());
    window->close();
    QVERIFY(m_services->messages.shown().isEmpty());
}

void TestTextureComposer::failedSaveKeepsFileAndWindow()
{
    writeDefinitions("A 64 64\r\n* P 0 0\r\n");
    // A backup that cannot be replaced stops the save before the file changes.
    QVERIFY(QDir(m_dir->textures()).mkpath("TEXTURE1.bak/keep"));
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    Child<QScrollBar>(window.get(), "TexHeight")
        ->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    Child<QPushButton>(window.get(), "CmdSave")->click();
    QCOMPARE(m_services->messages.shown().size(), 1);
    QCOMPARE(m_services->messages.shown().at(0).title, QString("Error"));
    QVERIFY(m_services->messages.shown().at(0).text.contains("backup"));
    QCOMPARE(ReadTestFile(textureFile()), QByteArray("A 64 64\r\n* P 0 0\r\n"));
    QVERIFY(window->isModified());

    // OK at the closing question saves, fails again, and the window stays.
    m_services->messages.queueAnswer(MessageAnswer::Ok);
    Child<QPushButton>(window.get(), "Exit")->click();
    QVERIFY(window->isVisible());
    QCOMPARE(m_services->messages.shown().size(), 3);
    // Cancel lets it close.
    m_services->messages.queueAnswer(MessageAnswer::Cancel);
    Child<QPushButton>(window.get(), "Exit")->click();
    QVERIFY(!window->isVisible());
    QCOMPARE(ReadTestFile(textureFile()), QByteArray("A 64 64\r\n* P 0 0\r\n"));
}

void TestTextureComposer::refusedLinesToldAndKept_data()
{
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<QStringList>("told");    // in the box
    QTest::addColumn<QStringList>("notTold"); // not in it

    QTest::newRow("bad number")
        << QByteArray("WALL 64 6x4\r\n* P 0 0\r\n")
        << QStringList{"line 1: height of texture WALL \"6x4\" is not a whole decimal number"}
        << QStringList{"line 2"};
    QTest::newRow("word too many")
        << QByteArray("WALL 64 64\r\n* P 0 0 9 # nine\r\n* Q 0 0\r\n")
        << QStringList{"line 2: patch line of texture WALL has 4 words; a patch line holds "
                       "\"*\", the patch, X and Y"}
        << QStringList{"line 1", "line 3"};
    QTest::newRow("patch line before a texture")
        << QByteArray("# walls\n* P 0 0\nWALL 64 64\n* P 0 0")
        << QStringList{"line 2: patch P follows no texture"} << QStringList{"line 4"};
    QTest::newRow("texture without a patch")
        << QByteArray("WALL 64 64\r\n* P 0 0\r\nEMPTY 64 64\r\n")
        << QStringList{"line 3: texture EMPTY has no patch; a texture is drawn from at least one"}
        << QStringList{"WALL"};
    // Twelve refused lines: the first ten, then a count of the rest.
    QByteArray twelve;
    for (int i = 0; i < 12; ++i)
        twelve += "* P 0 0\r\n";
    QTest::newRow("many lines") << QByteArray(twelve + "WALL 64 64\r\n* P 0 0\r\n")
                                << QStringList{"line 1: patch P follows",
                                               "line 10: patch P follows", "\nand 2 more"}
                                << QStringList{"line 11"};
}

// A definition file with lines the tool refuses: one box at opening names
// the file, each line and why, and the file stays as it was.
void TestTextureComposer::refusedLinesToldAndKept()
{
    QFETCH(QByteArray, definition);
    QFETCH(QStringList, told);
    QFETCH(QStringList, notTold);
    writeDefinitions(definition);
    auto window = open();
    QCOMPARE(m_services->messages.shown().size(), 1);
    const MessageRequest& box = m_services->messages.shown().at(0);
    QCOMPARE(box.title, QString("Warning"));
    QVERIFY2(box.text.contains(textureFile()), qPrintable(box.text));
    for (const QString& text : told)
        QVERIFY2(box.text.contains(text), qPrintable(box.text));
    for (const QString& text : notTold)
        QVERIFY2(!box.text.contains(text), qPrintable(box.text));

    QListWidget* list = Child<QListWidget>(window.get(), "TexuNew");
    for (int i = 0; i < list->count(); ++i)
        DoubleClickRow(list, i);
    person::ClickButton(Child<QPushButton>(window.get(), "Exit"));
    QVERIFY(!window->isVisible());
    QCOMPARE(m_services->messages.shown().size(), 1);
    QCOMPARE(ReadTestFile(textureFile()), definition);
}

void TestTextureComposer::refusedTextureNotSaved_data()
{
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("toldAtOpening");

    QTest::newRow("only patch removed")
        << QByteArray("# walls\r\nWALL 64 64\r\n* P 0 0\r\n") << "Delete"
        << "texture WALL has no patch; a texture is drawn from at least one" << 0;
    QTest::newRow("patch moved in a texture 0 wide")
        << QByteArray("WALL 0 64\r\n* P 0 0\r\n") << "CmdMove(3)"
        << "texture WALL has width 0; a texture's width and height are 1 to 32767" << 1;
}

// A texture the build refuses is not saved: Save and the closing question's
// OK tell why and leave the file and the composer as they are; Cancel drops
// the edit.
void TestTextureComposer::refusedTextureNotSaved()
{
    QFETCH(QByteArray, definition);
    QFETCH(QString, edit);
    QFETCH(QString, fault);
    QFETCH(int, toldAtOpening);
    writeDefinitions(definition);
    auto window = open();
    QCOMPARE(m_services->messages.shown().size(), toldAtOpening);
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    auto* rows = Child<QTableWidget>(window.get(), "LPatches");
    person::ClickRow(rows, 0);
    if (edit == "Delete")
        QTest::keyClick(rows, Qt::Key_Delete);
    else
        person::ClickButton(Child<QPushButton>(window.get(), edit));
    QVERIFY(window->isModified());

    person::ClickButton(Child<QPushButton>(window.get(), "CmdSave"));
    QCOMPARE(m_services->messages.shown().size(), toldAtOpening + 1);
    const MessageRequest box = m_services->messages.shown().last();
    QCOMPARE(box.title, QString("Error"));
    QVERIFY2(box.text.contains(textureFile()) && box.text.contains(fault), qPrintable(box.text));
    QCOMPARE(ReadTestFile(textureFile()), definition);
    QVERIFY(!QFile::exists(m_dir->textures() + "/TEXTURE1.bak"));
    QVERIFY(window->isModified());

    m_services->messages.queueAnswer(MessageAnswer::Ok);
    person::ClickButton(Child<QPushButton>(window.get(), "Exit"));
    QVERIFY(window->isVisible());
    QCOMPARE(m_services->messages.shown().size(), toldAtOpening + 3);
    QCOMPARE(m_services->messages.shown().last().text, box.text);
    m_services->messages.queueAnswer(MessageAnswer::Cancel);
    person::ClickButton(Child<QPushButton>(window.get(), "Exit"));
    QVERIFY(!window->isVisible());
    QCOMPARE(ReadTestFile(textureFile()), definition);
}

// The definition file changed by a text editor while the composer was open:
// Save asks before it writes over that; No (the default) keeps the file, Yes
// saves and keeps the file as it was in its .bak.
void TestTextureComposer::fileChangedOutsideIsNotOverwrittenUnasked()
{
    WriteBitmap(m_dir->patches() + "/P.bmp", 2, 2, [](int, int) { return Red; });
    writeDefinitions("A 64 64\r\n* P 1 2\r\n");
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    person::ClickRow(Child<QTableWidget>(window.get(), "LPatches"), 0);
    person::ClickButton(Child<QPushButton>(window.get(), "CmdMove(3)"));
    QVERIFY(window->isModified());
    const QByteArray outside = "A 64 64\r\n* P 1 2\r\nB 32 32\r\n* P 0 0\r\n";
    QVERIFY(test::WriteTestFile(textureFile(), outside));

    m_services->messages.queueAnswer(MessageAnswer::No);
    person::ClickButton(Child<QPushButton>(window.get(), "CmdSave"));
    QCOMPARE(m_services->messages.shown().size(), 1);
    const MessageRequest asked = m_services->messages.shown()[0];
    QVERIFY2(asked.text.contains("was changed by another program"), qPrintable(asked.text));
    QCOMPARE(asked.defaultAnswer, MessageAnswer::No);
    QCOMPARE(ReadTestFile(textureFile()), outside);
    QVERIFY(window->isModified());

    m_services->messages.queueAnswer(MessageAnswer::Yes);
    person::ClickButton(Child<QPushButton>(window.get(), "CmdSave"));
    QCOMPARE(m_services->messages.shown().size(), 2);
    QVERIFY(!window->isModified());
    QCOMPARE(ReadTestFile(m_dir->textures() + "/TEXTURE1.bak"), outside);
    QVERIFY(!ReadTestFile(textureFile()).contains("B 32 32"));
    // The file is the composer's own again: the next save asks nothing.
    person::ClickButton(Child<QPushButton>(window.get(), "CmdMove(3)"));
    person::ClickButton(Child<QPushButton>(window.get(), "CmdSave"));
    QCOMPARE(m_services->messages.shown().size(), 2);
    QVERIFY(!window->isModified());
}

void TestTextureComposer::closingQuestion()
{
    WriteBitmap(m_dir->patches() + "/P.bmp", 2, 2, [](int, int) { return Red; });
    writeDefinitions("A 64 64\r\n* P 1 2\r\n");
    const QByteArray original = ReadTestFile(textureFile());
    auto moveFirstPatch = [](QWidget* window) {
        DoubleClickRow(Child<QListWidget>(window, "TexuNew"), 0);
        person::ClickRow(Child<QTableWidget>(window, "LPatches"), 0);
        person::ClickButton(Child<QPushButton>(window, "CmdMove(3)"));
    };
    {
        // Opening a texture changes nothing: no question.
        auto window = open();
        DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
        Child<QPushButton>(window.get(), "Exit")->click();
        QVERIFY(!window->isVisible());
        QVERIFY(m_services->messages.shown().isEmpty());
    }
    {
        // After a change the question comes; its default (what Enter gives)
        // saves.
        auto window = open();
        moveFirstPatch(window.get());
        Child<QPushButton>(window.get(), "Exit")->click();
        QVERIFY(!window->isVisible());
        QCOMPARE(m_services->messages.shown().size(), 1);
        const MessageRequest& question = m_services->messages.shown().at(0);
        QCOMPARE(question.text, "Save file " + m_dir->textures() + "/TEXTURE1.TXT ?");
        QCOMPARE(question.title, QString("Warning"));
        QCOMPARE(question.icon, MessageIcon::Stop);
        QCOMPARE(question.buttons, MessageButtons::OkCancel);
        QCOMPARE(question.defaultAnswer, MessageAnswer::Ok);
        QCOMPARE(ReadTestFile(textureFile()), QByteArray("A 64 64\r\n*\tP\t2\t2\r\n"));
        QCOMPARE(ReadTestFile(m_dir->textures() + "/TEXTURE1.bak"), original);
    }
    m_services->messages.clear();
    writeDefinitions(original);
    {
        // Cancel drops the change.
        auto window = open();
        moveFirstPatch(window.get());
        m_services->messages.queueAnswer(MessageAnswer::Cancel);
        window->close();
        QCOMPARE(ReadTestFile(textureFile()), original);
    }
    m_services->messages.clear();
    {
        // Escape on the question (or its close command) keeps the window
        // open with its edits; the next Done asks again.
        auto window = open();
        moveFirstPatch(window.get());
        m_services->messages.queueAnswer(MessageAnswer::Dismissed);
        person::ClickButton(Child<QPushButton>(window.get(), "Exit"));
        QVERIFY(window->isVisible());
        QVERIFY(window->isModified());
        QVERIFY(m_services->messages.shown().at(0).dismissable);
        QCOMPARE(ReadTestFile(textureFile()), original);
        m_services->messages.queueAnswer(MessageAnswer::Cancel);
        person::ClickButton(Child<QPushButton>(window.get(), "Exit"));
        QVERIFY(!window->isVisible());
        QCOMPARE(m_services->messages.shown().size(), 2);
    }
    m_services->messages.clear();
    {
        // After Ctrl+S nothing is asked, and the window stays open.
        auto window = open();
        QVERIFY(person::Activate(window.get()));
        moveFirstPatch(window.get());
        person::Press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(window->isVisible());
        QCOMPARE(ReadTestFile(textureFile()), QByteArray("A 64 64\r\n*\tP\t2\t2\r\n"));
        window->close();
        QVERIFY(m_services->messages.shown().isEmpty());
    }
}

void TestTextureComposer::newTextureByName()
{
    writeDefinitions("WALL 64 64\r\n* P 1 1\r\n");
    WriteBitmap(m_dir->patches() + "/P.bmp", 4, 4, [](int, int) { return Red; });
    auto window = open();
    QLineEdit* name = Child<QLineEdit>(window.get(), "TexuName");
    QListWidget* list = Child<QListWidget>(window.get(), "TexuNew");

    name->setText("lite3");
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(name->text(), QString("LITE3"));
    QCOMPARE(Rows(list), (QStringList{"WALL 64 64", "LITE3 128 128"}));
    QCOMPARE(window->composed()->TextureName(), QString("LITE3"));
    QCOMPARE(window->composed()->TextureWidth(), 128);

    // The name of a listed texture opens it as it stands, and is no step of
    // the history; so does the name of the open one.
    const int steps = window->undoStack().count();
    name->setText("wall");
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(Rows(list), (QStringList{"WALL 64 64", "LITE3 128 128"}));
    QCOMPARE(window->composed()->TextureName(), QString("WALL"));
    QCOMPARE(Describe(window->composed()), QString("64x64 P@1,1"));
    QCOMPARE(list->currentRow(), 0);
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(Describe(window->composed()), QString("64x64 P@1,1"));
    QCOMPARE(window->undoStack().count(), steps);
    window->composed()->PlacePatches({"P"}, {3, 4});
    QCOMPARE(window->composed()->PatchCount(), 2);

    // One character is not a name; a long one is cut to 8.
    name->setText("x");
    QTest::keyClick(name, Qt::Key_Return);
    name->setText("verylongname");
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(Rows(list), (QStringList{"WALL 64 64", "LITE3 128 128", "VERYLONG 128 128"}));

    // The new textures have no patch yet: the build would refuse them, and
    // the save waits until they have one.
    Child<QPushButton>(window.get(), "CmdSave")->click();
    QCOMPARE(m_services->messages.shown().size(), 1);
    const QString refused = m_services->messages.shown().at(0).text;
    QVERIFY(refused.contains("texture LITE3 has no patch"));
    QVERIFY(refused.contains("texture VERYLONG has no patch"));
    QVERIFY(!refused.contains("WALL"));
    QCOMPARE(ReadTestFile(textureFile()), QByteArray("WALL 64 64\r\n* P 1 1\r\n"));
    for (int row : {1, 2}) {
        DoubleClickRow(list, row);
        window->composed()->PlacePatches({"P"}, {0, 0});
    }
    Child<QPushButton>(window.get(), "CmdSave")->click();
    QCOMPARE(ReadTestFile(textureFile()),
             QByteArray("WALL 64 64\r\n* P 1 1\r\n*\tP\t3\t4\r\nLITE3\t128\t128\r\n*\tP\t0\t0\r\n"
                        "VERYLONG\t128\t128\r\n*\tP\t0\t0\r\n"));
    QCOMPARE(m_services->messages.shown().size(), 1);
}

void TestTextureComposer::addOldTextureAndAddTextures()
{
    writeDefinitions("DOOR 8 8\r\n* B 1 1\r\nKEEP 16 16\r\n");
    QVERIFY(
        WriteTestFile(m_dir->textures() + "/OLDTEX1.TXT", "DOOR 64 72\r\n* A 0 0\r\n* C -4 2\r\n"));
    const QString extra = m_dir->root.filePath("extra.txt");
    QVERIFY(WriteTestFile(extra, "X1 32 32\r\n* Z 0 0\r\n"));
    auto window = open();
    m_services->messages.clear(); // KEEP has no patch, which the opening told
    QListWidget* list = Child<QListWidget>(window.get(), "TexuNew");

    Child<QPushButton>(window.get(), "CmdOld")->click(); // nothing selected
    QCOMPARE(Rows(list).size(), 2);
    QVERIFY(!window->isModified());
    // DOOR is listed with other patches: the replacement is asked first,
    // No (the default) keeps it.
    Child<QListWidget>(window.get(), "TexuOld")->setCurrentRow(0);
    Child<QPushButton>(window.get(), "CmdOld")->click();
    QCOMPARE(m_services->messages.shown().size(), 1);
    QCOMPARE(m_services->messages.shown().at(0).defaultAnswer, MessageAnswer::No);
    QVERIFY(m_services->messages.shown().at(0).text.contains("DOOR"));
    QCOMPARE(Rows(list), (QStringList{"DOOR 8 8", "KEEP 16 16"}));
    QVERIFY(!window->isModified());
    m_services->messages.queueAnswer(MessageAnswer::Yes);
    Child<QPushButton>(window.get(), "CmdOld")->click();
    QCOMPARE(Rows(list), (QStringList{"DOOR 64 72", "KEEP 16 16"}));
    QVERIFY(window->isModified());
    // As the game has it now: a second one asks nothing.
    Child<QPushButton>(window.get(), "CmdOld")->click();
    QCOMPARE(m_services->messages.shown().size(), 2);

    m_services->chooser.queueResult(extra);
    m_services->chooser.queueResult(extra);
    m_services->chooser.queueResult(m_dir->root.filePath("missing.txt"));
    for (int i = 0; i < 3; ++i)
        Child<QPushButton>(window.get(), "CmdAdd")->click();
    QCOMPARE(m_services->chooser.calls().at(0).pattern, QString("*.txt"));
    QCOMPARE(m_services->chooser.calls().at(0).start, QString("."));
    QCOMPARE(Rows(list), (QStringList{"DOOR 64 72", "KEEP 16 16", "X1 32 32", "X1 32 32"}));

    Child<QPushButton>(window.get(), "CmdSave")->click();
    QCOMPARE(ReadTestFile(textureFile()),
             QByteArray("DOOR\t64\t72\r\n*\tA\t0\t0\r\n*\tC\t-4\t2\r\nKEEP 16 16\r\n"
                        "X1\t32\t32\r\n*\tZ\t0\t0\r\nX1\t32\t32\r\n*\tZ\t0\t0\r\n"));
    // The old textures' file is only read.
    QCOMPARE(ReadTestFile(m_dir->textures() + "/OLDTEX1.TXT"),
             QByteArray("DOOR 64 72\r\n* A 0 0\r\n* C -4 2\r\n"));
}

void TestTextureComposer::patchListsAndAddPatch()
{
    WriteBitmap(m_dir->patches() + "/A.BMP", 2, 2, [](int, int) { return Red; });
    WriteBitmap(m_dir->patches() + "/b.bmp", 2, 2, [](int, int) { return Red; });
    QVERIFY(WriteTestFile(m_dir->patches() + "/c.txt", "not a patch"));
    QDir(m_dir->oldpatch()).removeRecursively();
    const QString outside = m_dir->root.filePath("NEWP.bmp");
    WriteBitmap(outside, 3, 5, [](int, int) { return Green; });

    auto window = open();
    QListWidget* patches = Child<QListWidget>(window.get(), "Patches");
    QCOMPARE(Rows(patches), (QStringList{"A.BMP", "b.bmp"}));
    QVERIFY(patches->isEnabled());
    QVERIFY(!Child<QListWidget>(window.get(), "DPatches")->isEnabled());

    m_services->chooser.queueResult(outside);
    Child<QPushButton>(window.get(), "CmdAddP")->click();
    QCOMPARE(m_services->chooser.calls().at(0).pattern, QString("*.bmp;*.png"));
    QCOMPARE(ReadTestFile(m_dir->patches() + "/NEWP.bmp"), ReadTestFile(outside));
    QCOMPARE(Rows(patches), (QStringList{"A.BMP", "b.bmp", "NEWP.bmp"}));
    Child<QPushButton>(window.get(), "CmdAddP")->click(); // chooser cancelled
    QCOMPARE(Rows(patches).size(), 3);

    // A click makes the file the patch to place, named without extension.
    person::ClickRow(patches, 2);
    QCOMPARE(window->composed()->CurrentPatchName(), QString("NEWP"));
    QCOMPARE(Child<PictureBox>(window.get(), "BmpImg")->size(), QSize(3, 5));
    QVERIFY(!window->isModified());

    // A double click hands the bitmap to the paint program of the settings.
    const QString edited = m_dir->root.filePath("edited.bmp");
    m_services->settings.InitSettingsFile();
    m_services->settings.WriteIni("Extern", "EditBmp", "cp %FILE% " + edited);
    person::DoubleClickRow(patches, 2);
    QTRY_VERIFY(QFile::exists(edited));
    QTRY_COMPARE(ReadTestFile(edited), ReadTestFile(outside));
}

// Any size the build takes, by the bars or typed; a size the vanilla engines
// draw wrong is told beside it, and still saved.
void TestTextureComposer::sizeScrollBars()
{
    writeDefinitions("T 128 128\r\n* P 0 0\r\n");
    auto window = open();
    QVERIFY(person::Activate(window.get()));
    QScrollBar* height = Child<QScrollBar>(window.get(), "TexHeight");
    QScrollBar* width = Child<QScrollBar>(window.get(), "TexWidth");
    auto* widthBox = Child<QSpinBox>(window.get(), "TexWidth1");
    auto* warning = Child<QLabel>(window.get(), "TexSizeWarning");
    QVERIFY(!height->isEnabled() && !widthBox->isEnabled()); // no texture open
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    QCOMPARE(height->minimum(), 1);
    QCOMPARE(height->maximum(), 32767);
    QCOMPARE(width->maximum(), 32767);
    QVERIFY(warning->isHidden());
    width->setValue(64);
    height->setValue(72);
    // The size reads width x height, from left to right.
    QCOMPARE(SizeLabel(window.get()), QString("64 x 72"));
    COMPARE_IMAGE(window->composed()->TextureImage(), 64, 72, [](int, int) { return Cyan; });
    QVERIFY(window->isModified());
    QVERIFY(warning->isHidden());

    // Typed: 200 wide, 300 high, each told as a warning.
    widthBox->setFocus();
    person::Press(Qt::Key_A, Qt::ControlModifier);
    person::Type("200");
    person::Press(Qt::Key_Return);
    Child<QSpinBox>(window.get(), "TexHeight1")->setFocus();
    person::Press(Qt::Key_A, Qt::ControlModifier);
    person::Type("300");
    person::Press(Qt::Key_Return);
    QCOMPARE(SizeLabel(window.get()), QString("200 x 300"));
    QCOMPARE(width->value(), 200);
    QVERIFY(!warning->isHidden());
    QVERIFY2(warning->text().contains("width 200 is not a power of two: vanilla engines tile it "
                                      "every 128 columns"),
             qPrintable(warning->text()));
    QVERIFY(warning->text().contains("height 300 is above 128"));
    QCOMPARE(window->composed()->TextureImage().size(), QSize(200, 300));
    Child<QPushButton>(window.get(), "CmdSave")->click();
    QCOMPARE(ReadTestFile(textureFile()), QByteArray("T\t200\t300\r\n* P 0 0\r\n"));
    QVERIFY(m_services->messages.shown().isEmpty());
    person::Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(SizeLabel(window.get()), QString("200 x 72"));
}

void TestTextureComposer::transparencyOrderAndPatchLookup()
{
    // RED is under WIN; WIN's left half is cyan and shows RED, then the
    // background, through it. WIN exists only among the old patches; RED in
    // both, and the new one wins.
    WriteBitmap(m_dir->patches() + "/RED.bmp", 8, 8, [](int, int) { return Red; });
    WriteBitmap(m_dir->oldpatch() + "/RED.BMP", 8, 8, [](int, int) { return Green; });
    WriteBitmap(m_dir->oldpatch() + "/win.bmp", 8, 8,
                [](int x, int) { return x < 4 ? Cyan : Blue; });
    writeDefinitions("T 16 16\r\n* RED 0 0\r\n* WIN 4 0\r\n* WIN 8 8\r\n* RED 14 14\r\n");
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    QCOMPARE(window->composed()->PatchFile(0), m_dir->patches() + "/RED.bmp");
    QCOMPARE(window->composed()->PatchFile(1), m_dir->oldpatch() + "/win.bmp");
    COMPARE_IMAGE(window->composed()->TextureImage(), 16, 16, [](int x, int y) -> QRgb {
        if (y < 8)
            return x < 8 ? Red : x < 12 ? Blue : Cyan;
        if (x >= 14 && y >= 14)
            return Red;              // clipped at the right and bottom edges
        return x < 12 ? Cyan : Blue; // the second WIN's cyan half over the background
    });
    // Drawing leaves the patch to place as it was.
    QCOMPARE(window->composed()->CurrentPatchName(), QString());
}

void TestTextureComposer::spaceAndDeleteOnRows()
{
    WriteBitmap(m_dir->patches() + "/R.bmp", 4, 4, [](int, int) { return Red; });
    WriteBitmap(m_dir->patches() + "/G.bmp", 4, 4, [](int, int) { return Green; });
    WriteBitmap(m_dir->patches() + "/B.bmp", 4, 4, [](int, int) { return Blue; });
    writeDefinitions("T 4 8\r\n* R 0 0\r\n* G 0 0\r\n* B 0 4\r\n");
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    QTableWidget* rows = Child<QTableWidget>(window.get(), "LPatches");
    ComposedTexture* texture = window->composed();
    COMPARE_IMAGE(texture->TextureImage(), 4, 8, [](int, int y) { return y < 4 ? Green : Blue; });

    rows->setFocus();

    QTest::keyClick(rows, Qt::Key_Space); // no row selected: nothing
    QCOMPARE(Rows(rows), (QStringList{"R", "G", "B"}));
    rows->selectRow(0);
    rows->setFocus();
    QTest::keyClick(rows, Qt::Key_Space);
    QCOMPARE(Rows(rows), (QStringList{"G", "B", "R"}));
    COMPARE_IMAGE(texture->TextureImage(), 4, 8, [](int, int y) { return y < 4 ? Red : Blue; });

    rows->selectRow(1);
    rows->setFocus();
    QTest::keyClick(rows, Qt::Key_Delete);
    QCOMPARE(Rows(rows), (QStringList{"G", "R"}));
    QCOMPARE(texture->Patch(1).name, QString("R"));
    QCOMPARE(texture->Patch(1).y, 0);
    COMPARE_IMAGE(texture->TextureImage(), 4, 8, [](int, int y) { return y < 4 ? Red : Cyan; });

    // Delete in the drawing area removes the clicked row.
    person::ClickRow(rows, 1);
    QTest::keyClick(Child<PictureBox>(window.get(), "TexImg"), Qt::Key_Delete);
    QCOMPARE(Rows(rows), QStringList{"G"});
    COMPARE_IMAGE(texture->TextureImage(), 4, 8, [](int, int y) { return y < 4 ? Green : Cyan; });
}

void TestTextureComposer::placingWithTheMouse()
{
    auto gradient = [](int x, int y) { return qRgb(x * 10, y * 10, 100); };
    WriteBitmap(m_dir->patches() + "/P.bmp", 16, 16, gradient);
    writeDefinitions("T 32 32\r\n");
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    auto* preview = Child<PictureBox>(window.get(), "BmpImg");
    auto* area = Child<PictureBox>(window.get(), "TexImg");
    auto* moving = Child<QLabel>(window.get(), "BMPmove");
    QTableWidget* rows = Child<QTableWidget>(window.get(), "LPatches");

    // Before a patch is chosen a press on the preview places nothing.
    SendMouse(preview, QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(moving->isHidden());

    QListWidget* files = Child<QListWidget>(window.get(), "Patches");
    person::ClickRow(files, 0);

    // Another button than the left one cancels.
    SendMouse(preview, QEvent::MouseButtonPress, {12, 0}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!moving->isHidden());
    SendMouse(area, QEvent::MouseMove, area->pointOf({10, 10}), Qt::NoButton, Qt::NoButton);
    SendMouse(area, QEvent::MouseButtonPress, area->pointOf({10, 10}), Qt::RightButton,
              Qt::RightButton);
    QVERIFY(moving->isHidden());
    QCOMPARE(rows->rowCount(), 0);

    // With the button still held on the preview the copy follows the pointer
    // over the drawing area all the same.
    SendMouse(preview, QEvent::MouseButtonPress, {12, 0}, Qt::LeftButton, Qt::LeftButton);
    const QPoint overArea = preview->mapFromGlobal(area->mapToGlobal(area->pointOf({20, 5})));
    SendMouse(preview, QEvent::MouseMove, overArea, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(Child<QLabel>(window.get(), "TexPos")->text(), QString("8,5"));
    SendMouse(area, QEvent::MouseButtonPress, area->pointOf({0, 0}), Qt::RightButton,
              Qt::RightButton);

    // Grabbed at (12, 0) and dropped with the pointer at (4, 16): the patch's
    // corner lands at (-8, 16), clipped at the left edge.
    SendMouse(preview, QEvent::MouseButtonPress, {12, 0}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(area, QEvent::MouseMove, area->pointOf({4, 16}), Qt::NoButton, Qt::NoButton);
    QCOMPARE(Child<QLabel>(window.get(), "TexPos")->text(), QString("-8,16"));
    QCOMPARE(moving->pos(), area->pointOf({-8, 16}));
    SendMouse(area, QEvent::MouseButtonPress, area->pointOf({4, 16}), Qt::LeftButton,
              Qt::LeftButton);
    QVERIFY(moving->isHidden());
    QCOMPARE(Rows(rows), QStringList{"P"});
    QCOMPARE(window->composed()->Patch(0).x, -8);
    QCOMPARE(window->composed()->Patch(0).y, 16);
    auto expected = [&](int x, int y) { return x < 8 && y >= 16 ? gradient(x + 8, y - 16) : Cyan; };
    COMPARE_IMAGE(window->composed()->TextureImage(), 32, 32, expected);
    // A full redraw gives the same picture as the drop.
    Child<QPushButton>(window.get(), "CmdRedraw")->click();
    COMPARE_IMAGE(window->composed()->TextureImage(), 32, 32, expected);

    // The placed patch is saved with its position.
    Child<QPushButton>(window.get(), "CmdSave")->click();
    QCOMPARE(ReadTestFile(textureFile()), QByteArray("T 32 32\r\n*\tP\t-8\t16\r\n"));
}

void TestTextureComposer::movesActOnClickedRow()
{
    WriteBitmap(m_dir->patches() + "/R.bmp", 2, 2, [](int, int) { return Red; });
    writeDefinitions("T 8 8\r\n* R 2 2\r\n");
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    QTableWidget* rows = Child<QTableWidget>(window.get(), "LPatches");
    // No row chosen since the texture was opened: nothing moves.
    Child<QPushButton>(window.get(), "CmdMove(0)")->click();
    QCOMPARE(window->composed()->Patch(0).y, 2);

    person::ClickRow(rows, 0);
    const int clicks[] = {2, 1, 1, 3}; // Up twice, Dn, Lft, Rgt three times
    for (int i = 0; i < 4; ++i)
        for (int n = 0; n < clicks[i]; ++n)
            Child<QPushButton>(window.get(), QString("CmdMove(%1)").arg(i))->click();
    QCOMPARE(window->composed()->Patch(0).x, 4);
    QCOMPARE(window->composed()->Patch(0).y, 1);
    COMPARE_IMAGE(window->composed()->TextureImage(), 8, 8,
                  [](int x, int y) { return x >= 4 && x < 6 && y >= 1 && y < 3 ? Red : Cyan; });
    // Moves count as changes for the closing question.
    QVERIFY(window->isModified());
    Child<QPushButton>(window.get(), "CmdSave")->click();
    QCOMPARE(ReadTestFile(textureFile()), QByteArray("T 8 8\r\n*\tR\t4\t1\r\n"));
}

void TestTextureComposer::missingAndUnreadableBitmaps()
{
    WriteBitmap(m_dir->patches() + "/OK.bmp", 2, 2, [](int, int) { return Green; });
    WriteBitmap(m_dir->patches() + "/GONE.bmp", 4, 4, [](int, int) { return Red; });
    QVERIFY(WriteTestFile(m_dir->patches() + "/BAD.bmp", "BM this is no bitmap"));
    writeDefinitions("T 4 8\r\n* GONE 0 0\r\n* BAD 0 0\r\n* OK 0 0\r\n* NOWHERE 2 2\r\n");
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    ComposedTexture* texture = window->composed();
    QCOMPARE(texture->PatchCount(), 4);
    QCOMPARE(texture->PatchFile(3), QString());
    QCOMPARE(m_services->messages.shown().size(), 1);
    QCOMPARE(m_services->messages.shown().at(0).title, QString("Error"));
    QVERIFY(m_services->messages.shown().at(0).text.contains("BAD.bmp"));

    QFile::remove(m_dir->patches() + "/GONE.bmp");
    Child<QPushButton>(window.get(), "CmdRedraw")->click();
    Child<QPushButton>(window.get(), "CmdRedraw")->click();
    QCOMPARE(m_services->messages.shown().size(), 1); // reported once, not at every redraw
    COMPARE_IMAGE(texture->TextureImage(), 4, 8,
                  [](int x, int y) { return x < 2 && y < 2 ? Green : Cyan; });
    QCOMPARE(Rows(Child<QTableWidget>(window.get(), "LPatches")),
             (QStringList{"GONE", "BAD", "OK", "NOWHERE"}));

    // Missing bitmaps stay in the texture and are written back.
    Child<QPushButton>(window.get(), "CmdSave")->click();
    QCOMPARE(ReadTestFile(textureFile()),
             QByteArray("T 4 8\r\n* GONE 0 0\r\n* BAD 0 0\r\n* OK 0 0\r\n* NOWHERE 2 2\r\n"));

    // A bitmap made readable again (by the paint program) is drawn.
    WriteBitmap(m_dir->patches() + "/BAD.bmp", 1, 1, [](int, int) { return Blue; });
    Child<QPushButton>(window.get(), "CmdRedraw")->click();
    QCOMPARE(texture->TextureImage().pixel(0, 0), Green);
    QCOMPARE(texture->TextureImage().pixel(1, 1), Green);
    Child<QTableWidget>(window.get(), "LPatches")->selectRow(1);
    QTest::keyClick(Child<QTableWidget>(window.get(), "LPatches"), Qt::Key_Space);
    QCOMPARE(texture->TextureImage().pixel(0, 0), Blue);
}

// The patches of a data directory extracted as PNG: listed beside the
// bitmaps (a bitmap hides the PNG file of its name), drawn with the pixels of
// alpha 0 transparent and their grAb offsets left aside, as a bitmap is.
void TestTextureComposer::pngPatchesListedAndDrawn()
{
    constexpr QRgb Grey = 0xFFC8C8C8; // index 200 of the grey palette
    WriteBitmap(m_dir->patches() + "/WALL.bmp", 8, 8, [](int, int) { return Red; });
    QVERIFY(SolidImage(8, 8, Green).save(m_dir->patches() + "/WALL.png", "PNG"));
    // DOT, as an extraction with -png writes it: a palette PNG whose left
    // half is transparent (through an index it does not use, black here),
    // with offsets 3, 5.
    DoomPicture dot;
    dot.width = 4;
    dot.height = 4;
    dot.leftOffset = 3;
    dot.topOffset = 5;
    dot.pixels = QByteArray(16, char(200));
    dot.opaque = QByteArray(16, '\0');
    for (int y = 0; y < 4; ++y)
        dot.opaque[y * 4 + 2] = dot.opaque[y * 4 + 3] = 1;
    QString error;
    const std::optional<QByteArray> dotPng = EncodePngPicture(dot, Palette::greyRamp(), &error);
    QVERIFY2(dotPng, qPrintable(error));
    QVERIFY(WriteTestFile(m_dir->patches() + "/DOT.png", *dotPng));
    QVERIFY(WriteTestFile(m_dir->patches() + "/CUT.png", dotPng->left(40)));
    // OLDP, as a picture editor writes it: RGBA, its lower row transparent
    // red.
    QImage oldp(2, 2, QImage::Format_ARGB32);
    oldp.fill(Blue);
    oldp.setPixel(0, 1, 0x00FF0000);
    oldp.setPixel(1, 1, 0x00FF0000);
    QVERIFY(oldp.save(m_dir->oldpatch() + "/OLDP.PNG", "PNG"));
    writeDefinitions("T 8 8\r\n* WALL 0 0\r\n* DOT 2 2\r\n* OLDP 6 6\r\n");

    auto window = open();
    QListWidget* patches = Child<QListWidget>(window.get(), "Patches");
    QCOMPARE(Rows(patches), (QStringList{"CUT.png", "DOT.png", "WALL.bmp"}));
    QCOMPARE(Rows(Child<QListWidget>(window.get(), "DPatches")), QStringList{"OLDP.PNG"});

    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    ComposedTexture* texture = window->composed();
    QCOMPARE(texture->PatchFile(0), m_dir->patches() + "/WALL.bmp");
    QCOMPARE(texture->PatchFile(1), m_dir->patches() + "/DOT.png");
    QCOMPARE(texture->PatchFile(2), m_dir->oldpatch() + "/OLDP.PNG");
    auto drawn = [](int x, int y) -> QRgb {
        if (x >= 4 && x < 6 && y >= 2 && y < 6)
            return Grey;
        return x >= 6 && y == 6 ? Blue : Red;
    };
    COMPARE_IMAGE(texture->TextureImage(), 8, 8, drawn);
    QVERIFY(m_services->messages.shown().isEmpty());

    // A click on a PNG file previews it, its transparent pixels cyan; placed
    // with the mouse at the top-left corner it draws as in the redraw.
    person::ClickRow(patches, 1);
    QCOMPARE(texture->CurrentPatchName(), QString("DOT"));
    auto* preview = Child<PictureBox>(window.get(), "BmpImg");
    QCOMPARE(preview->size(), QSize(4, 4));
    QCOMPARE(preview->image().pixel(0, 0), Cyan);
    QCOMPARE(preview->image().pixel(3, 3), Grey);
    auto* area = Child<PictureBox>(window.get(), "TexImg");
    SendMouse(preview, QEvent::MouseButtonPress, {2, 0}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(area, QEvent::MouseMove, area->pointOf({2, 0}), Qt::NoButton, Qt::NoButton);
    SendMouse(area, QEvent::MouseButtonPress, area->pointOf({2, 0}), Qt::LeftButton,
              Qt::LeftButton);
    QCOMPARE(texture->Patch(3).x, 0);
    QCOMPARE(texture->Patch(3).y, 0);
    auto placed = [&](int x, int y) { return x >= 2 && x < 4 && y < 4 ? Grey : drawn(x, y); };
    COMPARE_IMAGE(texture->TextureImage(), 8, 8, placed);
    Child<QPushButton>(window.get(), "CmdRedraw")->click();
    COMPARE_IMAGE(texture->TextureImage(), 8, 8, placed);

    // A cut PNG file is reported by name and previews nothing.
    person::ClickRow(patches, 0);
    QCOMPARE(texture->CurrentPatchName(), QString("DOT"));
    QCOMPARE(m_services->messages.shown().size(), 1);
    QVERIFY(m_services->messages.shown().at(0).text.startsWith("Cannot read the bitmap "));
    QVERIFY(m_services->messages.shown().at(0).text.contains("CUT.png"));

    // Add Patch takes a PNG file as it takes a bitmap.
    const QString outside = m_dir->root.filePath("NEWP.png");
    QVERIFY(SolidImage(3, 5, Green).save(outside, "PNG"));
    m_services->chooser.queueResult(outside);
    person::ClickButton(Child<QPushButton>(window.get(), "CmdAddP"));
    QCOMPARE(ReadTestFile(m_dir->patches() + "/NEWP.png"), ReadTestFile(outside));
    QCOMPARE(Rows(patches), (QStringList{"CUT.png", "DOT.png", "NEWP.png", "WALL.bmp"}));
    m_services->messages.queueAnswer(MessageAnswer::Cancel);
}

void TestTextureComposer::redrawGuard()
{
    WriteBitmap(m_dir->patches() + "/R.bmp", 4, 4, [](int, int) { return Red; });
    WriteBitmap(m_dir->patches() + "/G.bmp", 4, 4, [](int, int) { return Green; });
    WriteBitmap(m_dir->patches() + "/B.bmp", 4, 4, [](int, int) { return Blue; });
    writeDefinitions("T 4 8\r\n* R 0 0\r\n* G 0 2\r\n* B 0 4\r\n");
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    auto* redraw = Child<QPushButton>(window.get(), "CmdRedraw");
    auto* busy = Child<QLabel>(window.get(), "TexRedrawing");
    QSignalSpy finished(window->composed(), &ComposedTexture::redrawFinished);

    // A second click while the first redraw runs is dropped.
    bool busyWhenClicked = false;
    QTimer::singleShot(0, redraw, [&] {
        busyWhenClicked = !busy->isHidden();
        redraw->click();
    });
    redraw->click();
    QVERIFY(busyWhenClicked);
    QCOMPARE(finished.count(), 1);
    QVERIFY(busy->isHidden());
    COMPARE_IMAGE(window->composed()->TextureImage(), 4, 8, [](int, int y) {
        return y < 2 ? Red : y < 4 ? Green : Blue;
    });

    // A row removed while the redraw runs: the loop does not read past the
    // list, and the picture ends up without the patch.
    QTableWidget* rows = Child<QTableWidget>(window.get(), "LPatches");
    QTimer::singleShot(0, rows, [&] {
        rows->selectRow(2);
        rows->setFocus();
        QTest::keyClick(rows, Qt::Key_Delete);
    });
    redraw->click();
    QCOMPARE(Rows(rows), (QStringList{"R", "G"}));
    COMPARE_IMAGE(window->composed()->TextureImage(), 4, 8, [](int, int y) {
        return y < 2 ? Red : y < 6 ? Green : Cyan;
    });
}

// The odd definition file: comments, "Begin:" and "End:", ignored lines, LF
// and CR LF line ends, a fraction, lower case, a texture line of two words
// with the patch line it loses, a long name and no line end at the end.
static const QByteArray OddDefinitions = "# my textures\n"
                                         "Begin: walls\n"
                                         "STARTAN3 128 128 # comment\n"
                                         "*   SW1BRCOM   0 0   # switch\n"
                                         "   * WALL 0 0\n"
                                         "* P 3\n"
                                         "\n"
                                         "2WALL 64 64\n"
                                         "lowcase 64 32\r\n"
                                         "* pAtch1 1.5 -2\r\n"
                                         "BAD 64\n"
                                         "* LOST 1 1\n"
                                         "LONGNAMEXX 16 16\n"
                                         "* Q 0 0\n"
                                         "End: walls\n"
                                         "LAST 8 8\n"
                                         "* Y 0 0\n"
                                         "* Z 1 1";

void TestTextureComposer::keepsEveryLine_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<QByteArray>>("removed");
    QTest::addColumn<QList<QByteArray>>("added");
    using Lines = QList<QByteArray>;
    QTest::newRow("every texture opened, nothing changed") << -1 << "" << Lines{} << Lines{};
    QTest::newRow("patch moved, its comment kept")
        << 0 << "CmdMove(3)" << Lines{"*   SW1BRCOM   0 0   # switch"}
        << Lines{"*\tSW1BRCOM\t1\t0\t# switch"};
    QTest::newRow("size changed, CR LF kept")
        << 1 << "taller" << Lines{"lowcase 64 32\r"} << Lines{"lowcase\t64\t33\r"};
    QTest::newRow("fraction moved")
        << 1 << "CmdMove(1)" << Lines{"* pAtch1 1.5 -2\r"} << Lines{"*\tpAtch1\t2\t-1\r"};
    QTest::newRow("long name: the lines of the cut name")
        << 2 << "CmdMove(0)" << Lines{"* Q 0 0"} << Lines{"*\tQ\t0\t-1"};
    QTest::newRow("patch of the last line removed")
        << 3 << "Delete last" << Lines{"* Z 1 1"} << Lines{""};
}

// Opening the file and saving it gives it back byte for byte; a change of one
// texture changes only its own lines.
void TestTextureComposer::keepsEveryLine()
{
    QFETCH(int, row);
    QFETCH(QString, action);
    QFETCH(QList<QByteArray>, removed);
    QFETCH(QList<QByteArray>, added);
    writeDefinitions(OddDefinitions);
    auto window = open();
    QListWidget* list = Child<QListWidget>(window.get(), "TexuNew");
    QCOMPARE(Rows(list),
             (QStringList{"STARTAN3 128 128", "lowcase 64 32", "LONGNAME 16 16", "LAST 8 8"}));
    if (row < 0) {
        for (int i = 0; i < list->count(); ++i)
            DoubleClickRow(list, i);
    } else {
        DoubleClickRow(list, row);
        person::ClickRow(Child<QTableWidget>(window.get(), "LPatches"), 0);
        if (action == "taller")
            Child<QScrollBar>(window.get(), "TexHeight")
                ->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        else if (action == "Delete last") {
            auto* rows = Child<QTableWidget>(window.get(), "LPatches");
            person::ClickRow(rows, rows->rowCount() - 1);
            rows->setFocus();
            QTest::keyClick(rows, Qt::Key_Delete);
        } else
            person::ClickButton(Child<QPushButton>(window.get(), action));
        QVERIFY(window->isModified());
    }
    person::ClickButton(Child<QPushButton>(window.get(), "CmdSave"));
    const LineChange change = ChangedLines(OddDefinitions, ReadTestFile(textureFile()));
    QCOMPARE(change.removed, removed);
    QCOMPARE(change.added, added);
    // The lines the tool refuses were told once, at opening.
    QCOMPARE(m_services->messages.shown().size(), 1);
    QCOMPARE(m_services->messages.shown().at(0).title, QString("Warning"));
}

// Every change is a step that Ctrl+Z undoes and Ctrl+Shift+Z redoes, with
// the texture drawn as it was; the Undo and Redo buttons do the same.
void TestTextureComposer::undoAndRedo()
{
    WriteBitmap(m_dir->patches() + "/R.bmp", 2, 2, [](int, int) { return Red; });
    WriteBitmap(m_dir->patches() + "/G.bmp", 2, 2, [](int, int) { return Green; });
    writeDefinitions("T 8 8\r\n* R 0 0\r\n");
    auto window = open();
    QVERIFY(person::Activate(window.get()));
    ComposedTexture* texture = window->composed();
    auto* area = Child<PictureBox>(window.get(), "TexImg");
    QTableWidget* rows = Child<QTableWidget>(window.get(), "LPatches");
    QListWidget* list = Child<QListWidget>(window.get(), "TexuNew");
    DoubleClickRow(list, 0);
    QStringList states{Describe(texture)};
    QList<QImage> pictures{texture->TextureImage()};
    auto record = [&] {
        states << Describe(texture);
        pictures << texture->TextureImage();
    };

    person::ClickRow(Child<QListWidget>(window.get(), "Patches"), 0); // G
    SendMouse(Child<PictureBox>(window.get(), "BmpImg"), QEvent::MouseButtonPress, {0, 0},
              Qt::LeftButton, Qt::LeftButton);
    SendMouse(area, QEvent::MouseButtonPress, area->pointOf({3, 3}), Qt::LeftButton,
              Qt::LeftButton);
    record();
    person::ClickRow(rows, 0);
    person::ClickButton(Child<QPushButton>(window.get(), "CmdMove(3)"));
    record();
    auto* x = Child<QSpinBox>(window.get(), "PatchX");
    x->setFocus();
    person::Press(Qt::Key_A, Qt::ControlModifier);
    person::Type("5");
    person::Press(Qt::Key_Return);
    record();
    rows->setFocus();
    rows->selectRow(0);
    person::Press(Qt::Key_Space);
    record();
    rows->selectRow(0);
    person::Press(Qt::Key_Delete);
    record();
    Child<QScrollBar>(window.get(), "TexHeight")
        ->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    record();
    QCOMPARE(states, (QStringList{"8x8 R@0,0", "8x8 R@0,0 G@3,3", "8x8 R@1,0 G@3,3",
                                  "8x8 R@5,0 G@3,3", "8x8 G@3,3 R@5,0", "8x8 R@5,0", "8x9 R@5,0"}));

    area->setFocus();
    for (int i = states.size() - 2; i >= 0; --i) {
        person::Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Describe(texture), states.at(i));
        QCOMPARE(texture->TextureImage(), pictures.at(i));
    }
    QVERIFY(!window->isModified());
    for (int i = 1; i < states.size(); ++i) {
        person::Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Describe(texture), states.at(i));
        QCOMPARE(texture->TextureImage(), pictures.at(i));
    }
    person::ClickButton(Child<QPushButton>(window.get(), "CmdUndo"));
    QCOMPARE(Describe(texture), states.at(states.size() - 2));
    person::ClickButton(Child<QPushButton>(window.get(), "CmdRedo"));
    QCOMPARE(Describe(texture), states.last());

    // A new texture is a step too: undone, the list and the open texture are
    // as before.
    auto* name = Child<QLineEdit>(window.get(), "TexuName");
    name->setFocus();
    name->setText("NEWT");
    person::Press(Qt::Key_Return);
    QCOMPARE(Rows(list), (QStringList{"T 8 9", "NEWT 128 128"}));
    QCOMPARE(texture->TextureName(), QString("NEWT"));
    area->setFocus();
    person::Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Rows(list), QStringList{"T 8 9"});
    QCOMPARE(Describe(texture), states.last());
    person::ClickButton(Child<QPushButton>(window.get(), "CmdSave"));
    QCOMPARE(ReadTestFile(textureFile()), QByteArray("T\t8\t9\r\n*\tR\t5\t0\r\n"));
    QVERIFY(m_services->messages.shown().isEmpty());
}

// With the main window's colour magenta, magenta pixels of a patch are its
// holes and cyan ones are drawn; the texture's background is magenta.
void TestTextureComposer::transparentColourOfTheContext()
{
    constexpr QRgb Magenta = 0xFFFF00FF;
    WriteBitmap(m_dir->patches() + "/R.bmp", 4, 4, [](int, int) { return Red; });
    WriteBitmap(m_dir->patches() + "/HOLE.bmp", 4, 4, [](int x, int) {
        return x == 0 ? Magenta : x == 1 ? Cyan : Blue;
    });
    QImage png(2, 2, QImage::Format_ARGB32);
    png.fill(Green);
    png.setPixel(0, 0, 0x00000000);
    QVERIFY(png.save(m_dir->patches() + "/DOT.png", "PNG"));
    writeDefinitions("T 8 4\r\n* R 0 0\r\n* HOLE 0 0\r\n* DOT 6 0\r\n");
    auto window = OpenComposer(*m_services, *m_dir, 1, QColor(255, 0, 255));
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    COMPARE_IMAGE(window->composed()->TextureImage(), 8, 4, [](int x, int y) -> QRgb {
        if (x < 4)
            return x == 0 ? Red : x == 1 ? Cyan : Blue;
        if (x >= 6 && y < 2)
            return x == 6 && y == 0 ? Magenta : Green;
        return Magenta;
    });
    // The preview shows the holes in that colour as well.
    person::ClickRow(Child<QListWidget>(window.get(), "Patches"), 0);
    QCOMPARE(Child<PictureBox>(window.get(), "BmpImg")->image().pixel(0, 0), Magenta);
}

// Pressed on the preview, dragged onto the texture and released there: the
// patch is added where it is drawn, and a redraw keeps the patch to place.
void TestTextureComposer::dragFromPreviewAdds()
{
    WriteBitmap(m_dir->patches() + "/P.bmp", 4, 4, [](int, int) { return Green; });
    WriteBitmap(m_dir->patches() + "/Q.bmp", 2, 2, [](int, int) { return Blue; });
    writeDefinitions("T 16 16\r\n* Q 8 8\r\n");
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    ComposedTexture* texture = window->composed();
    auto* preview = Child<PictureBox>(window.get(), "BmpImg");
    auto* area = Child<PictureBox>(window.get(), "TexImg");
    person::ClickRow(Child<QListWidget>(window.get(), "Patches"), 0);
    QCOMPARE(texture->CurrentPatchName(), QString("P"));
    person::ClickButton(Child<QPushButton>(window.get(), "CmdRedraw"));
    QCOMPARE(texture->CurrentPatchName(), QString("P"));

    SendMouse(preview, QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton, Qt::LeftButton);
    const QPoint over = preview->mapFromGlobal(area->mapToGlobal(area->pointOf({5, 5})));
    SendMouse(preview, QEvent::MouseMove, over, Qt::NoButton, Qt::LeftButton);
    SendMouse(preview, QEvent::MouseButtonRelease, over, Qt::LeftButton, Qt::NoButton);
    QVERIFY(!texture->Placing());
    QCOMPARE(Rows(Child<QTableWidget>(window.get(), "LPatches")), (QStringList{"Q", "P"}));
    QCOMPARE(Describe(texture), QString("16x16 Q@8,8 P@4,4"));
    QCOMPARE(texture->TextureImage().pixel(4, 4), Green);
    person::ClickButton(Child<QPushButton>(window.get(), "CmdRedraw"));
    QCOMPARE(texture->CurrentPatchName(), QString("P"));
    QCOMPARE(texture->TextureImage().pixel(7, 7), Green);

    // Released over the preview itself, the patch waits for a click.
    SendMouse(preview, QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(preview, QEvent::MouseButtonRelease, {2, 2}, Qt::LeftButton, Qt::NoButton);
    QVERIFY(texture->Placing());
    SendMouse(area, QEvent::MouseButtonPress, area->pointOf({0, 0}), Qt::RightButton,
              Qt::RightButton);
    person::ClickButton(Child<QPushButton>(window.get(), "CmdSave"));
    QCOMPARE(ReadTestFile(textureFile()), QByteArray("T 16 16\r\n* Q 8 8\r\n*\tP\t4\t4\r\n"));
}

// Zoom by Ctrl+wheel and + and -, 1x to 8x; the parts of a patch outside the
// texture drawn dimmed around its frame; the typed position of a patch.
void TestTextureComposer::zoomOutsideAndTypedPosition()
{
    WriteBitmap(m_dir->patches() + "/R.bmp", 8, 8, [](int, int) { return Red; });
    writeDefinitions("T 16 16\r\n* R -4 12\r\n");
    auto window = open();
    QVERIFY(person::Activate(window.get()));
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    ComposedTexture* texture = window->composed();
    auto* area = Child<PictureBox>(window.get(), "TexImg");
    const int margin = area->margin();
    QVERIFY(margin >= 4);
    auto wheel = [&](int delta) {
        const QPoint at = area->pointOf({8, 8});
        QWheelEvent event(QPointF(at), QPointF(area->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area, &event);
    };
    area->setFocus();
    wheel(120);
    QCOMPARE(texture->Zoom(), 2);
    QCOMPARE(area->size(), QSize(16 + 2 * margin, 16 + 2 * margin) * 2);
    person::Press(Qt::Key_Plus);
    QCOMPARE(texture->Zoom(), 3);
    person::Press(Qt::Key_Minus);
    wheel(-120);
    QCOMPARE(texture->Zoom(), 1);
    person::Press(Qt::Key_Minus);
    QCOMPARE(texture->Zoom(), 1);
    for (int i = 0; i < 9; ++i)
        person::Press(Qt::Key_Plus);
    QCOMPARE(texture->Zoom(), 8);
    // Zoomed, a pixel of the texture is a square of the screen: the mouse
    // places in texture pixels.
    QCOMPARE(area->pixelAt(QPointF(area->pointOf({3, 5}) + QPoint(7, 7))), QPoint(3, 5));

    texture->SetZoom(2);
    const QImage shown = area->grab().toImage();
    const QColor mid = area->palette().color(QPalette::Mid);
    auto at = [&](QPoint pixel) { return shown.pixel(area->pointOf(pixel) + QPoint(1, 1)); };
    QCOMPARE(at({1, 14}), Red);        // inside
    QCOMPARE(at({-2, 2}), mid.rgb());  // outside, no patch
    const QColor dimmed(at({-2, 14})); // outside, under the patch
    QVERIFY(dimmed.rgb() != mid.rgb() && dimmed.rgb() != Red);
    QVERIFY(dimmed.red() > dimmed.green() + 40);
    QCOMPARE(at({2, -2}), mid.rgb());

    // The X and Y boxes show the clicked patch's position and take a typed one.
    auto* x = Child<QSpinBox>(window.get(), "PatchX");
    auto* y = Child<QSpinBox>(window.get(), "PatchY");
    QVERIFY(!x->isEnabled());
    person::ClickRow(Child<QTableWidget>(window.get(), "LPatches"), 0);
    QCOMPARE(x->value(), -4);
    QCOMPARE(y->value(), 12);
    y->setFocus();
    person::Press(Qt::Key_A, Qt::ControlModifier);
    person::Type("-3");
    person::Press(Qt::Key_Return);
    QCOMPARE(Describe(texture), QString("16x16 R@-4,-3"));
    QCOMPARE(texture->TextureImage().pixel(0, 0), Red);
    QCOMPARE(texture->TextureImage().pixel(0, 8), Cyan);
    QCOMPARE(window->undoStack().count(), 1);

    // Undo and redo, pressed while the box still has the focus, are the
    // texture's: the move goes and comes back, and the box shows it.
    QCOMPARE(QApplication::focusWidget(), y);
    person::Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Describe(texture), QString("16x16 R@-4,12"));
    QCOMPARE(y->value(), 12);
    person::Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Describe(texture), QString("16x16 R@-4,-3"));
    QCOMPARE(y->value(), -3);
    QCOMPARE(window->undoStack().count(), 1);
}

// Export PNG: the composed texture as the chooser names it, the pixels no
// patch covers transparent; an existing file is replaced only on Yes.
void TestTextureComposer::exportPng()
{
    WriteBitmap(m_dir->patches() + "/R.bmp", 4, 4, [](int, int) { return Red; });
    writeDefinitions("T 8 8\r\n* R 2 2\r\n");
    auto window = open();
    auto* exportButton = Child<QPushButton>(window.get(), "CmdExport");
    QVERIFY(!exportButton->isEnabled());
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    const QString out = m_dir->root.filePath("wall");
    m_services->chooser.queueResult(out);
    person::ClickButton(exportButton);
    QCOMPARE(m_services->chooser.calls().last().pattern, QString("*.png"));
    QImage written(out + ".png");
    QCOMPARE(written.size(), QSize(8, 8));
    QCOMPARE(written.pixel(3, 3), Red);
    QCOMPARE(qAlpha(written.pixel(0, 0)), 0);

    const QByteArray first = ReadTestFile(out + ".png");
    person::ClickButton(Child<QPushButton>(window.get(), "CmdMove(3)")); // none clicked: nothing
    person::ClickRow(Child<QTableWidget>(window.get(), "LPatches"), 0);
    person::ClickButton(Child<QPushButton>(window.get(), "CmdMove(3)"));
    m_services->chooser.queueResult(out + ".png");
    person::ClickButton(exportButton); // No, the default
    QCOMPARE(m_services->messages.shown().size(), 1);
    QCOMPARE(m_services->messages.shown().at(0).defaultAnswer, MessageAnswer::No);
    QCOMPARE(ReadTestFile(out + ".png"), first);
    m_services->chooser.queueResult(out + ".png");
    m_services->messages.queueAnswer(MessageAnswer::Yes);
    person::ClickButton(exportButton);
    QCOMPARE(QImage(out + ".png").pixel(6, 3), Red);
    // The chooser offers T.PNG in textures/png; Cancel gives the name back,
    // and nothing is written.
    person::ClickButton(exportButton);
    const QString offered = m_dir->textures() + "/png/T.PNG";
    QCOMPARE(m_services->chooser.calls().last().start, offered);
    QVERIFY(!QFileInfo::exists(offered));
    QCOMPARE(m_services->messages.shown().size(), 2);
    // Okay on the name offered writes it.
    m_services->chooser.queueResult(offered);
    person::ClickButton(exportButton);
    QCOMPARE(QImage(offered).pixel(6, 3), Red);

    // Okay with no name typed: the chooser gives its directory joined with
    // the name box's blank, which names no picture.
    m_services->chooser.queueResult(m_dir->textures() + "/png/ ");
    person::ClickButton(exportButton);
    QVERIFY(!QFileInfo::exists(m_dir->textures() + "/png/ .png"));
    QCOMPARE(m_services->messages.shown().size(), 2);
}

// Picture files dropped from a file manager onto the texture become patches
// where they are dropped, copied into the new patches as Add Patch copies.
void TestTextureComposer::droppedFilesBecomePatches()
{
    writeDefinitions("T 16 16\r\n");
    const QString newp = m_dir->root.filePath("NEWP.png");
    QVERIFY(SolidImage(3, 3, Green).save(newp, "PNG"));
    const QString tooLong = m_dir->root.filePath("toolongname.bmp");
    WriteBitmap(tooLong, 2, 2, [](int, int) { return Red; });
    const QString note = m_dir->root.filePath("note.txt");
    QVERIFY(WriteTestFile(note, "no picture"));
    auto window = open();
    // T has no patch yet, which the box at opening tells.
    QCOMPARE(m_services->messages.shown().size(), 1);
    m_services->messages.clear();
    QVERIFY(person::Activate(window.get()));
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    auto* area = Child<PictureBox>(window.get(), "TexImg");
    auto dropAt = [&](const QStringList& files, QPoint pixel) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        const QPoint global = area->mapToGlobal(area->pointOf(pixel));
        QWidget* under = window->childAt(window->mapFromGlobal(global));
        QCOMPARE(under, static_cast<QWidget*>(area));
        const QPointF local = under->mapFromGlobal(QPointF(global));
        QDragEnterEvent enter(local.toPoint(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(under, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(local, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(under, &drop);
    };
    dropAt({newp, tooLong, note}, {2, 3});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(ReadTestFile(m_dir->patches() + "/NEWP.png"), ReadTestFile(newp));
    QCOMPARE(Rows(Child<QListWidget>(window.get(), "Patches")), QStringList{"NEWP.png"});
    QCOMPARE(Describe(window->composed()), QString("16x16 NEWP@2,3"));
    QCOMPARE(window->composed()->TextureImage().pixel(4, 5), Green);
    QCOMPARE(m_services->messages.shown().size(), 2); // the long name, the text file
    QVERIFY(!QFile::exists(m_dir->patches() + "/toolongname.bmp"));

    // Another NEWP.png: replaced on Yes only; the new patches' own file is
    // placed without a question.
    QDir(m_dir->root.path()).mkdir("other");
    const QString other = m_dir->root.filePath("other/NEWP.png");
    QVERIFY(SolidImage(3, 3, Blue).save(other, "PNG"));
    m_services->messages.clear();
    dropAt({other}, {0, 0});
    QCOMPARE(m_services->messages.shown().size(), 1);
    QCOMPARE(m_services->messages.shown().at(0).defaultAnswer, MessageAnswer::No);
    QCOMPARE(ReadTestFile(m_dir->patches() + "/NEWP.png"), ReadTestFile(newp));
    QCOMPARE(window->composed()->PatchCount(), 1);
    m_services->messages.queueAnswer(MessageAnswer::Yes);
    dropAt({other}, {8, 8});
    QCOMPARE(ReadTestFile(m_dir->patches() + "/NEWP.png"), ReadTestFile(other));
    dropAt({m_dir->patches() + "/NEWP.png"}, {12, 0});
    QCOMPARE(m_services->messages.shown().size(), 2);
    QCOMPARE(Describe(window->composed()), QString("16x16 NEWP@2,3 NEWP@8,8 NEWP@12,0"));
    // A drop is a step of the history.
    area->setFocus();
    person::Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window->composed()->PatchCount(), 2);

    // A row dragged from the patch list carries the patch's own file: it is
    // placed where it lands, without a question.
    auto* patches = Child<QListWidget>(window.get(), "Patches");
    const std::unique_ptr<QMimeData> dragged(
        patches->model()->mimeData({patches->model()->index(0, 0)}));
    QVERIFY(dragged);
    QCOMPARE(dragged->urls().size(), 1);
    QVERIFY(SameFile(dragged->urls().first().toLocalFile(), m_dir->patches() + "/NEWP.png"));
    m_services->messages.clear();
    dropAt({dragged->urls().first().toLocalFile()}, {5, 6});
    QCOMPARE(m_services->messages.shown().size(), 0);
    QCOMPARE(Describe(window->composed()), QString("16x16 NEWP@2,3 NEWP@8,8 NEWP@5,6"));
}

QTEST_MAIN(TestTextureComposer)
#include "tst_TextureComposer.moc"
