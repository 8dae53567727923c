// A user's whole day through the real windows offscreen, with scripted answers
// and the real tool: the program's default "zarvon.pif", found beside the
// program (the build's bin directory). Then a real engine loads the PWAD.
//
// The settings file is new; the only outside program the day reaches, the
// text editor that shows the tool's output (the first installed graphical
// editor when the desktop names none), is a recording script "gedit" found
// first on PATH.

#include "app/Panel3D.h"
#include "editors/texture/ComposedTexture.h"
#include "editors/texture/EdtTextu.h"
#include "editors/texture/PictureBox.h"
#include "shared/ui/DirListBox.h"
#include "shared/ui/FileListBox.h"
#include "wad/WadFile.h"
#include "WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::e2e;

namespace {

using winzarv::test::Child;

int RowStarting(QAbstractItemView* list, const QString& prefix)
{
    for (int i = 0; i < list->model()->rowCount(); ++i) {
        if (list->model()->index(i, 0).data().toString().startsWith(prefix))
            return i;
    }
    return -1;
}

QString SectionOf(const QByteArray& wadinfo, const QByteArray& section)
{
    const qsizetype start = wadinfo.indexOf("[" + section + "]");
    if (start < 0)
        return {};
    const qsizetype end = wadinfo.indexOf("\r\n[", start + 1);
    return QString::fromLatin1(wadinfo.mid(start, end < 0 ? -1 : end - start));
}

} // namespace

// No message box since the last look; the boxes shown when there were.
#define NO_BOXES(f)                                                                                \
    do {                                                                                           \
        const QStringList shownBoxes = (f).takeBoxes();                                            \
        QVERIFY2(shownBoxes.isEmpty(), qPrintable(shownBoxes.join(QLatin1Char('\n'))));            \
    } while (false)

class TestUsersDay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void wholeDay();

private:
    void startFresh(WindowFixture& f);
    void extract(WindowFixture& f);
    void editSprite(WindowFixture& f);
    void addFlat(WindowFixture& f);
    void composeTexture(WindowFixture& f);
    void buildCompleteAndCheck(WindowFixture& f);
    void play(WindowFixture& f);
    void runAndWait(WindowFixture& f, const QString& command, const QString& what);

    QTemporaryDir m_tools;
    EngineRun m_baseline;
    QString m_target;
};

void TestUsersDay::initTestCase()
{
    QVERIFY(m_tools.isValid());
    // The text editor of the default command.
    const QString editor = m_tools.filePath(QStringLiteral("gedit"));
    QVERIFY(WriteTestFile(editor, "#!/bin/sh\ncat \"$1\" >> \"$(dirname \"$0\")/edited.txt\"\n"));
    QFile::setPermissions(editor, QFile::permissions(editor) | QFileDevice::ExeOwner);
    // A desktop without a default application for text files.
    const QString xdgMime = m_tools.filePath(QStringLiteral("xdg-mime"));
    QVERIFY(WriteTestFile(xdgMime, "#!/bin/sh\nexit 0\n"));
    QFile::setPermissions(xdgMime, QFile::permissions(xdgMime) | QFileDevice::ExeOwner);
    qputenv("PATH", QFile::encodeName(m_tools.path()) + ':' + qgetenv("PATH"));
    QVERIFY(QFileInfo::exists(QStringLiteral(WINZARV_BIN_DIR "/zarvon.pif")));
}

// Runs a menu item or button that starts the tool and waits for its end; the
// boxes of the report stay in f.messages.
void TestUsersDay::runAndWait(WindowFixture& f, const QString& command, const QString& what)
{
    if (command.startsWith(QLatin1String("M_")))
        f.pick(command);
    else
        f.click(command);
    QVERIFY2(f.window->zarvonRunning(),
             qPrintable(what + QStringLiteral(" did not start: ") + f.takeBoxes().join('\n')));
    QVERIFY2(f.waitForIdle(), qPrintable(what + QStringLiteral(" did not end")));
}

