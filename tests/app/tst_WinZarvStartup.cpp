// Start-up and shut-down of the main window, game detection, the About box.

#include "../common/TestFiles.h"
#include "app/Panel3D.h"
#include "platform/GameDirectory.h"
#include "platform/ui/CaptionLabel.h"
#include "shared/ui/DirListBox.h"
#include "shared/ui/FileListBox.h"
#include "WinZarvFixture.h"

#include <memory>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// Answers the About box with a button if it comes up while the answerer
// lives, and tells whether it came.
class AboutAnswerer : public QObject
{
public:
    // Polling starts at construction, so the answerer must exist before the call that brings up
    // the box. The tests check came() right after startWindow() or startUp() returns, by which
    // time the box has been answered from its own event loop.
    explicit AboutAnswerer(QString button) : m_button(std::move(button)) { poll(); }
    bool came() const { return m_came; }

private:
    // Looks for the box every 10 ms by rearming a single shot. The shots stop once the box has
    // been answered. As the timer's context object is the answerer, destroying it cancels a
    // pending shot, so the lambda never runs on a dead object.
    void poll()
    {
        QTimer::singleShot(10, this, [this] {
            // Null while no modal widget is up. A modal dialog with another object name is left
            // alone and the polling goes on.
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog && dialog->objectName() == QLatin1String("AboutInfo")) {
                // Set before the click, because the click runs the box's handlers before it
                // returns.
                m_came = true;
                // m_button must be the object name of a button inside the box: findChild() gives
                // null for a name it does not find.
                dialog->findChild<QAbstractButton*>(m_button)->click();
            } else {
                poll();
            }
        });
    }

    QString m_button;
    bool m_came = false;
};

// The non-empty lines of the settings file other than section headers.
QStringList storedLines(const WinZarvFixture& f)
{
    // Section names are dropped, so the result cannot tell in which section a key stands.
    // "[Settings]", "Warned=ok" and a blank line give just "Warned=ok".
    QStringList lines;
    for (const QString& line :
         QString::fromUtf8(ReadTestFile(f.settingsFile())).split(QLatin1Char('\n'))) {
        // Splitting at the line feed leaves the carriage return of a CRLF file at the end of the
        // line; trimming takes it off, so comparisons need no "\r".
        const QString text = line.trimmed();
        if (!text.isEmpty() && !text.startsWith(QLatin1Char('[')))
            lines.append(text);
    }
    // Sorted, so that callers compare the content and not the order in which the keys were
    // written.
    lines.sort();
    return lines;
}

} // namespace

// Each test builds its own WinZarvFixture, stores settings in it, starts the window and then looks
// up widgets by object name. A slot ending in _data fills the table for the slot of the same name,
// which QtTest then runs once per row. QCOMPARE and QVERIFY return from the test function on
// failure, which is why clean-up such as qunsetenv() comes before the checks.
class TestWinZarvStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptySettingsGiveTheInitialState();
    void aboutBoxAnswers_data();
    void aboutBoxAnswers();
    void storedFormats_data();
    void storedFormats();
    void pngBoxIsThePictureOption();
    void storedTargetSurvivesRestart();
    void clearedLocksAreTickedAtTheNextStart();
    void gameDetection_data();
    void gameDetection();
    void storedGameDirectoryWinsOverDoomWadDir();
    void doomWadDirAloneIsUsedButNotStored();
    void sourceListOpensOnTheGameWads_data();
    void sourceListOpensOnTheGameWads();
    void freedoomOnDoomWadPathIsTheGame();
    void systemDataDirectoriesByDefault();
    void storedColours();
    void startAndCloseLeaveTheSettingsAsTheyWere();
    void secondInstanceDoesNotStoreTheColour();
    void unwritableSettingsAreReportedOnce();
};

void TestWinZarvStartup::emptySettingsGiveTheInitialState()
{
    // Nothing is stored first, unlike the tests that call storeUsualSettings(), so the values
    // below are the program's own defaults.
    WinZarvFixture f;
    // Command3 closes the box without a message and stores Warned=ok, which makes it the button
    // for tests that just need to get past the box.
    AboutAnswerer about(QStringLiteral("Command3"));
    f.startWindow();
    QVERIFY(about.came());

    for (const char* label : {"ZvnDoom", "ZvnData", "ZvnTWad"})
        QCOMPARE(f.find<CaptionLabel>(QLatin1String(label))->caption(), QString());
    QCOMPARE(f.find<Panel3D>(QStringLiteral("Panel(0)"))->caption(),
             QStringLiteral("Bad Doom directory"));
    QVERIFY(!f.find<QLabel>(QStringLiteral("DoomBad"))->isHidden());
    // Both locks start ticked, and the two buttons checked next are disabled with them.
    QVERIFY(f.find<QCheckBox>(QStringLiteral("LockDoom"))->isChecked());
    QVERIFY(f.find<QCheckBox>(QStringLiteral("LockData"))->isChecked());
    QVERIFY(!f.find<QAbstractButton>(QStringLiteral("Cmd(0)"))->isEnabled());
    QVERIFY(!f.find<QAbstractButton>(QStringLiteral("CmdExtract"))->isEnabled());
    QVERIFY(f.find<QAction>(QStringLiteral("M_Picture(0)"))->isChecked());
    QVERIFY(f.find<QAction>(QStringLiteral("M_Sound(0)"))->isChecked());
    // The three bars are red, green and blue, so the default transparent colour is 0, 255, 255:
    // the colour that CmdColDf brings back in storedColours().
    QCOMPARE(f.find<QScrollBar>(QStringLiteral("ColScroll(0)"))->value(), 0);
    QCOMPARE(f.find<QScrollBar>(QStringLiteral("ColScroll(1)"))->value(), 255);
    QCOMPARE(f.find<QScrollBar>(QStringLiteral("ColScroll(2)"))->value(), 255);
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Zarvon for Windoze "));
    QCOMPARE(f.find<QWidget>(QStringLiteral("Client"))->size(), QSize(598, 404));

    // Start-up itself stores these two lines and no others. The list is in sorted order because
    // storedLines() sorts.
    QCOMPARE(storedLines(f),
             (QStringList{QStringLiteral("Warned=ok"), QStringLiteral("Zarvon=zarvon.pif")}));
    // At shut-down the colour joins them, each value after a blank.
    f.window->close();
    // Read as raw bytes, because storedLines() would hide the CRLF line end. The blank after the
    // equals sign is part of what is written.
    QVERIFY(ReadTestFile(f.settingsFile()).contains("Green= 255\r\n"));
}

