// A modder's afternoon on DOOM II, done through the window's own controls as
// a person does it, every action counted: start and extract freedoom2 as
// PNG; compose a 128 x 128 texture of two patches and export it; replace the
// player's first sprite frame with a PNG, crop it, set its offsets by a drag,
// undo and redo the drag; replace the pistol sound with a WAV and play it;
// look at MAP01 and move a thing in the outside level editor; build a PWAD
// of the changes; play it. The PWAD holds exactly these changes, and
// chocolate-doom plays it with -merge.
//
// Each click, key, menu pick (two: the menu and its item), typed field,
// drag or drop counts one action; so does each message box answered. The
// chooser is scripted: it counts what a person does in the real dialog,
// from where the dialog opens (a name offered and Okay, or a double click
// on a file listed there: one; a path typed into the name box and Enter:
// two). The counts are printed per step, a figure for the record: the test
// asserts what the afternoon made, not how many actions it took.
//
// The person plays with crispy-doom, a source port: Play Target WAD starts
// it, and the PWAD is built for it (it merges the sprite ranges, as
// chocolate-doom -merge does) without a visit to Options.
//
// The offscreen screen is a full-HD desktop, so that the report window has
// room beside the main window, as on a person's screen.

#include "app/ReportWindow.h"
#include "editors/texture/ComposedTexture.h"
#include "editors/texture/EdtTextu.h"
#include "editors/texture/PictureBox.h"
#include "platform/ChooserService.h"
#include "platform/DesktopTextEditor.h"
#include "shared/ui/FileListBox.h"
#include "shared/ui/OffsetPreview.h"
#include "wad/Palette.h"
#include "wad/Picture.h"
#include "wad/PngFile.h"
#include "wad/WadFile.h"
#include "wad/WadLayout.h"
#include "WindowFixture.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::e2e;
using winzarv::test::Child;

namespace {

// The actions of each step, in the order of the steps.
class ActionCount
{
public:
    // The step the next actions count for; a step named again goes on.
    void step(const QString& name)
    {
        for (int i = 0; i < m_steps.size(); ++i) {
            if (m_steps.at(i).first == name) {
                m_current = i;
                return;
            }
        }
        m_steps.append({name, 0});
        m_current = int(m_steps.size()) - 1;
    }
    void add(int actions = 1) { m_steps[m_current].second += actions; }
    int total() const
    {
        int sum = 0;
        for (const auto& step : m_steps)
            sum += step.second;
        return sum;
    }
    QString table() const
    {
        QString text;
        for (const auto& [name, actions] : m_steps)
            text += QStringLiteral("  %1 %2\n")
                        .arg(name.leftJustified(46, QLatin1Char('.')),
                             QString::number(actions).rightJustified(3));
        text += QStringLiteral("  %1 %2\n")
                    .arg(QStringLiteral("total").leftJustified(46, '.'),
                         QString::number(total()).rightJustified(3));
        return text;
    }

private:
    QList<std::pair<QString, int>> m_steps;
    int m_current = 0;
};

// What a drag carries, let go on a widget at a point.
bool DropData(QWidget* target, const QMimeData& data, QPoint at)
{
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Files dragged from a file manager and dropped on a widget.
bool DropFiles(QWidget* target, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    return DropData(target, data, target->rect().center());
}

// A WAV file of 8-bit mono samples at 11025 Hz.
QByteArray Wave(const QByteArray& samples)
{
    auto le32 = [](quint32 v) {
        QByteArray bytes;
        for (int i = 0; i < 4; ++i)
            bytes.append(char((v >> (8 * i)) & 0xFF));
        return bytes;
    };
    auto le16 = [](quint16 v) {
        QByteArray bytes;
        bytes.append(char(v & 0xFF));
        bytes.append(char((v >> 8) & 0xFF));
        return bytes;
    };
    QByteArray wav = "RIFF" + le32(36 + quint32(samples.size())) + "WAVEfmt " + le32(16) + le16(1) +
                     le16(1) + le32(11025) + le32(11025) + le16(1) + le16(8) + "data" +
                     le32(quint32(samples.size()));
    return wav + samples;
}

int Int16At(const QByteArray& data, int at)
{
    return qint16(quint8(data.at(at)) | quint8(data.at(at + 1)) << 8);
}

} // namespace

class TestModdersAfternoon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void wholeAfternoon();

private:
    void startAndExtract();
    void composeTexture();
    void replaceSprite();
    void replaceSound();
    void changeLevel();
    void buildChanges();
    void play();
    void checkThePwad();

