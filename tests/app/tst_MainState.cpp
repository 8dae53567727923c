// The main window's state without a window: game detection on real
// directories, where the game is looked for, and what each command refuses.

#include "../common/TestFiles.h"
#include "app/MainState.h"
#include "shared/services/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace winzarv;
using winzarv::test::WriteTestFile;

namespace {

// The length is given because the data contains zero bytes; without it QByteArray would stop at
// the first one and keep just the four letters.
const QByteArray EmptyIwad("IWAD\0\0\0\0\x0c\0\0\0", 12);
// Differs from EmptyIwad in the first letter alone, so one can stand for a game's WAD and the
// other for a user's.
const QByteArray EmptyPwad("PWAD\0\0\0\0\x0c\0\0\0", 12);

// A state over a temporary tree: game/ (DOOM2.WAD of the user's own),
// data/ with wadinfo.txt, S.WAD as the source and T.WAD as the target.
struct StateFixture
{
    // The files are written before the setters run, because setDoomDir() examines what the
    // directory holds and setDataDir() turns down a directory that does not exist. WriteTestFile
    // also makes the directories game and data on the way.
    StateFixture() : settings(dir.filePath(QStringLiteral("winzarv.ini"))), state(settings)
    {
        settings.InitSettingsFile();
        QVERIFY(WriteTestFile(path("game/DOOM2.WAD"), EmptyIwad));
        QVERIFY(WriteTestFile(path("data/wadinfo.txt"), "[LUMPS]\n"));
        QVERIFY(WriteTestFile(path("S.WAD"), EmptyPwad));
        QVERIFY(WriteTestFile(path("T.WAD"), EmptyPwad));
        state.setDoomDir(path("game"));
        state.setDataDir(path("data"));
        state.setSourceWad(path("S.WAD"));
        // The target is kept in the settings and not in the state, so tests change it through the
        // settings too.
        settings.SetTargetWad(path("T.WAD"));
    }
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

    // The order of these members matters. They are constructed from top to bottom: the settings
    // need the directory's path, and the state is built on the settings. Destruction runs the
    // other way, so the directory goes last.
    QTemporaryDir dir;
    Settings settings;
    MainState state;
};

// Gives the readable half of a row's tag in refusals_data(). The switch has no default label, so a
// compiler can warn when a new Command is not handled; a value outside the list gives "?".
const char* CommandName(Command command)
{
    switch (command) {
    case Command::RestoreIwad:
        return "Restore IWAD";
    case Command::MergePwad:
        return "Merge PWAD";
    case Command::OldTextures:
        return "Old Textures";
    case Command::OldPatches:
        return "Old Patches";
    case Command::ListContents:
        return "List Wad Contents";
    case Command::WastedSpace:
        return "Unused Space";
    case Command::CheckSource:
        return "Check PWAD";
    case Command::RestorePwad:
        return "Restore PWAD";
    case Command::BuildWad:
        return "Build";
    case Command::ExtractEntries:
        return "Extract Entries";
    case Command::JoinPwads:
        return "Join PWADs";
    case Command::CompleteSource:
        return "Sprites+Flats";
    case Command::CheckTarget:
        return "Check WAD";
    case Command::PlayTarget:
        return "Play Target WAD";
    case Command::UseWadTool:
        return "WAD tool";
    }
    return "?";
}

} // namespace

// Each function ending in _data fills the table for the test of the same name, which QtTest then
// runs once per row. The tests build their own temporary tree and state, so nothing carries over
// from row to row.
class TestMainState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gameDetection_data();
    void gameDetection();
    void startGameDirectory_data();
    void startGameDirectory();
    void refusals_data();
    void refusals();
    void anotherUsersGameWadIsRefused();
    void locksFreeTheirCommands();
    void selection_data();
    void selection();
    void transparentColour();
    void storedDirectoriesThatAreGoneArePassedOver();
};

