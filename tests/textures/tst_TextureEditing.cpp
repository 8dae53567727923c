// The texture composer as a person edits with it, through its real window
// offscreen: patches picked, dragged and nudged on the texture, on a grid,
// copied between textures; the patch list's offsets and order; the new
// textures as a list a person manages; what the window tells; the keyboard
// alone; the patches and textures in use and the levels that show a
// texture. Every edit a step of the history.

#include "editors/texture/TextureLevels.h"
#include "shared/ui/LevelView.h"
#include "TextureFixture.h"
#include "wad/LevelPicture.h"
#include "wad/WadFile.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QAccessible>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::testing;

class TestTextureEditing : public QObject, ComposerTest
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void namesAndTipsOfTheCommands();

    void patchesOnTheCanvas();
    void clickPicksWhatIsDrawn();
    void copyAndPastePatches();
    void patchTableShowsAndReorders();
    void textureListManaged();
    void feedbackAndKeyboardAlone();
    void patchesAndTexturesInUse();
};

void TestTextureEditing::init()
{
    QVERIFY(setUp());
}

void TestTextureEditing::cleanup()
{
    tearDown();
}

// A click selects the topmost patch under the pointer and the list follows;
// a drag moves it (on the grid when one is on); Ctrl+click selects several,
// which the arrow keys move together (by 8 with Shift) and Delete removes;
// each is one step of the history, the arrow presses one together.
void TestTextureEditing::patchesOnTheCanvas()
{
    WriteBitmap(m_dir->patches() + "/A.bmp", 8, 8, [](int, int) { return Red; });
    WriteBitmap(m_dir->patches() + "/B.bmp", 8, 8, [](int, int) { return Green; });
    WriteBitmap(m_dir->patches() + "/C.bmp", 4, 4, [](int, int) { return Blue; });
    writeDefinitions("T 32 16\r\n* A 0 0\r\n* B 4 4\r\n* C 20 8\r\n");
    auto window = open();
    QVERIFY(person::Activate(window.get()));
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    ComposedTexture* texture = window->composed();
    auto* area = Child<PictureBox>(window.get(), "TexImg");
    QTableWidget* rows = Child<QTableWidget>(window.get(), "LPatches");
    QCOMPARE(area->accessibleName(), QString("Texture"));
    QVERIFY(area->toolTip().contains("arrow keys"));
    auto press = [&](QPoint pixel, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mousePress(area, Qt::LeftButton, modifiers, area->pointOf(pixel) + QPoint(0, 0));
    };
    auto dragTo = [&](QPoint pixel) {
        SendMouse(area, QEvent::MouseMove, area->pointOf(pixel), Qt::NoButton, Qt::LeftButton);
        QTest::mouseRelease(area, Qt::LeftButton, {}, area->pointOf(pixel));
    };

    // B lies over A at (5, 5): B is picked, and its row.
    press({5, 5});
    QCOMPARE(texture->SelectedPatches(), QList<int>{1});
    QCOMPARE(rows->currentRow(), 1);
    QCOMPARE(area->marks(), (QList<QRect>{QRect(4, 4, 8, 8)}));
    dragTo({9, 6});
    QCOMPARE(Describe(texture), QString("32x16 A@0,0 B@8,5 C@20,8"));
    QCOMPARE(texture->TextureImage().pixel(8, 5), Green);
    QCOMPARE(texture->TextureImage().pixel(4, 4), Red);
    QCOMPARE(window->undoStack().count(), 1);
    // A press and release without a move changes nothing; one on no patch
    // selects none.
    press({1, 1});
    dragTo({1, 1});
    QCOMPARE(window->undoStack().count(), 1);
    press({30, 1});
    QVERIFY(texture->SelectedPatches().isEmpty());
    QTest::mouseRelease(area, Qt::LeftButton, {}, area->pointOf({30, 1}));

    // The grid, chosen from the keyboard: a dragged patch lands on it.
    auto* grid = Child<QComboBox>(window.get(), "TexGrid");
    QCOMPARE(texture->GridStep(), 0);
    grid->setFocus();
    person::Press(Qt::Key_Down);
    QCOMPARE(texture->GridStep(), 8);
    QCOMPARE(area->grid(), 8);
    press({1, 1});
    dragTo({5, 2});
    QCOMPARE(Describe(texture), QString("32x16 A@8,0 B@8,5 C@20,8"));
    texture->SetGridStep(0);

    // A and C together: Ctrl+click adds C; the arrow keys move both; both
    // presses are one step.
    press({9, 1});
    QTest::mouseRelease(area, Qt::LeftButton, {}, area->pointOf({9, 1}));
    press({21, 9}, Qt::ControlModifier);
    QTest::mouseRelease(area, Qt::LeftButton, {}, area->pointOf({21, 9}));
    QCOMPARE(texture->SelectedPatches(), (QList<int>{0, 2}));
    QCOMPARE(rows->selectionModel()->selectedRows().size(), 2);
    const int steps = window->undoStack().count();
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(area));
    person::Press(Qt::Key_Right);
    person::Press(Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(Describe(texture), QString("32x16 A@9,8 B@8,5 C@21,16"));
    QCOMPARE(window->undoStack().count(), steps + 1);
    // Dragging one of them moves both.
    press({10, 14});
    dragTo({8, 14});
    QCOMPARE(Describe(texture), QString("32x16 A@7,8 B@8,5 C@19,16"));
    person::Press(Qt::Key_Delete);
    QCOMPARE(Describe(texture), QString("32x16 B@8,5"));
    QCOMPARE(texture->TextureImage().pixel(8, 8), Green);
    QCOMPARE(texture->TextureImage().pixel(7, 8), Cyan);
    person::Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Describe(texture), QString("32x16 A@7,8 B@8,5 C@19,16"));
    person::Press(Qt::Key_Z, Qt::ControlModifier);
    person::Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Describe(texture), QString("32x16 A@8,0 B@8,5 C@20,8"));
    person::ClickButton(Child<QPushButton>(window.get(), "CmdSave"));
    QCOMPARE(ReadTestFile(textureFile()),
             QByteArray("T 32 16\r\n*\tA\t8\t0\r\n*\tB\t8\t5\r\n* C 20 8\r\n"));
}

