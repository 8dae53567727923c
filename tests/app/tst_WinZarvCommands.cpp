// The checks and confirmations of the main window's commands, the Select
// and Options menus, the locks, the Files menu and path labels, the Edit
// menu, and the Help menu.

#include "app/Panel3D.h"
#include "editors/EditorWindow.h"
#include "editors/section/SectionEditor.h"
#include "platform/ExtractionMark.h"
#include "platform/ui/CaptionLabel.h"
#include "shared/ui/FileListBox.h"
#include "WinZarvFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <unistd.h>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// Runs the main window's commands against prepared sets of files and checks which message boxes
// appear, whether the tool starts, and which files and settings are left. This fixture triggers a
// command by its object name and lists the boxes as plain text, so most tests are tables of a
// command with its expected boxes. Answers for boxes and choosers are queued before the command,
// because the command asks for them while it runs. A second helper takes the place of the editors
// and records what the window hands over. Tests build their own fixture, so they share no files or
// settings with each other.
class CommandFixture : public WadsFixture
{
public:
    using WadsFixture::WadsFixture;

    // Names that begin with M_ are menu items and are picked; others are buttons and are clicked.
    // One data table can therefore mix both, such as CmdBuild and M_BuildP.
    void run(const QString& command)
    {
        if (command.startsWith(QLatin1String("M_")))
            pick(command);
        else
            click(command);
    }
    // Gives each box as its title, a colon and its text, in the order shown, for example "Error:
    // No target WAD". A comparison with a list then checks number, order and wording in one step.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const MessageRequest& request : messages.shown())
            texts.append(request.title + QStringLiteral(": ") + request.text);
        return texts;
    }
};

// An editor that records what it was handed and closes itself at once.
class StandInEditor : public EditorWindow
{
public:
    // Belongs to the test and not to the editor, because the editor is gone again by the time the
    // test looks at the result.
    struct Record
    {
        EditorContext context;
        bool mainWindowHidden = false;
    };

    StandInEditor(Record& record, const EditorContext& context, QWidget* mainWindow)
        : m_record(record), m_context(context), m_mainWindow(mainWindow)
    {
        // Filled in by the constructor, so the context is recorded even if the editor is never
        // shown.
        m_record.context = context;
    }

    const EditorContext& context() const override { return m_context; }

protected:
    // The main window's state has to be read here, while the editor is up, since it is shown again
    // once the editor closes. Closing is put off with a zero timer so that it happens in the
    // dialog's own event loop, after the show event is finished.
    void showEvent(QShowEvent* event) override
    {
        EditorWindow::showEvent(event);
        m_record.mainWindowHidden = m_mainWindow->isHidden();
        QTimer::singleShot(0, this, &QDialog::accept);
    }

private:
    // A reference to the test's record, which must therefore outlive the editor.
    Record& m_record;
    const EditorContext m_context;
    // Not owned: the fixture holds the main window, and this pointer only serves to ask whether it
    // is hidden.
    QWidget* m_mainWindow;
};

} // namespace

// The slots ending in _data fill the tables for the slots of the same name. A row that fails does
// not stop the rows after it.
class TestWinZarvCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checks_data();
    void checks();
    void buildRefusesEmptyTarget_data();
    void buildRefusesEmptyTarget();
    void refusalsComeFirst_data();
    void refusalsComeFirst();
    void gameWadIsNoTarget_data();
    void gameWadIsNoTarget();
    void inPlaceOverItsOwnSource_data();
    void inPlaceOverItsOwnSource();
    void dataDirectoryNeeded_data();
    void dataDirectoryNeeded();
    void selection_data();
    void selection();
    void formats();
    void locks();
    void buttonsAreTheirItems();
    void filesMenuAndPathLabels();
    void sourceList();
    void editMenu_data();
    void editMenu();
    void editNamesTheDirectiveFileAsOnDisk();
    void editNeedsDataAndDirective();
    void unfinishedExtractionRefused_data();
    void unfinishedExtractionRefused();
    void realEditors_data();
    void realEditors();
    void help();
    void authorBox();
};