// What a game directory holding these files is taken for.
void TestMainState::gameDetection_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("caption");
    // An empty name also means that no game is expected: the test derives gameFound() and the
    // unchanged main WAD from it.
    QTest::addColumn<QString>("mainWad"); // the file that becomes the main WAD
    // An empty list writes no file, and so the directory itself is never made. The next row needs
    // README for that reason: it gives a directory that exists but holds no game.
    QTest::newRow("no directory") << QStringList() << "Bad Doom directory" << QString();
    QTest::newRow("empty") << QStringList{"README"} << "No Doom files" << QString();
    QTest::newRow("Freedoom's DOOM II") << QStringList{"freedoom2.wad"} << "DOOM2 directory"
                                        << "freedoom2.wad";
    QTest::newRow("Freedoom's DOOM") << QStringList{"freedoom1.wad"} << "DOOM directory"
                                     << "freedoom1.wad";
    // With both Freedoom games present, the DOOM II one wins over freedoom1.wad, and freedm.wad
    // plays no part.
    QTest::newRow("Freedoom as Debian installs it")
        << QStringList{"freedm.wad", "freedoom1.wad", "freedoom2.wad"} << "DOOM2 directory"
        << "freedoom2.wad";
    // The name is recognised whatever its case, but the main WAD's path must keep the spelling on
    // disk.
    QTest::newRow("upper-case Freedoom") << QStringList{"FREEDOOM2.WAD"} << "DOOM2 directory"
                                         << "FREEDOOM2.WAD";
    // freedoom1.wad stands first in the list to show that the order of the files does not decide.
    QTest::newRow("the real game before Freedoom")
        << QStringList{"freedoom1.wad", "DOOM2.WAD"} << "DOOM2 directory"
        << "DOOM2.WAD";
    QTest::newRow("freedm.wad is only a source")
        << QStringList{"freedm.wad"} << "No Doom files" << QString();
}

void TestMainState::gameDetection()
{
    QFETCH(QStringList, files);
    QFETCH(QString, caption);
    QFETCH(QString, mainWad);
    QTemporaryDir dir;
    const QString game = dir.filePath(QStringLiteral("game"));
    for (const QString& file : files)
        QVERIFY(WriteTestFile(QDir(game).filePath(file), EmptyIwad));
    Settings settings(dir.filePath(QStringLiteral("winzarv.ini")));
    // A marker that no detection can produce. If it is still there afterwards, the main WAD was
    // left alone.
    settings.SetMainWad(QStringLiteral("/before"));
    MainState state(settings);
    state.setDoomDir(game);
    QCOMPARE(state.gameCaption(), caption);
    QCOMPARE(state.gameFound(), !mainWad.isEmpty());
    // The directory is taken over even when it holds no game or does not exist; only the main WAD
    // depends on the result.
    QCOMPARE(state.doomDir(), game);
    // A directory that proves bad leaves the main WAD as it was.
    QCOMPARE(settings.MainWad(),
             mainWad.isEmpty() ? QStringLiteral("/before") : QDir(game).filePath(mainWad));
}