void TestUsersDay::startFresh(WindowFixture& f)
{
    QVERIFY(!QFile::exists(f.settingsFile()));
    // The About box comes up at the first start; the user answers it.
    bool aboutCame = false;
    WhenModalOpens([&](QWidget* dialog) {
        aboutCame = dialog->objectName() == QLatin1String("AboutInfo");
        Child<QPushButton>(dialog, QStringLiteral("Command3"))->click();
    });
    f.startWindow();
    QVERIFY(aboutCame);
    QCOMPARE(f.find<Panel3D>(QStringLiteral("Panel(0)"))->caption(),
             QStringLiteral("Bad Doom directory"));

    f.chooser.queueResult(f.gameDirectory());
    f.pick(QStringLiteral("M_SetDoom"));
    QCOMPARE(f.find<Panel3D>(QStringLiteral("Panel(0)"))->caption(),
             QStringLiteral("DOOM2 directory"));
    f.chooser.queueResult(f.dataDirectory());
    f.pick(QStringLiteral("M_SetData"));
    m_target = f.path(QStringLiteral("wads/MYPWAD.WAD"));
    f.chooser.queueResult(m_target);
    f.pick(QStringLiteral("M_SetPwad"));
    // The data directory's commands are locked until the user unlocks them.
    f.click(QStringLiteral("LockData"));
    QVERIFY(f.find<QPushButton>(QStringLiteral("CmdExtract"))->isEnabled());
    NO_BOXES(f);
}

// The game's levels and sprites (Select: None, then Levels and Sprites),
// then its old textures and patches.
void TestUsersDay::extract(WindowFixture& f)
{
    f.find<DirListBox>(QStringLiteral("ZvnSDir"))->setPath(f.gameDirectory());
    auto* wads = f.find<FileListBox>(QStringLiteral("ZvnSWad"));
    const QList<QListWidgetItem*> doom2 = wads->findItems(QStringLiteral("DOOM2.WAD"), Qt::MatchFixedString);
    QVERIFY(!doom2.isEmpty());
    person::ClickRow(wads, wads->indexFromItem(doom2.first()));

    f.pick(QStringLiteral("M_SelNone"));
    f.pick(QStringLiteral("M_Select(0)"));
    f.pick(QStringLiteral("M_Select(5)"));
    runAndWait(f, QStringLiteral("CmdExtract"), QStringLiteral("Extract"));
    // The default tool of a new settings file, found beside the program.
    QVERIFY2(f.window->lastCommand().startsWith(QLatin1String("zarvon.pif -output -v3 ")),
             qPrintable(f.window->lastCommand()));
    QVERIFY(f.window->lastCommand().contains(QLatin1String("-select  33")));
    // The first use of the text editor writes its default command into the
    // settings file and says so, naming the file and what the line is for.
    const QStringList boxes = f.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().startsWith(QStringLiteral("Addition to winzarv.ini:")),
             qPrintable(boxes.first()));
    for (const QString& part : {f.settingsFile(), QStringLiteral("EditText=gedit %FILE%"),
                                QStringLiteral("the tool's reports")})
        QVERIFY2(boxes.first().contains(part), qPrintable(boxes.first()));
    QVERIFY(QFile::exists(f.dataDirectory() + QStringLiteral("/sprites/PISGA0.BMP")));
    QVERIFY(QFile::exists(f.dataDirectory() + QStringLiteral("/levels/MAP15.WAD")));

    f.pick(QStringLiteral("M_SelAll"));
    runAndWait(f, QStringLiteral("Cmd(2)"), QStringLiteral("Old Textures"));
    NO_BOXES(f);
    runAndWait(f, QStringLiteral("Cmd(3)"), QStringLiteral("Old Patches"));
    NO_BOXES(f);
    QVERIFY(QFile::exists(f.dataDirectory() + QStringLiteral("/textures/OLDTEX1.TXT")));
    QVERIFY(QFile::exists(f.dataDirectory() + QStringLiteral("/oldpatch/W13_1.BMP")));
    // Each run's output went to the text editor.
    const QString edited = m_tools.filePath(QStringLiteral("edited.txt"));
    QVERIFY2(
        QTest::qWaitFor([&] { return ReadTestFile(edited).contains("SPRITES: 1461 entries"); }, 10000),
        ReadTestFile(edited).constData());
}