    // A button of the bar of editors, and the editor it opens, driven by
    // `steps` while it is open.
    bool inEditor(int item, const char* name, const std::function<void(QWidget*)>& steps);
    void click(QAbstractButton* button)
    {
        person::ClickButton(button);
        m_count.add();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        person::Press(key, modifiers);
        m_count.add();
    }
    // A click into a field and the text typed over what it held: one
    // action. In a list the letters go to the row that starts with them.
    void typeInto(QWidget* field, const QString& text)
    {
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            QTest::mouseDClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
            line->selectAll();
        } else {
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        }
        person::Type(text);
        m_count.add();
    }
    void pick(const QString& item)
    {
        m_f->pick(item);
        m_count.add(2);
    }
    // The chooser will answer `path`.
    void choose(const QString& path) { m_f->chooser.queueResult(path); }
    // What the person did in the chooser that just closed on `chosen`: Okay
    // on the name it offered, or a double click on a file listed where it
    // opened, is one action; else the path is typed into the name box and
    // Enter pressed.
    void countChooser(const QString& chosen)
    {
        const ScriptedChooserService::Call& call = m_f->chooser.calls().last();
        const QString shown = ChooserService::directoryShown(call.mode, call.start, call.openIn);
        const QFileInfo file(chosen);
        const bool offered = QFileInfo(call.start).absoluteFilePath() == file.absoluteFilePath();
        const bool listed = file.exists() && file.absolutePath() == shown;
        m_count.add(offered || listed ? 1 : 2);
    }
    // The boxes shown since the last look, each answered by one action.
    QStringList answerBoxes()
    {
        const QStringList boxes = m_f->takeBoxes();
        m_count.add(int(boxes.size()));
        return boxes;
    }
    bool runEnds(const QString& what)
    {
        if (!m_f->window->zarvonRunning()) {
            qWarning("%s did not start: %s", qPrintable(what),
                     qPrintable(m_f->takeBoxes().join('\n')));
            return false;
        }
        return m_f->waitForIdle();
    }

    std::unique_ptr<WindowFixture> m_f;
    ActionCount m_count;
    std::optional<Palette> m_palette;
    QString m_mine;     // the modder's own files
    QString m_myPlay;   // the new first frame of the player, a PNG with offsets
    QString m_myPistol; // the new pistol sound
    QString m_exported; // the composed texture as a PNG
    QString m_target;   // the PWAD of the changes
    QString m_played;   // what the engine of the Play command was handed
    QByteArray m_pistolSamples;
};

