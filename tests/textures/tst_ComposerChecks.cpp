// What the texture composer tells of a texture the engines and the build
// take otherwise than it looks: a patch found only in the game's WAD is
// drawn from it, a texture whose patch is found nowhere is not saved, the
// columns no patch covers are named, and a texture no picture is made of is
// not exported, by the rule -texpng follows.

#include "../common/TestPictures.h"
#include "../common/TestPlaypal.h"
#include "TextureFixture.h"
#include "shared/textures/TextureChecks.h"
#include "wad/Picture.h"
#include "wad/TextureComposition.h"
#include "wad/WadFile.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::testing;

class TestComposerChecks : public QObject, ComposerTest
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void columnsNoPatchCovers_data();
    void columnsNoPatchCovers();
    void gamePatchDrawnFromTheGameWad();
    void patchFoundNowhereIsNotSaved();
    void bareColumnsNamedUnderThePatches();
    void tooLargeToExport();

private:
    std::unique_ptr<EdtTextu> open()
    {
        EditorContext context = ComposerContext(*m_dir);
        context.gameDirectory = m_game;
        auto window = std::make_unique<EdtTextu>(m_services->services, context);
        window->show();
        return window;
    }

    QString m_game;
};

void TestComposerChecks::init()
{
    QVERIFY(setUp());
    // The game: its palette and one patch, GAMEP, 4 x 4 of index 7.
    m_game = m_dir->root.filePath(QStringLiteral("game"));
    QVERIFY(QDir().mkpath(m_game));
    WadWriter game(WadType::Iwad);
    game.add(QStringLiteral("PLAYPAL"), test::TestPlaypal());
    game.addMarker(QStringLiteral("P_START"));
    game.add(QStringLiteral("GAMEP"), EncodePicture(test::SolidPicture(4, 4, 7)));
    game.addMarker(QStringLiteral("P_END"));
    QString error;
    QVERIFY2(game.writeFile(m_game + QStringLiteral("/DOOM2.WAD"), &error), qPrintable(error));
}

void TestComposerChecks::cleanup()
{
    tearDown();
}

void TestComposerChecks::columnsNoPatchCovers_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<PatchColumns>>("patches");
    QTest::addColumn<QList<ColumnSpan>>("bare");
    QTest::newRow("covered") << 8 << QList<PatchColumns>{{0, 4}, {4, 4}} << QList<ColumnSpan>{};
    QTest::newRow("gap between") << 16 << QList<PatchColumns>{{0, 4}, {8, 8}}
                                 << QList<ColumnSpan>{{4, 7}};
    QTest::newRow("outside on both sides")
        << 8 << QList<PatchColumns>{{-6, 8}, {7, 8}} << QList<ColumnSpan>{{2, 6}};
    QTest::newRow("none") << 4 << QList<PatchColumns>{} << QList<ColumnSpan>{{0, 3}};
    QTest::newRow("two gaps") << 16 << QList<PatchColumns>{{2, 2}, {8, 2}}
                              << QList<ColumnSpan>{{0, 1}, {4, 7}, {10, 15}};
}

void TestComposerChecks::columnsNoPatchCovers()
{
    QFETCH(int, width);
    QFETCH(QList<PatchColumns>, patches);
    QFETCH(QList<ColumnSpan>, bare);
    QCOMPARE(UncoveredColumns(width, patches), bare);
}

// GAMEP is in neither patches/ nor oldpatch/: the build and the game take it
// from the game's WAD, and so does the drawing.
void TestComposerChecks::gamePatchDrawnFromTheGameWad()
{
    QVERIFY(WriteTestFile(textureFile(), "T\t8\t4\r\n*\tGAMEP\t2\t0\r\n"));
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    const QImage drawn = window->composed()->TextureImage();
    QCOMPARE(drawn.size(), QSize(8, 4));
    const QByteArray playpal = test::TestPlaypal();
    const QRgb seven = qRgb(quint8(playpal[21]), quint8(playpal[22]), quint8(playpal[23]));
    QCOMPARE(drawn.pixel(2, 1) | 0xFF000000, seven);
    QCOMPARE(drawn.pixel(5, 3) | 0xFF000000, seven);
    QCOMPARE(drawn.pixel(0, 0) | 0xFF000000, QRgb(0xFF00FFFF));
    QVERIFY(Child<QTableWidget>(window.get(), "LPatches")
                ->item(0, 0)
                ->toolTip()
                .contains(QLatin1String("drawn from the game's WAD")));
}

