// Tool runs from the main window: the command text and the arguments the
// stand-in tool receives, refusals, one run at a time, and the report scan.

#include "app/ReportWindow.h"
#include "app/ToolReports.h"
#include "platform/DesktopTextEditor.h"
#include "platform/ui/CaptionLabel.h"
#include "shared/ui/FileListBox.h"
#include "WinZarvFixture.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// Drives the main window through tool runs and checks what the tool was handed, what the window
// says and which files are left. A test builds its fixture, stores settings and only then starts
// the window; it queues answers for the scripted message service, prepares the reports the tool is
// to leave, picks a command and waits until the window is idle. The helpers here read the outcome
// back from the boxes shown, the status line and the report window. Most tests use a script in the
// tool's place; the last ones, and the one on progress, run the real tool, and some bring scripts
// of their own.
struct ShownBox
{
    QString text;
    QString title;
};

// Keeps the order in which the boxes came up, which the report tests compare as well as the
// wording.
QList<ShownBox> boxes(const ScriptedMessageService& messages)
{
    QList<ShownBox> shown;
    for (const MessageRequest& request : messages.shown())
        shown.append({request.text, request.title});
    return shown;
}

// For tests where the sequence of boxes matters and their wording does not.
QStringList titles(const ScriptedMessageService& messages)
{
    QStringList shown;
    for (const MessageRequest& request : messages.shown())
        shown << request.title;
    return shown;
}

QString statusLine(const WinZarvFixture& f)
{
    return f.find<QLabel>(QStringLiteral("RunStatus"))->text();
}

// The window's own report window, once it is shown.
ReportWindow* shownReport(const WinZarv& window)
{
    // A report window that exists but is hidden counts as none. It can appear after the run has
    // ended, so callers that expect it wait with QTRY_VERIFY before they use the pointer.
    ReportWindow* report = window.findChild<ReportWindow*>(QStringLiteral("ReportWindow"));
    return report && report->isVisible() ? report : nullptr;
}

// A window with a source WAD picked in the list, an existing target WAD and
// creation-directive file, and both locks cleared.
class RunFixture : public WadsFixture
{
public:
    // The runs of blanks belong to the expected text, since the tests compare the command as one
    // string. With an empty dataDir, the blank after -dir and the three before -doom meet as four.
    QString prefix(const QString& dataDir) const
    {
        return toolPath() +
               QStringLiteral(" -output -v3  -select 255 -bmp -wav -rgb 0 255 255  -dir ") +
               dataDir + QStringLiteral("   -doom ") + gameDirectory() + QStringLiteral("  ");
    }
    // The global options the tool is started with, the window's progress
    // file last.
    QStringList globalArguments() const
    {
        // The window must have been started, because the last entry comes from its tool directory.
        // The -progress pair is found only in the arguments; prefix() has none, as the command
        // shown to the user leaves it out.
        return {
            QStringLiteral("-output"),   QStringLiteral("-v3"),
            QStringLiteral("-select"),   QStringLiteral("255"),
            QStringLiteral("-bmp"),      QStringLiteral("-wav"),
            QStringLiteral("-rgb"),      QStringLiteral("0"),
            QStringLiteral("255"),       QStringLiteral("255"),
            QStringLiteral("-dir"),      dataDirectory(),
            QStringLiteral("-doom"),     gameDirectory(),
            QStringLiteral("-progress"), window->toolDirectory() + QStringLiteral("/progress.txt")};
    }
};

} // namespace

// Qt Test runs the slots in the order declared here and pairs a slot with the _data slot of the
// same name. Each test builds its own fixture, so none depends on what an earlier one left.
class TestWinZarvRuns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyOperation_data();
    void everyOperation();
    void noDataDirectory();
    void refusalKeepsTheLastCommand();
    void oneRunAtATime();
    void defaultProgramBesideTheWindowProgram();
    void programThatCannotStart();
    void pathWithBlankAndSemicolonIsOneArgument();
    void reports_data();
    void reports();
    void outputIsHandedOverAsACopy();
    void outcomeAndReport_data();
    void outcomeAndReport();
    void failedRunShowsItsErrorsMarked();
    void twoWindowsKeepTheirReports();
    void startUpSweepNeverFollowsLinks();
    void reportsThatCannotBeWrittenAreSaid_data();
    void reportsThatCannotBeWrittenAreSaid();
    void reportsThatCouldNotBeWrittenAreSaid();
    void progressAndStopWithTheRealTool();
    void stopKillsAToolThatIgnoresIt();
    void realTool();
    void realToolFromTheWindow();
};

// Most operations have two rows, one for the menu item and one for the button, with the same
// expectation. The double blank in "-iwad  -make W T" and the blank at the end of "-dmtex " are
// part of the text shown, while the argument column holds just the words the tool receives.
void TestWinZarvRuns::everyOperation_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");      // with S source, T target, W wadinfo
    QTest::addColumn<QString>("arguments"); // the same, "|" between arguments

    QTest::newRow("M_BuildP") << "M_BuildP"
                              << "-make W T"
                              << "-make|W|T";
    QTest::newRow("CmdBuild") << "CmdBuild"
                              << "-make W T"
                              << "-make|W|T";
    QTest::newRow("M_BuildI") << "M_BuildI"
                              << "-iwad  -make W T"
                              << "-iwad|-make|W|T";
    QTest::newRow("M_BuildC") << "M_BuildC"
                              << "-changes  -make W T"
                              << "-changes|-make|W|T";
    QTest::newRow("M_Check2") << "M_Check2"
                              << "-check T"
                              << "-check|T";
    QTest::newRow("M_Check") << "M_Check"
                             << "-check S"
                             << "-check|S";
    QTest::newRow("Cmd(6)") << "Cmd(6)"
                            << "-check S"
                            << "-check|S";
    QTest::newRow("M_Extract") << "M_Extract"
                               << "-extract S"
                               << "-extract|S";
    QTest::newRow("CmdExtract") << "CmdExtract"
                                << "-extract S"
                                << "-extract|S";
    QTest::newRow("M_OldTex") << "M_OldTex"
                              << "-dmtex "
                              << "-dmtex";
    QTest::newRow("Cmd(2)") << "Cmd(2)"
                            << "-dmtex "
                            << "-dmtex";
    QTest::newRow("M_OldPatch") << "M_OldPatch"
                                << "-dmpatch "
                                << "-dmpatch";
    QTest::newRow("Cmd(3)") << "Cmd(3)"
                            << "-dmpatch "
                            << "-dmpatch";
    QTest::newRow("M_Join") << "M_Join"
                            << "-join T S"
                            << "-join|T|S";
    QTest::newRow("CmdJoin") << "CmdJoin"
                             << "-join T S"
                             << "-join|T|S";
    QTest::newRow("M_Merge") << "M_Merge"
                             << "-merge S"
                             << "-merge|S";
    QTest::newRow("Cmd(1)") << "Cmd(1)"
                            << "-merge S"
                            << "-merge|S";
    QTest::newRow("M_App") << "M_App"
                           << "-app S"
                           << "-app|S";
    QTest::newRow("CmdApp") << "CmdApp"
                            << "-app S"
                            << "-app|S";
    QTest::newRow("M_RestoreP") << "M_RestoreP"
                                << "-restore T"
                                << "-restore|T";
    QTest::newRow("Cmd(7)") << "Cmd(7)"
                            << "-restore T"
                            << "-restore|T";
    QTest::newRow("M_RestoreI") << "M_RestoreI"
                                << "-restore "
                                << "-restore";
    QTest::newRow("Cmd(0)") << "Cmd(0)"
                            << "-restore "
                            << "-restore";
    QTest::newRow("M_ListDir") << "M_ListDir"
                               << "-wadir S"
                               << "-wadir|S";
    QTest::newRow("Cmd(4)") << "Cmd(4)"
                            << "-wadir S"
                            << "-wadir|S";
    QTest::newRow("M_Unused") << "M_Unused"
                              << "-unused S"
                              << "-unused|S";
    QTest::newRow("Cmd(5)") << "Cmd(5)"
                            << "-unused S"
                            << "-unused|S";
}