// A click in a patch's hole picks the patch drawn there, below it; on a
// hole over nothing, the patch whose hole it is. The move buttons move every
// patch selected.
void TestTextureEditing::clickPicksWhatIsDrawn()
{
    WriteBitmap(m_dir->patches() + "/A.bmp", 8, 8, [](int, int) { return Red; });
    WriteBitmap(m_dir->patches() + "/H.bmp", 8, 8, [](int x, int) { return x < 4 ? Cyan : Blue; });
    writeDefinitions("T 16 8\r\n* A 0 0\r\n* H 0 0\r\n* H 8 0\r\n");
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    auto* area = Child<PictureBox>(window.get(), "TexImg");
    ComposedTexture* texture = window->composed();
    const QList<std::pair<QPoint, int>> clicks{{{1, 1}, 0}, {{5, 1}, 1}, {{9, 1}, 2}, {{13, 1}, 2}};
    for (const auto& [pixel, picked] : clicks) {
        QTest::mouseClick(area, Qt::LeftButton, {}, area->pointOf(pixel));
        QCOMPARE(texture->SelectedPatches(), QList<int>{picked});
    }
    QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, area->pointOf({1, 1}));
    person::ClickButton(Child<QPushButton>(window.get(), "CmdMove(1)"));
    QCOMPARE(Describe(texture), QString("16x8 A@0,1 H@0,0 H@8,1"));
    QCOMPARE(window->undoStack().count(), 1);
}

