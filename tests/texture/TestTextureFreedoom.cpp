// The composer on the real game data: the old textures and patches of
// freedoom2.wad, extracted by the zarvon tool as bitmaps and as PNG files,
// composed in the window and compared pixel by pixel with the textures
// composed straight from the WAD.

#include "editors/texture/TextureDrawing.h"
#include "FreedoomReference.h"
#include "TextureFixture.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::testing;

// Extracts the old textures and patches of the game data once as bitmaps and once as PNG files,
// then drives the composer window over each extraction and checks its drawing against
// FreedoomTextures::compose. initTestCase must run first, since it fills both data directories and
// m_wad, which the other slots read without checking. The data slot picks a few telling textures
// from m_wad, and the drawing test adds, opens, saves and reopens each of them. Its rows share the
// two directories, so a row has to clear what an earlier one saved.
class TestTextureFreedoom : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void oldTexturesAllListed();
    void addOldTextureDrawsAsTheGame_data();
    void addOldTextureDrawsAsTheGame();

private:
    void runZarvon(const DataDir& dir, const QString& format, const QString& operation);
    // Index of the row of that texture name in a list, -1 when none.
    static int RowOf(QListWidget* list, const QString& name);
    // Empty when the images match, so callers test isEmpty() and print the text on failure.
    static QString Describe(const QImage& actual, const QImage& expected);

    DataDir m_dir;
    DataDir m_pngDir; // the same, extracted with -png
    QTemporaryDir m_game;
    // Empty until initTestCase loads it; the list is not changed afterwards, so pointers to its
    // entries stay valid.
    std::optional<FreedoomTextures> m_wad;
};

void TestTextureFreedoom::initTestCase()
{
    const QString zarvon = QStringLiteral(ZARVON_PATH);
    const QString iwad = QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad");
    // A skip in initTestCase skips the whole class, so a machine without the tool or the WAD
    // reports no failure.
    if (!QFile::exists(zarvon))
        QSKIP("the zarvon tool has not been built");
    if (!QFile::exists(iwad))
        QSKIP("freedoom2.wad is not installed");
    // The tool is given a game directory, not a file, so the WAD is linked there under the name
    // DOOM2.WAD.
    QVERIFY(QFile::link(iwad, m_game.filePath("DOOM2.WAD")));
    for (const auto& [dir, format] : {std::pair{&m_dir, "-bmp"}, std::pair{&m_pngDir, "-png"}}) {
        runZarvon(*dir, format, QStringLiteral("-dmtex"));
        runZarvon(*dir, format, QStringLiteral("-dmpatch"));
        QVERIFY(QFile::exists(dir->textures() + "/OLDTEX1.TXT"));
        // The composer gets this file as its directive file; TEXTURE1.TXT is the list the drawing
        // test saves to and reloads.
        WriteAll(dir->wadinfo(), "[TEXTURE1]\r\nTEXTURE1.TXT\r\n");
    }
    QString error;
    m_wad = FreedoomTextures::load(iwad, &error);
    QVERIFY2(m_wad, qPrintable(error));
}

void TestTextureFreedoom::runZarvon(const DataDir& dir, const QString& format,
                                    const QString& operation)
{
    QProcess tool;
    tool.setWorkingDirectory(dir.root.path());
    tool.start(QStringLiteral(ZARVON_PATH),
               {"-output", "-v3", "-select", "255", format, "-wav", "-rgb", "0", "255", "255",
                "-dir", dir.data(), "-doom", m_game.path(), operation});
    // The limit is in milliseconds, so each extraction may take four minutes.
    QVERIFY(tool.waitForFinished(240000));
    // Read before the exit check so that a failing run reports the tool's own messages.
    const QByteArray errors = ReadTestFile(dir.root.filePath("error.txt"));
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0, errors.constData());
}

int TestTextureFreedoom::RowOf(QListWidget* list, const QString& name)
{
    // Rows read "NAME width height", so only the part before the first space is compared; a
    // whole-text comparison would never match a bare name.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().section(' ', 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TestTextureFreedoom::Describe(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    int differ = 0;
    QString first;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if ((actual.pixel(x, y) | 0xFF000000) != (expected.pixel(x, y) | 0xFF000000)) {
                // Only the first difference is described, while the count covers them all; alpha
                // was masked out above, so images that differ only there count as equal.
                if (differ++ == 0)
                    first = QStringLiteral("first at %1,%2: %3 for %4")
                                .arg(x)
                                .arg(y)
                                .arg(actual.pixel(x, y), 8, 16)
                                .arg(expected.pixel(x, y), 8, 16);
            }
    return differ ? QStringLiteral("%1 pixels differ, %2").arg(differ).arg(first) : QString();
}

void TestTextureFreedoom::oldTexturesAllListed()
{
    TestServices services(m_dir.root.path());
    auto window = OpenComposer(services, m_dir);
    QListWidget* old = Child<QListWidget>(window.get(), "TexuOld");
    QCOMPARE(old->count(), m_wad->textures.size());
    // Row i must be texture i of the lump, so this checks order and sizes as well as names.
    for (int i = 0; i < m_wad->textures.size(); ++i) {
        const TextureLumpEntry& t = m_wad->textures.at(i);
        QCOMPARE(old->item(i)->text(),
                 QStringLiteral("%1 %2 %3").arg(t.name).arg(t.width).arg(t.height));
    }
    QVERIFY(services.messages.shown().isEmpty());
}