void TestWinZarvRuns::everyOperation()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    QFETCH(QString, arguments);

    RunFixture f;
    f.ownGameWad();
    f.startUnlocked();
    // Build and Extract ask before an old target or directive file is replaced.
    f.messages.queueAnswer(MessageAnswer::Ok);
    if (command.startsWith(QLatin1String("M_")))
        f.pick(command);
    else
        f.click(command);
    // The process is already running when pick() or click() returns, so a refused command shows up
    // here and not as a wait that passes at once.
    QVERIFY(f.window->zarvonRunning());
    QVERIFY(f.waitForIdle());

    // W and T are looked for by name and anything else becomes the source WAD, so callers must
    // pass in nothing but the three placeholders.
    const auto fill = [&f](const QString& placeholder) {
        return placeholder == QLatin1String("W")   ? f.wadinfo()
               : placeholder == QLatin1String("T") ? f.target()
                                                   : f.source();
    };
    // Placeholders are single capitals standing alone.
    QStringList expectedArguments = f.globalArguments();
    // For "-make|W|T" this appends -make, the path of the directive file and the path of the
    // target. Options have more than one character and pass through as they are.
    for (const QString& argument : arguments.split(QLatin1Char('|')))
        expectedArguments.append(argument.size() == 1 ? fill(argument) : argument);
    // Splitting keeps empty parts, so joining restores double and trailing blanks: "-iwad  -make W
    // T" becomes "-iwad", "", "-make", "W", "T", and the empty part turns back into the second
    // blank.
    QStringList textWords = text.split(QLatin1Char(' '));
    for (QString& word : textWords)
        word = word.size() == 1 ? fill(word) : word;
    const QString expectedText = textWords.join(QLatin1Char(' '));
    // The text and the arguments are compared apart, because they differ on purpose: the text has
    // its extra blanks, and the arguments have the progress file.
    QCOMPARE(f.window->lastCommand(), f.prefix(f.dataDirectory()) + expectedText);
    QCOMPARE(f.recordedArguments(), expectedArguments);
    // The tool runs in the window's own directory inside the run directory.
    const QString toolDirectory = f.window->toolDirectory();
    QCOMPARE(QFileInfo(toolDirectory).absolutePath(), f.runDirectory());
    // The tool noted its working directory in cwd.txt; trimming takes off the line end.
    QCOMPARE(ReadTestFile(f.path(QStringLiteral("cwd.txt"))).trimmed(), toolDirectory.toUtf8());

    // The menu item must show the very text lastCommand() returns, so the user sees the command as
    // it was composed.
    f.pick(QStringLiteral("M_Zarvon"));
    const MessageRequest last = f.messages.shown().last();
    QCOMPARE(last.text, f.window->lastCommand());
    QCOMPARE(last.title, QStringLiteral("Last Zarvon Command"));
    QCOMPARE(last.icon, MessageIcon::Information);
}

void TestWinZarvRuns::noDataDirectory()
{
    RunFixture f;
    // The empty entry is stored before the window starts, so the window comes up without a data
    // directory.
    f.store(QStringLiteral("Directory"), QStringLiteral("Data"), QString());
    f.startWindow();
    f.pick(QStringLiteral("M_RestoreP"));
    QVERIFY(f.waitForIdle());
    // The shown text keeps -dir with nothing behind it, four blanks before -doom, although the
    // arguments below lack the option.
    QVERIFY(f.window->lastCommand().contains(QStringLiteral(" -dir    -doom ")));
    QCOMPARE(f.window->lastCommand(),
             f.prefix(QString()) + QStringLiteral("-restore ") + f.target());
    // The tool is not handed "-doom" as a data directory.
    QStringList expected = f.globalArguments();
    // The value goes first, while -dir is still there to find it by; then the option itself is
    // removed.
    expected.removeAt(expected.indexOf(QStringLiteral("-dir")) + 1);
    expected.removeOne(QStringLiteral("-dir"));
    expected << QStringLiteral("-restore") << f.target();
    QCOMPARE(f.recordedArguments(), expected);
}

void TestWinZarvRuns::refusalKeepsTheLastCommand()
{
    RunFixture f;
    f.startWindow();
    // Before the first run there is no last command, so the text compared below can only come from
    // the check that follows.
    QCOMPARE(f.window->lastCommand(), QString());
    f.pick(QStringLiteral("M_Check2"));
    QVERIFY(f.waitForIdle());
    const QString before = f.window->lastCommand();
    QVERIFY(!before.isEmpty());

    // A game directory without a game WAD makes every run refused.
    QDir().mkpath(f.path(QStringLiteral("nogame")));
    // The chooser's result is queued before M_SetDoom is picked, because that item asks for the
    // directory while it is handled.
    f.chooser.queueResult(f.path(QStringLiteral("nogame")));
    f.pick(QStringLiteral("M_SetDoom"));
    // The first run left its arguments here. With the file gone, its absence at the end proves
    // that the refused command did not start the tool.
    QFile::remove(f.path(QStringLiteral("args.txt")));
    f.pick(QStringLiteral("M_RestoreP"));
    QCOMPARE(f.messages.shown().last().text, QStringLiteral("No registered DOOM or HERETIC wad"));
    QCOMPARE(f.messages.shown().last().title, QStringLiteral("Error"));
    QVERIFY(!f.window->zarvonRunning());
    // A refusal comes before the command text is replaced, so the menu item for the last command
    // still tells of the check.
    QCOMPARE(f.window->lastCommand(), before);
    QVERIFY(!QFile::exists(f.path(QStringLiteral("args.txt"))));
}

void TestWinZarvRuns::oneRunAtATime()
{
    RunFixture f;
    f.startWindow();
    // Held before the run starts, so that the tool cannot end while the test looks at the blinking
    // label and the refusals.
    f.holdTool();
    f.pick(QStringLiteral("M_Check2"));
    QVERIFY(f.window->zarvonRunning());
    auto* running = f.find<QLabel>(QStringLiteral("ZarvonRun"));
    QVERIFY(running->isHidden());
    // It blinks while the tool runs.
    QVERIFY(QTest::qWaitFor([running] { return !running->isHidden(); }, 5000));
    // Seeing the label shown and then hidden again, with the tool still held, proves a blink and
    // not just a label that was switched on.
    QVERIFY(QTest::qWaitFor([running] { return running->isHidden(); }, 5000));

    f.pick(QStringLiteral("M_RestoreP"));
    QCOMPARE(f.messages.shown().last().text, QStringLiteral("Zarvon is already running."));
    QCOMPARE(f.messages.shown().last().title, QStringLiteral("Error"));
    // The second command must leave the text of the first, which is the one still running.
    QVERIFY(f.window->lastCommand().endsWith(QStringLiteral("-check ") + f.target()));

    // The editors wait too.
    f.pick(QStringLiteral("M_Edit(0)"));
    // The editors have a refusal of their own, with another text, title and icon than a second
    // run.
    QCOMPARE(f.messages.shown().last().text, QStringLiteral("Zarvon is running."));
    QCOMPARE(f.messages.shown().last().title, QStringLiteral("Wait"));
    QCOMPARE(f.messages.shown().last().icon, MessageIcon::Stop);

    f.releaseTool();
    QVERIFY(f.waitForIdle());
    // The run can end in either phase of the blink, so the window must hide the label itself at
    // the end.
    QVERIFY(running->isHidden());
    // A command picked after the end is accepted again, so the refusal does not outlast the run.
    f.pick(QStringLiteral("M_RestoreP"));
    QVERIFY(f.window->zarvonRunning());
    QVERIFY(f.waitForIdle());
}