// Ctrl+C on selected patches and Ctrl+V in another texture: the patches come
// with their offsets, as one step; the clipboard holds definition lines.
void TestTextureEditing::copyAndPastePatches()
{
    WriteBitmap(m_dir->patches() + "/A.bmp", 4, 4, [](int, int) { return Red; });
    writeDefinitions("ONE 16 16\r\n* A 1 2\r\n* A -3 5\r\n* A 9 9\r\nTWO 16 16\r\n* A 0 0\r\n");
    auto window = open();
    QVERIFY(person::Activate(window.get()));
    QListWidget* list = Child<QListWidget>(window.get(), "TexuNew");
    DoubleClickRow(list, 0);
    QTableWidget* rows = Child<QTableWidget>(window.get(), "LPatches");
    person::ClickRow(rows, 0);
    person::ClickRow(rows, 1, Qt::ControlModifier);
    QCOMPARE(window->composed()->SelectedPatches(), (QList<int>{0, 1}));
    person::Press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("*\tA\t1\t2\r\n*\tA\t-3\t5\r\n"));

    DoubleClickRow(list, 1);
    auto* area = Child<PictureBox>(window.get(), "TexImg");
    area->setFocus();
    person::Press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Describe(window->composed()), QString("16x16 A@0,0 A@1,2 A@-3,5"));
    QCOMPARE(window->composed()->SelectedPatches(), (QList<int>{1, 2}));
    QCOMPARE(window->composed()->TextureImage().pixel(0, 8), Red);
    person::Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Describe(window->composed()), QString("16x16 A@0,0"));

    // Text that holds no patch line pastes nothing; Ctrl+V in the name box
    // is the name box's.
    QGuiApplication::clipboard()->setText("no patches here");
    person::Press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(window->undoStack().index(), 0);
    QGuiApplication::clipboard()->setText("LITE5");
    auto* name = Child<QLineEdit>(window.get(), "TexuName");
    name->setFocus();
    name->clear();
    person::Press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(name->text(), QString("LITE5"));
    // Cut: copied and removed.
    person::ClickRow(rows, 0);
    person::Press(Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(window->composed()->PatchCount(), 0);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("*\tA\t0\t0\r\n"));
}

// The patch list shows each patch's X and Y and takes typed ones in place
// (F2, a number, Enter); Earlier and Later (Ctrl+Up, Ctrl+Down) reorder.
void TestTextureEditing::patchTableShowsAndReorders()
{
    WriteBitmap(m_dir->patches() + "/R.bmp", 4, 4, [](int, int) { return Red; });
    WriteBitmap(m_dir->patches() + "/G.bmp", 4, 4, [](int, int) { return Green; });
    writeDefinitions("T 8 8\r\n* R 0 0\r\n* G 2 -1\r\n");
    auto window = open();
    QVERIFY(person::Activate(window.get()));
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    ComposedTexture* texture = window->composed();
    QTableWidget* rows = Child<QTableWidget>(window.get(), "LPatches");
    QCOMPARE(rows->accessibleName(), QString("Patches in Texture"));
    QCOMPARE(rows->item(1, 1)->text(), QString("2"));
    QCOMPARE(rows->item(1, 2)->text(), QString("-1"));

    person::ClickRow(rows, 1);
    rows->setCurrentCell(1, 1);
    person::Press(Qt::Key_F2);
    QTRY_VERIFY(qobject_cast<QSpinBox*>(QApplication::focusWidget()));
    person::Press(Qt::Key_A, Qt::ControlModifier);
    person::Type("-32769");
    person::Press(Qt::Key_Return);
    QTRY_COMPARE(texture->Patch(1).x, -3276); // the box takes no more than the lump holds
    rows->setCurrentCell(1, 2);
    person::Press(Qt::Key_F2);
    QTRY_VERIFY(qobject_cast<QSpinBox*>(QApplication::focusWidget()));
    person::Press(Qt::Key_A, Qt::ControlModifier);
    person::Type("4");
    person::Press(Qt::Key_Return);
    QTRY_COMPARE(Describe(texture), QString("8x8 R@0,0 G@-3276,4"));
    QCOMPARE(rows->item(1, 2)->text(), QString("4"));
    QCOMPARE(window->undoStack().count(), 2);

    // Ctrl+Up draws G first, under R; the Later button puts it back on top.
    rows->setFocus();
    person::Press(Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(Rows(rows), (QStringList{"G", "R"}));
    QCOMPARE(texture->SelectedPatch(), 0);
    person::Press(Qt::Key_Up, Qt::ControlModifier); // first already: nothing
    QCOMPARE(window->undoStack().count(), 3);
    auto* later = Child<QPushButton>(window.get(), "CmdLater");
    QVERIFY(later->toolTip().contains("Ctrl+Down"));
    person::ClickButton(later);
    QCOMPARE(Rows(rows), (QStringList{"R", "G"}));
    person::ClickButton(Child<QPushButton>(window.get(), "CmdEarlier"));
    QCOMPARE(Rows(rows), (QStringList{"G", "R"}));
    QCOMPARE(texture->TextureImage().pixel(0, 0), Red);
    person::Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Rows(rows), (QStringList{"R", "G"}));
}