// One row for each case of a command: the files present, the answers given, the boxes expected,
// whether the tool runs, and the files left. The sets of files are bits, so Source | Target means
// that those two exist and the directive does not.
void TestWinZarvCommands::checks_data()
{
    QTest::addColumn<int>("present");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<MessageAnswer>>("answers");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<int>("left"); // the files still there afterwards

    const int all = Source | Target | Directive;
    const QString deleting = QStringLiteral("Warning: Deleting Old Pwad");
    const QString oldDirective =
        QStringLiteral("Warning: Old Wad creation directive will be deleted");
    // The old target is there, so Build would have a question to ask, yet the missing directive
    // must be reported first. No answer is queued, as no question may come.
    QTest::newRow("Build, existing target, no directive: refuses before asking")
        << (Source | Target) << "CmdBuild" << QList<MessageAnswer>{}
        << QStringList{"Error: No Wad creation directive"} << false << (Source | Target);
    // After OK the old target is still expected, so the window must not delete it itself. The row
    // would fail with a window that clears the way before the tool has run.
    QTest::newRow("Build, OK runs and leaves the old target to the tool")
        << all << "CmdBuild" << QList<MessageAnswer>{MessageAnswer::Ok} << QStringList{deleting}
        << true << all;
    QTest::newRow("Build IWAD, Cancel keeps the target")
        << all << "M_BuildI" << QList<MessageAnswer>{MessageAnswer::Cancel} << QStringList{deleting}
        << false << all;
    QTest::newRow("Build, no target: no question")
        << (Source | Directive) << "M_BuildP" << QList<MessageAnswer>{} << QStringList{} << true
        << (Source | Directive);
    QTest::newRow("Check target, none")
        << (Source | Directive) << "M_Check2" << QList<MessageAnswer>{}
        << QStringList{"Error: No target WAD"} << false << (Source | Directive);
    QTest::newRow("Check source, none")
        << (Target | Directive) << "Cmd(6)" << QList<MessageAnswer>{}
        << QStringList{"Error: No Source WAD"} << false << (Target | Directive);
    // Taking Source out of the full set leaves Target and Directive, the same two that must still
    // be there afterwards.
    QTest::newRow("Extract, no source")
        << (all & ~Source) << "CmdExtract" << QList<MessageAnswer>{}
        << QStringList{"Error: No source WAD"} << false << (Target | Directive);
    QTest::newRow("Extract, Cancel keeps the directive")
        << all << "M_Extract" << QList<MessageAnswer>{MessageAnswer::Cancel}
        << QStringList{oldDirective} << false << all;
    QTest::newRow("Extract, OK runs and leaves the old directive to the tool")
        << all << "CmdExtract" << QList<MessageAnswer>{MessageAnswer::Ok}
        << QStringList{oldDirective} << true << all;
    // Source and target are both missing here, and only the source is reported: the checks stop at
    // the first failure. The cast makes the value an int like its column, since QtTest does not
    // accept a value of another type.
    QTest::newRow("Join, no source first")
        << int(Directive) << "CmdJoin" << QList<MessageAnswer>{}
        << QStringList{"Error: No source WAD"} << false << int(Directive);
    QTest::newRow("Join, no target")
        << (Source | Directive) << "M_Join" << QList<MessageAnswer>{}
        << QStringList{"Error: No target WAD"} << false << (Source | Directive);
    // These commands share one refusal, so their rows differ in the name alone. The name is
    // streamed as plain characters, which QtTest turns into the QString the column is declared
    // with.
    for (const char* command : {"Cmd(1)", "CmdApp", "Cmd(4)", "Cmd(5)", "M_NWT", "M_WT"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, no source").arg(QLatin1String(command))))
            << (Target | Directive) << command << QList<MessageAnswer>{}
            << QStringList{"Error: No source WAD"} << false << (Target | Directive);
    }
    QTest::newRow("Restore PWAD, no target")
        << (Source | Directive) << "Cmd(7)" << QList<MessageAnswer>{}
        << QStringList{"Error: No target WAD"} << false << (Source | Directive);
    // With none of the three files present the command still runs, as it needs neither a source, a
    // target nor a directive.
    QTest::newRow("Restore IWAD asks nothing")
        << 0 << "Cmd(0)" << QList<MessageAnswer>{} << QStringList{} << true << 0;
}

// Plays one row from start to end: prepare the files, queue the answers, run the command, then
// compare boxes, run and files.
void TestWinZarvCommands::checks()
{
    QFETCH(int, present);
    QFETCH(QString, command);
    QFETCH(QList<MessageAnswer>, answers);
    QFETCH(QStringList, shown);
    QFETCH(bool, runs);
    QFETCH(int, left);

    CommandFixture f(present);
    f.ownGameWad();
    // Started unlocked, because a locked command is disabled and would show neither a box nor a
    // run.
    f.startUnlocked();
    for (MessageAnswer answer : answers)
        f.messages.queueAnswer(answer);
    f.run(command);
    QCOMPARE(f.shownTexts(), shown);
    for (const MessageRequest& request : f.messages.shown()) {
        // A question about replacing a file must have Cancel as its default, so that a hasty Enter
        // keeps the file. Boxes with other titles are refusals and carry the stop icon.
        if (request.title == QLatin1String("Warning")) {
            QCOMPARE(request.icon, MessageIcon::Exclamation);
            QCOMPARE(request.buttons, MessageButtons::OkCancel);
            QCOMPARE(request.defaultAnswer, MessageAnswer::Cancel);
        } else {
            QCOMPARE(request.icon, MessageIcon::Stop);
        }
    }
    // Asked directly after the command, before the event loop can report the end of the run.
    // Waiting first would make a run that had started look like none.
    QCOMPARE(f.window->zarvonRunning(), runs);
    QVERIFY(f.waitForIdle());
    // The arguments file is written by the tool's run, so it exists exactly when the command got
    // as far as starting the tool.
    QCOMPARE(QFile::exists(f.path(QStringLiteral("args.txt"))), runs);
    // Each file is compared with its own bit. For a row that leaves Source | Target, the first two
    // must exist and the directive must not.
    QCOMPARE(QFile::exists(f.source()), bool(left & Source));
    QCOMPARE(QFile::exists(f.target()), bool(left & Target));
    QCOMPARE(QFile::exists(f.wadinfo()), bool(left & Directive));
}

// With no target WAD set, Build offers the chooser on a name beside the
// data directory: Cancel leaves everything as it was, without a word; the
// name chosen becomes the target, and the build goes on to it.
void TestWinZarvCommands::buildRefusesEmptyTarget_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("chosen");
    // Four commands, each once with a chosen name and once cancelled, make eight rows.
    for (const char* command : {"CmdBuild", "M_BuildP", "M_BuildI", "M_BuildC"})
        for (const bool chosen : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(
                QLatin1String(command),
                chosen ? QStringLiteral("chosen") : QStringLiteral("Cancel"))))
                << QString::fromLatin1(command) << chosen;
}

// The chooser must be opened exactly once, starting at the suggested name and offering WAD files.
// What differs between the two cases is whether the tool runs and what the target setting holds
// afterwards.
void TestWinZarvCommands::buildRefusesEmptyTarget()
{
    QFETCH(QString, command);
    QFETCH(bool, chosen);
    CommandFixture f(Source | Directive);
    f.startUnlocked();
    // Cleared after the start, so the command has to look at the current setting and not at one it
    // read when the window opened.
    f.settings().SetTargetWad(QString());
    const QString suggested = f.path(QStringLiteral("data.wad"));
    // Without a queued result the chooser counts as cancelled.
    if (chosen)
        f.chooser.queueResult(suggested);
    f.run(command);
    QCOMPARE(f.chooser.calls().size(), 1);
    QCOMPARE(f.chooser.calls().first().start, suggested);
    QCOMPARE(f.chooser.calls().first().pattern, QStringLiteral("*.wad"));
    QCOMPARE(f.shownTexts(), QStringList());
    QCOMPARE(f.window->zarvonRunning(), chosen);
    QCOMPARE(f.settings().TargetWad(), chosen ? suggested : QString());
    if (chosen) {
        // The target is the last word of the command line, so its end shows that the build uses
        // the name just chosen.
        QVERIFY(f.window->lastCommand().endsWith(suggested));
        QVERIFY(f.waitForIdle());
    }
}

