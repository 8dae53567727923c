// -texpng through the real zarvon: every texture composed from its patches
// as a PNG file, read back with Qt's own PNG reader.

#include "../common/TestFiles.h"
#include "../common/TestPictures.h"
#include "wad/Picture.h"
#include "wad/TextureLump.h"
#include "wad/WadFile.h"
#include "ZarvonTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// Reads the first palette of PLAYPAL, where a colour takes three bytes in the order red, green,
// blue: index 10 is at bytes 30 to 32. The result has alpha 255, as qRgb() sets it.
QRgb PaletteColour(const QByteArray& playpal, int index)
{
    return qRgb(static_cast<uint8_t>(playpal.at(3 * index)),
                static_cast<uint8_t>(playpal.at(3 * index + 1)),
                static_cast<uint8_t>(playpal.at(3 * index + 2)));
}

// The texture's pixels as characters: "." where it is transparent, else
// the letter of its palette index.
QStringList Drawn(const QImage& image, const QByteArray& playpal, const QHash<int, QChar>& letters)
{
    QStringList rows;
    // An image that could not be loaded has height 0 and gives no rows, so a missing file fails
    // the comparison with the expected drawing.
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The question mark stays for a pixel that is partly transparent or whose colour is
            // not among the letters, so an unexpected colour shows in the failure message.
            QChar letter = QLatin1Char('?');
            if (qAlpha(pixel) == 0)
                letter = QLatin1Char('.');
            // The indices in letters need different colours in the palette; with two alike, the
            // one visited last in the hash would decide the letter. A transparent pixel keeps its
            // dot, since a match requires alpha 255.
            for (auto it = letters.cbegin(); it != letters.cend(); ++it) {
                if (qAlpha(pixel) == 255 &&
                    (pixel & 0xFFFFFF) == (PaletteColour(playpal, it.key()) & 0xFFFFFF))
                    letter = it.value();
            }
            row += letter;
        }
        rows << row;
    }
    return rows;
}

} // namespace

// The tests run the tool against a small game built once in initTestCase(), except for the
// Freedoom test, which sets up its own. Each run gets a data directory of its own, because the
// tests check exactly which files appear there.
class TestTexturePng : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before the first test and runs none of the tests if it fails, so they can
    // rely on m_game.
    void initTestCase();
    void composesFromTheWadThenTheGame();
    void freedoomTexturesShowTheirPatches();
    void wadWithoutTextures();
    void keepsToTheDataDirectoryAsAnExtractionDoes_data();
    void keepsToTheDataDirectoryAsAnExtractionDoes();

private:
    // Holds the game, the PWADs and most of the data directories, and removes them when the test
    // object is destroyed.
    QTemporaryDir m_root;
    QString m_game;
};

void TestTexturePng::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_game = m_root.filePath(QStringLiteral("game"));
    QVERIFY(QDir().mkpath(m_game));
    // The game: its PNAMES, and patches of its own, one of them of the same
    // name as the PWAD's own.
    WadWriter game(WadType::Iwad);
    // The PWADs built in these tests have no PLAYPAL, so their textures can get their colours only
    // from this one.
    game.add(QStringLiteral("PLAYPAL"), TestPlaypal());
    game.add(QStringLiteral("PNAMES"), EncodePatchNames({QStringLiteral("GAMEPAT")}));
    // The patch number 0 is GAMEPAT, the only name in the game's PNAMES. The test of links later
    // relies on this texture's name and its size of 4 by 4.
    game.add(QStringLiteral("TEXTURE1"),
             EncodeTextureLump({{QStringLiteral("GAMETEX"), 0, 4, 4, {TexturePatch{0, 0, 0}}}}));
    game.add(QStringLiteral("GAMEPAT"), EncodePicture(SolidPicture(4, 4, 10)));
    // Filled with index 30, while the PWAD's patch of the same name uses 20, so the colour tells
    // which of the two was drawn.
    game.add(QStringLiteral("OWNPAT"), EncodePicture(SolidPicture(4, 4, 30)));
    QString error;
    QVERIFY2(game.writeFile(m_game + QStringLiteral("/DOOM2.WAD"), &error), qPrintable(error));
}