// The first start with no stored game: the game is taken where Debian's
// engines look, in their order.
void TestMainState::startGameDirectory_data()
{
    QTest::addColumn<QStringList>("variables"); // NAME=VALUE, "@" for the temporary root
    QTest::addColumn<QStringList>("games");     // directories under the root given a game
    QTest::addColumn<QString>("expected");      // under the root; "" for none
    // Points both data variables at a directory that does not exist, so a game installed on the
    // machine running the test cannot be found by way of them.
    const QStringList noData{"XDG_DATA_HOME=@/none", "XDG_DATA_DIRS=@/none"};
    QTest::newRow("nothing anywhere") << noData << QStringList() << QString();
    // "empty" exists but holds no game, so the search must go on to the next entry of the
    // colon-separated list.
    QTest::newRow("DOOMWADPATH, second directory")
        << noData + QStringList{"DOOMWADPATH=@/empty:@/path"} << QStringList{"path"} << "path";
    QTest::newRow("DOOMWADDIR before DOOMWADPATH")
        << noData + QStringList{"DOOMWADDIR=@/dir", "DOOMWADPATH=@/path"}
        << QStringList{"dir", "path"} << "dir";
    QTest::newRow("DOOMWADDIR without a game, DOOMWADPATH with one")
        << noData + QStringList{"DOOMWADDIR=@/empty", "DOOMWADPATH=@/path"} << QStringList{"path"}
        << "path";
    // When no place has a game, the directory named by DOOMWADDIR is still returned, unlike in the
    // first row, where no such variable is set and the result is empty.
    QTest::newRow("DOOMWADDIR without a game anywhere is shown")
        << noData + QStringList{"DOOMWADDIR=@/empty"} << QStringList() << "empty";
    QTest::newRow("the user's data directory before the system's")
        << QStringList{"XDG_DATA_HOME=@/home", "XDG_DATA_DIRS=@/local:@/usr"}
        << QStringList{"home/games/doom", "usr/games/doom"} << "home/games/doom";
    QTest::newRow("the system's data directories in order")
        << QStringList{"XDG_DATA_HOME=@/home", "XDG_DATA_DIRS=@/local:@/usr"}
        << QStringList{"usr/games/doom"} << "usr/games/doom";
    // XDG_DATA_HOME is left out here and HOME is set instead, so the expected path can only come
    // from the fallback below the home directory.
    QTest::newRow("~/.local/share when XDG_DATA_HOME is unset")
        << QStringList{"HOME=@/me", "XDG_DATA_DIRS=@/none"}
        << QStringList{"me/.local/share/games/doom"} << "me/.local/share/games/doom";
}

void TestMainState::startGameDirectory()
{
    QFETCH(QStringList, variables);
    QFETCH(QStringList, games);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    // Made for each row, so that a row can name a directory that is there but has no game.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("empty"))));
    for (const QString& game : games)
        QVERIFY(WriteTestFile(dir.filePath(game + QStringLiteral("/freedoom2.wad")), EmptyIwad));
    // The search reads this object and not the process's own environment, so variables set on the
    // machine cannot disturb a row.
    QProcessEnvironment environment;
    for (const QString& variable : variables) {
        // Splits at the first equals sign and then puts the root in for every "@": with a root of
        // /tmp/x, "XDG_DATA_DIRS=@/local:@/usr" becomes the variable XDG_DATA_DIRS with the value
        // /tmp/x/local:/tmp/x/usr.
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        environment.insert(variable.left(equals),
                           variable.mid(equals + 1).replace(QLatin1Char('@'), dir.path()));
    }
    // "No directory" is treated apart, because filePath() of an empty name would give the root's
    // path and not an empty string.
    QCOMPARE(MainState::StartGameDirectory(environment),
             expected.isEmpty() ? QString() : dir.filePath(expected));
}