void TestWinZarvRuns::defaultProgramBesideTheWindowProgram()
{
    RunFixture f;
    // An empty entry makes the window fall back on its default program name, which it also writes
    // back to the settings, as checked below.
    f.store(QStringLiteral("Extern"), QStringLiteral("Zarvon"), QString());
    // The copy lies in the program's own directory under the default name, so the bare
    // "zarvon.pif" can be found without a path.
    QVERIFY(QFile::copy(f.toolPath(), f.path(QStringLiteral("bin/zarvon.pif"))));
    f.startWindow();
    QCOMPARE(f.stored(QStringLiteral("Extern"), QStringLiteral("Zarvon")),
             QStringLiteral("zarvon.pif"));
    f.pick(QStringLiteral("M_Check2"));
    QVERIFY(f.waitForIdle());
    QVERIFY(
        f.window->lastCommand().startsWith(QStringLiteral("zarvon.pif -output -v3  -select 255")));
    // The recorded arguments prove that the copy really ran; the command text alone would look the
    // same after a failed start.
    QCOMPARE(f.recordedArguments().last(), f.target());
}

void TestWinZarvRuns::programThatCannotStart()
{
    RunFixture f;
    f.store(QStringLiteral("Extern"), QStringLiteral("Zarvon"),
            QStringLiteral("no-such-zarvon-program"));
    f.startWindow();
    f.pick(QStringLiteral("M_Check2"));
    QVERIFY(!f.window->zarvonRunning());
    // This timer must not be left going after a failed start, or the window would go on as if a
    // run were there.
    QVERIFY(!f.find<QTimer>(QStringLiteral("ZarvonTime"))->isActive());
    QCOMPARE(f.messages.shown().size(), 1);
    QVERIFY(f.messages.shown().first().text.contains(QStringLiteral("no-such-zarvon-program")));
    QCOMPARE(f.messages.shown().first().title, QStringLiteral("Error"));
    // Unlike a refusal, a failed start does replace the last command, so the user can look up what
    // was tried.
    QVERIFY(f.window->lastCommand().startsWith(QStringLiteral("no-such-zarvon-program -output")));
}

void TestWinZarvRuns::pathWithBlankAndSemicolonIsOneArgument()
{
    RunFixture f;
    // Were the command handed to a shell, the semicolon would end it and "touch injected" would
    // run as the next one. The file name has a blank and a semicolon too, so both parts of the
    // path are put to the test.
    const QString odd = f.path(QStringLiteral("my wads; touch injected"));
    QVERIFY(writeFile(QDir(odd).filePath(QStringLiteral("a b;c.wad")), "PWAD"));
    f.store(QStringLiteral("Directory"), QStringLiteral("Wads"), odd);
    f.startWindow();
    f.pickSource(QStringLiteral("a b;c.wad"));
    f.pick(QStringLiteral("M_ListDir"));
    QVERIFY(f.waitForIdle());
    const QStringList arguments = f.recordedArguments();
    QCOMPARE(arguments.last(), QDir(odd).filePath(QStringLiteral("a b;c.wad")));
    // Two more than the global options: -wadir and the path. A path split at its blanks would
    // raise the number.
    QCOMPARE(arguments.size(), f.globalArguments().size() + 2);
    // The file is looked for in the run directory and in the WAD directory, two places where a
    // stray touch could have left it.
    QVERIFY(!QFile::exists(QDir(f.runDirectory()).filePath(QStringLiteral("injected"))));
    QVERIFY(!QFile::exists(QDir(odd).filePath(QStringLiteral("injected"))));
}

void TestWinZarvRuns::reports_data()
{
    QTest::addColumn<QByteArray>("errorText");
    QTest::addColumn<QList<MessageAnswer>>("answers");
    QTest::addColumn<QStringList>("shown"); // text and title, alternating
    QTest::addColumn<bool>("errorFileLeft");

    // An error stands between three stars and a warning between two. The blank after the opening
    // stars stays in the box and the one before the closing stars goes, so "*** Bad lump ***" is
    // shown as " Bad lump".
    QTest::newRow("error") << QByteArray("Error: *** Bad lump ***\r\n") << QList<MessageAnswer>{}
                           << QStringList{" Bad lump", "Fatal Error"} << false;
    QTest::newRow("warning") << QByteArray("Warning: ** Odd size **\n") << QList<MessageAnswer>{}
                             << QStringList{" Odd size", "Warning"} << false;
    // Of the two blanks between the stars one is dropped as the closing blank, which leaves a box
    // with a single blank; the message is still shown.
    QTest::newRow("empty message") << QByteArray("Error: ***  ***") << QList<MessageAnswer>{}
                                   << QStringList{" ", "Fatal Error"} << false;
    // Only the first and the last line count. "error:" in lower case is no report, nor is a line
    // with a blank behind its closing stars.
    QTest::newRow("in line order, other lines ignored")
        << QByteArray("Reading DOOM2.WAD\nWarning: ** first **\r\nerror: *** lower case ***\n"
                      "Error: *** trailing blank *** \nError: *** second ***\n")
        << QList<MessageAnswer>{} << QStringList{" first", "Warning", " second", "Fatal Error"}
        << false;
    // Ok goes on to the next warning and Cancel ends the scan, so "three" is not shown. The error
    // file is deleted all the same.
    QTest::newRow("Cancel at the second of three warnings")
        << QByteArray("Warning: ** one **\nWarning: ** two **\nWarning: ** three **\n")
        << QList<MessageAnswer>{MessageAnswer::Ok, MessageAnswer::Cancel}
        << QStringList{" one", "Warning", " two", "Warning"} << false;
    // With nothing in it the file gives no box and, unlike in the rows above, is left where it is.
    QTest::newRow("empty file") << QByteArray("") << QList<MessageAnswer>{} << QStringList{}
                                << true;
}

void TestWinZarvRuns::reports()
{
    QFETCH(QByteArray, errorText);
    QFETCH(QList<MessageAnswer>, answers);
    QFETCH(QStringList, shown);
    QFETCH(bool, errorFileLeft);

    RunFixture f;
    f.startWindow();
    f.prepareReports(errorText);
    for (MessageAnswer answer : answers)
        f.messages.queueAnswer(answer);
    f.pick(QStringLiteral("M_Check2"));
    QVERIFY(f.waitForIdle());
    QStringList seen;
    for (const ShownBox& box : boxes(f.messages))
        seen << box.text << box.title;
    // Text and title of each box alternate in one list, so a single comparison covers number,
    // order and wording.
    QCOMPARE(seen, shown);
    for (const MessageRequest& request : f.messages.shown()) {
        // An error offers only Ok, so it cannot be used to cut the scan short; a warning offers
        // Cancel as well. Ok is the default for both.
        const bool error = request.title == QLatin1String("Fatal Error");
        QCOMPARE(request.icon, error ? MessageIcon::Stop : MessageIcon::Exclamation);
        QCOMPARE(request.buttons, error ? MessageButtons::Ok : MessageButtons::OkCancel);
        QCOMPARE(request.defaultAnswer, MessageAnswer::Ok);
    }
    QCOMPARE(QFile::exists(QDir(f.window->toolDirectory()).filePath(QStringLiteral("error.txt"))),
             errorFileLeft);
}