// Checks where patches are looked up and how they are laid over each other: the PWAD's own patch
// goes before the game's, the game supplies what the PWAD lacks, and a patch found in neither is
// left out with a message.
void TestTexturePng::composesFromTheWadThenTheGame()
{
    DoomPicture own = SolidPicture(4, 4, 20);
    // The index is row times width plus column, so this is row 1, column 1. With the patch placed
    // at 3, 2 the hole falls on column 4, row 3 of the texture, where no other patch lies, hence
    // the dot there.
    own.opaque[1 * 4 + 1] = 0; // a hole that shows what lies under it
    WadWriter pwad;
    // The numbers in the textures below refer to this list. In the game's own PNAMES the name
    // GAMEPAT has number 0, not 1, so using the wrong list would change the result.
    pwad.add(QStringLiteral("PNAMES"),
             EncodePatchNames(
                 {QStringLiteral("OWNPAT"), QStringLiteral("GAMEPAT"), QStringLiteral("NOPATCH")}));
    // A patch is given as x, y and number. In the 8 by 6 texture, GAMEPAT at -2, -1 keeps columns
    // 0 and 1 of rows 0 to 2, OWNPAT at 3, 2 fills columns 3 to 6 of rows 2 to 5, and GAMEPAT at
    // 5, 4 keeps columns 5 to 7 of rows 4 and 5.
    pwad.add(QStringLiteral("TEXTURE1"),
             EncodeTextureLump(
                 {{QStringLiteral("MIXED"),
                   0,
                   8,
                   6,
                   {TexturePatch{-2, -1, 1}, TexturePatch{3, 2, 0}, TexturePatch{5, 4, 1}}},
                  {QStringLiteral("MISSING"), 0, 3, 2, {TexturePatch{0, 0, 2}}}}));
    pwad.add(QStringLiteral("OWNPAT"), EncodePicture(own));
    const QString wad = m_root.filePath(QStringLiteral("MINE.WAD"));
    QString error;
    QVERIFY2(pwad.writeFile(wad, &error), qPrintable(error));

    const QString data = m_root.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(data));
    const ZarvonRun run = RunZarvon(m_root.path(), ToolGlobals(data, m_game) +
                                                       QStringList{QStringLiteral("-texpng"), wad});
    QVERIFY2(run.exitCode == 0, qPrintable(run.errorText()));
    // A missing patch is reported once but does not make the run fail: the exit code is still 0.
    QCOMPARE(run.errors.size(), 1);
    QVERIFY2(run.errors.at(0).contains(QStringLiteral("NOPATCH")), qPrintable(run.errorText()));
    // The list is sorted by name, which is QDir's default. GAMETEX must not be in it: when a WAD
    // is named, only that WAD's textures are written.
    QCOMPARE(QDir(data + QStringLiteral("/textures/png")).entryList(QDir::Files),
             (QStringList{"MISSING.PNG", "MIXED.PNG"}));

    // The game's GAMEPAT cut at the top left corner, the PWAD's OWNPAT (not
    // the game's of that name) with its hole, GAMEPAT again over it, cut at
    // the bottom right; nothing elsewhere.
    const QHash<int, QChar> letters{
        {10, QLatin1Char('g')}, {20, QLatin1Char('o')}, {30, QLatin1Char('x')}};
    const QImage mixed(data + QStringLiteral("/textures/png/MIXED.PNG"));
    QCOMPARE(Drawn(mixed, TestPlaypal(), letters),
             (QStringList{"gg......", "gg......", "gg.oooo.", "...o.oo.", "...ooggg", "...ooggg"}));
    // The texture whose only patch was not found is still written at its full size of 3 by 2,
    // wholly transparent.
    const QImage missing(data + QStringLiteral("/textures/png/MISSING.PNG"));
    QCOMPARE(Drawn(missing, TestPlaypal(), letters), (QStringList{"...", "..."}));
}