// The new textures as a list a person manages: a filter as one types,
// rename in the row (F2), duplicate, delete, sort, a texture from a patch,
// a texture moved into the other set; the rows tell what each texture is.
void TestTextureEditing::textureListManaged()
{
    WriteBitmap(m_dir->patches() + "/WIDE.bmp", 24, 10, [](int, int) { return Red; });
    writeDefinitions("STARTAN3 64 64\r\n* WIDE 0 0\r\nMINE 8 8\r\n* WIDE 1 1\r\n"
                     "BROWN1 8 8\r\n* WIDE 0 0\r\n");
    QVERIFY(WriteTestFile(m_dir->textures() + "/OLDTEX1.TXT",
                          "STARTAN3 64 64\r\n* WIDE 0 0\r\nBROWN1 16 16\r\n* OTHER 0 0\r\n"
                          "STARTAN2 64 64\r\n* OTHER 0 0\r\n"));
    auto window = open();
    QVERIFY(person::Activate(window.get()));
    QListWidget* list = Child<QListWidget>(window.get(), "TexuNew");
    auto status = [&](int row) { return list->item(row)->data(Qt::AccessibleTextRole).toString(); };
    QCOMPARE(status(0), QString("STARTAN3 64 64, the game's texture"));
    QCOMPARE(status(1), QString("MINE 8 8, a new texture"));
    QCOMPARE(status(2), QString("BROWN1 8 8, replaces the game's texture"));

    // Ctrl+F and typing narrow both lists.
    person::Press(Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("TexuFilter"));
    person::Type("an");
    QVERIFY(!list->item(0)->isHidden());
    QVERIFY(list->item(1)->isHidden() && list->item(2)->isHidden());
    auto* old = Child<QListWidget>(window.get(), "TexuOld");
    QVERIFY(!old->item(0)->isHidden() && old->item(1)->isHidden());
    person::Press(Qt::Key_Backspace);
    person::Press(Qt::Key_Backspace);
    QVERIFY(!list->item(2)->isHidden());

    // F2 renames in the row; a name taken is refused and changes nothing.
    person::ClickRow(list, 1);
    person::Press(Qt::Key_F2);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString("TexuRename"));
    person::Press(Qt::Key_A, Qt::ControlModifier);
    person::Type("brown1");
    person::Press(Qt::Key_Return);
    QTRY_COMPARE(m_services->messages.shown().size(), 1);
    QCOMPARE(Rows(list), (QStringList{"STARTAN3 64 64", "MINE 8 8", "BROWN1 8 8"}));
    list->setFocus();
    person::Press(Qt::Key_F2);
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), QString("TexuRename"));
    person::Press(Qt::Key_A, Qt::ControlModifier);
    person::Type("ours");
    person::Press(Qt::Key_Return);
    QTRY_COMPARE(Rows(list), (QStringList{"STARTAN3 64 64", "OURS 8 8", "BROWN1 8 8"}));
    QCOMPARE(status(1), QString("OURS 8 8, added, not saved yet"));

    // Ctrl+D, Delete, Sort: each a step.
    list->setFocus();
    list->setCurrentRow(0);
    person::Press(Qt::Key_D, Qt::ControlModifier);
    // STARTAN2 is the game's: the copy takes a name of its own.
    QCOMPARE(Rows(list),
             (QStringList{"STARTAN3 64 64", "STARTAN4 64 64", "OURS 8 8", "BROWN1 8 8"}));
    list->setCurrentRow(2);
    person::Press(Qt::Key_Delete);
    QCOMPARE(Rows(list), (QStringList{"STARTAN3 64 64", "STARTAN4 64 64", "BROWN1 8 8"}));
    person::ClickButton(Child<QPushButton>(window.get(), "CmdSort"));
    QCOMPARE(Rows(list), (QStringList{"BROWN1 8 8", "STARTAN3 64 64", "STARTAN4 64 64"}));
    list->setFocus();
    person::Press(Qt::Key_Z, Qt::ControlModifier);
    person::Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Rows(list),
             (QStringList{"STARTAN3 64 64", "STARTAN4 64 64", "OURS 8 8", "BROWN1 8 8"}));

    // New from Patch: the patch's size, the patch at 0,0, opened.
    person::ClickRow(Child<QListWidget>(window.get(), "Patches"), 0);
    person::Press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Rows(list).last(), QString("WIDE 24 10"));
    QCOMPARE(Describe(window->composed()), QString("24x10 WIDE@0,0"));
    QCOMPARE(window->composed()->TextureImage().pixel(23, 9), Red);

    // Moved into TEXTURE2: gone from this list, written there at Save, and
    // the directive file lists that file.
    list->setCurrentRow(2);
    person::ClickButton(Child<QPushButton>(window.get(), "CmdMoveSet"));
    QCOMPARE(Rows(list),
             (QStringList{"STARTAN3 64 64", "STARTAN4 64 64", "BROWN1 8 8", "WIDE 24 10"}));
    person::Press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(ReadTestFile(m_dir->textures() + "/TEXTURE2.TXT"),
             QByteArray("OURS\t8\t8\r\n*\tWIDE\t1\t1\r\n"));
    QVERIFY(ReadTestFile(m_dir->wadinfo()).contains("[TEXTURE2]\r\nTEXTURE2.TXT\r\n"));
    QVERIFY(!ReadTestFile(textureFile()).contains("OURS"));
    QCOMPARE(status(1), QString("STARTAN4 64 64, a new texture"));
    auto* line = Child<QLabel>(window.get(), "TexStatus");
    QVERIFY2(line->text().startsWith("Saved 4 textures to " + textureFile()),
             qPrintable(line->text()));
    QVERIFY2(line->text().contains("1 moved into " + m_dir->textures() + "/TEXTURE2.TXT"),
             qPrintable(line->text()));
}