void TestTextureFreedoom::addOldTextureDrawsAsTheGame_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("png");
    // Multi-patch textures the composer can show at their own size (a power
    // of two wide, at most 128 high): the one of most patches, and the first
    // with a patch reaching outside the texture, which shows the clipping, and
    // the first whose patches show others through their transparent pixels.
    const TextureLumpEntry* most = nullptr;
    const TextureLumpEntry* outside = nullptr;
    const TextureLumpEntry* seeThrough = nullptr;
    for (const TextureLumpEntry& t : m_wad->textures) {
        // A power of two shares no bit with the number below it: 64 & 63 is 0, while 24 & 23 is 16
        // and rules the texture out.
        const bool shown = t.width >= 4 && t.width <= 512 && (t.width & (t.width - 1)) == 0 &&
                           t.height >= 8 && t.height <= 128;
        // Unknown patches must be ruled out here, because the code below and compose() index
        // patchNames without a check.
        if (!shown || t.patches.size() < 2 || !m_wad->allPatchesKnown(t))
            continue;
        // The strict comparison keeps the first texture among those with equally many patches.
        if (!most || t.patches.size() > most->patches.size())
            most = &t;
        for (const TexturePatch& p : t.patches) {
            const DoomPicture& picture = m_wad->pictures.value(m_wad->patchNames.at(p.patch));
            // A patch 64 wide at x = 100 ends at 164, outside a texture 128 wide; a negative
            // offset counts as well.
            if (!outside && (p.x < 0 || p.y < 0 || p.x + picture.width > t.width ||
                             p.y + picture.height > t.height))
                outside = &t;
        }
        // The two drawings differ only where a transparent pixel falls on something an earlier
        // patch drew; over bare background both give the background colour. Testing seeThrough
        // first avoids composing twice for every later texture.
        if (!seeThrough && m_wad->compose(t, t.width, t.height, TransparentCyan) !=
                               m_wad->compose(t, t.width, t.height, TransparentCyan, false))
            seeThrough = &t;
    }
    QVERIFY(most && outside && seeThrough);
    QStringList names{most->name};
    // One texture may fill several roles; comparing the pointers keeps it from being added twice.
    if (outside != most)
        names << outside->name;
    if (seeThrough != most && seeThrough != outside)
        names << seeThrough->name;
    for (const QString& name : names) {
        QTest::newRow(qPrintable(name)) << name << false;
        QTest::newRow(qPrintable(name + " PNG")) << name << true;
    }
}

void TestTextureFreedoom::addOldTextureDrawsAsTheGame()
{
    QFETCH(QString, name);
    QFETCH(bool, png);
    const DataDir& dir = png ? m_pngDir : m_dir;
    const TextureLumpEntry* texture = nullptr;
    for (const TextureLumpEntry& t : m_wad->textures)
        if (t.name == name)
            texture = &t;
    QVERIFY(texture);
    const QImage expected =
        m_wad->compose(*texture, texture->width, texture->height, TransparentCyan);
    // An earlier row may have saved its texture in this same directory, and the count of one below
    // needs an empty list.
    QFile::remove(dir.textures() + "/TEXTURE1.TXT");

    // Both windows use these services, so the check at the end covers messages from either one.
    TestServices services(dir.root.path());
    {
        auto window = OpenComposer(services, dir);
        QListWidget* old = Child<QListWidget>(window.get(), "TexuOld");
        QListWidget* added = Child<QListWidget>(window.get(), "TexuNew");
        // The row has to be current before CmdOld is clicked, as that button adds the selected old
        // texture.
        old->setCurrentRow(RowOf(old, name));
        Child<QPushButton>(window.get(), "CmdOld")->click();
        QCOMPARE(added->count(), 1);
        DoubleClickRow(added, 0);
        QCOMPARE(window->composed()->PatchCount(), texture->patches.size());
        // The extension shows that the patches came from the extraction under test, not from files
        // of the other format.
        for (int i = 0; i < texture->patches.size(); ++i)
            QVERIFY2(window->composed()->Patch(i).file.endsWith(png ? ".png" : ".bmp",
                                                                  Qt::CaseInsensitive),
                     qPrintable(window->composed()->Patch(i).file));
        QString diff = Describe(window->composed()->TextureImage(), expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        Child<QPushButton>(window.get(), "CmdSave")->click();
        window->close();
    }
    {
        // The first window is closed and destroyed by now, so this one can know the texture only
        // from what CmdSave wrote.
        auto window = OpenComposer(services, dir);
        QListWidget* added = Child<QListWidget>(window.get(), "TexuNew");
        QCOMPARE(added->count(), 1);
        DoubleClickRow(added, 0);
        QString diff = Describe(window->composed()->TextureImage(), expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        for (int i = 0; i < texture->patches.size(); ++i) {
            QCOMPARE(window->composed()->Patch(i).name.toUpper(),
                     m_wad->patchNames.at(texture->patches.at(i).patch));
            // Offsets are compared as well as pixels, since a patch hidden under others could move
            // without changing the picture.
            QCOMPARE(window->composed()->Patch(i).x, texture->patches.at(i).x);
            QCOMPARE(window->composed()->Patch(i).y, texture->patches.at(i).y);
        }
    }
    QVERIFY(services.messages.shown().isEmpty());
}

// Supplies a main() with a QApplication, which the widgets need; the moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestTextureFreedoom)
#include "TestTextureFreedoom.moc"