void TestWinZarvRuns::outputIsHandedOverAsACopy()
{
    RunFixture f;
    // The script writes the name it was given before the contents. Once "edited" is there,
    // "edited-name" is complete and can be read without another wait.
    const QByteArray editorScript = "#!/bin/sh\nprintf '%s\\n' \"$1\" > '" +
                                    QFile::encodeName(f.path(QStringLiteral("edited-name"))) +
                                    "'\ncat \"$1\" > '" +
                                    QFile::encodeName(f.path(QStringLiteral("edited"))) + "'\n";
    QVERIFY(writeFile(f.path(QStringLiteral("bin/standin-editor")), editorScript, true));
    f.store(QStringLiteral("Extern"), QStringLiteral("EditText"),
            f.path(QStringLiteral("bin/standin-editor")) + QStringLiteral(" %FILE%"));
    f.startWindow();
    f.prepareReports(QByteArray(), QByteArray("WAD directory of TARGET.WAD\r\n"));
    f.pick(QStringLiteral("M_Check2"));
    QVERIFY(f.waitForIdle());
    const QString output = QDir(f.window->toolDirectory()).filePath(QStringLiteral("output.txt"));
    // The output is gone as soon as the window is idle, possibly before the editor has read a
    // byte, which is why the editor must be given a file of its own.
    QVERIFY(!QFile::exists(output));
    QVERIFY(
        QTest::qWaitFor([&f] { return QFile::exists(f.path(QStringLiteral("edited"))); }, 10000));
    // The shell creates the file before cat fills it, so its existence is not enough and the
    // contents are waited for.
    QTRY_COMPARE(ReadTestFile(f.path(QStringLiteral("edited"))),
                 QByteArray("WAD directory of TARGET.WAD\r\n"));
    const QString handed =
        QString::fromUtf8(ReadTestFile(f.path(QStringLiteral("edited-name")))).trimmed();
    QVERIFY(!handed.isEmpty());
    QVERIFY(handed != output);

    // An empty output is deleted and opens nothing.
    QFile::remove(f.path(QStringLiteral("edited")));
    // The editor's file was removed first, so one found at the end could only come from this
    // second run.
    f.prepareReports(QByteArray(), QByteArray(""));
    f.pick(QStringLiteral("M_Check2"));
    QVERIFY(f.waitForIdle());
    QVERIFY(!QFile::exists(output));
    // There is no event to wait for when nothing should happen; the pause gives an editor started
    // by mistake time to leave its file.
    QTest::qWait(300);
    QVERIFY(!QFile::exists(f.path(QStringLiteral("edited"))));
}

void TestWinZarvRuns::outcomeAndReport_data()
{
    QTest::addColumn<QString>("editor");  // the script's body; empty: EditText unset
    QTest::addColumn<QString>("command"); // EditText, %E for the script
    QTest::addColumn<QString>("box");     // the box that follows the warning's
    QTest::addColumn<bool>("ownWindow");

    // The four rows are the ways a report can go: no editor set, one that starts and fails, one
    // that cannot start, and one that works. Only the last keeps the window's own report window
    // shut.
    QTest::newRow("EditText unset") << QString() << QString() << "Addition to winzarv.ini" << true;
    QTest::newRow("an editor that fails") << "exit 4\n"
                                          << "%E %FILE%"
                                          << "Text editor" << true;
    QTest::newRow("an editor that cannot start") << QString() << "no-such-text-editor %FILE%"
                                                 << "Command not found" << true;
    QTest::newRow("a working editor") << "cat \"$1\" > '%O'\n"
                                      << "%E %FILE%" << QString() << false;
}

// Every run ends with its outcome in the status line and its report shown:
// in the text editor of the settings when that works, else in the window's
// own report window, after a box that says why.
void TestWinZarvRuns::outcomeAndReport()
{
    QFETCH(QString, editor);
    QFETCH(QString, command);
    QFETCH(QString, box);
    QFETCH(bool, ownWindow);
    RunFixture f;
    const QString script = f.path(QStringLiteral("bin/standin-editor"));
    const QString edited = f.path(QStringLiteral("edited"));
    // With no entry stored the window picks a default. Where that is a graphical editor, the case
    // for this row does not arise, and a real program would open on the desktop.
    if (command.isEmpty() && GraphicalTextEditorCommand() != OwnTextViewerCommand())
        QSKIP("this machine has a graphical text editor, the default for EditText");
    // %O becomes the path of the file the script writes; a row without a script body leaves the
    // program missing.
    if (!editor.isEmpty())
        QVERIFY(writeFile(
            script, "#!/bin/sh\n" + editor.replace(QStringLiteral("%O"), edited).toUtf8(), true));
    // %E becomes the path of the script, while %FILE% stays for the window to fill in. An empty
    // command leaves the entry unset.
    if (!command.isEmpty())
        f.store(QStringLiteral("Extern"), QStringLiteral("EditText"),
                command.replace(QStringLiteral("%E"), script));
    f.startWindow();
    f.prepareReports("Warning: ** odd size **\r\n", "WAD directory of TARGET.WAD\r\n");
    f.pick(QStringLiteral("M_Check2"));
    QVERIFY(f.waitForIdle());

    // Warnings alone do not make a run fail, so the outcome reads "done". The time differs from
    // run to run, so only the text before it and the unit after it are compared.
    QVERIFY2(statusLine(f).startsWith(
                 QStringLiteral("Check WAD TARGET.WAD: done, 0 faults, 1 warning, ")),
             qPrintable(statusLine(f)));
    QVERIFY(statusLine(f).endsWith(QStringLiteral(" s")));
    const QStringList expectedBoxes =
        box.isEmpty() ? QStringList{"Warning"} : QStringList{"Warning", box};
    // A failing editor shows itself only once it has ended, which can be after the window is idle,
    // so the second box is waited for.
    QTRY_COMPARE(titles(f.messages), expectedBoxes);
    if (command.isEmpty())
        QCOMPARE(f.stored(QStringLiteral("Extern"), QStringLiteral("EditText")),
                 OwnTextViewerCommand());
    if (!ownWindow) {
        // The report handed over is the tool's output followed by the lines of its error file,
        // with their line ends as the tool wrote them.
        QTRY_COMPARE(ReadTestFile(edited),
                     QByteArray("WAD directory of TARGET.WAD\r\nWarning: ** odd size **\r\n"));
        // The wait leaves time for a report window or a late box that should not come; the checks
        // after it would otherwise pass too early.
        QTest::qWait(200);
        QVERIFY(!shownReport(*f.window));
        QCOMPARE(titles(f.messages), expectedBoxes);
        return;
    }
    QTRY_VERIFY(shownReport(*f.window));
    ReportWindow* report = shownReport(*f.window);
    QCOMPARE(report->windowTitle(), QStringLiteral("Report of Check WAD TARGET.WAD"));
    QCOMPARE(report->text(),
             QStringLiteral("WAD directory of TARGET.WAD\nWarning: ** odd size **"));
    // One mark for each line of the text, in the same order: the listing is plain and the line
    // from the error file is marked as a warning.
    QCOMPARE(report->marks(),
             (QList<ReportWindow::Mark>{ReportWindow::Plain, ReportWindow::WarningLine}));
}