void TestWinZarvStartup::aboutBoxAnswers_data()
{
    // The object name of the button that AboutAnswerer clicks.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<MessageAnswer>>("answers");
    QTest::addColumn<int>("session"); // what the session does with a restart request
    // The titles of the messages shown, in the order they come. An empty list means the box closes
    // with no message.
    QTest::addColumn<QStringList>("titles");
    // The value stored under Warned afterwards. Empty means nothing was stored, and then the box
    // has to come again at the next start.
    QTest::addColumn<QString>("warned");
    QTest::addColumn<int>("reboots");

    // The column holds a plain int; the test turns it back into a RestartRequest. The first three
    // rows never ask for a restart, so their value has no effect.
    const int refused = int(RestartRequest::Refused);
    QTest::newRow("SUCKS closes silently") << QStringLiteral("Command3") << QList<MessageAnswer>{}
                                           << refused << QStringList{} << QStringLiteral("ok") << 0;
    QTest::newRow("SCREWS") << QStringLiteral("Command2") << QList<MessageAnswer>{} << refused
                            << QStringList{QStringLiteral("MicroSloth is screwing YOU")}
                            << QStringLiteral("ok") << 0;
    // No ends the exchange after one question: no restart request is made and nothing is stored,
    // so the box will return.
    QTest::newRow("RULES, No") << QStringLiteral("Command1")
                               << QList<MessageAnswer>{MessageAnswer::No} << refused
                               << QStringList{QStringLiteral("Keep smiling.")} << QString() << 0;
    // Yes makes one restart request. When that is refused, two more messages follow the first two.
    QTest::newRow("RULES, Yes, restart refused")
        << QStringLiteral("Command1") << QList<MessageAnswer>{MessageAnswer::Yes} << refused
        << QStringList{QStringLiteral("Keep smiling."), QStringLiteral("You must be thrilled!"),
                       QStringLiteral("Lucky Bastard!"), QStringLiteral("Be screwing you...")}
        << QString() << 1;
    // The session manager asks the user and the programs: nothing more here.
    QTest::newRow("RULES, Yes, the session asks")
        << QStringLiteral("Command1") << QList<MessageAnswer>{MessageAnswer::Yes}
        << int(RestartRequest::Asked)
        << QStringList{QStringLiteral("Keep smiling."), QStringLiteral("You must be thrilled!")}
        << QString() << 1;
    // Like the refused case, but with one more message, titled WinZarv, in third place. The test
    // looks at its text by that position.
    QTest::newRow("RULES, Yes, no session manager")
        << QStringLiteral("Command1") << QList<MessageAnswer>{MessageAnswer::Yes}
        << int(RestartRequest::NoSessionManager)
        << QStringList{QStringLiteral("Keep smiling."), QStringLiteral("You must be thrilled!"),
                       QStringLiteral("WinZarv"), QStringLiteral("Lucky Bastard!"),
                       QStringLiteral("Be screwing you...")}
        << QString() << 1;
}

void TestWinZarvStartup::aboutBoxAnswers()
{
    QFETCH(QString, button);
    QFETCH(QList<MessageAnswer>, answers);
    QFETCH(int, session);
    QFETCH(QStringList, titles);
    QFETCH(QString, warned);
    QFETCH(int, reboots);

    WinZarvFixture f;
    // The restart answer and the queued message answers must be in place before startWindow(),
    // because the box is answered, with what follows from it, inside that call.
    f.restart.answer = RestartRequest(session);
    for (MessageAnswer answer : answers)
        f.messages.queueAnswer(answer);
    {
        // The block ends this answerer before the second start, so that only the one named again
        // can answer a box there.
        AboutAnswerer about(button);
        f.startWindow();
        QVERIFY(about.came());
    }
    QStringList shownTitles;
    for (const MessageRequest& request : f.messages.shown())
        shownTitles.append(request.title);
    // Comparing the whole list catches a missing message, an extra one and a changed order alike.
    QCOMPARE(shownTitles, titles);
    QCOMPARE(f.stored(QStringLiteral("Settings"), QStringLiteral("Warned")), warned);
    QCOMPARE(f.restart.requests, reboots);
    // Index 2 is the third title of that row, after "Keep smiling." and "You must be thrilled!".
    // The comparison of the titles above makes sure that it exists.
    if (session == int(RestartRequest::NoSessionManager))
        QVERIFY(f.messages.shown().at(2).text.contains(QStringLiteral("No session manager")));
    // The rows with this button have at least one title, so first() is valid here. The default
    // answer is No: pressing Enter must not ask for a restart.
    if (button == QLatin1String("Command1")) {
        QCOMPARE(f.messages.shown().first().text,
                 QStringLiteral("So you're a shameless fan of MicroSOB? "));
        QCOMPARE(f.messages.shown().first().defaultAnswer, MessageAnswer::No);
    }

    // The next start shows the box again unless it was answered for good.
    f.window.reset();
    AboutAnswerer again(QStringLiteral("Command3"));
    f.startWindow();
    // With "ok" stored the box must stay away and came() is false; with nothing stored it must
    // come and be closed by Command3. When no box comes, the answerer polls on until the test
    // function ends.
    QCOMPARE(again.came(), warned.isEmpty());
}