// A refusal comes before the question that would replace a file: no
// question, the file kept, no run.
void TestWinZarvCommands::refusalsComeFirst_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("refusal");
    const QString running = QStringLiteral("Zarvon is already running.");
    for (const char* command : {"CmdBuild", "M_BuildI", "CmdExtract"}) {
        QTest::addRow("%s while the tool runs", command) << command << "running" << running;
        // DATA is a placeholder. The real path is known only once the fixture exists, so the test
        // puts it in when it compares the text.
        QTest::addRow("%s with the data directory gone", command)
            << command << "no data" << "The data directory DATA does not exist";
    }
    // A single row for Build, which needs the game's WAD. With two rows for each of the three
    // commands above, the table has seven.
    QTest::newRow("Build with no usable game directory")
        << "M_BuildP" << "no game" << "No registered DOOM or HERETIC wad";
}

void TestWinZarvCommands::refusalsComeFirst()
{
    QFETCH(QString, command);
    QFETCH(QString, state);
    QFETCH(QString, refusal);

    CommandFixture f;
    f.startUnlocked();
    // Both files are read before anything happens, so that a change of content is noticed later
    // and not just a missing file.
    const QByteArray target = ReadTestFile(f.target());
    const QByteArray wadinfo = ReadTestFile(f.wadinfo());
    if (state == QLatin1String("running")) {
        // Holding the tool keeps it running for as long as the test needs. Any command that starts
        // it would do; Cmd(2) needs no answer from the user.
        f.holdTool();
        f.click(QStringLiteral("Cmd(2)"));
        QVERIFY(f.window->zarvonRunning());
    } else if (state == QLatin1String("no game")) {
        // The directory exists, so the window takes it, but it holds no game WAD. That leaves the
        // window with a directory it cannot use.
        QDir().mkpath(f.path(QStringLiteral("nogame")));
        f.chooser.queueResult(f.path(QStringLiteral("nogame")));
        f.pick(QStringLiteral("M_SetDoom"));
    } else {
        // Moved away while the window runs: the user's files go with it.
        QVERIFY(QDir().rename(f.dataDirectory(), f.path(QStringLiteral("moved"))));
    }
    // Taken after the state is set up, because in the "running" case Cmd(2) has just made a
    // command line of its own. The refused command must leave it as it is.
    const QString lastCommand = f.window->lastCommand();
    // The OK is a trap: if the window asked its question after all, it would be answered at once,
    // the command would go on, and the checks on boxes and files would fail.
    f.messages.queueAnswer(MessageAnswer::Ok);
    f.run(command);
    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.shown().first().title, QStringLiteral("Error"));
    // Only the start of the text is compared, so the message may go on with advice.
    QVERIFY2(f.messages.shown().first().text.startsWith(
                 QString(refusal).replace(QStringLiteral("DATA"), f.dataDirectory())),
             qPrintable(f.messages.shown().first().text));
    QCOMPARE(f.window->lastCommand(), lastCommand);
    // The held tool has to be let go first, or the wait for it to finish would run into its time
    // limit.
    f.releaseTool();
    QVERIFY(f.waitForIdle());
    QCOMPARE(ReadTestFile(f.target()), target);
    // In the "no data" case the directive was moved away together with its directory, so there is
    // nothing to read at the old path.
    if (state != QLatin1String("no data"))
        QCOMPARE(ReadTestFile(f.wadinfo()), wadinfo);
}

// The game's own WAD as the target of a build, however it is named: refused
// before any question, no run, the game WAD as it was.
void TestWinZarvCommands::gameWadIsNoTarget_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target"); // relative to the fixture's root, or absolute
    // Several ways to name the game's WAD: exactly, in other letter case, by a detour through
    // "..", by a symbolic link, by a hard link, and by an absolute path outside the fixture.
    // Comparing the path strings would miss most of them.
    const QStringList names{"game/DOOM2.WAD", "game/doom2.wad", "wads/../game/Doom2.Wad",
                            "wads/LINK.WAD", "wads/HARD.WAD",
                            QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad")};
    for (const char* command : {"CmdBuild", "M_BuildP", "M_BuildI"}) {
        for (const QString& name : names)
            QTest::addRow("%s %s", command, qPrintable(name)) << command << name;
    }
}