void TestModdersAfternoon::initTestCase()
{
    QVERIFY(QFileInfo::exists(QStringLiteral(WINZARV_BIN_DIR "/zarvon.pif")));
    QVERIFY(QFileInfo::exists(QStringLiteral(WINZARV_MOVE_THING)));
    QString error;
    const std::optional<WadFile> iwad =
        WadFile::fromFile(QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad"), &error);
    if (!iwad)
        QSKIP(qPrintable(QStringLiteral("Freedoom's DOOM II IWAD (Debian package freedoom): ") +
                         error));
    m_palette =
        Palette::fromPlaypal(iwad->find(QStringLiteral("PLAYPAL")).value_or(QByteArray()), &error);
    QVERIFY2(m_palette, qPrintable(error));
}

bool TestModdersAfternoon::inEditor(int item, const char* name,
                                    const std::function<void(QWidget*)>& steps)
{
    bool closed = false;
    WhenModalOpens([&](QWidget* editor) {
        QCOMPARE(editor->objectName(), QLatin1String(name));
        // A modal window opens active, as on the desktop (the offscreen
        // platform may leave a closed menu the active window).
        QApplication::setActiveWindow(editor);
        QVERIFY(person::Activate(editor));
        steps(editor);
        closed = !editor->isVisible();
    });
    click(m_f->find<QToolButton>(QStringLiteral("EditBar(%1)").arg(item)));
    return closed;
}

// The game is found where Debian's engines look for it (DOOMWADDIR); the data
// directory and freedoom2 dropped from the file manager on the data path and
// the source list; PNG ticked over Extract Entries; the lock cleared;
// Extract.
void TestModdersAfternoon::startAndExtract()
{
    m_count.step(QStringLiteral("1 start, extract freedoom2 as PNG"));
    qputenv("DOOMWADDIR", QFile::encodeName(m_f->gameDirectory()));
    m_f->store(QStringLiteral("Extern"), QStringLiteral("EditText"), OwnTextViewerCommand());
    // The person's crispy-doom: a stand-in of its name records what it is
    // handed, under the command WinZarv writes for it.
    m_played = m_f->path(QStringLiteral("played.txt"));
    const QString engine = m_f->path(QStringLiteral("bin/crispy-doom"));
    QVERIFY(WriteTestFile(engine, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" +
                                      QFile::encodeName(m_played) + ".tmp'\nmv '" +
                                      QFile::encodeName(m_played) + ".tmp' '" +
                                      QFile::encodeName(m_played) + "'\n"));
    QFile::setPermissions(engine, QFile::permissions(engine) | QFileDevice::ExeOwner);
    m_f->store(QStringLiteral("Extern"), QStringLiteral("Play"),
               engine + QStringLiteral(" -iwad %DOOM% -file %WAD%"));
    bool about = false;
    WhenModalOpens([&](QWidget* dialog) {
        about = dialog->objectName() == QLatin1String("AboutInfo");
        click(Child<QPushButton>(dialog, QStringLiteral("Command3")));
    });
    m_f->startWindow();
    QVERIFY(about);
    const QRect room = m_f->window->screen()->availableGeometry();
    m_f->window->move(room.left() + 40, room.top() + 40);
    QVERIFY(person::Activate(m_f->window.get()));
    QVERIFY(m_f->window->state().gameFound());

    // The data directory dragged from the file manager onto its path.
    QVERIFY(DropFiles(m_f->find<QWidget>(QStringLiteral("ZvnData")), {m_f->dataDirectory()}));
    m_count.add();
    QCOMPARE(m_f->window->state().dataDir(), m_f->dataDirectory());
    click(m_f->find<QAbstractButton>(QStringLiteral("PicPng")));
    QVERIFY(DropFiles(m_f->find<FileListBox>(QStringLiteral("ZvnSWad"))->viewport(),
                      {m_f->gameDirectory() + QStringLiteral("/DOOM2.WAD")}));
    m_count.add();
    QCOMPARE(QFileInfo(m_f->window->sourceWad()).fileName(), QStringLiteral("DOOM2.WAD"));
    click(m_f->find<QAbstractButton>(QStringLiteral("LockData")));
    click(m_f->find<QPushButton>(QStringLiteral("CmdExtract")));
    QVERIFY(runEnds(QStringLiteral("Extract")));
    const QStringList boxes = answerBoxes();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QVERIFY(QFile::exists(m_f->dataDirectory() + QStringLiteral("/sprites/PLAYA1.PNG")));
    // The report stands beside the window: the next button is in reach.
    auto* report = m_f->window->findChild<ReportWindow*>(QStringLiteral("ReportWindow"));
    QVERIFY(report && report->isVisible());
    QVERIFY(!report->frameGeometry().intersects(m_f->window->frameGeometry()));
}

// Texture1 on the bar; MYWALL typed and Enter (128 x 128); two patches, each
// dragged from the list onto the texture; Export PNG; Save; Done.
void TestModdersAfternoon::composeTexture()
{
    m_count.step(QStringLiteral("2 compose a 128x128 texture, export it"));
    m_exported = m_mine + QStringLiteral("/mywall.png");
    const bool closed = inEditor(3, "EdtTextu", [&](QWidget* editor) {
        auto* composer = qobject_cast<EdtTextu*>(editor);
        typeInto(Child<QLineEdit>(editor, QStringLiteral("TexuName")), QStringLiteral("mywall"));
        press(Qt::Key_Return);
        ComposedTexture* texture = composer->composed();
        QCOMPARE(texture->TextureName(), QStringLiteral("MYWALL"));
        auto* patches = Child<QListWidget>(editor, QStringLiteral("Patches"));
        auto* area = qobject_cast<PictureBox*>(Child<QWidget>(editor, QStringLiteral("TexImg")));
        // Each dragged from the list onto the texture, where it lands.
        const std::pair<const char*, QPoint> placed[] = {{"AG128_1", {0, 0}}, {"AG128_2", {64, 0}}};
        for (const auto& [patch, at] : placed) {
            const QList<QListWidgetItem*> rows =
                patches->findItems(QLatin1String(patch), Qt::MatchStartsWith);
            QVERIFY2(!rows.isEmpty(), patch);
            const std::unique_ptr<QMimeData> dragged(
                patches->model()->mimeData({patches->indexFromItem(rows.first())}));
            QVERIFY(DropData(area, *dragged, area->pointOf(at)));
            m_count.add();
        }
        QCOMPARE(texture->PatchCount(), 2);
        QCOMPARE(QPoint(texture->Patch(1).x, texture->Patch(1).y), QPoint(64, 0));
        // Into the person's own directory, away from the name offered.
        choose(m_exported);
        click(Child<QPushButton>(editor, QStringLiteral("CmdExport")));
        QVERIFY(m_f->chooser.calls().last().start.endsWith(QLatin1String(".PNG")));
        countChooser(m_exported);
        QVERIFY(QFile::exists(m_exported));
        answerBoxes();
        click(Child<QPushButton>(editor, QStringLiteral("CmdSave")));
        answerBoxes();
        click(Child<QPushButton>(editor, QStringLiteral("Exit")));
    });
    QVERIFY(closed);
    answerBoxes();
    QCOMPARE(QImage(m_exported).size(), QSize(128, 128));
    const QByteArray textures =
        ReadTestFile(m_f->dataDirectory() + QStringLiteral("/textures/TEXTURE1.TXT"));
    QVERIFY(textures.contains("\r\nMYWALL\t128\t128\r\n"));
}

// Sprites on the bar; PLAYA1 typed in the list; Replace... with myplay.png;
// Crop; the offset point dragged to the feet; Ctrl+Z and Ctrl+Shift+Z; Done,
// and Enter at the closing question.
void TestModdersAfternoon::replaceSprite()
{
    m_count.step(QStringLiteral("3 replace the player's first frame, crop, drag"));
    const bool closed = inEditor(5, "EdtSprit", [&](QWidget* editor) {
        auto* list = Child<QListView>(editor, QStringLiteral("SprtLst"));
        typeInto(list->viewport(), QStringLiteral("PLAYA1"));
        QVERIFY(list->currentIndex().data().toString().startsWith(QLatin1String("PLAYA1 ")));
        QVERIFY(Child<QComboBox>(editor, QStringLiteral("Ident"))
                    ->currentText()
                    .startsWith(QLatin1String("PLAY#### Player")));
        // The chooser opens where the texture was exported, beside
        // myplay.png.
        choose(m_myPlay);
        click(Child<QPushButton>(editor, QStringLiteral("CmdRepFile")));
        countChooser(m_myPlay);
        QCOMPARE(m_f->chooser.calls().last().pattern, QStringLiteral("*.png;*.bmp;*.gif;*.ppm"));
        // The PNG's own offsets came with it.
        QVERIFY(list->currentIndex().data().toString().startsWith(
            QLatin1String("PLAYA1     24   60 = myplay")));
        click(Child<QPushButton>(editor, QStringLiteral("CmdCrop")));
        QVERIFY2(list->currentIndex().data().toString().startsWith(
                     QLatin1String("PLAYA1     16   56 = myplay")),
                 qPrintable(list->currentIndex().data().toString()));
        auto* preview = Child<OffsetPreview>(editor, QStringLiteral("SprtPreview"));
        QWidget* canvas = preview->canvas();
        const QPoint from = preview->canvasPoint(QPoint(16, 56)) + QPoint(1, 1);
        const QPoint to = preview->canvasPoint(QPoint(16, 53)) + QPoint(1, 1);
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
        m_count.add();
        QVERIFY(list->currentIndex().data().toString().startsWith(
            QLatin1String("PLAYA1     16   53 = myplay")));

        m_count.step(QStringLiteral("6 undo and redo an edit"));
        QVERIFY(person::Activate(editor));
        list->setFocus();
        press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(list->currentIndex().data().toString().startsWith(
            QLatin1String("PLAYA1     16   56 = myplay")));
        press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(list->currentIndex().data().toString().startsWith(
            QLatin1String("PLAYA1     16   53 = myplay")));
        // The copy in the data directory holds the offsets too; the
        // person's own file is as it was.
        QString error;
        const std::optional<PngImage> copy = DecodePng(
            ReadTestFile(m_f->dataDirectory() + QStringLiteral("/sprites/myplay.png")), &error);
        QVERIFY2(copy, qPrintable(error));
        QCOMPARE(copy->grab, std::optional<QPoint>(QPoint(16, 53)));
        QCOMPARE(DecodePng(ReadTestFile(m_myPlay), &error)->grab,
                 std::optional<QPoint>(QPoint(24, 60)));
        m_count.step(QStringLiteral("3 replace the player's first frame, crop, drag"));
        m_f->messages.queueAnswer(MessageAnswer::Ok); // Save file ... ? (Enter)
        click(Child<QPushButton>(editor, QStringLiteral("Exit")));
    });
    QVERIFY(closed);
    const QStringList boxes = answerBoxes();
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first().startsWith(QLatin1String("Warning:Save file ")));
}