// Edit -> Sprites: the pistol's insertion point moved and applied; Done, OK.
void TestUsersDay::editSprite(WindowFixture& f)
{
    const QString wadinfoPath = f.dataDirectory() + QStringLiteral("/wadinfo.txt");
    const QByteArray extracted = ReadTestFile(wadinfoPath);
    bool done = false;
    WhenModalOpens([&](QWidget* editor) {
        QCOMPARE(editor->objectName(), QStringLiteral("EdtSprit"));
        auto* list = Child<QListView>(editor, QStringLiteral("SprtLst"));
        const int row = RowStarting(list, QStringLiteral("PISGA0 "));
        QVERIFY(row >= 0);
        list->setCurrentIndex(list->model()->index(row, 0));
        Child<QScrollBar>(editor, QStringLiteral("SetOfsX"))->setValue(-120);
        Child<QScrollBar>(editor, QStringLiteral("SetOfsY"))->setValue(-90);
        Child<QPushButton>(editor, QStringLiteral("CmdApply"))->click();
        QVERIFY(list->model()->index(row, 0).data().toString().startsWith(
            QLatin1String("PISGA0   -120  -90")));
        f.messages.queueAnswer(MessageAnswer::Ok); // Save file ... ?
        Child<QPushButton>(editor, QStringLiteral("Exit"))->click();
        done = !editor->isVisible();
    });
    f.pick(QStringLiteral("M_Edit(5)"));
    QVERIFY(done);
    const QStringList boxes = f.takeBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.at(0).startsWith(QLatin1String("Warning:Save file ")));
    const QByteArray wadinfo = ReadTestFile(wadinfoPath);
    QVERIFY(SectionOf(wadinfo, "SPRITES").contains(QLatin1String("\r\nPISGA0   -120  -90")));
    // The section stays where the tool wrote it, every other line as it
    // was; the file as extracted is the backup.
    QCOMPARE(wadinfo.indexOf("[SPRITES]"), extracted.indexOf("[SPRITES]"));
    QCOMPARE(wadinfo.count('\n'), extracted.count('\n'));
    QCOMPARE(ReadTestFile(f.dataDirectory() + QStringLiteral("/wadinfo.bak")), extracted);
}