// Sets the given name as the target and expects one error box and no run. The target is stored
// before the window starts, as if it had been left there by an earlier session.
void TestWinZarvCommands::gameWadIsNoTarget()
{
    QFETCH(QString, command);
    QFETCH(QString, target);

    CommandFixture f;
    const QString gameWad = QDir(f.gameDirectory()).filePath(QStringLiteral("DOOM2.WAD"));
    QVERIFY(QFile::link(gameWad, f.path(QStringLiteral("wads/LINK.WAD"))));
    // The DOOM2.WAD in the game directory is itself a link. The resolved path leads to the real
    // file, which a hard link has to be made from.
    const QString freedoom = QFileInfo(gameWad).canonicalFilePath();
    // The hard link is made only for the row that uses it. It cannot be made across file systems,
    // and then the row is skipped and not counted as failed.
    if (target == QLatin1String("wads/HARD.WAD") &&
        ::link(QFile::encodeName(freedoom).constData(),
               QFile::encodeName(f.path(target)).constData()) != 0)
        QSKIP("no hard link to the game WAD can be made here");
    // A name that starts with a slash is used as it stands; the others are taken as relative to
    // the fixture's root.
    const QString targetPath = target.startsWith(QLatin1Char('/')) ? target : f.path(target);
    f.store(QStringLiteral("Settings"), QStringLiteral("Target"), targetPath);
    const QFileInfo before(freedoom);
    f.startUnlocked();
    // Queued so that a question asked by mistake would be answered with OK. The build would then
    // start and the checks below would notice it.
    f.messages.queueAnswer(MessageAnswer::Ok);
    f.run(command);
    QCOMPARE(f.messages.shown().size(), 1);
    const MessageRequest& box = f.messages.shown().first();
    QCOMPARE(box.title, QStringLiteral("Error"));
    QCOMPARE(box.icon, MessageIcon::Stop);
    QVERIFY2(box.text.contains(QStringLiteral("game's own WAD")), qPrintable(box.text));
    QVERIFY(!f.window->zarvonRunning());
    QVERIFY(!QFile::exists(f.path(QStringLiteral("args.txt"))));
    // The entry in the game directory must still be a link. A build that had replaced it would
    // leave an ordinary file in its place.
    QVERIFY(QFileInfo(gameWad).isSymLink());
    const QFileInfo after(freedoom);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.lastModified(), before.lastModified());
}

// In-place operations whose source is the file they write.
void TestWinZarvCommands::inPlaceOverItsOwnSource_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("source"); // the name picked in the source list
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("refusal");
    // The target differs from the picked source only in letter case. It still counts as the same
    // WAD, so a plain comparison of the two names is not enough.
    QTest::newRow("Join, the target by another case")
        << "CmdJoin" << "SOURCE.WAD" << "wads/source.wad" << "cannot be joined to itself";
    QTest::newRow("Join, a link to the source")
        << "M_Join" << "SOURCE.WAD" << "wads/TOSOURCE.WAD" << "cannot be joined to itself";
    // For merging, the file written is the game's main WAD. The picked source is a link to it,
    // while the target WAD plays no part.
    QTest::newRow("Merge the main WAD into itself")
        << "Cmd(1)" << "LINK.WAD" << "wads/TARGET.WAD" << "cannot be merged into itself";
    QTest::newRow("Complete the main WAD from itself")
        << "CmdApp" << "LINK.WAD" << "wads/TARGET.WAD" << "cannot be completed from itself";
    QTest::newRow("Complete through the menu")
        << "M_App" << "LINK.WAD" << "wads/TARGET.WAD" << "cannot be completed from itself";
}

// Joining writes the target; merging and completing write the main WAD. Each is refused when the
// source turns out to be that very file under another name.
void TestWinZarvCommands::inPlaceOverItsOwnSource()
{
    QFETCH(QString, command);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, refusal);

    CommandFixture f;
    // Both links are made before the window starts, so they are in the source list when the test
    // picks from it.
    QVERIFY(QFile::link(QDir(f.gameDirectory()).filePath(QStringLiteral("DOOM2.WAD")),
                        f.path(QStringLiteral("wads/LINK.WAD"))));
    QVERIFY(QFile::link(f.source(), f.path(QStringLiteral("wads/TOSOURCE.WAD"))));
    f.store(QStringLiteral("Settings"), QStringLiteral("Target"), f.path(target));
    f.startUnlocked();
    f.pickSource(source);
    f.run(command);
    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.shown().first().title, QStringLiteral("Error"));
    QVERIFY2(f.messages.shown().first().text.contains(refusal),
             qPrintable(f.messages.shown().first().text));
    QVERIFY(!f.window->zarvonRunning());
    QVERIFY(!QFile::exists(f.path(QStringLiteral("args.txt"))));
}

// The operations that write into the data directory refuse to run without
// one (the tool would write into the program's run directory): an "Error"
// box names it, nothing runs and nothing is written.
void TestWinZarvCommands::dataDirectoryNeeded_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("stored"); // a data directory stored that no longer exists
    // Each command appears as a button and as its menu item or a sibling, once without a stored
    // directory and once with a stored one that is gone: sixteen rows in all.
    for (const char* command : {"CmdExtract", "M_Extract", "Cmd(3)", "M_OldPatch", "Cmd(2)",
                                "M_OldTex", "CmdBuild", "M_BuildI"}) {
        QTest::addRow("%s, none set", command) << command << false;
        QTest::addRow("%s, stored one gone", command) << command << true;
    }
}

void TestWinZarvCommands::dataDirectoryNeeded()
{
    QFETCH(QString, command);
    QFETCH(bool, stored);

    // Source and target are present, so that a missing WAD cannot be the reason for the refusal.
    CommandFixture f(Source | Target);
    // This path is never created. It stands for a directory that was there in an earlier session
    // and has vanished since.
    const QString gone = f.path(QStringLiteral("gone"));
    f.store(QStringLiteral("Directory"), QStringLiteral("Data"), stored ? gone : QString());
    f.startUnlocked();
    // The run directory is listed with its hidden files before the command and again afterwards.
    // Equal lists show that nothing was written there in place of the data directory.
    const QStringList runFiles = QDir(f.runDirectory()).entryList(QDir::AllEntries | QDir::Hidden);
    f.messages.queueAnswer(MessageAnswer::Ok);
    f.run(command);
    QCOMPARE(f.messages.shown().size(), 1);
    const MessageRequest& box = f.messages.shown().first();
    QCOMPARE(box.title, QStringLiteral("Error"));
    QVERIFY2(box.text.contains(QStringLiteral("data directory")), qPrintable(box.text));
    // The path can be named only if one was stored; without one, the message just speaks of the
    // data directory.
    if (stored)
        QVERIFY2(box.text.contains(gone), qPrintable(box.text));
    QVERIFY(!f.window->zarvonRunning());
    QVERIFY(!QFile::exists(f.path(QStringLiteral("args.txt"))));
    QCOMPARE(QDir(f.runDirectory()).entryList(QDir::AllEntries | QDir::Hidden), runFiles);
    QVERIFY(QFile::exists(f.target()));
}