// Sounds on the bar; DSPISTOL typed in the list; Replace... with
// mypistol.wav (listed where the last file was chosen: a double click);
// Play; Done, Enter.
void TestModdersAfternoon::replaceSound()
{
    m_count.step(QStringLiteral("4 replace the pistol sound, play it"));
    const bool closed = inEditor(2, "EdtSound", [&](QWidget* editor) {
        auto* list = Child<QListView>(editor, QStringLiteral("SoundLst"));
        typeInto(list->viewport(), QStringLiteral("DSPISTOL"));
        QVERIFY(list->currentIndex().data().toString().startsWith(QLatin1String("DSPISTOL")));
        choose(m_myPistol);
        click(Child<QPushButton>(editor, QStringLiteral("CmdRepFile")));
        countChooser(m_myPistol);
        QCOMPARE(m_f->chooser.calls().last().pattern, QStringLiteral("*.wav;*.au;*.voc"));
        QVERIFY(list->currentIndex().data().toString().contains(QLatin1String("= mypistol")));
        click(Child<QPushButton>(editor, QStringLiteral("CmdPlay")));
        QCOMPARE(QFileInfo(m_f->sound.played.value(0)).fileName(), QStringLiteral("mypistol.wav"));
        m_f->messages.queueAnswer(MessageAnswer::Ok);
        click(Child<QPushButton>(editor, QStringLiteral("Exit")));
    });
    QVERIFY(closed);
    QCOMPARE(answerBoxes().size(), 1); // Save file ... ?
}