// Edit -> Flats: New, the name typed, a 64 x 64 BMP of the user's picked.
void TestUsersDay::addFlat(WindowFixture& f)
{
    const QString picture = f.path(QStringLiteral("pictures/GRASS64.BMP"));
    QDir().mkpath(f.path(QStringLiteral("pictures")));
    QImage flat(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            flat.setPixel(x, y, qRgb(30 + x, 120 + y, 20));
    QVERIFY(flat.save(picture, "BMP"));

    bool done = false;
    WhenModalOpens([&](QWidget* editor) {
        QCOMPARE(editor->objectName(), QStringLiteral("EdtFlat"));
        Child<QComboBox>(editor, QStringLiteral("Ident"))->setEditText(QStringLiteral("E2EFLAT"));
        f.chooser.queueResult(picture);
        Child<QPushButton>(editor, QStringLiteral("CmdNew"))->click();
        auto* list = Child<QListView>(editor, QStringLiteral("FlatLst"));
        QCOMPARE(list->model()->rowCount(), 1);
        f.messages.queueAnswer(MessageAnswer::Ok);
        Child<QPushButton>(editor, QStringLiteral("Exit"))->click();
        done = !editor->isVisible();
    });
    f.pick(QStringLiteral("M_Edit(7)"));
    QVERIFY(done);
    QCOMPARE(f.takeBoxes().size(), 1); // Save file ... ?
    QCOMPARE(ReadTestFile(f.dataDirectory() + QStringLiteral("/flats/GRASS64.BMP")), ReadTestFile(picture));
    const QString section = SectionOf(ReadTestFile(f.dataDirectory() + "/wadinfo.txt"), "FLATS");
    QVERIFY2(section.contains(QLatin1String("E2EFLAT")) && section.contains("GRASS64"),
             qPrintable(section));
}

// Edit -> Textures 1: the game's textures as the new list (the PWAD's
// TEXTURE1 is the whole list an engine knows), BIGDOOR1 taken with Add Old
// Tex, opened, its first patch moved 8 pixels to the right, and a new
// texture E2EWALL of an old patch placed with the mouse; Save, Done.
void TestUsersDay::composeTexture(WindowFixture& f)
{
    bool done = false;
    WhenModalOpens([&](QWidget* editor) {
        QCOMPARE(editor->objectName(), QStringLiteral("EdtTextu"));
        auto* composer = qobject_cast<EdtTextu*>(editor);
        auto* added = Child<QListWidget>(editor, QStringLiteral("TexuNew"));
        auto* old = Child<QListWidget>(editor, QStringLiteral("TexuOld"));
        QVERIFY(old->count() > 100);
        f.chooser.queueResult(f.dataDirectory() + QStringLiteral("/textures/OLDTEX1.TXT"));
        Child<QPushButton>(editor, QStringLiteral("CmdAdd"))->click();
        QCOMPARE(added->count(), old->count());

        old->setCurrentRow(RowStarting(old, QStringLiteral("BIGDOOR1 ")));
        Child<QPushButton>(editor, QStringLiteral("CmdOld"))->click();
        const int door = RowStarting(added, QStringLiteral("BIGDOOR1 "));
        person::DoubleClickRow(added, door);
        ComposedTexture* texture = composer->composed();
        QVERIFY(texture->PatchCount() > 0);
        const int x = texture->Patch(0).x;
        auto* patches = Child<QTableWidget>(editor, QStringLiteral("LPatches"));
        person::ClickRow(patches, patches->model()->index(0, 0));
        for (int i = 0; i < 8; ++i)
            Child<QPushButton>(editor, QStringLiteral("CmdMove(3)"))->click();
        QCOMPARE(texture->Patch(0).x, x + 8);

        auto* name = Child<QLineEdit>(editor, QStringLiteral("TexuName"));
        name->setText(QStringLiteral("E2EWALL"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(texture->TextureName(), QStringLiteral("E2EWALL"));
        auto* oldPatches = Child<QListWidget>(editor, QStringLiteral("DPatches"));
        const int w13 = RowStarting(oldPatches, QStringLiteral("W13_1."));
        QVERIFY(w13 >= 0);
        person::ClickRow(oldPatches, w13);
        auto* preview = Child<QWidget>(editor, QStringLiteral("BmpImg"));
        auto* area = Child<QWidget>(editor, QStringLiteral("TexImg"));
        auto mouse = [](QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
            QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button,
                              button == Qt::NoButton ? Qt::NoButton : Qt::MouseButtons(button),
                              Qt::NoModifier);
            QApplication::sendEvent(w, &event);
        };
        mouse(preview, QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton);
        const QPoint at = qobject_cast<PictureBox*>(area)->pointOf({16, 8});
        mouse(area, QEvent::MouseMove, at, Qt::NoButton);
        mouse(area, QEvent::MouseButtonPress, at, Qt::LeftButton);
        QCOMPARE(texture->PatchCount(), 1);
        QCOMPARE(texture->Patch(0).x, 16);
        QCOMPARE(texture->Patch(0).y, 8);

        Child<QPushButton>(editor, QStringLiteral("CmdSave"))->click();
        Child<QPushButton>(editor, QStringLiteral("Exit"))->click();
        done = !editor->isVisible();
    });
    f.pick(QStringLiteral("M_Edit(3)"));
    QVERIFY(done);
    NO_BOXES(f);
    const QByteArray textures =
        ReadTestFile(f.dataDirectory() + QStringLiteral("/textures/TEXTURE1.TXT"));
    QVERIFY(textures.contains("\r\nE2EWALL\t128\t128\r\n*\tW13_1\t16\t8\r\n"));
    QVERIFY(SectionOf(ReadTestFile(f.dataDirectory() + "/wadinfo.txt"), "TEXTURE1")
                .contains(QLatin1String("TEXTURE1.TXT")));
}

// Build PWAD, the tool's report shown; Complete (the built PWAD as the
// source), so that an engine that takes a PWAD's sprite and flat lists whole
// still finds the game's; Check PWAD.
void TestUsersDay::buildCompleteAndCheck(WindowFixture& f)
{
    runAndWait(f, QStringLiteral("M_BuildP"), QStringLiteral("Build PWAD"));
    QStringList boxes = f.takeBoxes();
    for (const QString& box : boxes)
        QVERIFY2(!box.startsWith(QLatin1String("Fatal Error")), qPrintable(boxes.join('\n')));
    // The one patch of E2EWALL leaves columns bare: the build's engine check
    // says what the engines draw there.
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.first().contains(QLatin1String("texture E2EWALL: columns 0..15, 80..127 are "
                                                  "covered by no patch")),
             qPrintable(boxes.join('\n')));
    const QStringList names = EntryNames(m_target);
    for (const char* name : {"MAP15", "TEXTURE1", "PNAMES", "PISGA0", "E2EFLAT"})
        QVERIFY2(names.contains(QLatin1String(name)), name);

    // The built PWAD as it holds the edits.
    QString error;
    const std::optional<WadFile> wad = WadFile::fromFile(m_target, &error);
    QVERIFY2(wad, qPrintable(error));
    const std::optional<QByteArray> pistol = wad->find(QStringLiteral("PISGA0"));
    QVERIFY(pistol && pistol->size() > 8);
    QCOMPARE(qint16(quint8(pistol->at(4)) | quint8(pistol->at(5)) << 8), qint16(-120));
    QCOMPARE(qint16(quint8(pistol->at(6)) | quint8(pistol->at(7)) << 8), qint16(-90));
    QCOMPARE(wad->find(QStringLiteral("E2EFLAT")).value_or(QByteArray()).size(), 4096);

    f.find<DirListBox>(QStringLiteral("ZvnSDir"))->setPath(f.path(QStringLiteral("wads")));
    auto* wads = f.find<FileListBox>(QStringLiteral("ZvnSWad"));
    const QList<QListWidgetItem*> mine = wads->findItems(QStringLiteral("MYPWAD.WAD"), Qt::MatchFixedString);
    QVERIFY(!mine.isEmpty());
    person::ClickRow(wads, wads->indexFromItem(mine.first()));
    runAndWait(f, QStringLiteral("CmdApp"), QStringLiteral("Complete PWAD"));
    NO_BOXES(f);

    // The check finds what the build's engine check told: E2EWALL's bare
    // columns, and nothing that would stop an engine.
    runAndWait(f, QStringLiteral("M_Check2"), QStringLiteral("Check PWAD"));
    boxes = f.takeBoxes();
    QCOMPARE(boxes, QStringList{QStringLiteral("Warning: MYPWAD.WAD: 0 fault(s), 1 warning(s) (see "
                                               "the check report)")});
}

void TestUsersDay::play(WindowFixture& f)
{
    if (EngineProgram().isEmpty())
        QSKIP("chocolate-doom is not installed (Debian package chocolate-doom)");
    const QString iwad = f.gameDirectory() + QStringLiteral("/DOOM2.WAD");
    const EngineRun baseline = PlayDemo(iwad, {}, f.path(QStringLiteral("engine-base")));
    QVERIFY2(baseline.gametics > 0, baseline.process.output.left(2000).constData());
    const EngineRun run =
        PlayDemo(iwad, {QStringLiteral("-file"), m_target}, f.path(QStringLiteral("engine")));
    QVERIFY2(run.playedThrough(baseline.process.exitCode),
             run.process.output.left(3000).constData());
    QCOMPARE(run.gametics, baseline.gametics);
}

void TestUsersDay::wholeDay()
{
    // Every path of the day holds a blank, as "My Doom Stuff" does.
    WindowFixture f(QStringLiteral(WINZARV_BIN_DIR), QStringLiteral("My Doom Stuff XXXXXX"));
    QVERIFY(f.path(QString()).contains(QLatin1Char(' ')));
    startFresh(f);
    if (QTest::currentTestFailed())
        return;
    extract(f);
    if (QTest::currentTestFailed())
        return;
    editSprite(f);
    if (QTest::currentTestFailed())
        return;
    addFlat(f);
    if (QTest::currentTestFailed())
        return;
    composeTexture(f);
    if (QTest::currentTestFailed())
        return;
    buildCompleteAndCheck(f);
    if (QTest::currentTestFailed())
        return;
    play(f);
    f.window->close();
    // What the day left in the settings file.
    const QByteArray settings = ReadTestFile(f.settingsFile());
    for (const QByteArray& line : QList<QByteArray>{"Warned=ok", "Zarvon=zarvon.pif",
                                                    "Doom=" + QFile::encodeName(f.gameDirectory()),
                                                    "Data=" + QFile::encodeName(f.dataDirectory()),
                                                    "Target=" + QFile::encodeName(m_target)})
        QVERIFY2(settings.contains(line + "\r\n"), line.constData());
}

QTEST_MAIN(TestUsersDay)
#include "tst_UsersDay.moc"
