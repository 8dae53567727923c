// The texture composer through its real window, offscreen: the definition
// files it reads and writes, the directive file it keeps pointing at them,
// its lists and commands, the closing question, and the composed texture
// drawn pixel by pixel.

#include "TextureFixture.h"
#include "wad/PngFile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::testing;

namespace {

// Drives the texture composer window through its named child widgets and checks list rows, drawn
// pixels and saved bytes. A test first writes definitions and bitmaps into a fresh data directory,
// because the window reads them while opening, then opens it, opens a texture by double click and
// acts on it. Message answers and chosen files are queued before the click that asks for them, and
// the requests made can be inspected afterwards. Cyan is both the empty background and the
// see-through colour of a bitmap, so expected pictures use it wherever nothing opaque was drawn.
constexpr QRgb Cyan = 0xFF00FFFF;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Green = 0xFF00FF00;
constexpr QRgb Blue = 0xFF0000FF;

// Compares a drawn texture with the expected colour of every pixel and names
// the first pixel that differs.
bool SameImage(const QImage& actual, int w, int h, const std::function<QRgb(int, int)>& expected,
               QString* where)
{
    // The size comes first: QImage::pixel must not be asked for coordinates outside the image, and
    // a wrong size makes a clearer report than a wrong pixel.
    if (actual.width() != w || actual.height() != h) {
        *where = QStringLiteral("size %1x%2").arg(actual.width()).arg(actual.height());
        return false;
    }
    // Both colours get full alpha before they are compared, so an image format with or without
    // alpha gives the same result. The scan goes row by row, which makes the reported pixel the
    // topmost difference.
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

// A macro rather than a function, so that the return inside QVERIFY2 leaves the test itself and
// the report names the test's line. The preprocessor splits arguments at commas outside
// parentheses, so a lambda with a bare comma in its body has to be stored in a variable first.
#define COMPARE_IMAGE(actual, w, h, expected)                                                      \
    do {                                                                                           \
        QString where;                                                                             \
        QVERIFY2(SameImage(actual, w, h, expected, &where), qPrintable(where));                    \
    } while (false)

} // namespace

// Qt Test runs init before and cleanup after each test function, and again for each data row, so
// no test sees files, messages or queued answers of another. The windows are local variables of
// the tests and are gone before cleanup destroys the services they were opened with.
class TestTextureComposer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void keepsDirectiveFilePointingAtDefinitions();
    void escapeLeavesTheComposerOpen();
    void readsNewAndOldTextures();
    void savedSizesAndPositions_data();
    void savedSizesAndPositions();
    void failedSaveKeepsFileAndWindow();
    void closingQuestion();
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

private:
    // Declared before m_services so that, if cleanup has not run, the services are still destroyed
    // ahead of the directory whose path they were given.
    std::unique_ptr<DataDir> m_dir;
    std::unique_ptr<TestServices> m_services;

    // The argument picks the definition file: "2" works on TEXTURE2.TXT and the [TEXTURE2]
    // section, the default on TEXTURE1.TXT.
    std::unique_ptr<EdtTextu> open(const QString& which = QStringLiteral("1"))
    {
        return OpenComposer(*m_services, *m_dir, which);
    }
    // Fixed to TEXTURE1.TXT, so it fits windows opened with the default argument.
    QString textureFile() const { return m_dir->textures() + QStringLiteral("/TEXTURE1.TXT"); }
    // Has to run before open() for the new content to appear in the window's list.
    void writeDefinitions(const QByteArray& text) { WriteAll(textureFile(), text); }
};

void TestTextureComposer::init()
{
    m_dir = std::make_unique<DataDir>();
    m_services = std::make_unique<TestServices>(m_dir->root.path());
    // The directive file already names TEXTURE1.TXT, the state in which opening the default window
    // has nothing to add; the directive test overwrites it with other contents.
    WriteAll(m_dir->wadinfo(), "[TEXTURE1]\r\nTEXTURE1.TXT\r\n");
}

void TestTextureComposer::cleanup()
{
    // Reverse order of init: the services were built on the directory's path, so they go first.
    m_services.reset();
    m_dir.reset();
}

// Escape, wherever the focus is, does not close the composer; Done does.
void TestTextureComposer::escapeLeavesTheComposerOpen()
{
    auto window = open();
    QVERIFY(person::Activate(window.get()));
    // A list and a line edit treat keys differently, and either could pass Escape on to the
    // window, so both get the focus in turn.
    for (const char* name : {"TexuNew", "TexuName"}) {
        Child<QWidget>(window.get(), name)->setFocus(Qt::TabFocusReason);
        person::Press(Qt::Key_Escape);
        QVERIFY(window->isVisible());
    }
    person::ClickButton(Child<QPushButton>(window.get(), "Exit"));
    QVERIFY(!window->isVisible());
}