// Each item of the Select menu stands for one bit, and item number i has the value 2 to the power
// of i. All eight together give 255.
void TestWinZarvCommands::selection_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("start") << QStringList{} << "-select 255" << QStringList{"-select", "255"};
    // Item 0 is worth 1 and item 6 is worth 64, so 255 - 1 - 64 = 190. Once single items have been
    // clicked the option has two spaces before the number, where the start, None and All have one.
    QTest::newRow("untick Levels and Patches") << QStringList{"M_Select(0)", "M_Select(6)"}
                                               << "-select  190" << QStringList{"-select", "190"};
    QStringList allEight;
    for (int i = 0; i < 8; ++i)
        allEight << QStringLiteral("M_Select(%1)").arg(i);
    // Clearing the items one by one ends at 0 like None does, but with the two spaces of the
    // single clicks.
    QTest::newRow("untick all eight") << allEight << "-select  0" << QStringList{"-select", "0"};
    QTest::newRow("None") << QStringList{"M_SelNone"} << "-select 0" << QStringList{"-select", "0"};
    // Sounds is item 2, so its value is 4.
    QTest::newRow("None, then Sounds")
        << QStringList{"M_SelNone", "M_Select(2)"} << "-select  4" << QStringList{"-select", "4"};
    QTest::newRow("None, then All")
        << QStringList{"M_SelNone", "M_SelAll"} << "-select 255" << QStringList{"-select", "255"};
}

void TestWinZarvCommands::selection()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, option);
    QFETCH(QStringList, words);

    CommandFixture f;
    f.startUnlocked();
    for (const QString& item : clicks)
        f.pick(item);
    f.click(QStringLiteral("Cmd(2)"));
    QVERIFY(f.waitForIdle());
    // The command line is compared as text, spaces included, while the arguments below are
    // compared as the tool received them. The double space must not turn into an empty argument.
    QVERIFY2(f.window->lastCommand().contains(QStringLiteral("-v3  ") + option +
                                              QStringLiteral(" -bmp")),
             qPrintable(f.window->lastCommand()));
    // The option and its number are the third and fourth argument, as counting starts at 0.
    QCOMPARE(f.recordedArguments().mid(2, 2), words);
}

// The picture and sound formats are two separate groups, each with exactly one item ticked. The
// choice is stored at once under its name and shows up in the next command line.
void TestWinZarvCommands::formats()
{
    CommandFixture f;
    f.startUnlocked();
    f.pick(QStringLiteral("M_Picture(2)"));
    f.pick(QStringLiteral("M_Sound(1)"));
    f.pick(QStringLiteral("M_Picture(2)")); // a second click keeps it ticked
    for (int i = 0; i < 3; ++i) {
        // Checks all three items of both groups, so an old tick that was not taken away is found
        // too.
        QCOMPARE(f.find<QAction>(QStringLiteral("M_Picture(%1)").arg(i))->isChecked(), i == 2);
        QCOMPARE(f.find<QAction>(QStringLiteral("M_Sound(%1)").arg(i))->isChecked(), i == 1);
    }
    QCOMPARE(f.stored(QStringLiteral("Settings"), QStringLiteral("PicType")),
             QStringLiteral("PPM"));
    QCOMPARE(f.stored(QStringLiteral("Settings"), QStringLiteral("SoundType")),
             QStringLiteral("AU"));
    f.click(QStringLiteral("Cmd(3)"));
    QVERIFY(f.waitForIdle());
    QVERIFY(f.window->lastCommand().contains(QStringLiteral(" -ppm -au -rgb ")));
}

// Each lock guards its own buttons together with their menu items, and shows its state in the
// colour of its panel's caption. The steps go through both locks set, one cleared, and then the
// other way round.
void TestWinZarvCommands::locks()
{
    CommandFixture f;
    f.startWindow();
    const QStringList doomGuarded{"Cmd(0)", "Cmd(1)", "M_RestoreI", "M_Merge"};
    const QStringList dataGuarded{"CmdExtract", "M_Extract", "Cmd(2)",
                                  "M_OldTex",   "Cmd(3)",    "M_OldPatch"};
    // Looks for an action first and then for a widget, so menu items and buttons can stand in the
    // same list.
    const auto enabled = [&f](const QString& name) {
        if (auto* action = f.window->findChild<QAction*>(name))
            return action->isEnabled();
        return f.find<QWidget>(name)->isEnabled();
    };
    for (const QString& name : doomGuarded + dataGuarded)
        QVERIFY2(!enabled(name), qPrintable(name));
    QCOMPARE(f.find<Panel3D>(QStringLiteral("Panel(0)"))->captionColor(), QColor(192, 192, 192));

    // The first click clears the lock. The commands of the other lock must stay disabled, which
    // shows that the two do not influence each other.
    f.click(QStringLiteral("LockDoom"));
    for (const QString& name : doomGuarded)
        QVERIFY2(enabled(name), qPrintable(name));
    for (const QString& name : dataGuarded)
        QVERIFY2(!enabled(name), qPrintable(name));
    QCOMPARE(f.find<Panel3D>(QStringLiteral("Panel(0)"))->captionColor(), QColor(128, 0, 0));
    QCOMPARE(f.find<Panel3D>(QStringLiteral("Panel(1)"))->captionColor(), QColor(192, 192, 192));

    // Clears the data lock and sets the Doom lock again, so both directions of the switch are
    // covered in one window.
    f.click(QStringLiteral("LockData"));
    f.click(QStringLiteral("LockDoom"));
    for (const QString& name : dataGuarded)
        QVERIFY2(enabled(name), qPrintable(name));
    for (const QString& name : doomGuarded)
        QVERIFY2(!enabled(name), qPrintable(name));
    QCOMPARE(f.find<Panel3D>(QStringLiteral("Panel(1)"))->captionColor(), QColor(128, 0, 0));
}