// A run that failed says so, and its errors alone open the own report window.
void TestWinZarvRuns::failedRunShowsItsErrorsMarked()
{
    RunFixture f;
    const QString edited = f.path(QStringLiteral("edited"));
    QVERIFY(writeFile(f.path(QStringLiteral("bin/standin-editor")),
                      "#!/bin/sh\ncat \"$1\" > '" + QFile::encodeName(edited) + "'\n", true));
    f.store(QStringLiteral("Extern"), QStringLiteral("EditText"),
            f.path(QStringLiteral("bin/standin-editor")) + QStringLiteral(" %FILE%"));
    f.startWindow();
    // One error, one warning and one line that is neither. The last is not counted and gets no
    // box, but it stays in the report as a plain line.
    f.prepareReports("Error: *** Bad lump ***\r\nWarning: ** Odd size **\r\nnot a report line\r\n");
    f.pick(QStringLiteral("M_Check2"));
    QVERIFY(f.waitForIdle());
    QVERIFY2(statusLine(f).startsWith(
                 QStringLiteral("Check WAD TARGET.WAD: failed, 1 fault, 1 warning, ")),
             qPrintable(statusLine(f)));
    QCOMPARE(titles(f.messages), (QStringList{"Fatal Error", "Warning"}));
    // The editor stored above works, yet a failed run opens the window's own report, where errors
    // can be marked.
    QTRY_VERIFY(shownReport(*f.window));
    QCOMPARE(shownReport(*f.window)->marks(),
             (QList<ReportWindow::Mark>{ReportWindow::ErrorLine, ReportWindow::WarningLine,
                                        ReportWindow::Plain}));

    // Find, Copy and "Open in text editor", as the user reaches them.
    ReportWindow* report = shownReport(*f.window);
    auto* find = report->findChild<QLineEdit*>(QStringLiteral("ReportFind"));
    auto* text = report->findChild<QPlainTextEdit*>(QStringLiteral("ReportText"));
    find->setFocus();
    QTest::keyClicks(find, QStringLiteral("size"));
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(text->textCursor().selectedText(), QStringLiteral("size"));
    // Blocks count from 0, so 1 is the second line, "Warning: ** Odd size **", the only one that
    // holds the word.
    QCOMPARE(text->textCursor().blockNumber(), 1);
    person::ClickButton(report->findChild<QPushButton*>(QStringLiteral("ReportCopy")));
    // Copy takes the text that Find has selected and not the whole report.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("size"));
    person::ClickButton(report->findChild<QPushButton*>(QStringLiteral("ReportOpen")));
    // The button hands over the text with its carriage returns, although the report window shows
    // the lines without them.
    QTRY_COMPARE(ReadTestFile(edited), QByteArray("Error: *** Bad lump ***\r\nWarning: ** Odd size "
                                              "**\r\nnot a report line\r\n"));
}

// Two windows on one run directory run the tool each in a directory of its
// own, so that neither reads the other's reports, also while both run.
void TestWinZarvRuns::twoWindowsKeepTheirReports()
{
    RunFixture f;
    f.store(QStringLiteral("Extern"), QStringLiteral("EditText"), OwnTextViewerCommand());
    // What a window that crashed left goes at the next start.
    const QString left = f.runDirectory() + QStringLiteral("/window-left");
    // The name begins with "window-" like the directories the sweep looks for, and no running
    // window owns it.
    QVERIFY(writeFile(left + QStringLiteral("/output.txt"), "old report"));
    f.startWindow();
    QVERIFY(!QFileInfo::exists(left));
    // The second as another start of the program would make it; the first
    // window's directory stays.
    f.newServices();
    // Declared after the fixture and so destroyed before it, while the services it refers to still
    // exist.
    WinZarv second(*f.services);
    second.startUp();
    // The second start sweeps too, and must tell the directory of a running window from one that
    // was left behind.
    QVERIFY(QFileInfo::exists(f.window->toolDirectory()));
    QVERIFY(second.toolDirectory() != f.window->toolDirectory());
    QCOMPARE(QFileInfo(second.toolDirectory()).absolutePath(), f.runDirectory());

    f.holdTool();
    f.prepareReports(QByteArray(), "first window's report\r\n");
    f.pick(QStringLiteral("M_Check2"));
    QVERIFY2(f.window->zarvonRunning(), qPrintable(f.messages.shown().value(0).text));
    const QString firstOutput = f.window->toolDirectory() + QStringLiteral("/output.txt");
    // The first tool must have written its report before other contents are prepared below;
    // otherwise it could pick up the text meant for the second.
    QTRY_VERIFY(QFile::exists(firstOutput));
    f.prepareReports(QByteArray(), "second window's report\r\n");
    // The run is started on the second window directly, since the fixture's own commands go to the
    // first.
    second.RunZarvon(ToolOperation::check(f.target()));
    QTRY_VERIFY(QFile::exists(second.toolDirectory() + QStringLiteral("/output.txt")));
    // Both tools are still held here, so the two reports lie side by side and the first must be
    // unchanged.
    QCOMPARE(ReadTestFile(firstOutput), QByteArray("first window's report\r\n"));
    f.releaseTool();
    QVERIFY(f.waitForIdle());
    // The fixture waits for its own window only, so the end of the second run is waited for apart.
    QTRY_VERIFY(!second.zarvonRunning());

    QTRY_VERIFY(shownReport(*f.window) && shownReport(second));
    QCOMPARE(shownReport(*f.window)->text(), QStringLiteral("first window's report"));
    QCOMPARE(shownReport(second)->text(), QStringLiteral("second window's report"));
    // A window's directory goes with it.
    const QString secondDirectory = second.toolDirectory();
    // Destroying the window removes its directory; the second window still lives, and its
    // directory must stay.
    f.window.reset();
    QVERIFY(!QFileInfo::exists(QFileInfo(firstOutput).absolutePath()));
    QVERIFY(QFileInfo::exists(secondDirectory));
}