// Each command's refusal in a state that lacks one thing; "" runs. The
// fixture holds a game, a data directory with wadinfo.txt, a source and a
// target, all the user's own.
void TestMainState::refusals_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("refusal"); // a part of the text; "" when allowed
    // Builds the tag from both parts, as in "no source: Join PWADs", so a failure names the
    // situation and the command. The command is stored as an int and cast back in the test.
    const auto row = [](const char* situation, Command command, const char* refusal) {
        QTest::addRow("%s: %s", situation, CommandName(command))
            << QString::fromLatin1(situation) << int(command) << QString::fromLatin1(refusal);
    };
    // The control group: in the untouched fixture these commands must run, which shows that a
    // refusal in the later rows comes from the one thing taken away.
    for (Command command :
         {Command::BuildWad, Command::ExtractEntries, Command::JoinPwads, Command::MergePwad,
          Command::CompleteSource, Command::RestoreIwad, Command::RestorePwad, Command::CheckTarget,
          Command::PlayTarget, Command::OldTextures, Command::CheckSource})
        row("all there", command, "");
    for (Command command :
         {Command::ExtractEntries, Command::JoinPwads, Command::MergePwad, Command::CompleteSource,
          Command::ListContents, Command::WastedSpace, Command::UseWadTool})
        row("no source", command, "No source WAD");
    // Kept apart from the loop because the wording differs by a capital S and the comparison is
    // case-sensitive.
    row("no source", Command::CheckSource, "No Source WAD");
    for (Command command :
         {Command::JoinPwads, Command::RestorePwad, Command::CheckTarget, Command::PlayTarget})
        row("no target", command, "No target WAD");
    // A missing target does not stop Build, unlike the four commands above.
    row("no target", Command::BuildWad, "");
    row("no game", Command::BuildWad, "No registered DOOM or HERETIC wad");
    row("no game", Command::ExtractEntries, "No registered DOOM or HERETIC wad");
    row("no game", Command::PlayTarget, "No registered DOOM or HERETIC wad");
    row("tool running", Command::BuildWad, "Zarvon is already running.");
    row("tool running", Command::ExtractEntries, "Zarvon is already running.");
    row("data directory gone", Command::BuildWad, "The data directory");
    row("data directory gone", Command::ExtractEntries, "The data directory");
    row("data directory gone", Command::OldPatches, "The data directory");
    row("no directive", Command::BuildWad, "No Wad creation directive");
    // Without wadinfo.txt only Build is refused of these two; extracting goes on.
    row("no directive", Command::ExtractEntries, "");
    // The target's path differs from the game's WAD here, so comparing the two names would not be
    // enough: the link has to be followed.
    row("target is the game's WAD by a link", Command::BuildWad, "is the game's own WAD");
    row("source is the target", Command::JoinPwads, "cannot be joined to itself");
    row("source is the game's WAD", Command::MergePwad, "cannot be merged into itself");
    row("source is the game's WAD", Command::CompleteSource, "cannot be completed from itself");
    // The game's WAD through a link into /usr: refused for the two commands
    // that rewrite it, with the way out; the others read it and go on.
    row("game's WAD under /usr", Command::MergePwad, "Copy it into a game directory");
    row("game's WAD under /usr", Command::RestoreIwad, "Copy it into a game directory");
    row("game's WAD under /usr", Command::CompleteSource, "");
    row("game's WAD under /usr", Command::BuildWad, "");
}

void TestMainState::refusals()
{
    QFETCH(QString, situation);
    QFETCH(int, command);
    QFETCH(QString, refusal);
    // The fixture is complete at first, and each branch below then spoils one thing. Files are
    // removed after the state has taken their paths, so refusal() has to look at the disk when it
    // is asked. "all there" matches no branch and leaves the fixture as it is.
    StateFixture f;
    // Whether the tool is running is not part of the state; it is handed to refusal() with each
    // call.
    bool running = false;
    if (situation == QLatin1String("no source"))
        QVERIFY(QFile::remove(f.path("S.WAD")));
    else if (situation == QLatin1String("no target"))
        QVERIFY(QFile::remove(f.path("T.WAD")));
    else if (situation == QLatin1String("no game"))
        f.state.setDoomDir(f.path("nowhere"));
    else if (situation == QLatin1String("tool running"))
        running = true;
    else if (situation == QLatin1String("data directory gone"))
        QVERIFY(QDir(f.path("data")).removeRecursively());
    else if (situation == QLatin1String("no directive"))
        QVERIFY(QFile::remove(f.path("data/wadinfo.txt")));
    else if (situation == QLatin1String("target is the game's WAD by a link")) {
        QVERIFY(QFile::link(f.path("game/DOOM2.WAD"), f.path("LINK.WAD")));
        f.settings.SetTargetWad(f.path("LINK.WAD"));
    } else if (situation == QLatin1String("source is the target"))
        f.settings.SetTargetWad(f.path("S.WAD"));
    else if (situation == QLatin1String("source is the game's WAD"))
        QVERIFY(f.state.setSourceWad(f.path("game/DOOM2.WAD")));
    else if (situation == QLatin1String("game's WAD under /usr")) {
        // The macro is a string literal supplied by the build, joined to the file name at compile
        // time. The row depends on an installed package and is skipped without it.
        const QString freedoom = QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad");
        if (!QFile::exists(freedoom))
            QSKIP("Freedoom is not installed");
        // The fixture's own file has to go first, since QFile::link() fails when the name is
        // already taken.
        QVERIFY(QFile::remove(f.path("game/DOOM2.WAD")));
        QVERIFY(QFile::link(freedoom, f.path("game/DOOM2.WAD")));
        // Set again so that the directory is examined anew, now with the link in place of the
        // plain file.
        f.state.setDoomDir(f.path("game"));
    }
    const QString refused = f.state.refusal(Command(command), running);
    // An allowed command must give an empty text, not merely a different one. For a refused
    // command a part of the text is enough, and the full text is printed on failure.
    if (refusal.isEmpty())
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
    else
        QVERIFY2(refused.contains(refusal), qPrintable(refused));
}