// Levels on the bar: MAP01, the first row, is shown; Custom Editor; a thing
// moved in the outside editor; Done.
void TestModdersAfternoon::changeLevel()
{
    m_count.step(QStringLiteral("5 look at MAP01, move a thing outside"));
    m_f->store(QStringLiteral("Extern"), QStringLiteral("Editor"),
               QStringLiteral(WINZARV_MOVE_THING " %WAD%"));
    const QString level = m_f->dataDirectory() + QStringLiteral("/levels/MAP01.WAD");
    const QByteArray before = ReadTestFile(level);
    const bool closed = inEditor(0, "EdtLevel", [&](QWidget* editor) {
        auto* list = Child<QListView>(editor, QStringLiteral("LevelLst"));
        QVERIFY(list->currentIndex().data().toString().startsWith(QLatin1String("MAP01")));
        click(Child<QPushButton>(editor, QStringLiteral("CmdEdit(0)")));
        // The person moves the thing and saves in the outside editor.
        QVERIFY(QTest::qWaitFor([&] { return ReadTestFile(level) != before; }, 10000));
        m_count.add();
        click(Child<QPushButton>(editor, QStringLiteral("Exit")));
    });
    QVERIFY(closed);
    QCOMPARE(answerBoxes(), QStringList());
}

// F7, Build PWAD of Changes: no target yet, the name offered beside the data
// directory taken with Okay. The PNG's offsets went into it with the drag:
// the build has nothing to warn of.
void TestModdersAfternoon::buildChanges()
{
    m_count.step(QStringLiteral("7 build a PWAD of the changes"));
    m_target = m_f->path(QStringLiteral("data.wad"));
    choose(m_target);
    QVERIFY(person::Activate(m_f->window.get()));
    press(Qt::Key_F7); // Build PWAD of Changes
    QCOMPARE(m_f->chooser.calls().last().start, m_target);
    countChooser(m_target);
    QVERIFY(runEnds(QStringLiteral("Build PWAD of Changes")));
    const QStringList boxes = answerBoxes();
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('\n')));
    QVERIFY(m_f->window->lastCommand().contains(QLatin1String(" -engine port ")));
    QVERIFY(QFile::exists(m_target));
    auto* report = m_f->window->findChild<ReportWindow*>(QStringLiteral("ReportWindow"));
    QVERIFY(report->text().contains(QLatin1String("PLAYA1   sprite")));
}