// Every texture of freedoom2.wad, from the main WAD: at every place its top
// patch covers, the texture has that patch's pixel.
void TestTexturePng::freedoomTexturesShowTheirPatches()
{
    // A separate game directory is needed, as m_game already has a DOOM2.WAD of its own.
    const QString game = m_root.filePath(QStringLiteral("freedoom"));
    QVERIFY(QDir().mkpath(game));
    QVERIFY(QFile::link(QStringLiteral(FREEDOOM_DIR "/freedoom2.wad"),
                        game + QStringLiteral("/DOOM2.WAD")));
    const QString data = m_root.filePath(QStringLiteral("freedoom-data"));
    QVERIFY(QDir().mkpath(data));
    // No WAD is named after -texpng, so the tool takes the textures of the game's main WAD. Here
    // not even a message is accepted, as no patch should be missing.
    const ZarvonRun run =
        RunZarvon(m_root.path(), ToolGlobals(data, game) + QStringList{QStringLiteral("-texpng")});
    QVERIFY2(run.exitCode == 0 && run.errors.isEmpty(), qPrintable(run.errorText()));

    QString error;
    const std::optional<WadFile> wad =
        WadFile::fromFile(QStringLiteral(FREEDOOM_DIR "/freedoom2.wad"), &error);
    QVERIFY2(wad, qPrintable(error));
    const QByteArray playpal = wad->find(QStringLiteral("PLAYPAL")).value_or(QByteArray());
    const std::optional<QStringList> pnames =
        DecodePatchNames(wad->find(QStringLiteral("PNAMES")).value_or(QByteArray()), &error);
    QVERIFY2(pnames, qPrintable(error));
    const std::optional<QList<TextureLumpEntry>> textures = DecodeTextureLump(
        wad->find(QStringLiteral("TEXTURE1")).value_or(QByteArray()), int(pnames->size()), &error);
    QVERIFY2(textures, qPrintable(error));
    // Two textures with the same name would share one file, so equal numbers also mean that none
    // was overwritten by another.
    QCOMPARE(QDir(data + QStringLiteral("/textures/png")).entryList(QDir::Files).size(),
             textures->size());

    // Makes sure the loop really went through the expected list; an empty list would otherwise
    // pass without a single comparison.
    bool sawBigDoor = false;
    for (const TextureLumpEntry& texture : *textures) {
        sawBigDoor = sawBigDoor || texture.name == QLatin1String("BIGDOOR1");
        const QImage image(data + QStringLiteral("/textures/png/") + texture.name +
                           QStringLiteral(".PNG"));
        // Also catches a file that is missing or unreadable, since a null QImage has width and
        // height 0.
        QVERIFY2(image.width() == texture.width && image.height() == texture.height,
                 qPrintable(texture.name));
        // Patches are drawn in list order, so nothing covers the last one, and its pixels can be
        // checked without composing the texture again. This needs a texture with at least one
        // patch.
        const TexturePatch& top = texture.patches.last();
        const std::optional<DoomPicture> patch =
            DecodePicture(wad->find(pnames->at(top.patch)).value_or(QByteArray()), &error);
        QVERIFY2(patch, qPrintable(texture.name + QLatin1Char(' ') + error));
        for (int y = 0; y < patch->height; ++y) {
            for (int x = 0; x < patch->width; ++x) {
                const int tx = x + top.x;
                const int ty = y + top.y;
                // Transparent pixels show what lies beneath, and parts beyond the edge are cut
                // off: with top.x at -2, the patch's columns 0 and 1 are skipped.
                if (!patch->isOpaque(x, y) || tx < 0 || ty < 0 || tx >= texture.width ||
                    ty >= texture.height)
                    continue;
                // Alpha is compared too, so a pixel of the right colour that is not fully opaque
                // fails.
                if (image.pixel(tx, ty) !=
                    (PaletteColour(playpal, patch->pixel(x, y)) | 0xFF000000))
                    QFAIL(qPrintable(
                        QStringLiteral("%1 at %2, %3")
                            .arg(texture.name, QString::number(tx), QString::number(ty))));
            }
        }
    }
    QVERIFY(sawBigDoor);
}