void TestWinZarvStartup::storedFormats_data()
{
    QTest::addColumn<QString>("picType");
    QTest::addColumn<QString>("soundType");
    // The numbers of the menu entries that must be ticked: pictures are 0 bmp, 1 gif, 2 ppm, 3
    // png; sounds are 0 wav, 1 au, 2 voc.
    QTest::addColumn<int>("picture");
    QTest::addColumn<int>("sound");
    QTest::addColumn<QString>("engineType");
    QTest::addColumn<QString>("play"); // the Play command
    QTest::addColumn<int>("engine");   // 0 vanilla, 1 port

    const QString chocolate = QStringLiteral("/usr/games/chocolate-doom -iwad %DOOM% -file %WAD%");
    // The stored values are matched without regard to case. The stored engine also wins over the
    // Play command: this same command with no engine stored counts as vanilla, as the third row
    // shows, yet "port" gives 1 here.
    QTest::newRow("gif in lower case, au, port") << "gif"
                                                 << "au" << 1 << 1 << "port" << chocolate << 1;
    // The reverse of the row above: crispy-doom would count as a port by itself, but the stored
    // VANILLA gives 0.
    QTest::newRow("Ppm, VOC, VANILLA") << "Ppm"
                                       << "VOC" << 2 << 2 << "VANILLA"
                                       << "crispy-doom -iwad %DOOM% -file %WAD%" << 0;
    // No engine chosen: the engine of the Play command.
    QTest::newRow("png, wav, no engine, chocolate-doom -file")
        << "png"
        << "wav" << 3 << 0 << "" << chocolate << 0;
    // A port's name is enough, even with a path in front and the plain -file option.
    QTest::newRow("no engine, a port") << "bmp"
                                       << "wav" << 0 << 0 << ""
                                       << "/usr/games/dsda-doom -iwad %DOOM% -file %WAD%" << 1;
    // The option decides for chocolate-doom: with -merge it counts as a port, with -file as
    // vanilla.
    QTest::newRow("no engine, chocolate-doom -merge")
        << "bmp"
        << "wav" << 0 << 0 << ""
        << "chocolate-doom -iwad %DOOM% -merge %WAD%" << 1;
    // An unknown stored value is not an error. Each of the three falls back to entry 0, and a Play
    // command with an unknown program does not make it a port.
    QTest::newRow("unknown values keep Bitmap, Wave and the vanilla engine")
        << "jpg"
        << "mp3" << 0 << 0 << "zdoom"
        << "my-engine -iwad %DOOM% -file %WAD%" << 0;
}

void TestWinZarvStartup::storedFormats()
{
    QFETCH(QString, picType);
    QFETCH(QString, soundType);
    QFETCH(int, picture);
    QFETCH(int, sound);
    QFETCH(QString, engineType);
    QFETCH(QString, play);
    QFETCH(int, engine);

    WinZarvFixture f;
    f.storeUsualSettings();
    // Stored after storeUsualSettings(), so that the row's values replace any that it may have
    // set, and before startWindow(), which reads them.
    f.store(QStringLiteral("Settings"), QStringLiteral("PicType"), picType);
    f.store(QStringLiteral("Settings"), QStringLiteral("SoundType"), soundType);
    f.store(QStringLiteral("Settings"), QStringLiteral("Engine"), engineType);
    f.store(QStringLiteral("Extern"), QStringLiteral("Play"), play);
    f.startWindow();
    // These loops check the ticked entry and the unticked ones together, so two ticks in one group
    // fail as well as none.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(f.find<QAction>(QStringLiteral("M_Engine(%1)").arg(i))->isChecked(), i == engine);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(f.find<QAction>(QStringLiteral("M_Picture(%1)").arg(i))->isChecked(),
                 i == picture);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(f.find<QAction>(QStringLiteral("M_Sound(%1)").arg(i))->isChecked(), i == sound);
    // Indexed by the numbers of the menu entries, so the order here must stay that of M_Picture(0)
    // to (3) and M_Sound(0) to (2).
    const char* pictureOptions[] = {"-bmp", "-gif", "-ppm", "-png"};
    const char* soundOptions[] = {"-wav", "-au", "-voc"};
    // The data lock is ticked after start-up and is cleared before the first run.
    f.unlock(QStringLiteral("LockData"));
    f.pick(QStringLiteral("M_OldTex"));
    // lastCommand() is read only after the run has ended, so that the next pick starts from an
    // idle window.
    QVERIFY(f.waitForIdle());
    // For the row "Ppm, VOC, VANILLA" the command must contain " -ppm -voc ". The blanks around
    // the pair keep a longer option from matching by accident.
    QVERIFY(f.window->lastCommand().contains(QStringLiteral(" %1 %2 ").arg(
        QLatin1String(pictureOptions[picture]), QLatin1String(soundOptions[sound]))));
    // The vanilla engine is the tool's default: only the port is named.
    QCOMPARE(f.window->lastCommand().contains(QStringLiteral(" -engine port  -dir ")), engine == 1);
    // Holds for the port rows too: the word must not turn up in any command.
    QVERIFY(!f.window->lastCommand().contains(QStringLiteral("vanilla")));
    // Just the rows without a stored engine can follow the Play command; with one stored, a
    // changed command would make no difference. The replacement is chosen to give the other
    // engine: a row with 1 gets chocolate-doom -file, which counts as vanilla, a row with 0 gets
    // crispy-doom, a port.
    if (engineType.isEmpty()) {
        // The Play command changed in the settings file: the next run
        // follows it.
        f.store(QStringLiteral("Extern"), QStringLiteral("Play"),
                engine == 1 ? QStringLiteral("chocolate-doom -iwad %DOOM% -file %WAD%")
                            : QStringLiteral("crispy-doom -iwad %DOOM% -file %WAD%"));
        // No restart in between: the engine is worked out again for this run, so the expected
        // result is the opposite of the one above.
        f.pick(QStringLiteral("M_OldTex"));
        QVERIFY(f.waitForIdle());
        QCOMPARE(f.window->lastCommand().contains(QStringLiteral(" -engine port  -dir ")),
                 engine == 0);
        // Puts the row's own command back, so that the menu check below begins from the state the
        // row describes.
        f.store(QStringLiteral("Extern"), QStringLiteral("Play"), play);
    }

    // The other engine, picked from the menu, goes to the next run and is kept.
    f.pick(QStringLiteral("M_Engine(%1)").arg(1 - engine));
    // With two engines, 1 - engine is the other one: a row with 1 picks M_Engine(0), which stores
    // VANILLA and drops the -engine option. The old entry must lose its tick.
    QCOMPARE(f.find<QAction>(QStringLiteral("M_Engine(%1)").arg(engine))->isChecked(), false);
    QCOMPARE(f.stored(QStringLiteral("Settings"), QStringLiteral("Engine")),
             engine == 1 ? QStringLiteral("VANILLA") : QStringLiteral("PORT"));
    f.pick(QStringLiteral("M_OldTex"));
    QVERIFY(f.waitForIdle());
    // The last run must follow the menu, whatever the Play command says, since an engine is stored
    // from now on.
    QCOMPARE(f.window->lastCommand().contains(QStringLiteral(" -engine port  -dir ")), engine == 0);
}