// Save and Export say what they wrote; patches put into patches/ outside
// show at once; a patch is picked, placed and a texture opened by keys.
void TestTextureEditing::feedbackAndKeyboardAlone()
{
    WriteBitmap(m_dir->patches() + "/A.bmp", 4, 4, [](int, int) { return Red; });
    writeDefinitions("ONE 16 16\r\n* A 0 0\r\nTWO 8 8\r\n* A 0 0\r\n");
    auto window = open();
    QVERIFY(person::Activate(window.get()));
    QListWidget* list = Child<QListWidget>(window.get(), "TexuNew");
    QListWidget* patches = Child<QListWidget>(window.get(), "Patches");

    // Enter opens the current texture.
    list->setFocus();
    person::Press(Qt::Key_Home);
    person::Press(Qt::Key_Return);
    QCOMPARE(window->composed()->TextureName(), QString("ONE"));
    person::Press(Qt::Key_Down);
    person::Press(Qt::Key_Return);
    QCOMPARE(window->composed()->TextureName(), QString("TWO"));

    // A patch file written by another program appears in the list.
    WriteBitmap(m_dir->patches() + "/B.bmp", 2, 2, [](int, int) { return Green; });
    QTRY_COMPARE(Rows(patches), (QStringList{"A.bmp", "B.bmp"}));

    // The arrow keys pick it, Enter places it at 0,0, Shift+Insert where the
    // pointer is over the texture.
    patches->setFocus();
    person::Press(Qt::Key_Down);
    person::Press(Qt::Key_Down);
    QCOMPARE(window->composed()->CurrentPatchName(), QString("B"));
    person::Press(Qt::Key_Return);
    QCOMPARE(Describe(window->composed()), QString("8x8 A@0,0 B@0,0"));
    auto* area = Child<PictureBox>(window.get(), "TexImg");
    QTest::mouseMove(area, area->pointOf({5, 3}));
    SendMouse(area, QEvent::MouseMove, area->pointOf({5, 3}), Qt::NoButton, Qt::NoButton);
    person::Press(Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(Describe(window->composed()), QString("8x8 A@0,0 B@0,0 B@5,3"));
    person::Press(Qt::Key_Insert);
    QCOMPARE(Describe(window->composed()), QString("8x8 A@0,0 B@0,0 B@5,3 B@0,0"));

    // Save and Export tell what they wrote.
    auto* line = Child<QLabel>(window.get(), "TexStatus");
    QCOMPARE(line->accessibleName(), QString("Status"));
    person::Press(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(line->text(), "Saved 2 textures to " + textureFile());
    m_services->chooser.queueResult(m_dir->textures() + "/png/TWO.PNG");
    person::ClickButton(Child<QPushButton>(window.get(), "CmdExport"));
    QCOMPARE(line->text(), "Wrote " + m_dir->textures() + "/png/TWO.PNG (8 x 8)");
    QCOMPARE(QImage(m_dir->textures() + "/png/TWO.PNG").pixel(6, 4), Green);
    QVERIFY(m_services->messages.shown().isEmpty());
}

namespace {

// A sidedef of 30 bytes: offsets, then upper, lower and middle texture.
QByteArray Side(const char* upper, const char* lower, const char* middle)
{
    QByteArray side(4, '\0');
    for (const char* name : {upper, lower, middle})
        side += EncodeWadName(QString::fromLatin1(name));
    return side + QByteArray(2, '\0');
}

// A linedef of the Doom layout from vertex v1 to v2 with its right and left
// side (0xFFFF: none).
QByteArray Line(quint16 v1, quint16 v2, quint16 right, quint16 left)
{
    QByteArray line;
    for (const quint16 vertex : {v1, v2}) {
        line += char(vertex & 0xFF);
        line += char(vertex >> 8);
    }
    line += QByteArray(6, '\0');
    for (const quint16 side : {right, left}) {
        line += char(side & 0xFF);
        line += char(side >> 8);
    }
    return line;
}

} // namespace

// For a patch, the textures that use it; the patches no texture uses, and
// the new textures no level shows, each with a way to remove them.
void TestTextureEditing::patchesAndTexturesInUse()
{
    qputenv("XDG_DATA_HOME", m_dir->root.filePath("share").toLocal8Bit());
    WriteBitmap(m_dir->patches() + "/A.bmp", 2, 2, [](int, int) { return Red; });
    WriteBitmap(m_dir->patches() + "/LOOSE.bmp", 2, 2, [](int, int) { return Red; });
    WriteBitmap(m_dir->oldpatch() + "/OLDONLY.bmp", 2, 2, [](int, int) { return Red; });
    writeDefinitions(
        "AASHITTY 8 8\r\n* A 0 0\r\nSHOWN 8 8\r\n* A 0 0\r\nUDMFWALL 8 8\r\n* A 0 0\r\n"
        "NOWHERE 8 8\r\n* A 0 0\r\nSW2GATE 8 8\r\n* A 0 0\r\nSKY1 8 8\r\n* A 0 0\r\n");
    QVERIFY(WriteTestFile(m_dir->textures() + "/OLDTEX1.TXT", "OLDWALL 8 8\r\n* A 0 0\r\n"));
    // A Doom map shows SHOWN on its second line and SW1GATE; a UDMF map
    // shows UDMFWALL.
    QDir(m_dir->data()).mkdir("levels");
    WadWriter doom;
    doom.addMarker("MAP01");
    doom.add("THINGS", QByteArray());
    doom.add("LINEDEFS",
             Line(0, 1, 0xFFFF, 0xFFFF) + Line(1, 2, 0, 1) + Line(2, 0, 0xFFFF, 0xFFFF));
    doom.add("SIDEDEFS", Side("-", "-", "SHOWN") + Side("SW1GATE", "-", "-"));
    // Vertices (0,0), (256,0), (0,256), two bytes each of X and Y.
    doom.add("VERTEXES", QByteArray::fromHex("00000000"
                                             "00010000"
                                             "00000001"));
    doom.add("SECTORS", QByteArray(26, '\0'));
    QString error;
    QVERIFY2(doom.writeFile(m_dir->data() + "/levels/MAP01.WAD", &error), qPrintable(error));
    WadWriter udmf;
    udmf.addMarker("MAP02");
    udmf.add("TEXTMAP",
             "namespace = \"zdoom\";\nsidedef { sector = 0; texturemiddle = \"udmfwall\"; }\n"
             "linedef { v1 = 0; v2 = 1; sidefront = 0; } // a wall\n");
    udmf.add("ENDMAP", QByteArray());
    QVERIFY(udmf.writeFile(m_dir->data() + "/levels/MAP02.wad", &error));

    auto window = open();
    QVERIFY(person::Activate(window.get()));
    QListWidget* patches = Child<QListWidget>(window.get(), "Patches");
    person::ClickRow(patches, 0);
    auto* use = Child<QLabel>(window.get(), "PatchUse");
    QVERIFY2(
        use->text().startsWith("A is used in new: AASHITTY, SHOWN, UDMFWALL, NOWHERE, SW2GATE, "
                               "SKY1; the game's: OLDWALL"),
        qPrintable(use->text()));
    person::ClickRow(patches, 1);
    QCOMPARE(use->text(), QString("LOOSE is used in no texture"));
    QCOMPARE(use->accessibleName(), use->text());

    // Unused patches only, by the keyboard (Alt+U).
    person::Press(Qt::Key_U, Qt::AltModifier);
    QTRY_VERIFY(Child<QCheckBox>(window.get(), "PatchUnused")->isChecked());
    QVERIFY(patches->item(0)->isHidden() && !patches->item(1)->isHidden());
    QVERIFY(!Child<QListWidget>(window.get(), "DPatches")->item(0)->isHidden());
    m_services->messages.queueAnswer(MessageAnswer::Ok);
    person::ClickButton(Child<QPushButton>(window.get(), "CmdRemoveUnusedPatches"));
    QVERIFY(m_services->messages.shown().last().text.contains("LOOSE.bmp"));
    QVERIFY(!QFile::exists(m_dir->patches() + "/LOOSE.bmp"));
    QVERIFY(QFile::exists(m_dir->root.filePath("share/Trash/files/LOOSE.bmp")));
    QVERIFY(QFile::exists(m_dir->oldpatch() + "/OLDONLY.bmp")); // the game's stay
    QCOMPARE(Rows(patches), QStringList{"A.bmp"});
    // A step of the history: undone, the file is back and the trash holds
    // no note of it; redone, it goes again.
    patches->setFocus();
    person::Press(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(QFile::exists(m_dir->patches() + "/LOOSE.bmp"));
    QVERIFY(QDir(m_dir->root.filePath("share/Trash/info")).isEmpty());
    QCOMPARE(Rows(patches), (QStringList{"A.bmp", "LOOSE.bmp"}));
    person::Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!QFile::exists(m_dir->patches() + "/LOOSE.bmp"));

    // The new textures no level shows: the first, the sky and the switch
    // whose other half a map shows are kept.
    QListWidget* list = Child<QListWidget>(window.get(), "TexuNew");
    person::Press(Qt::Key_N, Qt::AltModifier);
    QTRY_VERIFY(Child<QCheckBox>(window.get(), "TexuUnused")->isChecked());
    QStringList shownRows;
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden())
            shownRows << list->item(i)->text();
    QCOMPARE(shownRows, QStringList{"NOWHERE 8 8"});
    m_services->messages.queueAnswer(MessageAnswer::Ok);
    person::ClickButton(Child<QPushButton>(window.get(), "CmdRemoveUnusedTex"));
    QCOMPARE(Rows(list),
             (QStringList{"AASHITTY 8 8", "SHOWN 8 8", "UDMFWALL 8 8", "SW2GATE 8 8", "SKY1 8 8"}));
    list->setFocus();
    person::Press(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Rows(list).size(), 6);

    // The levels that show a texture, its lines marked (Ctrl+L).
    Child<QCheckBox>(window.get(), "TexuUnused")->setChecked(false);
    list->setCurrentRow(3);
    person::Press(Qt::Key_Return);
    QCOMPARE(window->composed()->TextureName(), QString("NOWHERE"));
    person::Press(Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(window->StatusText(),
             QString("No level of the data directory or of the game shows NOWHERE"));
    list->setCurrentRow(1);
    person::Press(Qt::Key_Return);
    person::Press(Qt::Key_L, Qt::ControlModifier);
    auto* levels = window->findChild<TextureLevels*>("TexLevels");
    QVERIFY(levels);
    QTRY_VERIFY(levels->isVisible());
    QCOMPARE(levels->windowTitle(), QString("Levels showing SHOWN"));
    QCOMPARE(Rows(Child<QListWidget>(levels, "TexLevelList")),
             QStringList{"MAP01     1 lines  MAP01.WAD"});
    QCOMPARE(levels->markedLines(), 1);
    QTRY_VERIFY(!levels->view()->busy());
    const QImage picture = levels->view()->picture();
    const LevelData& level = *levels->view()->level();
    const QPointF middle = LevelToPicture(level, picture.size(), QPointF(128, 128));
    QCOMPARE(picture.pixel(middle.toPoint()), LevelColours().marked.rgb());
    person::Press(Qt::Key_Escape);
    QTRY_VERIFY(!levels->isVisible() || levels->isHidden());
    QVERIFY(window->isVisible());
    qunsetenv("XDG_DATA_HOME");
}

// What a screen reader says of each new control, and the key its tooltip
// tells.
void TestTextureEditing::namesAndTipsOfTheCommands()
{
    auto window = open();
    const QList<std::tuple<const char*, QString, QString>> controls{
        {"TexImg", "Texture", "Shift"},
        {"LPatches", "Patches in Texture", "Ctrl+Up"},
        {"TexGrid", "Grid", "Ctrl+G"},
        {"TexuFilter", "Filter textures", "Ctrl+F"},
        {"TexuNew", "New Textures", "F2"},
        {"TexWidth1", "Texture width", "Enter"},
        {"TexHeight1", "Texture height", "Enter"},
        {"CmdEarlier", "Earlier", "Ctrl+Up"},
        {"CmdLater", "Later", "Ctrl+Down"},
        {"CmdRename", "Rename", "F2"},
        {"CmdDuplicate", "Duplicate", "Ctrl+D"},
        {"CmdDelTex", "Delete", "Delete"},
        {"CmdNewFromPatch", "New from Patch", "Ctrl+Shift+N"},
        {"CmdTexLevels", "Levels...", "Ctrl+L"},
        {"PatchUnused", "Unused patches only", "no new texture"},
        {"TexuUnused", "Unused textures only", "no level"},
        {"TexStatus", "Status", ""},
    };
    for (const auto& [name, spoken, key] : controls) {
        QWidget* control = Child<QWidget>(window.get(), name);
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(reader, name);
        if (qobject_cast<QComboBox*>(control)) {
            // A combo box is named by the label it is the buddy of (on Linux
            // through the label's relation; its own name is its value).
            const auto labels = reader->relations(QAccessible::Label);
            QVERIFY2(!labels.isEmpty(), name);
            QCOMPARE(labels.first().first->text(QAccessible::Name).remove('&'), spoken);
        } else {
            QCOMPARE(reader->text(QAccessible::Name), spoken);
        }
        QVERIFY2(control->toolTip().contains(key) || key.isEmpty(), name);
    }
    // The commands on patches carry their keys and tips.
    for (QAction* action : window->composed()->PatchActions()) {
        QVERIFY2(!action->shortcut().isEmpty(), qPrintable(action->objectName()));
        QVERIFY2(action->toolTip().contains(action->shortcut().toString(QKeySequence::NativeText)),
                 qPrintable(action->toolTip()));
    }
}

QTEST_MAIN(TestTextureEditing)
#include "tst_TextureEditing.moc"