// The game in m_game does have a TEXTURE1, so this shows that a named WAD without textures is an
// error and that the game's textures are not taken in its stead.
void TestTexturePng::wadWithoutTextures()
{
    WadWriter pwad;
    pwad.add(QStringLiteral("LUMP"), "no textures here");
    const QString wad = m_root.filePath(QStringLiteral("PLAIN.WAD"));
    QString error;
    QVERIFY2(pwad.writeFile(wad, &error), qPrintable(error));
    const QString data = m_root.filePath(QStringLiteral("plain-data"));
    QVERIFY(QDir().mkpath(data));
    const ZarvonRun run = RunZarvon(m_root.path(), ToolGlobals(data, m_game) +
                                                       QStringList{QStringLiteral("-texpng"), wad});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errorText().contains(QStringLiteral("no TEXTURE1 or TEXTURE2")),
             qPrintable(run.errorText()));
    // The failed run must not leave an empty output directory behind.
    QVERIFY(!QDir(data + QStringLiteral("/textures/png")).exists());
}

// -texpng writes as an extraction does: a texture's file that is a link
// leading out of the data directory is replaced by the picture, the file it
// led to stays; textures/png linked out of it is refused, and nothing is
// written there.
void TestTexturePng::keepsToTheDataDirectoryAsAnExtractionDoes_data()
{
    QTest::addColumn<QString>("link"); // in data/textures
    QTest::newRow("a texture's file") << "png/GAMETEX.PNG";
    QTest::newRow("the directory png") << "png";
}

// Runs once for each link. The temporary directory is local, so the first run's link and files are
// gone before the second starts.
void TestTexturePng::keepsToTheDataDirectoryAsAnExtractionDoes()
{
    QFETCH(QString, link);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(data + QStringLiteral("/textures/png")));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(outside));
    const QString document = outside + QStringLiteral("/doc.txt");
    QVERIFY(WriteTestFile(document, "the user's document"));
    const QString linkPath = data + QStringLiteral("/textures/") + link;
    // The slash tells the rows apart: "png/GAMETEX.PNG" is a file inside the directory, "png" is
    // the directory itself.
    const bool directory = !link.contains(QLatin1Char('/'));
    // The directory made above has to go first, because QFile::link() does not replace something
    // that already exists.
    if (directory)
        QVERIFY(QDir(linkPath).removeRecursively());
    QVERIFY(QFile::link(directory ? outside : document, linkPath));

    const ZarvonRun run =
        RunZarvon(dir.path(), ToolGlobals(data, m_game) + QStringList{QStringLiteral("-texpng")});
    // Checked before the two cases part, since the document outside must stay as it was in both.
    QCOMPARE(ReadTestFile(document), QByteArray("the user's document"));
    if (directory) {
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errorText().contains(QStringLiteral("%1 is a link that leads out of the data "
                                                         "directory")
                                              .arg(linkPath)),
                 qPrintable(run.errorText()));
        // The document is still the only file there, so nothing was written through the link
        // before the run was refused.
        QCOMPARE(QDir(outside).entryList(QDir::Files), QStringList{"doc.txt"});
        return;
    }
    QVERIFY2(run.exitCode == 0, qPrintable(run.errorText()));
    QVERIFY(!QFileInfo(linkPath).isSymLink());
    // The size is that of GAMETEX, which shows that the link gave way to the real picture and was
    // not merely removed.
    QCOMPARE(QImage(linkPath).size(), QSize(4, 4));
}

// QImage works without a QGuiApplication, so the main function without a GUI is enough and the
// test needs no display.
QTEST_GUILESS_MAIN(TestTexturePng)
#include "tst_TexturePng.moc"