// The PNG box over Extract Entries is Options, PNG in one click: ticked, the
// runs extract PNG files and the choice is kept; cleared, bitmaps. The menu
// and the box show one choice.
void TestWinZarvStartup::pngBoxIsThePictureOption()
{
    WinZarvFixture f;
    f.storeUsualSettings();
    f.startWindow();
    auto* png = f.find<QCheckBox>(QStringLiteral("PicPng"));
    QVERIFY(!png->isChecked());
    // Gives the command line of one finished run. If the window does not become idle the result is
    // empty, so the contains() checks on it fail instead of reading an old command.
    const auto run = [&f] {
        f.pick(QStringLiteral("M_OldTex"));
        return f.waitForIdle() ? f.window->lastCommand() : QString();
    };
    f.unlock(QStringLiteral("LockData"));
    person::ClickButton(png);
    // The click has to reach three places: the menu entry, the settings file and the next command
    // line.
    QVERIFY(f.find<QAction>(QStringLiteral("M_Picture(3)"))->isChecked());
    QCOMPARE(f.stored(QStringLiteral("Settings"), QStringLiteral("PicType")),
             QStringLiteral("PNG"));
    QVERIFY(run().contains(QStringLiteral(" -png -wav ")));
    // Clearing the box picks bitmap, entry 0.
    person::ClickButton(png);
    QVERIFY(f.find<QAction>(QStringLiteral("M_Picture(0)"))->isChecked());
    QVERIFY(run().contains(QStringLiteral(" -bmp -wav ")));
    // The other direction: a pick in the menu moves the box.
    f.pick(QStringLiteral("M_Picture(3)"));
    QVERIFY(png->isChecked());
    f.pick(QStringLiteral("M_Picture(1)"));
    QVERIFY(!png->isChecked());
    // Leaving PNG through the menu clears the box, and that must not count as the user clearing
    // it: the command has -gif, not the -bmp that a click on the box would give.
    QVERIFY(run().contains(QStringLiteral(" -gif -wav ")));
}

void TestWinZarvStartup::storedTargetSurvivesRestart()
{
    WinZarvFixture f;
    f.storeUsualSettings();
    const QString target = f.path(QStringLiteral("wads/NEW.WAD"));
    f.store(QStringLiteral("Settings"), QStringLiteral("Target"), target);
    // The second round starts from the file that the first close left, so a target lost or altered
    // at shut-down shows up there at the latest.
    for (int start = 0; start < 2; ++start) {
        f.startWindow();
        QCOMPARE(f.find<CaptionLabel>(QStringLiteral("ZvnTWad"))->caption(), target);
        QCOMPARE(f.settings().TargetWad(), target);
        f.window->close();
        f.window.reset();
        QCOMPARE(f.stored(QStringLiteral("Settings"), QStringLiteral("Target")), target);
    }
}

// The locks are the guard: clearing one is for this run only.
void TestWinZarvStartup::clearedLocksAreTickedAtTheNextStart()
{
    WinZarvFixture f;
    f.storeUsualSettings();
    // The first round clears both locks and closes; the second must find them ticked again, which
    // proves that the cleared state was not kept.
    for (int start = 0; start < 2; ++start) {
        f.startWindow();
        f.window->show();
        // The simulated mouse clicks go to a real, visible window, so the test waits until it is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        for (const char* name : {"LockDoom", "LockData"}) {
            auto* lock = f.find<QCheckBox>(QLatin1String(name));
            QVERIFY2(lock->isChecked(), name);
            // Clicks near the left edge at half height, on the tick box itself. The middle of a
            // wide check box can lie outside the part that reacts to clicks.
            QTest::mouseClick(lock, Qt::LeftButton, {}, QPoint(8, lock->height() / 2));
            QVERIFY2(!lock->isChecked(), name);
        }
        // Both buttons are disabled while the locks are ticked, as
        // emptySettingsGiveTheInitialState() shows, and must be usable now that the two are
        // cleared.
        QVERIFY(f.find<QAbstractButton>(QStringLiteral("CmdExtract"))->isEnabled());
        QVERIFY(f.find<QAbstractButton>(QStringLiteral("Cmd(0)"))->isEnabled());
        f.window->close();
        f.window.reset();
    }
}