// What ended windows left is swept at the start, but never through a link:
// a window-* that is a link to the user's directory, a link inside a left
// directory, and a directory of another user stay with what they hold; a
// run directory that is itself a link (to a directory others share) is not
// swept at all.
void TestWinZarvRuns::startUpSweepNeverFollowsLinks()
{
    RunFixture f;
    const QString precious = f.path(QStringLiteral("precious"));
    QVERIFY(writeFile(precious + QStringLiteral("/letter.txt"), "mine"));
    const QString run = f.runDirectory();
    // The link has a name the sweep looks for, so only the check for links keeps the user's
    // directory from being emptied.
    QVERIFY(QFile::link(precious, run + QStringLiteral("/window-evil")));
    const QString left = run + QStringLiteral("/window-left");
    QVERIFY(writeFile(left + QStringLiteral("/output.txt"), "old report"));
    QVERIFY(writeFile(left + QStringLiteral("/deeper/error.txt"), "old errors"));
    // One link to a file and, a level deeper, one to a directory: the sweep may remove the links
    // along with what holds them but must not go through them.
    QVERIFY(QFile::link(precious + QStringLiteral("/letter.txt"),
                        left + QStringLiteral("/letter.txt")));
    QVERIFY(QFile::link(precious, left + QStringLiteral("/deeper/precious")));
    const QString others = run + QStringLiteral("/window-others");
    QVERIFY(writeFile(others + QStringLiteral("/output.txt"), "another user's"));
    // Only root can give a directory to another user. Without root the chown is left out, and the
    // directory is just one more of the user's own.
    const bool root = ::geteuid() == 0;
    if (root)
        QCOMPARE(::chown(QFile::encodeName(others).constData(), 65534, 65534), 0);
    f.startWindow();
    QVERIFY(!QFileInfo::exists(left));
    // The link itself stays as well; the sweep leaves it alone and does not merely spare its
    // target.
    QVERIFY(QFileInfo(run + QStringLiteral("/window-evil")).isSymLink());
    QCOMPARE(ReadTestFile(precious + QStringLiteral("/letter.txt")), QByteArray("mine"));
    QCOMPARE(QDir(precious).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("letter.txt")});
    // As root the directory belongs to another user and must stay; otherwise it is the user's own
    // and must be swept, so the expected value is the root flag itself.
    QCOMPARE(QFileInfo::exists(others), root);
    // The first window ends before its run directory is taken away and replaced by a link.
    f.window.reset();

    // The run directory a link to a shared directory: nothing there goes.
    const QString shared = f.path(QStringLiteral("shared"));
    QVERIFY(writeFile(shared + QStringLiteral("/window-someone/output.txt"), "theirs"));
    QVERIFY(QDir(run).removeRecursively() || QFile::remove(run));
    QVERIFY(QFile::link(shared, run));
    f.startWindow();
    QCOMPARE(ReadTestFile(shared + QStringLiteral("/window-someone/output.txt")),
             QByteArray("theirs"));
}

// A run directory nothing can be written into (read-only; immutable, which
// holds for root too): the run is refused before any question, with the
// file and the system's reason, instead of a run that ends without a report.
void TestWinZarvRuns::reportsThatCannotBeWrittenAreSaid_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("M_Check2") << "M_Check2";
    QTest::newRow("M_BuildP") << "M_BuildP";
}

void TestWinZarvRuns::reportsThatCannotBeWrittenAreSaid()
{
    QFETCH(QString, command);
    RunFixture f;
    const QString run = f.runDirectory();
    const bool root = ::geteuid() == 0;
    // Permission bits do not hold root back, so root sets the immutable attribute through chattr
    // instead. That can fail, for example where the file system has no such attribute, and the
    // caller then skips the test.
    const auto writable = [&](bool on) {
        if (root)
            return QProcess::execute(QStringLiteral("chattr"),
                                     {on ? QStringLiteral("-i") : QStringLiteral("+i"), run}) == 0;
        return QFile::setPermissions(run, on ? QFile::permissions(run) | QFileDevice::WriteOwner
                                             : QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    };
    if (!writable(false))
        QSKIP("the run directory cannot be made read-only here");
    // Made after the fixture, so it runs before the fixture is destroyed and the directory can be
    // removed again, also when a check fails halfway.
    const auto restore = qScopeGuard([&] { writable(true); });
    f.startUnlocked();
    // No directory of the window's own can be made inside, so the run directory itself takes its
    // place.
    QCOMPARE(f.window->toolDirectory(), run);
    f.pick(command);
    QVERIFY(!f.window->zarvonRunning());
    // One box only: for M_BuildP this shows that the question about the old target was not asked
    // before the refusal.
    QCOMPARE(f.messages.shown().size(), 1);
    const MessageRequest& shown = f.messages.shown().first();
    QCOMPARE(shown.title, QStringLiteral("Error"));
    // The system gives different reasons: EPERM for an immutable directory and EACCES for missing
    // write permission.
    QVERIFY2(shown.text.startsWith(QStringLiteral("Zarvon cannot write its report: ") + run +
                                   QStringLiteral("/output.txt cannot be written: ") +
                                   QString::fromLocal8Bit(std::strerror(root ? EPERM : EACCES))),
             qPrintable(shown.text));
    // No arguments were recorded, so the tool was not started at all.
    QVERIFY(f.recordedArguments().isEmpty());
}

// The directory turns read-only while the tool runs (here the tool makes
// it so and fails): the box after the run says why there is no report.
void TestWinZarvRuns::reportsThatCouldNotBeWrittenAreSaid()
{
    RunFixture f;
    const bool root = ::geteuid() == 0;
    const QString tool = f.path(QStringLiteral("bin/locking-tool"));
    // The script locks its working directory, which is the window's tool directory, and fails with
    // status 1 without a report. If the locking does not work it ends with 0, and the test is
    // skipped below.
    QVERIFY(writeFile(tool,
                      root ? "#!/bin/sh\nchattr +i . || exit 0\nexit 1\n"
                           : "#!/bin/sh\nchmod a-w . || exit 0\nexit 1\n",
                      true));
    f.store(QStringLiteral("Extern"), QStringLiteral("Zarvon"), tool);
    f.startUnlocked();
    const QString directory = f.window->toolDirectory();
    // Undoes the lock before the fixture goes, since a locked directory could not be emptied.
    const auto restore = qScopeGuard([&] {
        if (root)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), directory});
        else
            QFile::setPermissions(directory, QFile::permissions(directory) |
                                                 QFileDevice::WriteOwner);
    });
    f.pick(QStringLiteral("M_Check2"));
    // The directory can still be written into when the run begins, so the check made before a
    // start lets it through.
    QVERIFY(f.window->zarvonRunning());
    QVERIFY(f.waitForIdle());
    if (ToolReports::UnwritableReason(directory).isEmpty())
        QSKIP("the tool could not make its directory read-only here");
    QCOMPARE(f.messages.shown().size(), 1);
    QVERIFY2(f.messages.shown().first().text.startsWith(
                 QStringLiteral(" Zarvon could not write its report: ") + directory +
                 QStringLiteral("/output.txt cannot be written: ")),
             qPrintable(f.messages.shown().first().text));
}