// F5, Play Target WAD: the engine of the Play command on MAP01, the level the
// build changed.
void TestModdersAfternoon::play()
{
    m_count.step(QStringLiteral("8 play it"));
    QVERIFY(person::Activate(m_f->window.get()));
    press(Qt::Key_F5); // Play Target WAD
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(m_played); }, 10000));
    const QStringList words =
        QString::fromUtf8(ReadTestFile(m_played)).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(words.mid(words.size() - 4),
             (QStringList{QStringLiteral("-file"), m_target, QStringLiteral("-warp"),
                          QStringLiteral("1")}));
    QCOMPARE(answerBoxes(), QStringList());
}

// Exactly the afternoon's changes: MAP01 with its entries, the texture lists,
// the player's first frame between the sprite markers, the pistol sound.
void TestModdersAfternoon::checkThePwad()
{
    QString error;
    const std::optional<WadFile> pwad = WadFile::fromFile(m_target, &error);
    QVERIFY2(pwad, qPrintable(error));
    const std::optional<WadFile> iwad =
        WadFile::fromFile(QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad"), &error);
    QVERIFY2(iwad, qPrintable(error));
    QStringList level{QStringLiteral("MAP01")};
    QByteArray gameThings;
    for (int i = iwad->indexOf(QStringLiteral("MAP01")) + 1;
         i < iwad->count() && IsMapLumpName(iwad->entry(i).name); ++i) {
        level << iwad->entry(i).name;
        if (iwad->entry(i).name == QLatin1String("THINGS"))
            gameThings = iwad->data(i);
    }
    QStringList expected = level;
    expected << QStringLiteral("DSPISTOL") << QStringLiteral("TEXTURE1") << QStringLiteral("PNAMES")
             << QStringLiteral("S_START") << QStringLiteral("PLAYA1") << QStringLiteral("S_END");
    QStringList names = EntryNames(m_target);
    QStringList sortedNames = names, sortedExpected = expected;
    sortedNames.sort();
    sortedExpected.sort();
    QCOMPARE(sortedNames, sortedExpected);
    QCOMPARE(names.indexOf(QStringLiteral("PLAYA1")), names.indexOf(QStringLiteral("S_START")) + 1);
    QCOMPARE(names.indexOf(QStringLiteral("S_END")), names.indexOf(QStringLiteral("PLAYA1")) + 1);

    // The thing moved 64 units east, and nothing else of the level.
    const QByteArray things = pwad->find(QStringLiteral("THINGS")).value_or(QByteArray());
    QCOMPARE(things.size(), gameThings.size());
    QCOMPARE(Int16At(things, 0), Int16At(gameThings, 0) + 64);
    QCOMPARE(things.mid(2), gameThings.mid(2));
    // The frame as cropped, at the offsets of the drag.
    const std::optional<DoomPicture> frame =
        DecodePicture(pwad->find(QStringLiteral("PLAYA1")).value_or(QByteArray()), &error);
    QVERIFY2(frame, qPrintable(error));
    QCOMPARE(QSize(frame->width, frame->height), QSize(32, 56));
    QCOMPARE(QPoint(frame->leftOffset, frame->topOffset), QPoint(16, 53));
    // The pistol's samples, and the new texture.
    QVERIFY(
        pwad->find(QStringLiteral("DSPISTOL")).value_or(QByteArray()).contains(m_pistolSamples));
    QVERIFY(pwad->find(QStringLiteral("TEXTURE1")).value_or(QByteArray()).contains("MYWALL"));

    if (EngineProgram().isEmpty())
        QSKIP("chocolate-doom is not installed (Debian package chocolate-doom)");
    const QString iwadPath = m_f->gameDirectory() + QStringLiteral("/DOOM2.WAD");
    const EngineRun baseline = PlayDemo(iwadPath, {}, m_f->path(QStringLiteral("engine-base")));
    QVERIFY2(baseline.gametics > 0, baseline.process.output.left(2000).constData());
    const EngineRun run = PlayDemo(iwadPath, {QStringLiteral("-merge"), m_target},
                                   m_f->path(QStringLiteral("engine")));
    QVERIFY2(run.playedThrough(baseline.process.exitCode),
             run.process.output.left(3000).constData());
}

void TestModdersAfternoon::wholeAfternoon()
{
    m_f = std::make_unique<WindowFixture>(QStringLiteral(WINZARV_BIN_DIR),
                                          QStringLiteral("afternoon-XXXXXX"));
    m_mine = m_f->path(QStringLiteral("mine"));
    QVERIFY(QDir().mkpath(m_mine));
    // The player's new first frame: 48 x 64 with a transparent border, its
    // offsets (24, 60) in its grAb chunk.
    DoomPicture picture;
    picture.width = 48;
    picture.height = 64;
    picture.leftOffset = 24;
    picture.topOffset = 60;
    picture.pixels = QByteArray(48 * 64, char(0));
    picture.opaque = QByteArray(48 * 64, char(0));
    for (int y = 4; y < 60; ++y)
        for (int x = 8; x < 40; ++x) {
            picture.pixels[y * 48 + x] = char(112 + (x + y) % 16);
            picture.opaque[y * 48 + x] = 1;
        }
    QString error;
    const std::optional<QByteArray> png = EncodePngPicture(picture, *m_palette, &error);
    QVERIFY2(png, qPrintable(error));
    m_myPlay = m_mine + QStringLiteral("/myplay.png");
    QVERIFY(WriteTestFile(m_myPlay, *png));
    for (int i = 0; i < 3000; ++i)
        m_pistolSamples.append(char(128 + ((i * 7) % 96) - 48));
    m_myPistol = m_mine + QStringLiteral("/mypistol.wav");
    QVERIFY(WriteTestFile(m_myPistol, Wave(m_pistolSamples)));

    const std::pair<void (TestModdersAfternoon::*)(), const char*> steps[] = {
        {&TestModdersAfternoon::startAndExtract, "start"},
        {&TestModdersAfternoon::composeTexture, "texture"},
        {&TestModdersAfternoon::replaceSprite, "sprite"},
        {&TestModdersAfternoon::replaceSound, "sound"},
        {&TestModdersAfternoon::changeLevel, "level"},
        {&TestModdersAfternoon::buildChanges, "build"},
        {&TestModdersAfternoon::play, "play"},
        {&TestModdersAfternoon::checkThePwad, "check"},
    };
    for (const auto& [step, name] : steps) {
        (this->*step)();
        if (QTest::currentTestFailed()) {
            qWarning("the afternoon stopped at %s", name);
            break;
        }
    }
    qInfo("%s", qPrintable(QStringLiteral("Actions of the afternoon:\n") + m_count.table()));
}

// A desktop of 1920 x 1080 for the offscreen platform, set before the
// application starts.
int main(int argc, char** argv)
{
    QTemporaryDir config;
    const QString screens = config.filePath(QStringLiteral("screens.json"));
    if (!WriteTestFile(screens, R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1920,
                   "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})"))
        return 1;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    QApplication app(argc, argv);
    TestModdersAfternoon test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ModdersAfternoon.moc"