void TestWinZarvStartup::gameDetection_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("caption");
    // The file name expected as the game WAD, spelled as on disk. Empty means that no game may be
    // found, and the test then takes its other branch.
    QTest::addColumn<QString>("mainWad");

    // DOOM2.WAD is created first, so the result depends on the program's order of preference and
    // not on the order of creation.
    QTest::newRow("DOOM and DOOM2: DOOM")
        << QStringList{"DOOM2.WAD", "DOOM.WAD"} << "DOOM directory"
        << "DOOM.WAD";
    // DOOM1.WAD does not count as a game, although HERETIC1 in the last row does.
    QTest::newRow("DOOM1 only") << QStringList{"DOOM1.WAD"} << "No Doom files"
                                << "";
    // The search ignores case, but the path it returns keeps the spelling of the file.
    QTest::newRow("heretic in lower case") << QStringList{"heretic.wad"} << "HERETIC directory"
                                           << "heretic.wad";
    QTest::newRow("HERETIC1 before nothing")
        << QStringList{"Heretic1.Wad", "x.wad"} << "HERETIC1 directory"
        << "Heretic1.Wad";
}

void TestWinZarvStartup::gameDetection()
{
    QFETCH(QStringList, files);
    QFETCH(QString, caption);
    QFETCH(QString, mainWad);

    WinZarvFixture f;
    f.storeUsualSettings();
    const QString game = f.path(QStringLiteral("othergame"));
    for (const QString& file : files)
        QVERIFY(writeFile(QDir(game).filePath(file), "IWAD"));
    f.startWindow();
    // Queued before the menu pick, because the pick opens the chooser and needs its result at
    // once.
    f.chooser.queueResult(game);
    f.pick(QStringLiteral("M_SetDoom"));
    // The caption shows the chosen directory even when no game was found in it; the panel and the
    // DoomBad label tell the outcome.
    QCOMPARE(f.find<CaptionLabel>(QStringLiteral("ZvnDoom"))->caption(), game);
    QCOMPARE(f.find<Panel3D>(QStringLiteral("Panel(0)"))->caption(), caption);
    QCOMPARE(f.find<QLabel>(QStringLiteral("DoomBad"))->isHidden(), !mainWad.isEmpty());
    if (mainWad.isEmpty()) {
        // A failed detection keeps the game WAD found before, and the stored directory.
        QCOMPARE(QFileInfo(f.settings().MainWad()).fileName(), QStringLiteral("DOOM2.WAD"));
        QCOMPARE(f.stored(QStringLiteral("Directory"), QStringLiteral("Doom")), f.gameDirectory());
    } else {
        // On success both the WAD in use and the stored directory move to the new place.
        QCOMPARE(f.settings().MainWad(), QDir(game).filePath(mainWad));
        QCOMPARE(f.stored(QStringLiteral("Directory"), QStringLiteral("Doom")), game);
    }
}

void TestWinZarvStartup::storedGameDirectoryWinsOverDoomWadDir()
{
    WinZarvFixture f;
    f.storeUsualSettings();
    const QString other = f.path(QStringLiteral("heretic"));
    // The other directory holds a valid game as well, so the stored one has to win by precedence
    // and not because the other fails.
    QVERIFY(writeFile(QDir(other).filePath(QStringLiteral("HERETIC.WAD")), "IWAD"));
    qputenv("DOOMWADDIR", other.toLocal8Bit());
    f.startWindow();
    // Unset before the checks: a failing QCOMPARE returns at once and would leave the variable set
    // for the tests that follow.
    qunsetenv("DOOMWADDIR");
    QCOMPARE(f.find<CaptionLabel>(QStringLiteral("ZvnDoom"))->caption(), f.gameDirectory());
    QCOMPARE(f.find<Panel3D>(QStringLiteral("Panel(0)"))->caption(),
             QStringLiteral("DOOM2 directory"));
}

void TestWinZarvStartup::doomWadDirAloneIsUsedButNotStored()
{
    WinZarvFixture f;
    // Warned=ok keeps the About box away, so no answerer is needed. The game directory is left
    // unset on purpose, leaving the variable as its source.
    f.store(QStringLiteral("Settings"), QStringLiteral("Warned"), QStringLiteral("ok"));
    qputenv("DOOMWADDIR", f.gameDirectory().toLocal8Bit());
    f.startWindow();
    qunsetenv("DOOMWADDIR");
    QCOMPARE(f.find<CaptionLabel>(QStringLiteral("ZvnDoom"))->caption(), f.gameDirectory());
    QCOMPARE(f.find<Panel3D>(QStringLiteral("Panel(0)"))->caption(),
             QStringLiteral("DOOM2 directory"));
    QVERIFY(f.find<QLabel>(QStringLiteral("DoomBad"))->isHidden());
    // A directory taken from the environment stays out of the file; otherwise it would win over a
    // later change of the variable.
    QCOMPARE(f.stored(QStringLiteral("Directory"), QStringLiteral("Doom")), QString());
}