// The real tool builds a PWAD from Freedoom's extracted entries: the bar
// counts its entries while it runs, and Stop ends it with the old target
// whole. A wrapper around zarvon.pif holds the tool still once it has
// counted some entries, so that the moment does not depend on the
// machine's speed, and passes Stop's SIGTERM on.
void TestWinZarvRuns::progressAndStopWithTheRealTool()
{
    const QString pif = QStringLiteral(WINZARV_TOOL_DIR "/zarvon.pif");
    if (!QFileInfo(pif).isExecutable())
        QSKIP("zarvon.pif is not built");
    RunFixture f;
    const QString data = f.dataDirectory();
    QFile::remove(f.wadinfo());
    QProcess extract;
    extract.setWorkingDirectory(f.path(QString()));
    extract.start(QStringLiteral(WINZARV_TOOL_DIR "/zarvon"),
                  {QStringLiteral("-dir"), data, QStringLiteral("-doom"), f.gameDirectory(),
                   QStringLiteral("-extract"),
                   QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad")});
    QVERIFY(extract.waitForFinished(120000) && extract.exitCode() == 0);
    // The sprites ten times more: a build long enough to be caught.
    const QString directive = data + QStringLiteral("/wadinfo.txt");
    // The extraction has written this directive. The section from [SPRITES] up to the next section
    // head is appended ten times, so the build has many more entries to count.
    QByteArray text = ReadTestFile(directive);
    const qsizetype sprites = text.indexOf("[SPRITES]");
    const QByteArray spriteSection =
        text.mid(sprites, text.indexOf("\r\n[", sprites + 1) - sprites);
    for (int i = 0; i < 10; ++i)
        text += "\r\n" + spriteSection;
    QVERIFY(writeFile(directive, text));
    const QByteArray oldTarget = ReadTestFile(f.target());

    const QString paused = f.path(QStringLiteral("paused"));
    // The script takes the word after -progress as the progress file, starts the tool in the
    // background and notes its process id. It then reads the last progress line every hundredth of
    // a second: "build 0" is passed over, and the next count stops the tool and creates the
    // "paused" file. On SIGTERM it sends TERM and then CONT, because a stopped process acts on
    // TERM only once it is continued, and ends with the tool's own status.
    const QByteArray wrapper =
        "#!/bin/sh\n"
        "progress=; previous=\n"
        "for a in \"$@\"; do [ \"$previous\" = -progress ] && progress=$a; previous=$a; done\n"
        "'" +
        QFile::encodeName(pif) +
        "' \"$@\" &\n"
        "child=$!\n"
        "echo $child > '" +
        QFile::encodeName(f.path(QStringLiteral("child"))) +
        "'\n"
        "trap 'kill -TERM $child; kill -CONT $child; wait $child; exit $?' TERM\n"
        "while kill -0 $child 2>/dev/null; do\n"
        "  case \"$(tail -n 1 \"$progress\" 2>/dev/null)\" in\n"
        "    'build 0 '*) ;;\n"
        "    build*) kill -STOP $child; : > '" +
        QFile::encodeName(paused) +
        "'; break ;;\n"
        "  esac\n"
        "  sleep 0.01\n"
        "done\n"
        "wait $child\n";
    // A failed check leaves no tool held still behind it.
    struct EndHeldTool
    {
        QString pidFile;
        ~EndHeldTool()
        {
            // A missing or empty file gives 0, which must not reach kill(): there 0 means the
            // caller's whole process group. SIGKILL also ends a stopped process.
            const int pid = ReadTestFile(pidFile).trimmed().toInt();
            if (pid > 0)
                ::kill(pid, SIGKILL);
        }
    } endHeldTool{f.path(QStringLiteral("child"))};
    const QString wrapperPath = f.path(QStringLiteral("bin/pausing-zarvon"));
    QVERIFY(writeFile(wrapperPath, wrapper, true));
    f.store(QStringLiteral("Extern"), QStringLiteral("Zarvon"), wrapperPath);
    f.store(QStringLiteral("Extern"), QStringLiteral("EditText"), OwnTextViewerCommand());
    f.startWindow();

    auto* bar = f.find<QProgressBar>(QStringLiteral("RunProgress"));
    auto* stop = f.find<QPushButton>(QStringLiteral("CmdStop"));
    QVERIFY(bar->isHidden() && stop->isHidden());
    f.messages.queueAnswer(MessageAnswer::Ok); // "Deleting Old Pwad"
    f.pick(QStringLiteral("M_BuildP"));
    QVERIFY(f.window->zarvonRunning());
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(paused); }, 60000));
    // The tool is already held, but the window may not have read the latest progress yet, so the
    // bar is waited for.
    QTRY_VERIFY(bar->maximum() > 3000 && bar->value() > 0);
    // A bar at its end would mean that the build was already complete and that Stop had nothing
    // left to interrupt.
    QVERIFY(bar->value() < bar->maximum());
    QVERIFY(bar->isVisible() && stop->isVisible());
    QVERIFY(bar->text().startsWith(QStringLiteral("Building ")));
    QVERIFY(statusLine(f).startsWith(QStringLiteral("Build PWAD TARGET.WAD: running")));

    // The tool is still stopped at this point; the wrapper's trap passes the signal on and lets it
    // continue, so that it can end.
    person::ClickButton(stop);
    QVERIFY(f.waitForIdle(60000));
    QVERIFY(statusLine(f).startsWith(QStringLiteral("Build PWAD TARGET.WAD: stopped")));
    QVERIFY(bar->isHidden() && stop->isHidden());
    QCOMPARE(ReadTestFile(f.target()), oldTarget);
    // No box takes the stop for a failure of the tool.
    for (const MessageRequest& request : f.messages.shown())
        QVERIFY2(!request.text.contains(QStringLiteral("ended")), qPrintable(request.text));
}

// A tool that ignores SIGTERM: Stop waits for it a while, then kills it,
// and the window is idle again with the run stopped and the target whole.
void TestWinZarvRuns::stopKillsAToolThatIgnoresIt()
{
    RunFixture f;
    const QString started = f.path(QStringLiteral("started"));
    const QString terms = f.path(QStringLiteral("terms"));
    // The script notes each TERM and goes on. Its sleeps are short because a shell runs a trap
    // only after the current command has ended.
    const QByteArray tool = "#!/bin/sh\n"
                            "trap 'echo TERM >> \"" +
                            QFile::encodeName(terms) +
                            "\"' TERM\n"
                            "echo $$ > '" +
                            QFile::encodeName(started) +
                            "'\n"
                            "while :; do sleep 0.1; done\n";
    const QString toolPath = f.path(QStringLiteral("bin/stubborn-zarvon"));
    QVERIFY(writeFile(toolPath, tool, true));
    f.store(QStringLiteral("Extern"), QStringLiteral("Zarvon"), toolPath);
    f.startWindow();
    const QByteArray oldTarget = ReadTestFile(f.target());
    auto* stop = f.find<QPushButton>(QStringLiteral("CmdStop"));
    f.pick(QStringLiteral("M_Check2"));
    QVERIFY(f.window->zarvonRunning());
    // The trap is set before the process id is written, so a complete line in this file means that
    // Stop will meet a tool that ignores it.
    QVERIFY(QTest::qWaitFor([&] { return ReadTestFile(started).endsWith('\n'); }, 10000));
    // A failed check leaves no stubborn tool behind it.
    const auto endTool = qScopeGuard([&] {
        const int pid = ReadTestFile(started).trimmed().toInt();
        if (pid > 0)
            ::kill(pid, SIGKILL);
    });

    person::ClickButton(stop);
    // The signal has arrived and the tool is still running, so the window must now say "stopping"
    // and not yet "stopped".
    QVERIFY(QTest::qWaitFor([&] { return ReadTestFile(terms).contains("TERM"); }, 5000));
    QVERIFY(f.window->zarvonRunning());
    QVERIFY2(statusLine(f).endsWith(QStringLiteral(": stopping")), qPrintable(statusLine(f)));
    // The window is idle only after it has killed the tool, as the script has no end of its own.
    QVERIFY(f.waitForIdle(30000));
    QVERIFY2(statusLine(f).contains(QStringLiteral(": stopped")), qPrintable(statusLine(f)));
    QVERIFY(stop->isHidden());
    QCOMPARE(ReadTestFile(f.target()), oldTarget);
    for (const MessageRequest& request : f.messages.shown())
        QVERIFY2(!request.text.contains(QStringLiteral("ended")), qPrintable(request.text));
}