// Each command button triggers its menu item, that item alone, and is
// enabled as the item is.
void TestWinZarvCommands::buttonsAreTheirItems()
{
    CommandFixture f(0); // no source, target or directive: the runs are refused
    f.startUnlocked();
    const QList<std::pair<const char*, const char*>> pairs{
        {"Cmd(0)", "M_RestoreI"},    {"Cmd(1)", "M_Merge"},    {"Cmd(2)", "M_OldTex"},
        {"Cmd(3)", "M_OldPatch"},    {"Cmd(4)", "M_ListDir"},  {"Cmd(5)", "M_Unused"},
        {"Cmd(6)", "M_Check"},       {"Cmd(7)", "M_RestoreP"}, {"CmdBuild", "M_BuildP"},
        {"CmdExtract", "M_Extract"}, {"CmdJoin", "M_Join"},    {"CmdApp", "M_App"},
    };
    QList<QAction*> items;
    // Collects the window's commands by the M_ prefix, which leaves out actions that Qt or single
    // widgets may have added.
    for (QAction* item : f.window->findChildren<QAction*>()) {
        if (item->objectName().startsWith(QLatin1String("M_")))
            items << item;
    }
    for (const auto& [buttonName, itemName] : pairs) {
        auto* button = f.find<QPushButton>(QLatin1String(buttonName));
        auto* item = f.find<QAction>(QLatin1String(itemName));
        // New spies for each pair start their count at 0. They are held by pointer because a
        // QSignalSpy can be neither copied nor moved.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (QAction* other : items)
            spies.push_back(std::make_unique<QSignalSpy>(other, &QAction::triggered));
        f.click(QLatin1String(buttonName));
        // The spies are in the same order as the items, so the index joins them. The button's own
        // item must have fired once and the others not at all; for Cmd(6) that is M_Check alone.
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(spies[i]->count(), items[i] == item ? 1 : 0);
        // Only the item is switched, and the button has to follow. It is enabled again before the
        // next round, so the pairs do not disturb each other.
        item->setEnabled(false);
        QVERIFY2(!button->isEnabled(), buttonName);
        item->setEnabled(true);
        QVERIFY2(button->isEnabled(), buttonName);
    }
    // Cmd(0) can start the tool without any of these files, so a run is allowed to finish before
    // the fixture is taken down.
    QVERIFY(f.waitForIdle());
}

// The menu items and a double click on the path labels open the same choosers. Each chooser must
// start at the current value, and a new value has to reach the label, the stored settings and the
// window's state.
void TestWinZarvCommands::filesMenuAndPathLabels()
{
    CommandFixture f;
    f.startWindow();
    const QString newData = f.path(QStringLiteral("data2"));
    // Created first, as a directory that does not exist is turned down, which the second step
    // shows.
    QDir().mkpath(newData);

    f.chooser.queueResult(newData);
    QTest::mouseDClick(f.find<QWidget>(QStringLiteral("ZvnData")), Qt::LeftButton);
    QCOMPARE(f.chooser.calls().last().mode, ChooserMode::Directory);
    QCOMPARE(f.chooser.calls().last().start, f.dataDirectory());
    QCOMPARE(f.find<CaptionLabel>(QStringLiteral("ZvnData"))->caption(), newData);
    QCOMPARE(f.stored(QStringLiteral("Directory"), QStringLiteral("Data")), newData);

    // A directory that does not exist is not taken.
    f.chooser.queueResult(f.path(QStringLiteral("missing")));
    f.pick(QStringLiteral("M_SetData"));
    QCOMPARE(f.find<CaptionLabel>(QStringLiteral("ZvnData"))->caption(), newData);
    QCOMPARE(f.stored(QStringLiteral("Directory"), QStringLiteral("Data")), newData);
    // Checked in the state as well, because a refused path could leave the label right and still
    // be used by the next command.
    QCOMPARE(f.window->state().dataDir(), newData);

    const QString newTarget = f.path(QStringLiteral("wads/NEW.WAD"));
    f.chooser.queueResult(newTarget);
    f.pick(QStringLiteral("M_SetPwad"));
    QCOMPARE(f.chooser.calls().last().mode, ChooserMode::File);
    QCOMPARE(f.chooser.calls().last().start, f.target());
    QCOMPARE(f.chooser.calls().last().pattern, QStringLiteral("*.wad"));
    QCOMPARE(f.settings().TargetWad(), newTarget);
    QCOMPARE(f.stored(QStringLiteral("Settings"), QStringLiteral("Target")), newTarget);

    // No result is queued for the last two double clicks, so they count as cancelled. They only
    // show where the chooser starts.
    QTest::mouseDClick(f.find<QWidget>(QStringLiteral("ZvnDoom")), Qt::LeftButton);
    QCOMPARE(f.chooser.calls().last().start, f.gameDirectory());
    QTest::mouseDClick(f.find<QWidget>(QStringLiteral("ZvnTWad")), Qt::LeftButton);
    QCOMPARE(f.chooser.calls().last().start, newTarget);
    // One call for each step: the data directory twice, the target twice and the Doom directory
    // once.
    QCOMPARE(f.chooser.calls().size(), 5);
}

void TestWinZarvCommands::sourceList()
{
    CommandFixture f;
    writeFile(f.path(QStringLiteral("wads/lower.wad")), "PWAD");
    writeFile(f.path(QStringLiteral("wads/notes.txt")), "text");
    f.startWindow();
    auto* list = f.find<FileListBox>(QStringLiteral("ZvnSWad"));
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    // Letter case counts neither for the filter nor for the order: lower.wad is listed, and it
    // stands first because L comes before S. The text file is left out.
    QCOMPARE(names, (QStringList{"lower.wad", "SOURCE.WAD", "TARGET.WAD"}));

    // Delete asks through the file deletion question.
    list->setCurrentRow(0);
    // Row 0 is lower.wad. No answer is queued, so the question is not agreed to and the file must
    // still be there.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.shown().first().title, QStringLiteral("File Deletion"));
    QVERIFY(QFile::exists(f.path(QStringLiteral("wads/lower.wad"))));
}