// The source list shows the game directory's WADs unless a directory of the
// user's own is stored; a click on the game WAD makes it the source.
void TestWinZarvStartup::sourceListOpensOnTheGameWads_data()
{
    QTest::addColumn<bool>("doomWadDir");
    QTest::addColumn<bool>("storedGame");
    QTest::addColumn<bool>("storedWads");
    QTest::newRow("game from DOOMWADDIR") << true << false << false;
    QTest::newRow("stored game") << false << true << false;
    // Both sources of a game are present here, and the user's own directory must still come first.
    QTest::newRow("stored WAD directory wins") << true << true << true;
    QTest::newRow("no game: home") << false << false << false;
}

void TestWinZarvStartup::sourceListOpensOnTheGameWads()
{
    QFETCH(bool, doomWadDir);
    QFETCH(bool, storedGame);
    QFETCH(bool, storedWads);
    WinZarvFixture f;
    f.store(QStringLiteral("Settings"), QStringLiteral("Warned"), QStringLiteral("ok"));
    if (storedGame)
        f.store(QStringLiteral("Directory"), QStringLiteral("Doom"), f.gameDirectory());
    const QString wadsDir = f.path(QStringLiteral("mywads"));
    // Written in every row, so that the directory exists whether or not the row stores it.
    QVERIFY(writeFile(QDir(wadsDir).filePath(QStringLiteral("MINE.WAD")), "PWAD"));
    if (storedWads)
        f.store(QStringLiteral("Directory"), QStringLiteral("Wads"), wadsDir);
    if (doomWadDir)
        qputenv("DOOMWADDIR", f.gameDirectory().toLocal8Bit());
    f.startWindow();
    // Harmless in the rows that did not set the variable, and placed before the first check so
    // that it is always reached.
    qunsetenv("DOOMWADDIR");

    auto* wads = f.find<FileListBox>(QStringLiteral("ZvnSWad"));
    // The order of precedence: stored WAD directory, then game directory, then home. The third row
    // gives mywads although a game is known; the last has neither and gives the home directory.
    const QString expected = storedWads                 ? wadsDir
                             : doomWadDir || storedGame ? f.gameDirectory()
                                                        : QDir::homePath();
    QCOMPARE(f.find<DirListBox>(QStringLiteral("ZvnSDir"))->path(), expected);
    QCOMPARE(wads->path(), expected);
    // Only a directory the user chose is stored.
    QCOMPARE(f.stored(QStringLiteral("Directory"), QStringLiteral("Wads")),
             storedWads ? wadsDir : QString());
    // The rows that open on mywads or on the home directory are finished here; the click below
    // needs the game's own DOOM2.WAD in the list.
    if (expected != f.gameDirectory())
        return;
    // MatchFixedString compares the whole name without regard to case.
    const QList<QListWidgetItem*> games =
        wads->findItems(QStringLiteral("DOOM2.WAD"), Qt::MatchFixedString);
    QCOMPARE(games.size(), 1);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    // The click goes to the viewport, which receives the mouse events of an item view and in whose
    // coordinates visualItemRect() answers.
    QTest::mouseClick(wads->viewport(), Qt::LeftButton, {},
                      wads->visualItemRect(games.first()).center());
    QCOMPARE(f.window->sourceWad(), QDir(f.gameDirectory()).filePath(QStringLiteral("DOOM2.WAD")));
}