void TestTextureComposer::keepsDirectiveFilePointingAtDefinitions()
{
    // There is no [TEXTURE2] section here, so opening the second definition file must append one
    // and leave the comment and the level list untouched.
    const QByteArray levels = "# my wad\r\n[LEVELS]\r\nMAP01\r\n";
    WriteAll(m_dir->wadinfo(), levels);
    open(QStringLiteral("2"))->close();
    QCOMPARE(ReadTestFile(m_dir->wadinfo()), levels + "[TEXTURE2]\r\nTEXTURE2.TXT\r\n");
    const QByteArray once = ReadTestFile(m_dir->wadinfo());
    // A second opening finds the entry in place and must not add it again; otherwise the section
    // would grow with every use.
    open(QStringLiteral("2"))->close();
    QCOMPARE(ReadTestFile(m_dir->wadinfo()), once);

    // Other definition files of the section stay; the missing one is added.
    WriteAll(m_dir->wadinfo(), "[TEXTURE1]\nmine.txt\n[LEVELS]\nMAP01\n");
    auto window = open();
    QCOMPARE(Rows(Child<QListWidget>(window.get(), "TexuLst")),
             (QStringList{"MINE.TXT", "TEXTURE1.TXT"}));
    window->close();
    // The completed section is written anew at the end of the file, after [LEVELS], with names in
    // capitals and CR LF line ends.
    QCOMPARE(ReadTestFile(m_dir->wadinfo()), QByteArray("[LEVELS]\r\nMAP01\r\n"
                                                   "[TEXTURE1]\r\nMINE.TXT\r\nTEXTURE1.TXT\r\n"));

    // No directive file: none is made.
    QFile::remove(m_dir->wadinfo());
    QFile::remove(m_dir->data() + "/wadinfo.BAK");
    open()->close();
    QVERIFY(!QFile::exists(m_dir->wadinfo()));
    QVERIFY(m_services->messages.shown().isEmpty());
}

void TestTextureComposer::readsNewAndOldTextures()
{
    // Just the STARTAN3 line makes a texture. The Begin and End lines, the trailing comment, a
    // name starting with a digit and a patch line with one number are passed over without a
    // message.
    writeDefinitions("Begin: x\r\nSTARTAN3 128 128 # comment\r\n* SW1BRCOM 0 0\r\nEnd: x\r\n"
                     "   * WALL 0 0\r\n2WALL 64 64\r\n* P 3\r\n");
    // The file name is in small letters and the fields are split by tabs, while other tests use
    // capitals and blanks; both forms must be found and read alike.
    WriteAll(m_dir->textures() + "/oldtex1.txt", "DOOR9\t64\t128\n*\tDOOR9_1\t0\t0\n");
    auto window = open();
    QCOMPARE(Rows(Child<QListWidget>(window.get(), "TexuNew")), QStringList{"STARTAN3 128 128"});
    QCOMPARE(Rows(Child<QListWidget>(window.get(), "TexuOld")), QStringList{"DOOR9 64 128"});
    // Reading fills the lists but opens no texture, so nothing is being composed and nothing
    // counts as changed.
    QCOMPARE(window->composed()->TextureName(), QString());
    QVERIFY(!window->isModified());
    window->close();
    QVERIFY(m_services->messages.shown().isEmpty());
}

// A row holds a definition as typed by hand, the size the window must show as WIDTHxHEIGHT, and
// the exact bytes Save must write. Stored sizes follow what the window can show: widths are powers
// of two from 4 to 512, heights run from 8 to 128.
void TestTextureComposer::savedSizesAndPositions_data()
{
    QTest::addColumn<QByteArray>("definition");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("saved");

    // Width 200 is no power of two and becomes 256. Of the positions just -1200 is out of range
    // and is held at -1000; 5, 7 and -3 pass unchanged.
    QTest::newRow("width 200 shown as 256, -1200 stored as -1000")
        << QByteArray("BIGDOOR5 200 128\r\n* P -1200 5\r\n* Q 7 -3\r\n") << "256x128"
        << QByteArray("BIGDOOR5\t256\t128\r\n*\tP\t-1000\t5\r\n*\tQ\t7\t-3\r\n");
    QTest::newRow("width 1024 shown as 512")
        << QByteArray("ODD 1024 64\r\n") << "512x64" << QByteArray("ODD\t512\t64\r\n");
    QTest::newRow("height above 128 kept at 128")
        << QByteArray("TALL 64 200\r\n") << "64x128" << QByteArray("TALL\t64\t128\r\n");
    // Both values lie below the range and are raised to its lower ends, 4 and 8.
    QTest::newRow("smallest sizes")
        << QByteArray("TINY 2 4\r\n") << "4x8" << QByteArray("TINY\t4\t8\r\n");
}

void TestTextureComposer::savedSizesAndPositions()
{
    QFETCH(QByteArray, definition);
    QFETCH(QString, shown);
    QFETCH(QByteArray, saved);
    writeDefinitions(definition);
    auto window = open();
    // The limits take effect when the texture is opened, so without the double click there would
    // be no size to show.
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    QCOMPARE(Child<QLabel>(window.get(), "TexWidth1")->text() + "x" +
                 Child<QLabel>(window.get(), "TexHeight1")->text(),
             shown);
    // The drawing area has one screen pixel per texture pixel; "256x128" is split at the x into
    // the expected width and height.
    QCOMPARE(Child<PictureBox>(window.get(), "TexImg")->size(),
             QSize(shown.section('x', 0, 0).toInt(), shown.section('x', 1).toInt()));
    Child<QPushButton>(window.get(), "CmdSave")->click();
    QCOMPARE(ReadTestFile(textureFile()), saved);
    // The backup holds the definition as it was before Save, with its blanks and its out-of-range
    // numbers.
    QCOMPARE(ReadTestFile(m_dir->textures() + "/TEXTURE1.bak"), definition);
    QVERIFY(!window->isModified());
    window->close();
    QVERIFY(m_services->messages.shown().isEmpty());
}

