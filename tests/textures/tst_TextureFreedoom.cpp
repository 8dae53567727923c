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
#include <QScrollBar>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::testing;

// Runs the zarvon tool once for each of three data directories, then opens the composer window on
// them and checks it against the same WAD read directly by FreedoomTextures. initTestCase must
// come first: it fills the directories and m_wad, which the tests and their data functions
// dereference unchecked. The tests share those directories and write TEXTURE1.TXT in them, so
// those that save clear or replace that file before opening a window. One test goes from the old
// list to the new one, saves, reopens and compares pixels; another compares the saved file line by
// line with the lines a change should touch.
class TestTextureFreedoom : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void oldTexturesAllListed();
    void addOldTextureDrawsAsTheGame_data();
    void addOldTextureDrawsAsTheGame();
    void keepsEveryLine_data();
    void keepsEveryLine();

private:
    void runZarvon(const DataDir& dir, const QString& format, const QString& operation,
                   const QStringList& rgb = {"0", "255", "255"});
    // Index of the row of that texture name in a list, -1 when none.
    static int RowOf(QListWidget* list, const QString& name);
    static QString Describe(const QImage& actual, const QImage& expected);

    DataDir m_dir;
    DataDir m_pngDir;     // the same, extracted with -png
    DataDir m_magentaDir; // the patches extracted with -rgb 255 0 255
    QTemporaryDir m_game;
    // Empty until initTestCase has loaded the WAD. The tests keep pointers and references into its
    // texture list, so the list must not change after that.
    std::optional<FreedoomTextures> m_wad;
};

void TestTextureFreedoom::initTestCase()
{
    const QString zarvon = QStringLiteral(ZARVON_PATH);
    const QString iwad = QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad");
    // A skip inside initTestCase skips the whole test class, so a machine without the tool or the
    // game data reports no failure.
    if (!QFile::exists(zarvon))
        QSKIP("the zarvon tool has not been built");
    if (!QFile::exists(iwad))
        QSKIP("freedoom2.wad is not installed");
    // The tool is given a game directory, not a file, so the WAD is linked into a temporary one
    // under the name DOOM2.WAD instead of being copied.
    QVERIFY(QFile::link(iwad, m_game.filePath("DOOM2.WAD")));
    const QStringList magenta{"255", "0", "255"};
    // The tuples hold pointers because the directories are members to be filled in place. The
    // colour given here for each directory has to match the transparent colour the drawing test
    // later chooses for it.
    for (const auto& [dir, format, rgb] :
         {std::tuple{&m_dir, "-bmp", QStringList{"0", "255", "255"}},
          std::tuple{&m_pngDir, "-png", QStringList{"0", "255", "255"}},
          std::tuple{&m_magentaDir, "-bmp", magenta}}) {
        runZarvon(*dir, format, QStringLiteral("-dmtex"), rgb);
        runZarvon(*dir, format, QStringLiteral("-dmpatch"), rgb);
        QVERIFY(QFile::exists(dir->textures() + "/OLDTEX1.TXT"));
        QVERIFY(WriteTestFile(dir->wadinfo(), "[TEXTURE1]\r\nTEXTURE1.TXT\r\n"));
    }
    QString error;
    m_wad = FreedoomTextures::load(iwad, &error);
    QVERIFY2(m_wad, qPrintable(error));
}

void TestTextureFreedoom::runZarvon(const DataDir& dir, const QString& format,
                                    const QString& operation, const QStringList& rgb)
{
    QProcess tool;
    tool.setWorkingDirectory(dir.root.path());
    tool.start(QStringLiteral(ZARVON_PATH),
               QStringList{"-output", "-v3", "-select", "255", format, "-wav", "-rgb"} + rgb +
                   QStringList{"-dir", dir.data(), "-doom", m_game.path(), operation});
    // Extraction can outlast the 30 seconds QProcess waits by default, so the limit is 240000 ms,
    // four minutes. The wait also fails when the tool could not be started.
    QVERIFY(tool.waitForFinished(240000));
    // Read before the exit check so that the tool's own error text becomes the failure message.
    // The file is looked for in the directory set above as the tool's working directory.
    const QByteArray errors = ReadTestFile(dir.root.filePath("error.txt"));
    // The exit code means something only after a normal exit, hence both conditions.
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0, errors.constData());
}