// A first start on a Debian system: Freedoom's freedoom2.wad in a game
// directory on DOOMWADPATH, no DOOM2.WAD and no setting. The game is found
// (and not stored); Merge PWAD and Restore IWAD refuse to rewrite the
// system's file and say how to make a copy of one's own. The system's file is
// a small IWAD the test puts under /usr/local/share, so that a broken refusal
// rewrites nothing the package manager installed.
void TestWinZarvStartup::freedoomOnDoomWadPathIsTheGame()
{
    // Declared before the fixture and so destroyed after it: the system directory outlives the
    // window that uses it.
    const SystemTestDirectory system;
    if (!system.isValid())
        QSKIP("no directory of the test's own can be made under /usr/local/share");
    const QString freedoom = system.filePath(QStringLiteral("freedoom2.wad"));
    // The length is given because the data contains zero bytes; without it the array would end
    // after "IWAD".
    const QByteArray iwad("IWAD\0\0\0\0\x0c\0\0\0", 12);
    QVERIFY(writeFile(freedoom, iwad));
    WinZarvFixture f;
    const QString game = f.path(QStringLiteral("share/doom"));
    QVERIFY(QDir().mkpath(game));
    // The game directory holds just a link. The program must use the link's path as the game WAD,
    // yet follow it to see that the real file lies under /usr.
    QVERIFY(QFile::link(freedoom, game + QStringLiteral("/freedoom2.wad")));
    QVERIFY(
        writeFile(game + QStringLiteral("/MINE.WAD"), QByteArray("PWAD\0\0\0\0\x0c\0\0\0", 12)));
    // The changed environment is handed to the window instead of being set for the process, so
    // nothing has to be undone afterwards.
    QProcessEnvironment environment = f.gameEnvironment();
    environment.remove(QStringLiteral("DOOMWADDIR"));
    // The first directory of the list has no game, so the search must go on past the colon to the
    // second.
    environment.insert(QStringLiteral("DOOMWADPATH"),
                       f.path(QStringLiteral("nothing")) + QLatin1Char(':') + game);
    AboutAnswerer about(QStringLiteral("Command3"));
    f.newServices();
    f.window = std::make_unique<WinZarv>(*f.services);
    // The window is built by hand here because the environment must be set between construction
    // and startUp(), which does the search.
    f.window->setEnvironment(environment);
    f.window->startUp();
    QVERIFY(about.came());

    QCOMPARE(f.find<Panel3D>(QStringLiteral("Panel(0)"))->caption(),
             QStringLiteral("DOOM2 directory"));
    QVERIFY(f.find<QLabel>(QStringLiteral("DoomBad"))->isHidden());
    QCOMPARE(f.find<CaptionLabel>(QStringLiteral("ZvnDoom"))->caption(), game);
    QCOMPARE(f.settings().MainWad(), game + QStringLiteral("/freedoom2.wad"));
    QCOMPARE(f.stored(QStringLiteral("Directory"), QStringLiteral("Doom")), QString());
    auto* wads = f.find<FileListBox>(QStringLiteral("ZvnSWad"));
    QCOMPARE(wads->path(), game);

    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    const QList<QListWidgetItem*> mine =
        wads->findItems(QStringLiteral("MINE.WAD"), Qt::MatchExactly);
    QCOMPARE(mine.size(), 1);
    person::ClickRow(wads, wads->indexFromItem(mine.first()));
    QCOMPARE(f.window->sourceWad(), game + QStringLiteral("/MINE.WAD"));
    // Clears the lock before the two buttons are clicked, so that the refusal comes from the
    // command and not from a disabled button.
    f.unlock(QStringLiteral("LockDoom"));
    const QFileInfo before(freedoom);
    for (const char* command : {"Cmd(1)", "Cmd(0)"}) {
        // Emptied before each click, so that the single message counted below belongs to this
        // command.
        f.messages.clear();
        f.click(QLatin1String(command));
        QCOMPARE(f.messages.shown().size(), 1);
        const MessageRequest& box = f.messages.shown().first();
        QCOMPARE(box.title, QStringLiteral("Error"));
        QVERIFY2(box.text.contains(QStringLiteral("(under /usr)")), qPrintable(box.text));
        QVERIFY2(box.text.contains(QStringLiteral("Copy it into a game directory of your own")),
                 qPrintable(box.text));
        // The refusal comes instead of a run: no tool may have been started.
        QVERIFY(!f.window->zarvonRunning());
    }
    QCOMPARE(QFileInfo(freedoom).lastModified(), before.lastModified());
    // Read from the real file and not through the link: both commands must have left its bytes
    // alone.
    QCOMPARE(ReadTestFile(freedoom), iwad);
}

// Without XDG_DATA_DIRS the system's data directories are the XDG default,
// /usr/local/share and /usr/share: a first start finds the Freedoom that
// Debian's package installs in /usr/share/games/doom.
void TestWinZarvStartup::systemDataDirectoriesByDefault()
{
    const QString installed = QStringLiteral("/usr/share/games/doom");
    // The test depends on what the machine has installed; without a game there it is skipped, not
    // failed.
    if (!FindGameWad(installed).found())
        QSKIP("no game in /usr/share/games/doom");
    // The default puts /usr/local/share before /usr/share, so a game there would rightly be found
    // first and the expected directory would be wrong.
    if (FindGameWad(QStringLiteral("/usr/local/share/games/doom")).found())
        QSKIP("a game in /usr/local/share/games/doom comes first");
    WinZarvFixture f;
    QProcessEnvironment environment = f.gameEnvironment();
    // All three must go: any one of them left over could lead the search elsewhere.
    for (const char* name : {"XDG_DATA_DIRS", "DOOMWADDIR", "DOOMWADPATH"})
        environment.remove(QLatin1String(name));
    AboutAnswerer about(QStringLiteral("Command3"));
    f.newServices();
    f.window = std::make_unique<WinZarv>(*f.services);
    f.window->setEnvironment(environment);
    f.window->startUp();
    QVERIFY(about.came());
    QCOMPARE(f.find<CaptionLabel>(QStringLiteral("ZvnDoom"))->caption(), installed);
    // Asks FindGameWad() for the expected path, so the test holds for whichever game file is
    // installed there.
    QCOMPARE(f.settings().MainWad(), FindGameWad(installed).path);
}

void TestWinZarvStartup::storedColours()
{
    WinZarvFixture f;
    f.storeUsualSettings();
    // One case for each kind of input: 300 is above the range and becomes 255, "abc" is no number
    // and becomes 0, and " 7" has the leading blank that the program itself writes and is read as
    // 7.
    f.store(QStringLiteral("Transparent"), QStringLiteral("Red"), QStringLiteral(" 300"));
    f.store(QStringLiteral("Transparent"), QStringLiteral("Green"), QStringLiteral("abc"));
    f.store(QStringLiteral("Transparent"), QStringLiteral("Blue"), QStringLiteral(" 7"));
    f.startWindow();
    QCOMPARE(f.find<QLabel>(QStringLiteral("ColValue(0)"))->text(), QStringLiteral("255"));
    QCOMPARE(f.find<QLabel>(QStringLiteral("ColValue(1)"))->text(), QStringLiteral("0"));
    QCOMPARE(f.find<QLabel>(QStringLiteral("ColValue(2)"))->text(), QStringLiteral("7"));
    QCOMPARE(f.find<QLabel>(QStringLiteral("ColView"))->palette().color(QPalette::Window),
             QColor(255, 0, 7));
    f.unlock(QStringLiteral("LockData"));
    f.pick(QStringLiteral("M_OldPatch"));
    QVERIFY(f.waitForIdle());
    // The cleaned values go to the command line, not the stored text: 255 0 7, in the order red,
    // green, blue.
    QVERIFY(f.window->lastCommand().contains(QStringLiteral(" -rgb 255 0 7  -dir ")));

    f.click(QStringLiteral("CmdColDf"));
    QCOMPARE(f.find<QLabel>(QStringLiteral("ColView"))->palette().color(QPalette::Window),
             QColor(0, 255, 255));
}