void TestTextureComposer::failedSaveKeepsFileAndWindow()
{
    writeDefinitions("A 64 64\r\n");
    // A backup that cannot be replaced stops the save before the file changes.
    QVERIFY(QDir(m_dir->textures()).mkpath("TEXTURE1.bak/keep"));
    auto window = open();
    QLineEdit* name = Child<QLineEdit>(window.get(), "TexuName");
    name->setText("newone");
    // Return in the name field adds the texture NEWONE, which gives Save a change to lose.
    QTest::keyClick(name, Qt::Key_Return);
    Child<QPushButton>(window.get(), "CmdSave")->click();
    QCOMPARE(m_services->messages.shown().size(), 1);
    QCOMPARE(m_services->messages.shown().at(0).title, QString("Error"));
    QCOMPARE(ReadTestFile(textureFile()), QByteArray("A 64 64\r\n"));
    // The change mark must survive a failed save, or the closing question would not come and the
    // new texture would be lost silently.
    QVERIFY(window->isModified());

    // OK at the closing question saves, fails again, and the window stays.
    m_services->messages.queueAnswer(MessageAnswer::Ok);
    Child<QPushButton>(window.get(), "Exit")->click();
    QVERIFY(window->isVisible());
    // One error from the Save button, then the question and a second error from the save it
    // started.
    QCOMPARE(m_services->messages.shown().size(), 3);
    // Cancel lets it close.
    m_services->messages.queueAnswer(MessageAnswer::Cancel);
    // Cancel gives up the changes and closes; the definition file still has its first content
    // after both failed saves.
    Child<QPushButton>(window.get(), "Exit")->click();
    QVERIFY(!window->isVisible());
    QCOMPARE(ReadTestFile(textureFile()), QByteArray("A 64 64\r\n"));
}