int TestTextureFreedoom::RowOf(QListWidget* list, const QString& name)
{
    // Rows may carry more than the name, as in "NAME 64 128", so only the text before the first
    // space is compared, ignoring case. The first match wins.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().section(' ', 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TestTextureFreedoom::Describe(const QImage& actual, const QImage& expected)
{
    // Sizes are compared first because the pixel loop below uses the same coordinates in both
    // images and would read outside the smaller one.
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    int differ = 0;
    QString first;
    // Alpha is forced to FF on both sides, so only colour counts: 00FF0000 and FFFF0000 are equal
    // here. Every difference is counted, but only the first in row order is described, with its
    // raw values in hexadecimal. An empty result means the images match.
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if ((actual.pixel(x, y) | 0xFF000000) != (expected.pixel(x, y) | 0xFF000000)) {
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
    // Comparing row i with texture i checks the order of the list as well as its text.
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
    QTest::addColumn<int>("kind"); // 0 bitmaps, 1 PNG files, 2 bitmaps with magenta holes
    // Multi-patch textures the composer can show at their own size (a power
    // of two wide, at most 128 high): the one of most patches, and the first
    // with a patch reaching outside the texture, which shows the clipping, and
    // the first whose patches show others through their transparent pixels.
    const TextureLumpEntry* most = nullptr;
    const TextureLumpEntry* outside = nullptr;
    const TextureLumpEntry* seeThrough = nullptr;
    for (const TextureLumpEntry& t : m_wad->textures) {
        // A power of two shares no bit with the number below it: 64 & 63 is 0, while 24 & 23 is 16
        // and rules that width out.
        const bool shown = t.width >= 4 && t.width <= 512 && (t.width & (t.width - 1)) == 0 &&
                           t.height >= 8 && t.height <= 128;
        if (!shown || t.patches.size() < 2 || !m_wad->allPatchesKnown(t))
            continue;
        // The strict comparison keeps the earlier texture when two have equally many patches.
        if (!most || t.patches.size() > most->patches.size())
            most = &t;
        for (const TexturePatch& p : t.patches) {
            const DoomPicture& picture = m_wad->pictures.value(m_wad->patchNames.at(p.patch));
            // A patch reaches outside on any of four sides: a negative x or y, or for instance x
            // 40 with a picture 32 wide, which ends at 72 in a texture 64 wide.
            if (!outside && (p.x < 0 || p.y < 0 || p.x + picture.width > t.width ||
                             p.y + picture.height > t.height))
                outside = &t;
        }
        // The texture is composed twice, differing only in the last argument, and qualifies when
        // that changes the image. Testing the pointer first avoids this work once a texture has
        // been found.
        if (!seeThrough && m_wad->compose(t, t.width, t.height, TransparentCyan) !=
                               m_wad->compose(t, t.width, t.height, TransparentCyan, false))
            seeThrough = &t;
    }
    QVERIFY(most && outside && seeThrough);
    // One texture may fill several of the roles. Repeats are left out so that row names stay
    // distinct; the result is three to nine rows, three for each name.
    QStringList names{most->name};
    if (outside != most)
        names << outside->name;
    if (seeThrough != most && seeThrough != outside)
        names << seeThrough->name;
    for (const QString& name : names) {
        QTest::newRow(qPrintable(name)) << name << 0;
        QTest::newRow(qPrintable(name + " PNG")) << name << 1;
        QTest::newRow(qPrintable(name + " magenta")) << name << 2;
    }
}

void TestTextureFreedoom::addOldTextureDrawsAsTheGame()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    const bool png = kind == 1;
    const DataDir& dir = kind == 1 ? m_pngDir : kind == 2 ? m_magentaDir : m_dir;
    const QColor transparent = kind == 2 ? QColor(255, 0, 255) : QColor(0, 255, 255);
    const TextureLumpEntry* texture = nullptr;
    for (const TextureLumpEntry& t : m_wad->textures)
        if (t.name == name)
            texture = &t;
    QVERIFY(texture);
    const QImage expected =
        m_wad->compose(*texture, texture->width, texture->height, transparent.rgb());
    // Earlier rows and the other tests leave this file behind in the shared directories. Without
    // its removal the new list would not start empty and the count of 1 below would fail.
    QFile::remove(dir.textures() + "/TEXTURE1.TXT");

    TestServices services(dir.root.path());
    {
        auto window = OpenComposer(services, dir, 1, transparent);
        QListWidget* old = Child<QListWidget>(window.get(), "TexuOld");
        QListWidget* added = Child<QListWidget>(window.get(), "TexuNew");
        old->setCurrentRow(RowOf(old, name));
        Child<QPushButton>(window.get(), "CmdOld")->click();
        QCOMPARE(added->count(), 1);
        DoubleClickRow(added, 0);
        // The number of patches and their file extensions are checked before the pixels, so that a
        // right picture drawn from the wrong kind of file does not pass.
        QCOMPARE(window->composed()->PatchCount(), texture->patches.size());
        for (int i = 0; i < texture->patches.size(); ++i)
            QVERIFY2(window->composed()->PatchFile(i).endsWith(png ? ".png" : ".bmp",
                                                               Qt::CaseInsensitive),
                     qPrintable(window->composed()->PatchFile(i)));
        QString diff = Describe(window->composed()->TextureImage(), expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        Child<QPushButton>(window.get(), "CmdSave")->click();
        window->close();
    }
    {
        // A second window can know the texture only from what the first one saved. The block above
        // ends first, so the two windows are never open together.
        auto window = OpenComposer(services, dir, 1, transparent);
        QListWidget* added = Child<QListWidget>(window.get(), "TexuNew");
        QCOMPARE(added->count(), 1);
        DoubleClickRow(added, 0);
        QString diff = Describe(window->composed()->TextureImage(), expected);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // Patches are compared index by index because their order decides which one covers
        // another. The name is put in upper case since the saved spelling may differ from the
        // WAD's.
        for (int i = 0; i < texture->patches.size(); ++i) {
            QCOMPARE(window->composed()->Patch(i).name.toUpper(),
                     m_wad->patchNames.at(texture->patches.at(i).patch));
            QCOMPARE(window->composed()->Patch(i).x, texture->patches.at(i).x);
            QCOMPARE(window->composed()->Patch(i).y, texture->patches.at(i).y);
        }
    }
    // Both windows used the same services, so this covers messages from either of them.
    QVERIFY(services.messages.shown().isEmpty());
}

void TestTextureFreedoom::keepsEveryLine_data()
{
    QTest::addColumn<QString>("action");
    // The action strings starting with CmdMove are also the object names of the buttons to click.
    // The empty string, "Delete" and "shorter" are cases keepsEveryLine handles itself.
    QTest::newRow("every texture opened, nothing changed") << "";
    QTest::newRow("a patch moved") << "CmdMove(3)";
    QTest::newRow("a patch put on top") << "CmdMove(4)";
    QTest::newRow("a patch removed") << "Delete";
    QTest::newRow("the height changed") << "shorter";
}

// The game's texture list as the new textures (Add Textures of OLDTEX1.TXT,
// saved): opened and saved again it stays byte for byte; a change of the
// texture of most patches changes its own lines only.
void TestTextureFreedoom::keepsEveryLine()
{
    QFETCH(QString, action);
    const QString file = m_dir.textures() + "/TEXTURE1.TXT";
    QFile::remove(file);
    QVERIFY(QFile::copy(m_dir.textures() + "/OLDTEX1.TXT", file));
    const QByteArray original = ReadTestFile(file);
    TestServices services(m_dir.root.path());
    auto window = OpenComposer(services, m_dir);
    QListWidget* list = Child<QListWidget>(window.get(), "TexuNew");
    QCOMPARE(list->count(), m_wad->textures.size());
    // The index found in the WAD's list is used below as a row of the window's list, which relies
    // on both having the same order. On a tie the first texture is kept.
    int most = 0;
    for (int i = 0; i < m_wad->textures.size(); ++i)
        if (m_wad->textures.at(i).patches.size() > m_wad->textures.at(most).patches.size())
            most = i;
    const TextureLumpEntry& texture = m_wad->textures.at(most);
    // Builds the line expected for patch i, with dx added to its x: a patch P at 16,0 with dx 1
    // gives P, 17 and 0 separated by tabs after the star. The carriage return belongs to the
    // compared line, the line feed does not.
    auto patchLine = [&](int i, int dx) {
        const TexturePatch& p = texture.patches.at(i);
        return QStringLiteral("*\t%1\t%2\t%3\r")
            .arg(m_wad->patchNames.at(p.patch))
            .arg(p.x + dx)
            .arg(p.y)
            .toLatin1();
    };
    QList<QByteArray> removed;
    QList<QByteArray> added;
    if (action.isEmpty()) {
        // Both expectation lists stay empty here, so merely opening each texture must leave the
        // saved file unchanged.
        for (int i = 0; i < list->count(); ++i)
            DoubleClickRow(list, i);
    } else {
        DoubleClickRow(list, most);
        QTableWidget* rows = Child<QTableWidget>(window.get(), "LPatches");
        QCOMPARE(rows->rowCount(), texture.patches.size());
        // Row 0 is selected because every action below works on the selected patch, and the
        // expected lines are built for patch 0.
        person::ClickRow(rows, 0);
        const int n = int(texture.patches.size());
        if (action == "Delete") {
            QTest::keyClick(rows, Qt::Key_Delete);
            removed << patchLine(0, 0);
        } else if (action == "shorter") {
            Child<QScrollBar>(window.get(), "TexHeight")
                ->triggerAction(QAbstractSlider::SliderSingleStepSub);
            removed << QStringLiteral("%1\t%2\t%3\r")
                           .arg(texture.name)
                           .arg(texture.width)
                           .arg(texture.height)
                           .toLatin1();
            // The expected height starts from at most 128 before the single step down: 72 gives
            // 71, while both 128 and 240 give 127.
            added << QStringLiteral("%1\t%2\t%3\r")
                         .arg(texture.name)
                         .arg(texture.width)
                         .arg(std::min(texture.height, 128) - 1)
                         .toLatin1();
        } else if (action == "CmdMove(4)") {
            person::ClickButton(Child<QPushButton>(window.get(), action));
            // With patches A, B, C the old lines are A B C and the new ones B C A, since the last
            // line is drawn on top.
            for (int i = 0; i < n; ++i)
                removed << patchLine(i, 0);
            for (int i = 1; i < n; ++i)
                added << patchLine(i, 0);
            added << patchLine(0, 0);
            // The lines the order leaves in place are not counted as changed.
            while (!removed.isEmpty() && removed.last() == added.last()) {
                removed.removeLast();
                added.removeLast();
            }
        } else {
            // The remaining action moves the patch one pixel to the right, so one line is replaced
            // by the same line with x one higher.
            person::ClickButton(Child<QPushButton>(window.get(), action));
            removed << patchLine(0, 0);
            added << patchLine(0, 1);
        }
    }
    person::ClickButton(Child<QPushButton>(window.get(), "CmdSave"));
    // The original bytes were read before the window opened, so this compares the file across the
    // whole session, including lines of textures that were not touched.
    const LineChange change = ChangedLines(original, ReadTestFile(file));
    QCOMPARE(change.removed, removed);
    QCOMPARE(change.added, added);
    QVERIFY(services.messages.shown().isEmpty());
}

// Supplies main with the application object that widgets need. The include after it brings in the
// meta-object code, necessary because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(TestTextureFreedoom)
#include "tst_TextureFreedoom.moc"
