// The launchers start real programs: stand-in shell scripts that record their
// working directory and arguments, one per line, in a log named after
// themselves. No launcher ever goes through a shell, so the scripts see each
// file name as one argument, however many blanks or ";" it holds.

#include "../common/TestFiles.h"
#include "../common/TestServices.h"
#include "shared/services/ExternalTools.h"

#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// Drives the launchers of ExternalTools with shell scripts in place of the real tools. A test
// makes an input file, may write an Extern entry, calls a launcher, then reads the script's log,
// the settings and the recorded message boxes. initTestCase builds scripts and environment once;
// init renews settings, logs and Services before each test and data row, while other files under
// m_tmp stay. The enum lets data rows name the method that launch() calls; tests of the remaining
// launchers call ExternalTools directly.
enum class Launcher
{
    EditBmp,
    Editor,
    Midi2Mus,
    Mus2Midi,
    NewWadTool,
    EditTed,
    EditText,
    WadTool,
    PlayMidi
};

} // namespace

class TestExternalTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void defaultCommandRuns_data();
    void defaultCommandRuns();
    void entryWithoutMarkerIsReplaced();
    void midi2MusDerivedName();
    void unacceptedInputDoesNothing_data();
    void unacceptedInputDoesNothing();
    void editorKeepsTargetNotMadeYet();
    void hostileNameStaysOneArgument();
    void commandNotFound();
    void builderBackup_data();
    void builderBackup();
    void builderStartFailureRestoresWad();
    void builderThatWritesNothingGetsWadBack();
    void winDeuConfiguration();
    void winDeuWithoutWine();
    void doomCadConfiguration();
    void playWave_data();
    void playWave();

private:
    // A stand-in program in the program directory; `action` runs before it
    // logs (a builder writes its WAD there).
    void standIn(const QString& name, const QByteArray& action = {});
    // The stand-in's working directory and arguments once it has run.
    QStringList logOf(const QString& name);
    QString file(const QString& relative, const QByteArray& content = "data");
    void launch(Launcher launcher, const QString& input);

    QTemporaryDir m_tmp;
    QString m_bin;
    QString m_logs;
    QString m_run;
    // Full path of the game WAD as spelled on disk; expected arguments are compared with this
    // spelling.
    QString m_mainWad;
    // Members are destroyed in reverse order, so the Services go before the desktop and the
    // settings they were built from.
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<test::TestDesktop> m_desktop;
    std::unique_ptr<Services> m_services;
};