void TestMainState::anotherUsersGameWadIsRefused()
{
    // Giving a file away with chown() needs root, so other users skip this test.
    if (::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    StateFixture f;
    // Changes the owner of the file itself while its path and contents stay the same. Root may
    // write to it all the same, so the refusal has to come from the ownership and not from a
    // failed attempt to write.
    QCOMPARE(::chown(QFile::encodeName(f.path("game/DOOM2.WAD")).constData(), 65534, 65534), 0);
    // These two are the commands that rewrite the game's WAD.
    for (Command command : {Command::MergePwad, Command::RestoreIwad}) {
        const QString refused = f.state.refusal(command, false);
        QVERIFY2(refused.contains(QStringLiteral("belongs to another user")), qPrintable(refused));
        // The text must also hold a copy command, the way out for the user.
        QVERIFY2(refused.contains(QStringLiteral("cp ")), qPrintable(refused));
    }
}

void TestMainState::locksFreeTheirCommands()
{
    StateFixture f;
    // Goes through all four combinations, so a lock that also affected the other one would be
    // noticed. Lock::None stays unlocked in each of them.
    for (bool doomLocked : {true, false}) {
        for (bool dataLocked : {true, false}) {
            f.state.setDoomLocked(doomLocked);
            f.state.setDataLocked(dataLocked);
            QCOMPARE(f.state.unlocked(Lock::Doom), !doomLocked);
            QCOMPARE(f.state.unlocked(Lock::Data), !dataLocked);
            QVERIFY(f.state.unlocked(Lock::None));
        }
    }
}

// Steps of the Select menu: "all", "none", "+k" ticks kind k, "-k" clears it.
void TestMainState::selection_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("option");
    // One bit per kind, bit k for kind k; all eight set give 255.
    QTest::addColumn<int>("kinds");
    QTest::newRow("start") << QStringList{} << "-select 255" << 255;
    // Kinds 0 and 6 have the bits 1 and 64, and 255 - 1 - 64 = 190. The option has two blanks
    // after a single kind was changed and one blank at the start or after All or None; the rows
    // check that spacing exactly.
    QTest::newRow("clear Levels and Patches") << QStringList{"-0", "-6"} << "-select  190" << 190;
    // Kind 3 has the bit 8, so the result is 255 - 8 = 247. Clearing it a second time must not
    // take 8 off again.
    QTest::newRow("clear one twice") << QStringList{"-3", "-3"} << "-select  247" << 247;
    QTest::newRow("None, then Sounds") << QStringList{"none", "+2"} << "-select  4" << 4;
    // The same selection as None in the next row, but reached kind by kind and therefore written
    // with two blanks.
    QTest::newRow("clear all eight")
        << QStringList{"-0", "-1", "-2", "-3", "-4", "-5", "-6", "-7"} << "-select  0" << 0;
    QTest::newRow("None") << QStringList{"none"} << "-select 0" << 0;
    QTest::newRow("a kind, then All") << QStringList{"-5", "all"} << "-select 255" << 255;
    // The valid kinds are 0 to 7. "-8" asks for kind 8 and "+-1" for kind -1; both are ignored,
    // and the option keeps its single blank.
    QTest::newRow("no such kind") << QStringList{"-8", "+-1"} << "-select 255" << 255;
}