// Five sections, each opened in three ways, make fifteen rows. The item numbers follow the menu,
// where the two texture lists are 3 and 8, and both work in the same directory.
void TestWinZarvCommands::editMenu_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("which");
    // The menu item, its button on the bar of editors, or its key (Ctrl+1
    // to Ctrl+9 in the menu's order).
    QTest::addColumn<QString>("how");

    const struct
    {
        const char* name;
        int item;
        const char* sub;
        const char* which;
    } rows[] = {{"Levels", 0, "levels", "0"},
                {"Texture1", 3, "textures", "1"},
                {"Sprites", 5, "sprites", "0"},
                {"Flats", 7, "flats", "0"},
                {"Texture2", 8, "textures", "2"}};
    for (const auto& row : rows)
        for (const char* how : {"menu", "bar", "key"})
            QTest::newRow(qPrintable(
                QStringLiteral("%1 %2").arg(QLatin1String(row.name), QLatin1String(how))))
                << row.item << row.sub << row.which << QString::fromLatin1(how);
}

void TestWinZarvCommands::editMenu()
{
    QFETCH(int, item);
    QFETCH(QString, sub);
    QFETCH(QString, which);
    QFETCH(QString, how);

    CommandFixture f;
    f.startWindow();
    f.window->show();
    StandInEditor::Record record;
    // Stays at -1 if the factory is never called, which differs from item 0, the levels.
    int made = -1;
    f.window->setEditorFactory(
        [&](int index, const EditorContext& context) -> std::unique_ptr<EditorWindow> {
            made = index;
            return std::make_unique<StandInEditor>(record, context, f.window.get());
        });
    if (how == QLatin1String("menu")) {
        f.pick(QStringLiteral("M_Edit(%1)").arg(item));
    } else if (how == QLatin1String("bar")) {
        auto* button = f.find<QToolButton>(QStringLiteral("EditBar(%1)").arg(item));
        // The keys count from 1 and the items from 0, so item 3 has to show (Ctrl+4).
        QVERIFY(button->toolTip().endsWith(QStringLiteral("(Ctrl+%1)").arg(item + 1)));
        person::ClickButton(button);
    } else {
        // A shortcut works only in the active window, so the window is activated before the key is
        // sent.
        QVERIFY(person::Activate(f.window.get()));
        person::Press(Qt::Key(Qt::Key_1 + item), Qt::ControlModifier);
    }
    // Each of the three ways returns only after the editor has closed again, so the record is
    // complete at this point.
    QCOMPARE(made, item);
    const QString work = QDir(f.dataDirectory()).filePath(sub);
    // The section's directory is made by the window when it is missing, so an editor can count on
    // it.
    QVERIFY(QFileInfo(work).isDir());
    QCOMPARE(record.context.sectionDirectory, work);
    QCOMPARE(record.context.dataDirectory, f.dataDirectory());
    QCOMPARE(record.context.directiveFile, f.wadinfo());
    // Only the second texture list gives 2. Sections without textures are handed 1, the same as
    // the first list.
    QCOMPARE(record.context.textureList, which == QLatin1String("2") ? 2 : 1);
    // The main window is hidden while the editor is open and must be back afterwards; the next
    // line checks the second half.
    QVERIFY(record.mainWindowHidden);
    QVERIFY(!f.window->isHidden());
}

// The directive is written here under its lower-case name, and the context must carry that name as
// found on the disk, not one put together by the window.
void TestWinZarvCommands::editNamesTheDirectiveFileAsOnDisk()
{
    // The tool writes "wadinfo.txt"; the editor's closing question names it so.
    CommandFixture f(Source | Target);
    const QString onDisk = QDir(f.dataDirectory()).filePath(QStringLiteral("wadinfo.txt"));
    writeFile(onDisk, "[levels]\r\n");
    f.startWindow();
    StandInEditor::Record record;
    f.window->setEditorFactory(
        [&](int, const EditorContext& context) -> std::unique_ptr<EditorWindow> {
            return std::make_unique<StandInEditor>(record, context, f.window.get());
        });
    f.pick(QStringLiteral("M_Edit(1)"));
    QCOMPARE(record.context.directiveFile, onDisk);
}

// Without a directive an editor has nothing to work on. The command does nothing, without a
// message, and must not leave an empty section directory behind.
void TestWinZarvCommands::editNeedsDataAndDirective()
{
    CommandFixture f(Source | Target);
    f.startWindow();
    int made = 0;
    // Counts the calls and makes no editor. The count has to stay at 0, so the null pointer is
    // never handed back.
    f.window->setEditorFactory([&made](int, const EditorContext&) -> std::unique_ptr<EditorWindow> {
        ++made;
        return nullptr;
    });
    f.pick(QStringLiteral("M_Edit(0)"));
    QCOMPARE(made, 0);
    QVERIFY(f.messages.shown().isEmpty());
    QVERIFY(!QFileInfo::exists(QDir(f.dataDirectory()).filePath(QStringLiteral("levels"))));
}

// A data directory an extraction into did not finish (the tool's mark
// still in it) is neither built nor edited; the message says how to recover.
void TestWinZarvCommands::unfinishedExtractionRefused_data()
{
    QTest::addColumn<QString>("command");
    // Two ways to build and two editors, as both would otherwise work on a half-written directory.
    for (const char* command : {"CmdBuild", "M_BuildI", "M_Edit(1)", "M_Edit(5)"})
        QTest::newRow(command) << command;
}