// Each block opens a window of its own on the file left by the block before, and the messages are
// cleared in between so that the counts start from zero.
void TestTextureComposer::closingQuestion()
{
    writeDefinitions("A 64 64\r\n* P 1 2\r\n");
    const QByteArray original = ReadTestFile(textureFile());
    {
        // Opening and closing the window without opening a texture changes nothing, so it closes
        // without a question.
        auto window = open();
        Child<QPushButton>(window.get(), "Exit")->click();
        QVERIFY(!window->isVisible());
        QVERIFY(m_services->messages.shown().isEmpty());
    }
    {
        // Opening a texture places its patches: the question comes, and its
        // default (Cancel) saves nothing.
        auto window = open();
        DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
        // No answer is queued, so the question gets its default one.
        Child<QPushButton>(window.get(), "Exit")->click();
        QVERIFY(!window->isVisible());
        QCOMPARE(m_services->messages.shown().size(), 1);
        // A reference into the record of messages, to be used before the record is cleared below.
        const MessageRequest& question = m_services->messages.shown().at(0);
        QCOMPARE(question.text, "Save file " + m_dir->textures() + "/TEXTURE1.TXT ?");
        QCOMPARE(question.title, QString("Warning"));
        QCOMPARE(question.icon, MessageIcon::Stop);
        QCOMPARE(question.buttons, MessageButtons::OkCancel);
        QCOMPARE(question.defaultAnswer, MessageAnswer::Cancel);
        QCOMPARE(ReadTestFile(textureFile()), original);
    }
    m_services->messages.clear();
    {
        auto window = open();
        DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
        m_services->messages.queueAnswer(MessageAnswer::Ok);
        window->close();
        // Save writes tabs between the fields, so the bytes differ from the original although the
        // size and the position are the same.
        QCOMPARE(ReadTestFile(textureFile()), QByteArray("A\t64\t64\r\n*\tP\t1\t2\r\n"));
        QCOMPARE(ReadTestFile(m_dir->textures() + "/TEXTURE1.bak"), original);
    }
    m_services->messages.clear();
    {
        // After Save nothing is asked.
        auto window = open();
        DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
        Child<QPushButton>(window.get(), "CmdSave")->click();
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
    // The name is turned into capitals, and a new texture starts at 128x128 behind the existing
    // rows.
    QCOMPARE(Rows(list), (QStringList{"WALL 64 64", "LITE3 128 128"}));
    QCOMPARE(window->composed()->TextureName(), QString("LITE3"));
    QCOMPARE(window->composed()->TextureWidth(), 128);

    // The name of a listed texture that is not open empties it.
    name->setText("wall");
    QTest::keyClick(name, Qt::Key_Return);
    // WALL had 64x64 and one patch. Naming it while LITE3 is open starts it afresh at the default
    // size, in its old row and not as a second entry.
    QCOMPARE(Rows(list), (QStringList{"WALL 128 128", "LITE3 128 128"}));
    QCOMPARE(window->composed()->PatchCount(), 0);

    // The name of the open texture keeps its patches.
    DoubleClickRow(list, 0);
    // Added straight to the composed texture, without the mouse, to give the open texture
    // something that Return could wrongly throw away.
    window->composed()->AddPatch("P", 3, 4, m_dir->patches() + "/P.bmp");
    QTest::keyClick(name, Qt::Key_Return);
    QCOMPARE(window->composed()->PatchCount(), 1);

    // One character is not a name; a long one is cut to 8.
    name->setText("x");
    QTest::keyClick(name, Qt::Key_Return);
    name->setText("verylongname");
    QTest::keyClick(name, Qt::Key_Return);
    // "x" left no row behind, and "verylongname" gave VERYLONG, its first eight letters in
    // capitals.
    QCOMPARE(Rows(list), (QStringList{"WALL 128 128", "LITE3 128 128", "VERYLONG 128 128"}));

    Child<QPushButton>(window.get(), "CmdSave")->click();
    // Textures without patches are saved as a single line; WALL has just the patch added after it
    // was emptied.
    QCOMPARE(ReadTestFile(textureFile()),
             QByteArray("WALL\t128\t128\r\n*\tP\t3\t4\r\nLITE3\t128\t128\r\n"
                        "VERYLONG\t128\t128\r\n"));
    QVERIFY(m_services->messages.shown().isEmpty());
}

void TestTextureComposer::addOldTextureAndAddTextures()
{
    writeDefinitions("DOOR 8 8\r\n* B 1 1\r\nKEEP 16 16\r\n");
    // DOOR is in both files with different size and patches, which shows whether the old texture
    // replaces the new one or is added beside it.
    WriteAll(m_dir->textures() + "/OLDTEX1.TXT", "DOOR 64 72\r\n* A 0 0\r\n* C -4 2\r\n");
    const QString extra = m_dir->root.filePath("extra.txt");
    WriteAll(extra, "X1 32 32\r\n* Z 0 0\r\n");
    auto window = open();
    QListWidget* list = Child<QListWidget>(window.get(), "TexuNew");

    Child<QPushButton>(window.get(), "CmdOld")->click(); // nothing selected
    QCOMPARE(Rows(list).size(), 2);
    QVERIFY(!window->isModified());
    Child<QListWidget>(window.get(), "TexuOld")->setCurrentRow(0);
    Child<QPushButton>(window.get(), "CmdOld")->click();
    // The old DOOR takes over row 0 and no row is added; its patches A and C replace B, as the
    // saved file shows further down.
    QCOMPARE(Rows(list), (QStringList{"DOOR 64 72", "KEEP 16 16"}));
    QVERIFY(window->isModified());

    // The same file is queued twice and then one that does not exist: the three clicks below use
    // them up in this order.
    m_services->chooser.queueResult(extra);
    m_services->chooser.queueResult(extra);
    m_services->chooser.queueResult(m_dir->root.filePath("missing.txt"));
    for (int i = 0; i < 3; ++i)
        Child<QPushButton>(window.get(), "CmdAdd")->click();
    QCOMPARE(m_services->chooser.calls().at(0).pattern, QString("*.txt"));
    QCOMPARE(m_services->chooser.calls().at(0).start, QString("."));
    // Add appends without looking at names, so X1 is there twice, unlike the old texture, which
    // replaced its namesake. The missing file added nothing.
    QCOMPARE(Rows(list), (QStringList{"DOOR 64 72", "KEEP 16 16", "X1 32 32", "X1 32 32"}));

    Child<QPushButton>(window.get(), "CmdSave")->click();
    QCOMPARE(ReadTestFile(textureFile()),
             QByteArray("DOOR\t64\t72\r\n*\tA\t0\t0\r\n*\tC\t-4\t2\r\nKEEP\t16\t16\r\n"
                        "X1\t32\t32\r\n*\tZ\t0\t0\r\nX1\t32\t32\r\n*\tZ\t0\t0\r\n"));
    // The old textures' file is only read.
    QCOMPARE(ReadTestFile(m_dir->textures() + "/OLDTEX1.TXT"),
             QByteArray("DOOR 64 72\r\n* A 0 0\r\n* C -4 2\r\n"));
}

void TestTextureComposer::patchListsAndAddPatch()
{
    WriteBitmap(m_dir->patches() + "/A.BMP", 2, 2, [](int, int) { return Red; });
    // The small extension must be accepted like the capital one above, while c.txt must stay out
    // of the list.
    WriteBitmap(m_dir->patches() + "/b.bmp", 2, 2, [](int, int) { return Red; });
    WriteAll(m_dir->patches() + "/c.txt", "not a patch");
    // Without a directory of old patches the list for them is expected to be disabled.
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
    // The chosen file is copied byte for byte into the patch directory under its own name.
    QCOMPARE(ReadTestFile(m_dir->patches() + "/NEWP.bmp"), ReadTestFile(outside));
    // Sorting ignores case: in plain byte order the capital N of NEWP.bmp would come before the
    // small b.
    QCOMPARE(Rows(patches), (QStringList{"A.BMP", "b.bmp", "NEWP.bmp"}));
    Child<QPushButton>(window.get(), "CmdAddP")->click(); // chooser cancelled
    QCOMPARE(Rows(patches).size(), 3);

    // A click makes the file the patch to place, named without extension.
    person::ClickRow(patches, 2);
    QCOMPARE(window->composed()->CurrentPatchName(), QString("NEWP"));
    QCOMPARE(Child<PictureBox>(window.get(), "BmpImg")->size(), QSize(3, 5));
    // Choosing a patch to place does not alter the texture; placing it would.
    QVERIFY(!window->isModified());

    // A double click hands the bitmap to the paint program of the settings.
    const QString edited = m_dir->root.filePath("edited.bmp");
    m_services->settings.InitSettingsFile();
    // cp takes the place of a paint program: %FILE% becomes the path of the clicked bitmap, and
    // the copy proves that the command ran on the right file.
    m_services->settings.WriteIni("Extern", "EditBmp", "cp %FILE% " + edited);
    person::DoubleClickRow(patches, 2);
    // The command runs in a process of its own, so the test polls. Existence is awaited first and
    // content after it, since cp creates the file before it fills it.
    QTRY_VERIFY(QFile::exists(edited));
    QTRY_COMPARE(ReadTestFile(edited), ReadTestFile(outside));
}

void TestTextureComposer::sizeScrollBars()
{
    auto window = open();
    QScrollBar* height = Child<QScrollBar>(window.get(), "TexHeight");
    QScrollBar* width = Child<QScrollBar>(window.get(), "TexWidth");
    QCOMPARE(height->minimum(), 8);
    QCOMPARE(height->maximum(), 128);
    // The width bar holds an exponent of two: 2 to 9 stand for 4 to 512, and the 6 set below gives
    // 64. The height bar holds pixels directly.
    QCOMPARE(width->minimum(), 2);
    QCOMPARE(width->maximum(), 9);
    width->setValue(6);
    height->setValue(72);
    QCOMPARE(Child<QLabel>(window.get(), "TexWidth1")->text(), QString("64"));
    QCOMPARE(Child<QLabel>(window.get(), "TexHeight1")->text(), QString("72"));
    QCOMPARE(Child<PictureBox>(window.get(), "TexImg")->size(), QSize(64, 72));
    // A texture without patches is the bare background.
    COMPARE_IMAGE(window->composed()->TextureImage(), 64, 72, [](int, int) { return Cyan; });
    QVERIFY(window->isModified());
    // The window still has unsaved changes as it goes out of scope, so an answer is ready in case
    // the closing question comes.
    m_services->messages.queueAnswer(MessageAnswer::Cancel);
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
    QCOMPARE(window->composed()->Patch(0).file, m_dir->patches() + "/RED.bmp");
    // The definition says WIN and the file is win.bmp: the lookup ignores case and reports the
    // path as spelled on disk.
    QCOMPARE(window->composed()->Patch(1).file, m_dir->oldpatch() + "/win.bmp");
    // The first WIN covers x 4 to 11: at (5,2) its cyan half lets RED through, at (9,2) it is
    // blue. The second covers x 8 to 15 from y 8 down, so (13,10) is its column 5, blue. The last
    // RED starts at (14,14) and shows just 2 by 2 pixels.
    COMPARE_IMAGE(window->composed()->TextureImage(), 16, 16, [](int x, int y) -> QRgb {
        if (y < 8)
            return x < 8 ? Red : x < 12 ? Blue : Cyan;
        if (x >= 14 && y >= 14)
            return Red;              // clipped at the right and bottom edges
        return x < 12 ? Cyan : Blue; // the second WIN's cyan half over the background
    });
    // The preview holds the last patch drawn.
    QCOMPARE(window->composed()->CurrentPatchName(), QString("RED"));
}

void TestTextureComposer::spaceAndDeleteOnRows()
{
    WriteBitmap(m_dir->patches() + "/R.bmp", 4, 4, [](int, int) { return Red; });
    WriteBitmap(m_dir->patches() + "/G.bmp", 4, 4, [](int, int) { return Green; });
    WriteBitmap(m_dir->patches() + "/B.bmp", 4, 4, [](int, int) { return Blue; });
    // R and G cover the same upper half, so its colour tells which of the two lies on top; B has
    // the lower half to itself.
    writeDefinitions("T 4 8\r\n* R 0 0\r\n* G 0 0\r\n* B 0 4\r\n");
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    QListWidget* rows = Child<QListWidget>(window.get(), "LPatches");
    ComposedTexture* texture = window->composed();
    COMPARE_IMAGE(texture->TextureImage(), 4, 8, [](int, int y) { return y < 4 ? Green : Blue; });

    QTest::keyClick(rows, Qt::Key_Space); // no row selected: nothing
    QCOMPARE(Rows(rows), (QStringList{"R", "G", "B"}));
    rows->setCurrentRow(0);
    // Space moves the selected patch to the end of the list. Later rows are drawn over earlier
    // ones, so R now hides G.
    QTest::keyClick(rows, Qt::Key_Space);
    QCOMPARE(Rows(rows), (QStringList{"G", "B", "R"}));
    COMPARE_IMAGE(texture->TextureImage(), 4, 8, [](int, int y) { return y < 4 ? Red : Blue; });

    rows->setCurrentRow(1);
    // With B removed its half falls back to the background, which takes a full redraw rather than
    // drawing one more patch.
    QTest::keyClick(rows, Qt::Key_Delete);
    QCOMPARE(Rows(rows), (QStringList{"G", "R"}));
    // The texture's own patch list must stay in step with the rows, or later commands would act on
    // the wrong patch.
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
    // Pixels differ from one another, so a copy shifted by a single pixel is noticed. Blue is
    // fixed at 100, so none of them is cyan and taken for transparent.
    auto gradient = [](int x, int y) { return qRgb(x * 10, y * 10, 100); };
    WriteBitmap(m_dir->patches() + "/P.bmp", 16, 16, gradient);
    writeDefinitions("T 32 32\r\n");
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    auto* preview = Child<PictureBox>(window.get(), "BmpImg");
    auto* area = Child<PictureBox>(window.get(), "TexImg");
    auto* moving = Child<QLabel>(window.get(), "BMPmove");
    QListWidget* rows = Child<QListWidget>(window.get(), "LPatches");

    // Before a patch is chosen a press on the preview places nothing.
    SendMouse(preview, QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(moving->isHidden());

    QListWidget* files = Child<QListWidget>(window.get(), "Patches");
    person::ClickRow(files, 0);

    // Another button than the left one cancels.
    SendMouse(preview, QEvent::MouseButtonPress, {12, 0}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!moving->isHidden());
    SendMouse(area, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
    // The first press picked the patch up and the copy follows the pointer with no button held, so
    // it takes a second press to end the move: left drops, right cancels.
    SendMouse(area, QEvent::MouseButtonPress, {10, 10}, Qt::RightButton, Qt::RightButton);
    QVERIFY(moving->isHidden());
    QCOMPARE(rows->count(), 0);

    // With the button still held on the preview the copy follows the pointer
    // over the drawing area all the same.
    SendMouse(preview, QEvent::MouseButtonPress, {12, 0}, Qt::LeftButton, Qt::LeftButton);
    // While a button is held, Qt sends moves to the widget that was pressed, so the point (20,5)
    // of the drawing area is given in the preview's coordinates.
    const QPoint overArea = preview->mapFromGlobal(area->mapToGlobal(QPoint(20, 5)));
    SendMouse(preview, QEvent::MouseMove, overArea, Qt::NoButton, Qt::LeftButton);
    // The position shown is the pointer less the grab point: (20,5) minus (12,0) gives 8,5.
    QCOMPARE(Child<QLabel>(window.get(), "TexPos")->text(), QString("8,5"));
    // Ends this move so that the next press on the preview starts a new one with its own grab
    // point.
    SendMouse(area, QEvent::MouseButtonPress, {0, 0}, Qt::RightButton, Qt::RightButton);

    // Grabbed at (12, 0) and dropped with the pointer at (4, 16): the patch's
    // corner lands at (-8, 16), clipped at the left edge.
    SendMouse(preview, QEvent::MouseButtonPress, {12, 0}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(area, QEvent::MouseMove, {4, 16}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(Child<QLabel>(window.get(), "TexPos")->text(), QString("-8,16"));
    QCOMPARE(moving->pos(), QPoint(-8, 16));
    SendMouse(area, QEvent::MouseButtonPress, {4, 16}, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(moving->isHidden());
    QCOMPARE(Rows(rows), QStringList{"P"});
    QCOMPARE(window->composed()->Patch(0).x, -8);
    QCOMPARE(window->composed()->Patch(0).y, 16);
    // The corner is at (-8,16), so texture pixel (0,16) is patch pixel (8,0). Patch columns 8 to
    // 15 fill x 0 to 7, and the left half of the patch is cut off.
    auto expected = [&](int x, int y) { return x < 8 && y >= 16 ? gradient(x + 8, y - 16) : Cyan; };
    COMPARE_IMAGE(window->composed()->TextureImage(), 32, 32, expected);
    // A full redraw gives the same picture as the drop.
    Child<QPushButton>(window.get(), "CmdRedraw")->click();
    COMPARE_IMAGE(window->composed()->TextureImage(), 32, 32, expected);

    // The placed patch is saved with its position.
    Child<QPushButton>(window.get(), "CmdSave")->click();
    // The negative position is saved as it is, not cut to the edge, so the patch comes back in the
    // same place.
    QCOMPARE(ReadTestFile(textureFile()), QByteArray("T\t32\t32\r\n*\tP\t-8\t16\r\n"));
}

void TestTextureComposer::movesActOnClickedRow()
{
    WriteBitmap(m_dir->patches() + "/R.bmp", 2, 2, [](int, int) { return Red; });
    writeDefinitions("T 8 8\r\n* R 2 2\r\n");
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    QListWidget* rows = Child<QListWidget>(window.get(), "LPatches");
    rows->setCurrentRow(0); // selected, yet not clicked
    // The move buttons go by the row last clicked, not by the current row, so R stays at y 2.
    Child<QPushButton>(window.get(), "CmdMove(0)")->click();
    QCOMPARE(window->composed()->Patch(0).y, 2);

    person::ClickRow(rows, 0);
    // From (2,2), two up and one down give y 1, one left and three right give x 4. The index in
    // the button name selects the direction, in the order up, down, left, right.
    const int clicks[] = {2, 1, 1, 3}; // Up twice, Dn, Lft, Rgt three times
    for (int i = 0; i < 4; ++i)
        for (int n = 0; n < clicks[i]; ++n)
            Child<QPushButton>(window.get(), QString("CmdMove(%1)").arg(i))->click();
    QCOMPARE(window->composed()->Patch(0).x, 4);
    QCOMPARE(window->composed()->Patch(0).y, 1);
    // The patch is 2 by 2, so at (4,1) it covers columns 4 and 5 of rows 1 and 2, and its old
    // place must be background again.
    COMPARE_IMAGE(window->composed()->TextureImage(), 8, 8,
                  [](int x, int y) { return x >= 4 && x < 6 && y >= 1 && y < 3 ? Red : Cyan; });
    // Moves count as changes for the closing question.
    QVERIFY(window->isModified());
    Child<QPushButton>(window.get(), "CmdSave")->click();
    QCOMPARE(ReadTestFile(textureFile()), QByteArray("T\t8\t8\r\n*\tR\t4\t1\r\n"));
}

void TestTextureComposer::missingAndUnreadableBitmaps()
{
    WriteBitmap(m_dir->patches() + "/OK.bmp", 2, 2, [](int, int) { return Green; });
    WriteBitmap(m_dir->patches() + "/GONE.bmp", 4, 4, [](int, int) { return Red; });
    // Starts with the BM mark of a bitmap but has no valid header after it, so the file is found
    // and then fails to load.
    WriteAll(m_dir->patches() + "/BAD.bmp", "BM this is no bitmap");
    writeDefinitions("T 4 8\r\n* GONE 0 0\r\n* BAD 0 0\r\n* OK 0 0\r\n* NOWHERE 2 2\r\n");
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    ComposedTexture* texture = window->composed();
    // A patch counts whether or not its bitmap could be found or read, because the definition must
    // be saved complete.
    QCOMPARE(texture->PatchCount(), 4);
    QCOMPARE(texture->Patch(3).file, QString());
    // The message is for BAD.bmp. NOWHERE has no file at all, which shows as an empty path and is
    // not reported.
    QCOMPARE(m_services->messages.shown().size(), 1);
    QCOMPARE(m_services->messages.shown().at(0).title, QString("Error"));
    QVERIFY(m_services->messages.shown().at(0).text.contains("BAD.bmp"));

    // The path of GONE was found when the texture was opened; the redraw must cope with the file
    // having disappeared since.
    QFile::remove(m_dir->patches() + "/GONE.bmp");
    Child<QPushButton>(window.get(), "CmdRedraw")->click();
    Child<QPushButton>(window.get(), "CmdRedraw")->click();
    QCOMPARE(m_services->messages.shown().size(), 1); // reported once, not at every redraw
    // Just the 2 by 2 OK patch is left to see: the red of GONE must not linger from the first
    // drawing.
    COMPARE_IMAGE(texture->TextureImage(), 4, 8,
                  [](int x, int y) { return x < 2 && y < 2 ? Green : Cyan; });
    QCOMPARE(Rows(Child<QListWidget>(window.get(), "LPatches")),
             (QStringList{"GONE", "BAD", "OK", "NOWHERE"}));

    // Missing bitmaps stay in the texture and are written back.
    Child<QPushButton>(window.get(), "CmdSave")->click();
    QCOMPARE(ReadTestFile(textureFile()), QByteArray("T\t4\t8\r\n*\tGONE\t0\t0\r\n*\tBAD\t0\t0\r\n"
                                                "*\tOK\t0\t0\r\n*\tNOWHERE\t2\t2\r\n"));

    // A bitmap made readable again (by the paint program) is drawn.
    WriteBitmap(m_dir->patches() + "/BAD.bmp", 1, 1, [](int, int) { return Blue; });
    Child<QPushButton>(window.get(), "CmdRedraw")->click();
    // BAD is readable now but lies under OK, so the top-left pixel stays green after the redraw.
    QCOMPARE(texture->TextureImage().pixel(0, 0), Green);
    QCOMPARE(texture->TextureImage().pixel(1, 1), Green);
    Child<QListWidget>(window.get(), "LPatches")->setCurrentRow(1);
    // Moved to the end, BAD is drawn last, and its single blue pixel now covers the corner; the
    // file was read anew and not remembered as bad.
    QTest::keyClick(Child<QListWidget>(window.get(), "LPatches"), Qt::Key_Space);
    QCOMPARE(texture->TextureImage().pixel(0, 0), Blue);
}

// The patches of a data directory extracted as PNG: listed beside the
// bitmaps (a bitmap hides the PNG file of its name), drawn with the pixels of
// alpha 0 transparent and their grAb offsets left aside, as a bitmap is.
void TestTextureComposer::pngPatchesListedAndDrawn()
{
    constexpr QRgb Grey = 0xFFC8C8C8; // index 200 of the grey palette
    WriteBitmap(m_dir->patches() + "/WALL.bmp", 8, 8, [](int, int) { return Red; });
    // Green, where the bitmap of the same name is red, so a drawing from the wrong file would be
    // seen at once.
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
    // One byte per pixel in rows of four: columns 2 and 3 become opaque, columns 0 and 1 stay
    // transparent.
    for (int y = 0; y < 4; ++y)
        dot.opaque[y * 4 + 2] = dot.opaque[y * 4 + 3] = 1;
    QString error;
    const std::optional<QByteArray> dotPng = EncodePngPicture(dot, Palette::greyRamp(), &error);
    QVERIFY2(dotPng, qPrintable(error));
    WriteAll(m_dir->patches() + "/DOT.png", *dotPng);
    // The signature and the header chunk of a PNG take 33 bytes, so 40 break off at the start of
    // the next chunk: the file begins correctly but has no picture data.
    WriteAll(m_dir->patches() + "/CUT.png", dotPng->left(40));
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
    // The cut file is listed like the others, and its damage is reported when it is clicked;
    // WALL.png is missing because WALL.bmp hides it.
    QCOMPARE(Rows(patches), (QStringList{"CUT.png", "DOT.png", "WALL.bmp"}));
    QCOMPARE(Rows(Child<QListWidget>(window.get(), "DPatches")), QStringList{"OLDP.PNG"});

    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    ComposedTexture* texture = window->composed();
    QCOMPARE(texture->Patch(0).file, m_dir->patches() + "/WALL.bmp");
    QCOMPARE(texture->Patch(1).file, m_dir->patches() + "/DOT.png");
    QCOMPARE(texture->Patch(2).file, m_dir->oldpatch() + "/OLDP.PNG");
    // DOT lies at (2,2) and is opaque in its columns 2 and 3, so grey fills x 4 and 5, y 2 to 5;
    // applying the offsets 3 and 5 would shift it. OLDP adds a blue row at y 6, and the red of
    // WALL shows elsewhere.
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
    // Grabbed at (2,0) and dropped with the pointer at (2,0), so the patch's corner lands at
    // (0,0).
    SendMouse(preview, QEvent::MouseButtonPress, {2, 0}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(area, QEvent::MouseMove, {2, 0}, Qt::NoButton, Qt::NoButton);
    SendMouse(area, QEvent::MouseButtonPress, {2, 0}, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(texture->Patch(3).x, 0);
    QCOMPARE(texture->Patch(3).y, 0);
    // The new copy adds grey at x 2 and 3, y 0 to 3, over the earlier picture; its transparent
    // left half changes nothing.
    auto placed = [&](int x, int y) { return x >= 2 && x < 4 && y < 4 ? Grey : drawn(x, y); };
    COMPARE_IMAGE(texture->TextureImage(), 8, 8, placed);
    Child<QPushButton>(window.get(), "CmdRedraw")->click();
    COMPARE_IMAGE(texture->TextureImage(), 8, 8, placed);

    // A cut PNG file is reported by name and previews nothing.
    person::ClickRow(patches, 0);
    // The failed preview leaves DOT as the patch to place, so the name does not point to a file
    // that could not be loaded.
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
    // The new file appears in its sorted place, not at the end.
    QCOMPARE(Rows(patches), (QStringList{"CUT.png", "DOT.png", "NEWP.png", "WALL.bmp"}));
    // The patch placed above is unsaved, so an answer is ready in case the closing question comes.
    m_services->messages.queueAnswer(MessageAnswer::Cancel);
}

void TestTextureComposer::redrawGuard()
{
    WriteBitmap(m_dir->patches() + "/R.bmp", 4, 4, [](int, int) { return Red; });
    WriteBitmap(m_dir->patches() + "/G.bmp", 4, 4, [](int, int) { return Green; });
    WriteBitmap(m_dir->patches() + "/B.bmp", 4, 4, [](int, int) { return Blue; });
    // The patches overlap by steps: R shows in rows 0 and 1, G in rows 2 and 3, B in rows 4 to 7.
    writeDefinitions("T 4 8\r\n* R 0 0\r\n* G 0 2\r\n* B 0 4\r\n");
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    auto* redraw = Child<QPushButton>(window.get(), "CmdRedraw");
    auto* busy = Child<QLabel>(window.get(), "TexRedrawing");
    // Counts completed redraws, so a click that was queued instead of dropped would show as a
    // second signal.
    QSignalSpy finished(window->composed(), &ComposedTexture::redrawFinished);

    // A second click while the first redraw runs is dropped.
    bool busyWhenClicked = false;
    // click() returns when the redraw is over, so this timer can fire in time just because the
    // redraw processes events on its way. busyWhenClicked proves that the second click did fall
    // inside it.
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
    QListWidget* rows = Child<QListWidget>(window.get(), "LPatches");
    // Row 2 is B, the last patch; deleting it shortens the list while the redraw is still walking
    // through it.
    QTimer::singleShot(0, rows, [&] {
        rows->setCurrentRow(2);
        QTest::keyClick(rows, Qt::Key_Delete);
    });
    redraw->click();
    QCOMPARE(Rows(rows), (QStringList{"R", "G"}));
    // Without B the green of G is visible in full, rows 2 to 5, and rows 6 and 7 are background.
    COMPARE_IMAGE(window->composed()->TextureImage(), 4, 8, [](int, int y) {
        return y < 2 ? Red : y < 6 ? Green : Cyan;
    });
}

// Widgets need a QApplication, which this main creates before the tests run.
QTEST_MAIN(TestTextureComposer)
#include "TestTextureComposer.moc"