// The script runs the action first, then collects the log under a .part name and renames it. A
// rename within one directory happens in one step, so logOf, which waits for the final name,
// cannot read half a log. It also means that a log on disk proves the action is over.
void TestExternalTools::standIn(const QString& name, const QByteArray& action)
{
    const QString path = m_bin + "/" + name;
    QVERIFY(WriteTestFile(
        path, "#!/bin/sh\n" + action + "\n" + "log='" + m_logs.toUtf8() + "/" + name.toUtf8() +
                  ".log'\n" +
                  "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$log.part\"\n"
                  "mv \"$log.part\" \"$log\"\n"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// The first line returned is the working directory, followed by one line per argument; the empty
// piece after the last newline is dropped. A log that already exists is taken at once, so a test
// that starts the same program twice must remove the log in between.
QStringList TestExternalTools::logOf(const QString& name)
{
    const QString log = m_logs + "/" + name + ".log";
    // The QtTest macros leave the function with a plain return, which a function with a result
    // cannot compile. Inside the lambda a timeout still marks the test as failed, and logOf goes
    // on.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 10000); }();
    QStringList lines = QString::fromUtf8(ReadTestFile(log)).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The path is taken relative to m_tmp and returned in full, ready to serve as launcher input or
// expected argument. The macro sits in a lambda for the same reason as in logOf.
QString TestExternalTools::file(const QString& relative, const QByteArray& content)
{
    const QString path = m_tmp.filePath(relative);
    [&] { QVERIFY(WriteTestFile(path, content)); }();
    return path;
}

void TestExternalTools::initTestCase()
{
    m_bin = m_tmp.filePath("bin");
    m_logs = m_tmp.filePath("logs");
    m_run = m_tmp.filePath("run");
    QVERIFY(QDir().mkpath(m_bin) && QDir().mkpath(m_logs) && QDir().mkpath(m_run));
    // Most of these are the programs of the default commands; "record" serves the entries that
    // tests write themselves.
    for (const char* name : {"kolourpaint", "eureka", "midi2mus", "mus2midi", "nwt", "ted",
                             "xdg-open", "wt", "timidity", "wine", "record"})
        standIn(name);
    // The desktop of many Debian machines: vim, a terminal editor, is the
    // default for text/plain, and a graphical editor is installed too.
    for (const char* name : {"vim", "gedit"})
        standIn(name);
    // Whoever asks this xdg-mime for a default application reads vim.desktop from its output. The
    // entry written next says Terminal=true, so the EditText default is expected to pass over vim
    // and name gedit.
    standIn("xdg-mime", "echo vim.desktop");
    QVERIFY(WriteTestFile(m_tmp.filePath("xdg/applications/vim.desktop"),
                          "[Desktop Entry]\nType=Application\nName=Vim\nExec=vim %F\n"
                          "Terminal=true\n"));
    // Both variables lead into the test's tree, one of them to a directory that is not made, so
    // the desktop entries of the machine running the test have no say in the choice of editor.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_tmp.filePath("xdg")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_tmp.filePath("no-system-data")));
    // Put in front, the scripts win over real programs of the same names, such as an installed
    // gedit.
    qputenv("PATH", QFile::encodeName(m_bin) + ':' + qgetenv("PATH"));
    // The positions follow the default commands: zdbsp gets "-o WAD OLD", so $3 is the backup and
    // $2 the output, while rmb gets "OLD WAD LEVEL". Copying the backup to the WAD plays the part
    // of a successful build.
    standIn("zdbsp", "cp \"$3\" \"$2\"");
    standIn("rmb", "cp \"$1\" \"$2\"");
    // Ends without making a WAD. The half second leaves time to look at the files while the
    // builder still runs.
    standIn("nowrite", "sleep 0.5");
    m_mainWad = file("game/doom2.wad", "IWAD");
    m_desktop = std::make_unique<test::TestDesktop>(m_bin);
}

// QtTest calls this before each test function and again before each data row. Old logs must go
// because logOf accepts whatever log it finds, and the ini file must go so that no Extern entry of
// an earlier test survives. The Services come last, since they are built from the new settings
// object.
void TestExternalTools::init()
{
    QDir(m_logs).removeRecursively();
    QVERIFY(QDir().mkpath(m_logs));
    QFile::remove(m_tmp.filePath("winzarv.ini"));
    m_settings = std::make_unique<Settings>(m_tmp.filePath("winzarv.ini"));
    m_settings->InitSettingsFile();
    // The file was made as game/doom2.wad. With another case in the setting, tests that expect
    // m_mainWad also prove that the launchers pass on the name found on disk.
    m_settings->SetMainWad(m_tmp.filePath("GAME/DOOM2.WAD"));
    m_desktop->messages.clear();
    m_services = std::make_unique<Services>(m_desktop->with(*m_settings, m_run, m_bin));
}

// The ExternalTools object lives for this one call, while the started program may still be running
// when it returns; callers therefore wait through logOf. The editor gets the fixed level E1M1,
// which comes back after -warp in the expected arguments.
void TestExternalTools::launch(Launcher launcher, const QString& input)
{
    ExternalTools tools(*m_services);
    switch (launcher) {
    case Launcher::EditBmp:
        tools.RunEditBmp(input);
        break;
    case Launcher::Editor:
        tools.RunEditor(input, "E1M1");
        break;
    case Launcher::Midi2Mus:
        tools.RunMidi2Mus(input);
        break;
    case Launcher::Mus2Midi:
        tools.RunMus2Midi(input);
        break;
    case Launcher::NewWadTool:
        tools.RunNewWadTool(input);
        break;
    case Launcher::EditTed:
        tools.RunEditTed(input);
        break;
    case Launcher::EditText:
        tools.RunEditText(input);
        break;
    case Launcher::WadTool:
        tools.RunWadTool(input);
        break;
    case Launcher::PlayMidi:
        tools.RunPlayMidi(input);
        break;
    }
}

void TestExternalTools::defaultCommandRuns_data()
{
    // Inputs are made under the temporary directory ("@" in the expected
    // arguments); a relative input names a file of the run directory.
    QTest::addColumn<Launcher>("launcher");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("made");  // file made for the test
    QTest::addColumn<QString>("input"); // name handed to the launcher
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("announced");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("EditBmp, other case")
        << Launcher::EditBmp << "EditBmp"
        << "pics/A.BMP"
        << "@/pics/a.bmp"
        << "kolourpaint %FILE%" << true << QStringList{"@/pics/A.BMP"};
    QTest::newRow("Editor, not announced")
        << Launcher::Editor << "Editor"
        << "wads/E1.WAD"
        << "@/wads/E1.WAD"
        << "eureka -iwad %DOOM% -file %WAD% -warp %LEVEL%" << false
        << QStringList{"-iwad", "@/game/doom2.wad", "-file", "@/wads/E1.WAD", "-warp", "E1M1"};
    // The default command has no %MUS%, so the script must see the midi file as its single
    // argument.
    QTest::newRow("Midi2Mus, no mus name in default")
        << Launcher::Midi2Mus << "Midi2Mus"
        << "snd/D_RUNNIN.mid"
        << "@/snd/D_RUNNIN.mid"
        << "midi2mus %MIDI%" << true << QStringList{"@/snd/D_RUNNIN.mid"};
    // The midi name keeps directory and base name and swaps the extension: D_E1M1.MUS gives
    // D_E1M1.mid, though no such file exists yet.
    QTest::newRow("Mus2Midi, derived midi name")
        << Launcher::Mus2Midi << "Mus2Midi"
        << "snd/D_E1M1.MUS"
        << "@/snd/D_E1M1.MUS"
        << "mus2midi %MUS% %MIDI%" << true << QStringList{"@/snd/D_E1M1.MUS", "@/snd/D_E1M1.mid"};
    QTest::newRow("NewWadTool") << Launcher::NewWadTool << "NewWadTool"
                                << "wads/N.wad"
                                << "@/wads/N.wad"
                                << "nwt -file %WAD%" << true
                                << QStringList{"-file", "@/wads/N.wad"};
    QTest::newRow("EditTed") << Launcher::EditTed << "EditTed"
                             << "lumps/PLAYPAL.LMP"
                             << "@/lumps/PLAYPAL.LMP"
                             << "ted %LUMP%" << true << QStringList{"@/lumps/PLAYPAL.LMP"};
    // OUTPUT.TXT has no directory and another case than the file made, so it must be looked up in
    // the run directory and come out as run/output.txt.
    QTest::newRow("EditText, relative to the run directory, graphical editor")
        << Launcher::EditText << "EditText"
        << "run/output.txt"
        << "OUTPUT.TXT"
        << "gedit %FILE%" << true << QStringList{"@/run/output.txt"};
    QTest::newRow("WadTool") << Launcher::WadTool << "WadTool"
                             << "wads/W.WAD"
                             << "@/wads/W.WAD"
                             << "wt -file %WAD%" << true << QStringList{"-file", "@/wads/W.WAD"};
    QTest::newRow("PlayMidi, any name, not announced")
        << Launcher::PlayMidi << "PlayMidi"
        << "snd/song.xmi"
        << "@/snd/song.xmi"
        << "timidity %MIDI%" << false << QStringList{"@/snd/song.xmi"};
}

// Starts from settings without an entry for the launcher. The default command must be stored under
// the key, shown in a message box if the row says so, and run in the same call.
void TestExternalTools::defaultCommandRuns()
{
    QFETCH(Launcher, launcher);
    QFETCH(QString, key);
    QFETCH(QString, made);
    QFETCH(QString, input);
    QFETCH(QString, command);
    QFETCH(bool, announced);
    QFETCH(QStringList, args);
    file(made);
    // The "@" gives way to the temporary path here and in the input below; OUTPUT.TXT holds none
    // and so stays relative.
    args.replaceInStrings("@", m_tmp.path());

    launch(launcher, input.replace("@", m_tmp.path()));

    QCOMPARE(m_settings->GetIni("Extern", key), command);
    QCOMPARE(m_desktop->messages.shown().size(), announced ? 1 : 0);
    if (announced) {
        const MessageRequest& box = m_desktop->messages.shown().first();
        // The real settings file, the line as written, and what it is for.
        QVERIFY2(box.text.contains(m_settings->SettingsFile() + ":"), qPrintable(box.text));
        QVERIFY2(box.text.contains("\n" + key + "=" + command + "\n"), qPrintable(box.text));
        QVERIFY2(box.text.contains("It is the command that "), qPrintable(box.text));
        QCOMPARE(box.title, "Addition to " + QFileInfo(m_settings->SettingsFile()).fileName());
        QCOMPARE(box.icon, MessageIcon::None);
        QCOMPARE(box.buttons, MessageButtons::Ok);
    }
    // The first word of the command is also the name of the script and so of its log: "nwt -file
    // %WAD%" leads to nwt.log.
    const QString program = command.section(' ', 0, 0);
    QCOMPARE(logOf(program), QStringList{m_run} + args);
}

// "mypaint" has no %FILE% and so no place for the file name: the default takes over and one
// message says so. An entry with the marker is kept and used in silence, and its "/e" arrives as
// an argument of its own.
void TestExternalTools::entryWithoutMarkerIsReplaced()
{
    const QString bmp = file("pics/B.BMP");
    m_settings->WriteIni("Extern", "EditBmp", "mypaint");
    launch(Launcher::EditBmp, bmp);
    QCOMPARE(m_settings->GetIni("Extern", "EditBmp"), QString("kolourpaint %FILE%"));
    QCOMPARE(m_desktop->messages.shown().size(), 1);
    QCOMPARE(logOf("kolourpaint"), (QStringList{m_run, bmp}));

    // init does not run in the middle of a test, so the first launch's message has to be cleared
    // by hand.
    m_desktop->messages.clear();
    m_settings->WriteIni("Extern", "EditBmp", "record /e %FILE%");
    launch(Launcher::EditBmp, bmp);
    QVERIFY(m_desktop->messages.shown().isEmpty());
    QCOMPARE(m_settings->GetIni("Extern", "EditBmp"), QString("record /e %FILE%"));
    QCOMPARE(logOf("record"), (QStringList{m_run, "/e", bmp}));
}

void TestExternalTools::midi2MusDerivedName()
{
    const QString midi = file("snd/SONG.mid");
    // %MUS% is filled in from the midi name, SONG.mid giving SONG.mus in the same directory; that
    // file need not exist.
    m_settings->WriteIni("Extern", "Midi2Mus", "record %MIDI% -o %MUS%");
    launch(Launcher::Midi2Mus, midi);
    QCOMPARE(logOf("record"), (QStringList{m_run, midi, "-o", m_tmp.filePath("snd/SONG.mus")}));
}

void TestExternalTools::unacceptedInputDoesNothing_data()
{
    QTest::addColumn<Launcher>("launcher");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("made"); // empty: nothing made
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("input");
    QTest::newRow("missing file") << Launcher::EditBmp << "EditBmp"
                                  << "" << QByteArray() << "bad/none.bmp";
    QTest::newRow("wrong extension") << Launcher::EditBmp << "EditBmp"
                                     << "bad/a.gif" << QByteArray("x") << "bad/a.gif";
    QTest::newRow("empty bitmap") << Launcher::EditBmp << "EditBmp"
                                  << "bad/e.bmp" << QByteArray() << "bad/e.bmp";
    QTest::newRow("empty OUTPUT.TXT") << Launcher::EditText << "EditText"
                                      << "bad/OUTPUT.TXT" << QByteArray() << "bad/OUTPUT.TXT";
    QTest::newRow("empty WAD for WadTool") << Launcher::WadTool << "WadTool"
                                           << "bad/e.wad" << QByteArray() << "bad/e.wad";
    QTest::newRow("directory named like a WAD") << Launcher::NewWadTool << "NewWadTool"
                                                << "" << QByteArray() << "bad/dir.wad";
    QTest::newRow("midi with mus extension") << Launcher::Midi2Mus << "Midi2Mus"
                                             << "bad/x.mus" << QByteArray("x") << "bad/x.mus";
}

// Input that is turned down must leave no trace: no message, and no default command stored under
// the key. The input check therefore has to come before the settings are touched.
void TestExternalTools::unacceptedInputDoesNothing()
{
    QFETCH(Launcher, launcher);
    QFETCH(QString, key);
    QFETCH(QString, made);
    QFETCH(QByteArray, content);
    QFETCH(QString, input);
    // An empty name would lead file() to the temporary directory itself, so rows without a file
    // skip it.
    if (!made.isEmpty())
        file(made, content);
    // Made for every row, though just the "directory named like a WAD" row uses it.
    QVERIFY(QDir().mkpath(m_tmp.filePath("bad/dir.wad")));
    launch(launcher, m_tmp.filePath(input));
    QVERIFY(m_desktop->messages.shown().isEmpty());
    QCOMPARE(m_settings->GetIni("Extern", key), QString());
}

void TestExternalTools::editorKeepsTargetNotMadeYet()
{
    const QString wad = file("wads/E2.WAD");
    // The doubled blanks and an empty %DATA% must not turn into empty arguments. With the target
    // missing, the script sees -w, the game WAD, -file and E2.WAD, and nothing between the last
    // two.
    m_settings->WriteIni("Extern", "Editor", "record -w %DOOM% -file  %DATA%  %WAD%");
    m_settings->SetTargetWad(m_tmp.filePath("wads/missing.wad"));
    launch(Launcher::Editor, wad);
    // The target that names no file yet is kept: the next build makes it.
    QCOMPARE(m_settings->TargetWad(), m_tmp.filePath("wads/missing.wad"));
    QCOMPARE(logOf("record"), (QStringList{m_run, "-w", m_mainWad, "-file", wad}));

    // The first launch left this log, and logOf would return it without waiting for the second.
    QFile::remove(m_logs + "/record.log");
    const QString target = file("wads/target.wad");
    m_settings->SetTargetWad(target);
    launch(Launcher::Editor, wad);
    QCOMPARE(logOf("record"), (QStringList{m_run, "-w", m_mainWad, "-file", target, wad}));

    // No game WAD: nothing starts.
    QFile::remove(m_logs + "/record.log");
    m_settings->SetMainWad(m_tmp.filePath("game/none.wad"));
    launch(Launcher::Editor, wad);
    // That nothing starts cannot be waited for; the pause gives a program started by mistake time
    // to write its log.
    QTest::qWait(300);
    QVERIFY(!QFile::exists(m_logs + "/record.log"));
}

void TestExternalTools::hostileNameStaysOneArgument()
{
    // The program itself sits in a directory with a blank, quoted in the
    // command; the file's name carries blanks, quotes and a command.
    const QString tools = m_tmp.filePath("my tools");
    QVERIFY(QDir().mkpath(tools));
    // QFile::copy keeps the permissions, so the copy can be run. The log path is fixed text inside
    // the script, so the copy still writes record.log.
    QVERIFY(QFile::copy(m_bin + "/record", tools + "/record"));
    const QString pwned = m_tmp.filePath("PWNED");
    // Read by a shell, the name would fall apart at the semicolons and its touch would create
    // PWNED, whose absence is checked at the end.
    const QString bmp = file("pics/a b; touch " + pwned + "; \"x\" $(id).bmp");
    // The entry is split into words at blanks; the quotes keep "my tools/record" together as the
    // program.
    m_settings->WriteIni("Extern", "EditBmp", "\"" + tools + "/record\" -f %FILE%");
    launch(Launcher::EditBmp, bmp);
    QCOMPARE(logOf("record"), (QStringList{m_run, "-f", bmp}));
    QVERIFY(!QFile::exists(pwned));
}

// The entry has its marker, so it is not replaced, and the one message is about the failed start.
// Its text is the command with the file name already filled in.
void TestExternalTools::commandNotFound()
{
    const QString txt = file("run/notes.txt");
    m_settings->WriteIni("Extern", "EditText", "nosuchprogram --view %FILE%");
    launch(Launcher::EditText, txt);
    QCOMPARE(m_desktop->messages.shown().size(), 1);
    const MessageRequest& box = m_desktop->messages.shown().first();
    QCOMPARE(box.title, QString("Command not found"));
    QCOMPARE(box.text, "nosuchprogram --view " + txt);
    QCOMPARE(box.icon, MessageIcon::Exclamation);
    QCOMPARE(box.buttons, MessageButtons::Ok);
}

void TestExternalTools::builderBackup_data()
{
    QTest::addColumn<bool>("nodes");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("backup");
    QTest::addColumn<QStringList>("args"); // "@" the WAD's directory
    // The two builders name their backups differently: E1.WAD becomes E1OLD for Nodes, without a
    // dot, and E1.OLD for Reject.
    QTest::newRow("Nodes") << true << "zdbsp"
                           << "E1OLD" << QStringList{"-o", "@/E1.WAD", "@/E1OLD"};
    QTest::newRow("Reject") << false << "rmb"
                            << "E1.OLD" << QStringList{"@/E1.OLD", "@/E1.WAD", "E1M1"};
}

void TestExternalTools::builderBackup()
{
    QFETCH(bool, nodes);
    QFETCH(QString, program);
    QFETCH(QString, backup);
    QFETCH(QStringList, args);
    const QString dir = m_tmp.filePath(program);
    const QString wad = file(program + "/E1.WAD", "level");
    // A backup from an earlier run, spelled in lower case. On a case-sensitive file system it is a
    // separate file, and it must be gone afterwards, not left beside the new one.
    file(program + "/" + backup.toLower(), "stale backup");
    args.replaceInStrings("@", dir);

    ExternalTools tools(*m_services);
    nodes ? tools.RunNodes(wad, "E1M1") : tools.RunReject(wad, "E1M1");

    // This has to come before the files are read: the script logs after its copy, so once the log
    // is there the WAD is complete.
    QCOMPARE(logOf(program), QStringList{m_run} + args);
    QCOMPARE(m_desktop->messages.shown().size(), 1); // the default was added
    QCOMPARE(ReadTestFile(dir + "/" + backup), QByteArray("level"));
    QCOMPARE(ReadTestFile(wad), QByteArray("level"));
    QVERIFY(!QFile::exists(dir + "/" + backup.toLower()));
}

// The start fails after the command has been put together, as the message text shows with both
// names filled in. The WAD must be back under its own name as soon as RunNodes returns, since
// nothing here waits for it. The stale backup is not brought back.
void TestExternalTools::builderStartFailureRestoresWad()
{
    const QString wad = file("nobsp/E1.WAD", "level");
    const QString old = file("nobsp/E1OLD", "stale");
    m_settings->WriteIni("Extern", "Nodes", "/nonexistent/bsp %OLD% %WAD%");
    ExternalTools(*m_services).RunNodes(wad, "E1M1");
    QCOMPARE(ReadTestFile(wad), QByteArray("level"));
    QVERIFY(!QFile::exists(old));
    QCOMPARE(m_desktop->messages.shown().size(), 1);
    QCOMPARE(m_desktop->messages.shown().first().title, QString("Command not found"));
    QCOMPARE(m_desktop->messages.shown().first().text, "/nonexistent/bsp " + old + " " + wad);
}

// The ExternalTools object is a temporary, gone once RunReject has returned, yet the WAD comes
// back later. Whatever watches the builder must therefore outlive that object. A builder that ends
// without a WAD raises no message.
void TestExternalTools::builderThatWritesNothingGetsWadBack()
{
    const QString wad = file("idle/E1.WAD", "level");
    const QString old = m_tmp.filePath("idle/E1.OLD");
    m_settings->WriteIni("Extern", "Reject", "nowrite %OLD% %WAD% %LEVEL%");
    ExternalTools(*m_services).RunReject(wad, "E1M1");
    // While the builder runs it keeps its backup.
    QVERIFY(!QFile::exists(wad));
    QCOMPARE(ReadTestFile(old), QByteArray("level"));
    // The wait also keeps the event loop running, through which the end of a started process is
    // normally reported.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(wad), 10000);
    QCOMPARE(ReadTestFile(wad), QByteArray("level"));
    QVERIFY(!QFile::exists(old));
    QVERIFY(m_desktop->messages.shown().isEmpty());
}

// The first run has no stored directory, so the user is warned, asked for one, and the answer is
// kept in the settings. The second run must use it without a question and rewrite windeu.ini.
void TestExternalTools::winDeuConfiguration()
{
    const QString wad = file("wads/E3.WAD");
    const QString deuDir = m_tmp.filePath("WinDEU");
    const QString exe = file("WinDEU/WINDEU.EXE", "MZ");
    // Without a target WAD the "file" line ends in a blank: the WAD, the blank, then nothing. In
    // the second run the target's name follows that blank.
    m_settings->SetTargetWad(QString());
    m_desktop->chooser.queueResult(deuDir);

    ExternalTools(*m_services).RunWinDEU(wad, "E1M1");

    QCOMPARE(m_desktop->messages.shown().size(), 1);
    QCOMPARE(m_desktop->messages.shown().first().text,
             QString("Please indicate the directory of WinDEU.EXE"));
    QCOMPARE(m_desktop->messages.shown().first().title, QString("Warning"));
    QCOMPARE(m_desktop->messages.shown().first().icon, MessageIcon::Exclamation);
    QCOMPARE(m_desktop->chooser.calls().last().start, QString("."));
    QCOMPARE(m_settings->GetIni("Extern", "WinDEU"), deuDir);
    // The program found is WINDEU.EXE, though the message speaks of WinDEU.EXE; wine gets the
    // spelling on disk, and it runs in the run directory.
    QCOMPARE(logOf("wine"), (QStringList{m_run, exe}));
    QCOMPARE(ReadTestFile(m_run + "/windeu.ini"), "# DEU ini file generated by WinZarv\r\n"
                                                  "main = " +
                                                      m_mainWad.toUtf8() +
                                                      "\r\n"
                                                      "file = " +
                                                      wad.toUtf8() +
                                                      " \r\n"
                                                      "debug = true\r\n"
                                                      "select0 = False\r\n"
                                                      "reminder1 = false\r\n");

    // The stored directory is used without asking; a target WAD is named.
    QFile::remove(m_logs + "/wine.log");
    m_desktop->messages.clear();
    const QString target = file("wads/T.WAD");
    m_settings->SetTargetWad(target);
    ExternalTools(*m_services).RunWinDEU(wad, "E1M1");
    QVERIFY(m_desktop->messages.shown().isEmpty());
    // Called just for its wait: the ini file is read once the second run has left its log.
    logOf("wine");
    QVERIFY(ReadTestFile(m_run + "/windeu.ini")
                .contains("file = " + wad.toUtf8() + " " + target.toUtf8() + "\r\n"));
}

void TestExternalTools::winDeuWithoutWine()
{
    const QString wad = file("wads/E4.WAD");
    file("nowine/windeu.exe", "MZ");
    m_settings->WriteIni("Extern", "WinDEU", m_tmp.filePath("nowine"));
    ProgramRunner noWine(m_tmp.filePath("nowine"));
    Services services{*m_settings, m_desktop->messages, m_desktop->chooser, noWine, m_desktop->sound,
                      m_desktop->help,      m_desktop->restart,  m_run,     m_bin};
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", m_tmp.filePath("nowine").toUtf8());
    ExternalTools(services).RunWinDEU(wad, "E1M1");
    qputenv("PATH", path);
    QCOMPARE(m_desktop->messages.shown().size(), 1);
    QCOMPARE(m_desktop->messages.shown().first().text, QString("WinDEU not found"));
    QCOMPARE(m_desktop->messages.shown().first().title, QString("Error"));
    QCOMPARE(m_desktop->messages.shown().first().icon, MessageIcon::Exclamation);
}

// DoomCAD is run in its own directory, not in the run directory, and takes its WADs from the
// DOOMCAD.INI there. The existing CurWadFile is replaced, WadFileLoc is added to the same section,
// and [Colors] is kept; the line ends turn from LF to CRLF.
void TestExternalTools::doomCadConfiguration()
{
    const QString wad = file("wads/E5.WAD");
    const QString cadDir = m_tmp.filePath("doomcad");
    const QString exe = file("doomcad/DoomCAD.exe", "MZ");
    const QString ini =
        file("doomcad/DOOMCAD.INI", "[Colors]\nWall=12\n[doomcad]\nCurWadFile=old\n");
    m_settings->WriteIni("Extern", "DoomCAD", cadDir);

    ExternalTools(*m_services).RunDoomCAD(wad, "E1M1");

    QVERIFY(m_desktop->messages.shown().isEmpty());
    QCOMPARE(logOf("wine"), (QStringList{cadDir, exe}));
    QCOMPARE(ReadTestFile(ini), "[Colors]\r\nWall=12\r\n[doomcad]\r\nCurWadFile=" + wad.toUtf8() +
                                    "\r\nWadFileLoc=" + m_mainWad.toUtf8() + "\r\n");
    // Rewriting the ini file must not leave a temporary file or a second one in another spelling.
    QStringList files = QDir(cadDir).entryList(QDir::Files);
    files.sort();
    QCOMPARE(files, (QStringList{"DOOMCAD.INI", "DoomCAD.exe"}));
}

void TestExternalTools::playWave_data()
{
    QTest::addColumn<QString>("made");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("played");
    QTest::newRow("wav") << "snd/dspistol.wav"
                         << "snd/dspistol.wav" << true;
    QTest::newRow("WAV in other case") << "snd/DSDOOR.WAV"
                                       << "snd/dsdoor.wav" << true;
    QTest::newRow("voc") << "snd/dspistol.voc"
                         << "snd/dspistol.voc" << false;
    QTest::newRow("missing") << ""
                             << "snd/none.wav" << false;
}

void TestExternalTools::playWave()
{
    QFETCH(QString, made);
    QFETCH(QString, input);
    QFETCH(bool, played);
    if (!made.isEmpty())
        file(made);
    m_desktop->sound.played.clear();
    const QString message = ExternalTools(*m_services).PlayWave(m_tmp.filePath(input));
    // The player must get the name on disk: asked for dsdoor.wav, it is given DSDOOR.WAV. For the
    // voc file and the missing one it must not be called at all.
    QCOMPARE(m_desktop->sound.played, played ? QStringList{m_tmp.filePath(made)} : QStringList{});
    // Nothing heard is always said; the player's own answer comes through.
    QCOMPARE(message.isEmpty(), played);
    if (played) {
        m_desktop->sound.answer = QStringLiteral("No audio device answers");
        QCOMPARE(ExternalTools(*m_services).PlayWave(m_tmp.filePath(input)), m_desktop->sound.answer);
        // The desktop is made once for all tests and init does not reset the answer, so it would
        // carry over into the next row.
        m_desktop->sound.answer.clear();
    }
}

QTEST_GUILESS_MAIN(TestExternalTools)
#include "tst_ExternalTools.moc"