// A texture whose patch is found nowhere is what the build refuses: the
// save stops and says which, and the file stays as it was. One whose patch
// is in the game's WAD is saved.
void TestComposerChecks::patchFoundNowhereIsNotSaved()
{
    const QByteArray old = "GOOD\t8\t4\r\n*\tGAMEP\t0\t0\r\nLOST\t8\t4\r\n*\tNOSUCH\t0\t0\r\n";
    QVERIFY(WriteTestFile(textureFile(), old));
    auto window = open();
    auto* textures = Child<QListWidget>(window.get(), "TexuNew");
    auto* patches = Child<QTableWidget>(window.get(), "LPatches");
    DoubleClickRow(textures, 1);
    person::ClickRow(patches, 0);
    person::ClickButton(Child<QPushButton>(window.get(), "CmdMove(3)"));
    person::ClickButton(Child<QPushButton>(window.get(), "CmdSave"));
    QCOMPARE(m_services->messages.shown().size(), 1);
    QVERIFY2(m_services->messages.shown().at(0).text.contains(
                 QLatin1String("texture LOST uses patch NOSUCH, which is in neither patches/ nor "
                               "the game's WAD")),
             qPrintable(m_services->messages.shown().at(0).text));
    QCOMPARE(ReadTestFile(textureFile()), old);

    window->undoStack().undo();
    DoubleClickRow(textures, 0);
    person::ClickRow(patches, 0);
    person::ClickButton(Child<QPushButton>(window.get(), "CmdMove(1)"));
    person::ClickButton(Child<QPushButton>(window.get(), "CmdSave"));
    QCOMPARE(m_services->messages.shown().size(), 1);
    QVERIFY(ReadTestFile(textureFile()).contains("*\tGAMEP\t0\t1\r\n"));
}

// Columns no patch covers show the background in the composer and streaks
// in the engines: the composer names them, in the tool's words.
void TestComposerChecks::bareColumnsNamedUnderThePatches()
{
    WriteBitmap(m_dir->patches() + "/R.bmp", 4, 4, [](int, int) { return Red; });
    QVERIFY(WriteTestFile(textureFile(), "T\t16\t4\r\n*\tR\t0\t0\r\n*\tGAMEP\t12\t0\r\n"));
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    auto* bare = Child<QLabel>(window.get(), "TexBare");
    QVERIFY(bare->isVisibleTo(window.get()));
    QCOMPARE(bare->text(), QStringLiteral("texture T: columns 4..11 are covered by no patch; the "
                                          "engines draw them as streaks of other memory "
                                          "(\"R_GenerateLookup: column without a patch\")"));
    auto* patches = Child<QTableWidget>(window.get(), "LPatches");
    person::ClickRow(patches, 1);
    person::Press(Qt::Key_Delete);
    QVERIFY(bare->text().contains(QLatin1String("columns 4..15 are")));
    QCOMPARE(m_services->messages.shown().size(), 0);
}

// -texpng writes no picture of a texture wider or higher than 4096; Export
// PNG follows the same rule and says it, in the same words.
void TestComposerChecks::tooLargeToExport()
{
    QVERIFY(WriteTestFile(textureFile(), "BIG\t8192\t64\r\n*\tGAMEP\t0\t0\r\n"));
    auto window = open();
    DoubleClickRow(Child<QListWidget>(window.get(), "TexuNew"), 0);
    const QString out = m_dir->root.filePath("big.png");
    m_services->chooser.queueResult(out);
    person::ClickButton(Child<QPushButton>(window.get(), "CmdExport"));
    QCOMPARE(m_services->messages.shown().size(), 1);
    QCOMPARE(m_services->messages.shown().at(0).text,
             TextureTooLargeText(QStringLiteral("BIG"), 8192, 64) + QLatin1Char('.'));
    QVERIFY(m_services->messages.shown().at(0).text.contains(
        QLatin1String("texture BIG is 8192 x 64: a picture of a texture is made up to 4096 x "
                      "4096 pixels; it is not written")));
    QVERIFY(!QFileInfo::exists(out));
}

QTEST_MAIN(TestComposerChecks)
#include "tst_ComposerChecks.moc"