// The project's own tool through zarvon.pif: its listing of the Freedoom IWAD
// reaches the text editor, and its error about a broken WAD a message box.
void TestWinZarvRuns::realTool()
{
    const QString pif = QStringLiteral(WINZARV_TOOL_DIR "/zarvon.pif");
    if (!QFileInfo(pif).isExecutable())
        QSKIP("zarvon.pif is not built");
    RunFixture f;
    const QByteArray editorScript =
        "#!/bin/sh\ncat \"$1\" > '" + QFile::encodeName(f.path(QStringLiteral("edited"))) + "'\n";
    QVERIFY(writeFile(f.path(QStringLiteral("bin/standin-editor")), editorScript, true));
    f.store(QStringLiteral("Extern"), QStringLiteral("EditText"),
            f.path(QStringLiteral("bin/standin-editor")) + QStringLiteral(" %FILE%"));
    f.store(QStringLiteral("Extern"), QStringLiteral("Zarvon"), pif);
    // The WAD list shows the game directory, so both the IWAD and the broken file can be picked as
    // the source.
    f.store(QStringLiteral("Directory"), QStringLiteral("Wads"), f.gameDirectory());
    // Written before the window starts, so that it is in the list when it is picked below.
    writeFile(QDir(f.gameDirectory()).filePath(QStringLiteral("BROKEN.WAD")), "PWADjunk");
    f.startWindow();
    f.pickSource(QStringLiteral("DOOM2.WAD"));
    f.pick(QStringLiteral("M_ListDir"));
    QVERIFY(f.waitForIdle(60000));
    QVERIFY(f.messages.shown().isEmpty());
    // The editor runs on after the window is idle; its file is read again until the listing with
    // MAP01 is there.
    QVERIFY(QTest::qWaitFor(
        [&f] { return ReadTestFile(f.path(QStringLiteral("edited"))).contains("MAP01"); }, 10000));

    f.pickSource(QStringLiteral("BROKEN.WAD"));
    f.pick(QStringLiteral("M_Check"));
    QVERIFY(f.waitForIdle(60000));
    // The listing showed no box, so the only one is the error about the broken WAD.
    QCOMPARE(f.messages.shown().size(), 1);
    QCOMPARE(f.messages.shown().first().title, QStringLiteral("Fatal Error"));
    QVERIFY(f.messages.shown().first().text.contains(QStringLiteral("BROKEN.WAD")));
    QVERIFY(!QFile::exists(QDir(f.window->toolDirectory()).filePath(QStringLiteral("error.txt"))));
}

// Join, Restore PWAD, Merge, Restore IWAD, Wasted Space and Build IWAD, each
// picked from its menu and run by the project's own tool on real WADs: a game
// directory holding a copy of the Freedoom IWAD (Merge rewrites it) and two
// small PWADs the tool builds first.
void TestWinZarvRuns::realToolFromTheWindow()
{
    const QString pif = QStringLiteral(WINZARV_TOOL_DIR "/zarvon.pif");
    const QString freedoom = QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad");
    if (!QFileInfo(pif).isExecutable())
        QSKIP("zarvon.pif is not built");
    WadsFixture f(0); // the two WADs are made below
    const QString iwad = QDir(f.gameDirectory()).filePath(QStringLiteral("DOOM2.WAD"));
    // QFile::copy does not overwrite, so the fixture's small game WAD has to go first.
    QFile::remove(iwad);
    QVERIFY(QFile::copy(freedoom, iwad));
    // The copy takes over the permissions of the original, which may be read-only, and Merge has
    // to write into it.
    QFile::setPermissions(iwad, QFile::permissions(iwad) | QFileDevice::WriteOwner);
    const QString wads = f.path(QStringLiteral("wads"));
    const QString source = f.source();
    const QString target = f.target();
    const QString data = f.dataDirectory();
    QVERIFY(writeFile(data + QStringLiteral("/lumps/MYLUMP.LMP"), "my lump"));
    QVERIFY(writeFile(data + QStringLiteral("/lumps/OTHER.LMP"), "the other lump"));
    // Builds a PWAD of one lump by running the tool directly, without the window. The directive
    // file is written anew for each call, and a tool that hangs or fails makes it return false.
    const auto make = [&](const QByteArray& lump, const QString& wad) {
        const QString directive = f.path(QStringLiteral("make.txt"));
        writeFile(directive, "[LUMPS]\r\n" + lump + "\r\n");
        QProcess tool;
        tool.setWorkingDirectory(f.path(QString()));
        tool.start(QStringLiteral(WINZARV_TOOL_DIR "/zarvon"),
                   {QStringLiteral("-dir"), data, QStringLiteral("-doom"), f.gameDirectory(),
                    QStringLiteral("-make"), directive, wad});
        return tool.waitForFinished(60000) && tool.exitCode() == 0;
    };
    QVERIFY(make("MYLUMP", target));
    QVERIFY(make("OTHER", source));
    // Names both lumps, which is why the IWAD built at the end must have two entries.
    QVERIFY(writeFile(data + QStringLiteral("/WADINFO.TXT"), "[LUMPS]\r\nMYLUMP\r\nOTHER\r\n"));
    const QByteArray targetBefore = ReadTestFile(target);
    const QByteArray iwadBefore = ReadTestFile(iwad);

    const QString edited = f.path(QStringLiteral("edited"));
    // The script appends, so a later run's report does not wipe out an earlier one.
    QVERIFY(writeFile(f.path(QStringLiteral("bin/standin-editor")),
                      "#!/bin/sh\ncat \"$1\" >> '" + QFile::encodeName(edited) + "'\n", true));
    f.store(QStringLiteral("Extern"), QStringLiteral("EditText"),
            f.path(QStringLiteral("bin/standin-editor")) + QStringLiteral(" %FILE%"));
    f.store(QStringLiteral("Extern"), QStringLiteral("Zarvon"), pif);
    f.startWindow();
    f.unlock(QStringLiteral("LockDoom"));
    f.pickSource(QStringLiteral("SOURCE.WAD"));
    // The boxes add up over the whole test, so each call also confirms that no earlier step has
    // shown one.
    const auto run = [&f](const char* item) {
        f.pick(QLatin1String(item));
        QVERIFY2(f.window->zarvonRunning(), item);
        QVERIFY2(f.waitForIdle(120000), item);
        QVERIFY2(
            f.messages.shown().isEmpty(),
            qPrintable(f.messages.shown().isEmpty() ? QString() : f.messages.shown().last().text));
    };

    run("M_Unused");
    QTRY_VERIFY(ReadTestFile(edited).contains("Unused space of"));
    run("M_Join");
    QVERIFY(ReadTestFile(target).contains("the other lump"));
    // Needs the Join just before it: the restore takes back what Join added and must give the
    // target as it was first built.
    run("M_RestoreP");
    QCOMPARE(ReadTestFile(target), targetBefore);
    run("M_Merge");
    const QByteArray merged = ReadTestFile(iwad);
    QVERIFY(merged.size() > iwadBefore.size());
    QVERIFY(merged.contains("the other lump"));
    // Undoes the merge in the same way, which brings back the game WAD as it was copied.
    run("M_RestoreI");
    QVERIFY(ReadTestFile(iwad) == iwadBefore);

    const QString built = wads + QStringLiteral("/BUILT.WAD");
    // The new target does not exist yet, so the build has no old file to ask about and run() can
    // insist that no box is shown.
    f.chooser.queueResult(built);
    f.pick(QStringLiteral("M_SetPwad"));
    run("M_BuildI");
    const QByteArray wad = ReadTestFile(built);
    QVERIFY(wad.startsWith("IWAD"));
    QVERIFY(wad.contains("my lump") && wad.contains("the other lump"));
    QVERIFY2(statusLine(f).startsWith(
                 QStringLiteral("Build IWAD BUILT.WAD: done, 2 entries written, 0 faults")),
             qPrintable(statusLine(f)));
    // The new WAD is listed for the next command.
    QTRY_VERIFY(!f.find<FileListBox>(QStringLiteral("ZvnSWad"))
                     ->findItems(QStringLiteral("BUILT.WAD"), Qt::MatchExactly)
                     .isEmpty());
}

QTEST_MAIN(TestWinZarvRuns)
#include "tst_WinZarvRuns.moc"