// Start-up takes what the settings hold and writes none of it back, and
// shut-down stores only a colour the user changed: the file keeps its bytes
// (a lower-case "gif", a colour without its blank) and its time.
void TestWinZarvStartup::startAndCloseLeaveTheSettingsAsTheyWere()
{
    WinZarvFixture f;
    f.storeUsualSettings();
    // Creates the wads directory's file before the settings name that directory.
    QVERIFY(writeFile(f.path(QStringLiteral("wads/MINE.WAD")), "PWAD"));
    f.store(QStringLiteral("Directory"), QStringLiteral("Wads"), f.path(QStringLiteral("wads")));
    f.store(QStringLiteral("Settings"), QStringLiteral("Target"),
            f.path(QStringLiteral("wads/NEW.WAD")));
    f.store(QStringLiteral("Settings"), QStringLiteral("PicType"), QStringLiteral("gif"));
    f.store(QStringLiteral("Settings"), QStringLiteral("SoundType"), QStringLiteral("VOC"));
    f.store(QStringLiteral("Settings"), QStringLiteral("Engine"), QStringLiteral("PORT"));
    f.store(QStringLiteral("Transparent"), QStringLiteral("Red"), QStringLiteral(" 12"));
    f.store(QStringLiteral("Transparent"), QStringLiteral("Green"), QStringLiteral("34"));
    f.store(QStringLiteral("Transparent"), QStringLiteral("Blue"), QStringLiteral(" 56"));
    // Three days back, so that even a rewrite with the same bytes shows in the file's time.
    const QDateTime earlier = QDateTime::currentDateTime().addDays(-3);
    {
        // The block closes the file before it is read again. It is opened for reading and writing
        // so that its content is not truncated, and setFileTime() needs an open file.
        QFile file(f.settingsFile());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(earlier, QFileDevice::FileModificationTime));
    }
    // Taken after the last store(), since each of those changes the file.
    const QByteArray before = ReadTestFile(f.settingsFile());

    f.startWindow();
    // Shows that the values were really read: an untouched file would prove little if start-up had
    // ignored it.
    QVERIFY(f.find<QAction>(QStringLiteral("M_Picture(1)"))->isChecked());
    QCOMPARE(f.find<QLabel>(QStringLiteral("ColValue(1)"))->text(), QStringLiteral("34"));
    f.window->close();
    f.window.reset();
    QCOMPARE(ReadTestFile(f.settingsFile()), before);
    QCOMPARE(QFileInfo(f.settingsFile()).lastModified(), earlier);

    // A colour the user moved is the one line that changes.
    f.startWindow();
    f.find<QScrollBar>(QStringLiteral("ColScroll(2)"))->setValue(40);
    f.window->close();
    QByteArray expected = before;
    // Just the blue line differs. "Green=34" keeps its missing blank, which it would lose if the
    // three colours were written back together.
    expected.replace("Blue= 56", "Blue= 40");
    QCOMPARE(ReadTestFile(f.settingsFile()), expected);
}

void TestWinZarvStartup::secondInstanceDoesNotStoreTheColour()
{
    WinZarvFixture f;
    f.storeUsualSettings();
    f.startWindow();
    // Moves the first window out of the fixture, so that it stays alive while startWindow() makes
    // the second one.
    auto first = std::move(f.window);
    QVERIFY(!first->anotherInstanceRuns());
    f.startWindow();
    QVERIFY(f.window->anotherInstanceRuns());
    f.find<QScrollBar>(QStringLiteral("ColScroll(2)"))->setValue(12);
    f.window->close();
    // The second window's blue of 12 must leave no trace, not even an entry with the old value.
    QCOMPARE(f.stored(QStringLiteral("Transparent"), QStringLiteral("Blue")), QString());

    // f.window is the second window now, so the bar of the first is looked up directly.
    first->findChild<QScrollBar*>(QStringLiteral("ColScroll(0)"))->setValue(40);
    first->close();
    QVERIFY(ReadTestFile(f.settingsFile()).contains("Red= 40\r\n"));
    // The first window stores its own blue, the default 255, beside the red that was moved. The 12
    // set in the second window did not reach it.
    QVERIFY(ReadTestFile(f.settingsFile()).contains("Blue= 255\r\n"));
}

void TestWinZarvStartup::unwritableSettingsAreReportedOnce()
{
    WinZarvFixture f;
    // A settings file nobody may create: /proc takes no new files.
    AboutAnswerer about(QStringLiteral("Command3"));
    f.startWindow(QStringLiteral("/proc/winzarv-test.ini"));
    // With no settings to read, Warned is empty and the box comes up as at a first start.
    QVERIFY(about.came());
    // Counted after start-up and again at the end: the menu pick and the close would store
    // something too, but must not add a second message.
    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.shown().first().title, QStringLiteral("Error"));
    QVERIFY(f.messages.shown().first().text.startsWith(
        QStringLiteral("The settings cannot be stored.")));
    f.pick(QStringLiteral("M_Picture(1)"));
    f.window->close();
    QCOMPARE(f.messages.shown().size(), 1);
    // The choice holds for the running program although it could not be stored. The window is
    // closed but not destroyed, so its menu can still be asked.
    QVERIFY(f.find<QAction>(QStringLiteral("M_Picture(1)"))->isChecked());
}

// Makes the application object and runs the slots in the order of their declaration. The .moc file
// must be included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(TestWinZarvStartup)
#include "tst_WinZarvStartup.moc"