// Source, target and directive are all present, so only the mark can be the reason for the
// refusal.
void TestWinZarvCommands::unfinishedExtractionRefused()
{
    QFETCH(QString, command);
    CommandFixture f;
    QString error;
    // Set before the window starts, as it would be found after an extraction that was broken off
    // in an earlier session.
    QVERIFY(SetExtractionMark(f.dataDirectory(), f.source(), &error));
    f.startUnlocked();
    f.window->show();
    int made = 0;
    f.window->setEditorFactory([&made](int, const EditorContext&) -> std::unique_ptr<EditorWindow> {
        ++made;
        return nullptr;
    });
    f.run(command);
    QCOMPARE(f.messages.shown().size(), 1);
    const QString text = f.messages.shown().first().text;
    // The message must say what happened, what to do next and where the old directive was kept.
    // Only these phrases are fixed; the rest of the wording is free.
    QVERIFY2(text.contains(QLatin1String("did not finish")) &&
                 text.contains(QLatin1String("Extract the WAD again")) &&
                 text.contains(QLatin1String("wadinfo.bak")),
             qPrintable(text));
    QCOMPARE(made, 0);
    QVERIFY(!f.window->zarvonRunning());
    QVERIFY(!QFile::exists(f.path(QStringLiteral("args.txt"))));
}

// The rows name the menu items by their numbers, so their order here does not matter. Both texture
// lists open the same kind of window.
void TestWinZarvCommands::realEditors_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("name");
    QTest::newRow("Levels") << 0 << "EdtLevel";
    QTest::newRow("Lumps") << 1 << "EdtLump";
    QTest::newRow("Sounds") << 2 << "EdtSound";
    QTest::newRow("Graphics") << 4 << "EdtGraph";
    QTest::newRow("Sprites") << 5 << "EdtSprit";
    QTest::newRow("Flats") << 7 << "EdtFlat";
    QTest::newRow("Patches") << 6 << "EdtPatch";
    QTest::newRow("Texture1") << 3 << "EdtTextu";
    QTest::newRow("Texture2") << 8 << "EdtTextu";
}

// The Edit menu opens the project's editor windows, which load the section
// they are handed and close again without a question when nothing changed.
void TestWinZarvCommands::realEditors()
{
    QFETCH(int, item);
    QFETCH(QString, name);

    CommandFixture f;
    f.startWindow();
    f.window->show();
    QString opened;
    QString workDirectory;
    EditorContext context;
    QString episode;
    // Set up before the menu item is picked, because the pick does not return while the editor is
    // open. The timer fires inside the editor's own event loop.
    QTimer::singleShot(100, [&] {
        // If another window or none is on top, the name stays empty and the comparison after the
        // pick fails.
        auto* editor = dynamic_cast<EditorWindow*>(QApplication::activeModalWidget());
        if (!editor)
            return;
        opened = editor->objectName();
        // Copied, since the editor and its context are gone once the menu command returns.
        context = editor->context();
        workDirectory = context.sectionDirectory;
        // Only some editors have this label, so it is looked up and left empty where it is
        // missing.
        if (auto* label = editor->findChild<QLabel*>(QStringLiteral("Episode")))
            episode = label->text();
        editor->close();
    });
    f.pick(QStringLiteral("M_Edit(%1)").arg(item));
    // Reached only after the editor has closed. A question about unsaved changes would have kept
    // it open, so coming this far shows that loading alone changes nothing.
    QCOMPARE(opened, name);
    QVERIFY(workDirectory.startsWith(f.dataDirectory() + QLatin1Char('/')));
    QVERIFY(!f.window->isHidden());
    // What the main window found reaches the editor as its context.
    QCOMPARE(context.dataDirectory, f.dataDirectory());
    QCOMPARE(context.directiveFile, f.wadinfo());
    QCOMPARE(context.game, GameKind::Doom2);
    // The transparent colour the window starts with: red 0, green and blue 255.
    QCOMPARE(context.transparent, QColor(0, 255, 255));
    // The levels editor opens on the game's first level.
    if (name == QLatin1String("EdtLevel"))
        QCOMPARE(episode, QStringLiteral("DOOM II"));
}

// The first pick finds no help file and shows one error with both paths. The second finds the file
// written in between.
void TestWinZarvCommands::help()
{
    CommandFixture f;
    f.startWindow();
    f.pick(QStringLiteral("M_help"));
    // The message names both places the help file is looked for.
    QCOMPARE(f.shownTexts(),
             QStringList{"Error: The help file winzarv.hlp was not found. WinZarv looks for it "
                         "beside the program, as " +
                         f.path(QStringLiteral("bin/winzarv.hlp")) +
                         ", and where it is installed, as " +
                         f.path(QStringLiteral("share/winzarv/winzarv.hlp")) + "."});
    QVERIFY(f.help.shown.isEmpty());

    const QString helpFile = f.path(QStringLiteral("bin/winzarv.hlp"));
    // The file appears while the window is open, so the command has to look for it at each pick
    // and not just once at the start.
    writeFile(helpFile, "<html><body>Help</body></html>");
    f.pick(QStringLiteral("M_help"));
    QCOMPARE(f.help.shown, QStringList{helpFile});
    // Still the one message from the first pick: the second must open the help without another
    // box.
    QCOMPARE(f.messages.shown().size(), 1);
}

void TestWinZarvCommands::authorBox()
{
    CommandFixture f;
    f.startWindow();
    f.window->show();
    // Prepared before the click, because the box is modal and the click does not return until it
    // is closed. What comes back is a pointer, read afterwards for the name of the dialog that was
    // found.
    auto clicked = clickInNextDialog(QStringLiteral("Exit"));
    QTest::mouseClick(f.find<QWidget>(QStringLiteral("Sleep(0)")), Qt::LeftButton);
    QCOMPARE(*clicked, QStringLiteral("AuthorInfo"));
    // Each preparation serves one dialog, so the way through the menu needs a new one.
    clicked = clickInNextDialog(QStringLiteral("Exit"));
    f.pick(QStringLiteral("M_Author"));
    QCOMPARE(*clicked, QStringLiteral("AuthorInfo"));
}

// Builds the program's entry point and its application object. The moc output is included below
// because the test class is declared in this source file.
QTEST_MAIN(TestWinZarvCommands)
#include "tst_WinZarvCommands.moc"