void TestMainState::selection()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, option);
    QFETCH(int, kinds);
    StateFixture f;
    for (const QString& step : steps) {
        if (step == QLatin1String("all") || step == QLatin1String("none"))
            f.state.selectAll(step == QLatin1String("all"));
        else
            f.state.setKindSelected(step.mid(1).toInt(), step.startsWith(QLatin1Char('+')));
    }
    QCOMPARE(f.state.selectOption(), option);
    // The shift is done before the &, so this picks out one bit. For 190 and kind 6, 190 >> 6 is
    // 2, whose lowest bit is 0: not selected.
    for (int kind = 0; kind < MainState::KindCount; ++kind)
        QCOMPARE(f.state.kindSelected(kind), (kinds >> kind & 1) != 0);
}

void TestMainState::transparentColour()
{
    StateFixture f;
    QCOMPARE(f.state.colourOption(), QStringLiteral("-rgb 0 255 255"));
    // Values are brought into the range 0 to 255: 300 becomes 255 here and -4 becomes 0 in the
    // next call, while 17 is kept.
    f.state.setTransparent(0, 300);
    f.state.setTransparent(1, -4);
    f.state.setTransparent(2, 17);
    f.state.setTransparent(3, 9); // no fourth channel
    QCOMPARE(f.state.colourOption(), QStringLiteral("-rgb 255 0 17"));
    QCOMPARE(f.state.transparent(2), 17);
}

// Start-up and a later choice alike take only directories that exist; the
// state keeps what it had.
void TestMainState::storedDirectoriesThatAreGoneArePassedOver()
{
    StateFixture f;
    const QByteArray gone = f.path("gone").toUtf8();
    // A settings file as text with CRLF line ends. All three directories name one that does not
    // exist, and of the two types only "au" is a value that the state takes over.
    const StoredSettings stored("[Directory]\r\nDoom=" + gone + "\r\nData=" + gone +
                                "\r\nWads=" + gone +
                                "\r\n[Settings]\r\nPicType=tga\r\nSoundType=au\r\n");
    f.state.readStoredChoices(stored);
    QCOMPARE(f.state.doomDir(), f.path("game"));
    // The earlier game stays detected as well, not just its path.
    QVERIFY(f.state.gameFound());
    QCOMPARE(f.state.dataDir(), f.path("data"));
    // No directory of the user's own: the source list opens on the game's.
    QCOMPARE(f.state.wadsDir(), f.path("game"));
    // "tga" is not taken over, so the picture option is "-bmp", while "au" below is. One bad entry
    // does not spoil the others.
    QCOMPARE(f.state.option(Choice::Picture), QStringLiteral("-bmp"));
    QCOMPARE(f.state.option(Choice::Sound), QStringLiteral("-au"));
    // The stored text names no program, so this is the name used by default.
    QCOMPARE(f.state.zarvonProgram(), QStringLiteral("zarvon.pif"));

    // The setter reports the missing directory by returning false, and the next check shows that
    // the old one is kept.
    QVERIFY(!f.state.setDataDir(f.path("gone")));
    QCOMPARE(f.state.dataDir(), f.path("data"));
    // The path carries the name in capitals, although the fixture wrote the file as wadinfo.txt.
    QCOMPARE(f.state.wadinfoPath(), QDir(f.path("data")).filePath(QStringLiteral("WADINFO.TXT")));
}

// The guiless form creates no GUI application, so these tests run without a display.
QTEST_GUILESS_MAIN(TestMainState)
#include "tst_MainState.moc"
