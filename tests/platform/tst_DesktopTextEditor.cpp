// The default text editor is chosen from a fake desktop: a PATH directory of
// stand-in programs (xdg-mime among them, printing the desktop's default for
// text/plain) and fake XDG data directories holding desktop entries.

#include "../common/TestFiles.h"
#include "platform/DesktopTextEditor.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using namespace winzarv;
using namespace winzarv::test;

using Files = QMap<QString, QString>;
// Lets a data column hold the map, whose keys are paths below the test's temporary directory and
// whose values are file contents.
Q_DECLARE_METATYPE(Files)

class TestDesktopTextEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chosenEditor_data();
    void chosenEditor();
    void desktopDefaultOfRealXdgMime();
    void hangingQueryIsGivenUp();

private:
    // A fake desktop in a new directory: programs on its PATH, files in its
    // home and system data directories ("home/..." and "system/...").
    QProcessEnvironment fakeDesktop(const QTemporaryDir& dir, const QStringList& programs,
                                    const Files& files);
    void program(const QString& path, const QByteArray& body);
};

void TestDesktopTextEditor::program(const QString& path, const QByteArray& body)
{
    // The interpreter is named by its full path, so the script starts even though PATH holds only
    // the fake directory.
    QVERIFY(WriteTestFile(path, "#!/bin/sh\n" + body + "\n"));
    // A file without the execute permission would not count as an installed program.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QProcessEnvironment TestDesktopTextEditor::fakeDesktop(const QTemporaryDir& dir,
                                                       const QStringList& programs,
                                                       const Files& files)
{
    const QString bin = dir.filePath("bin");
    QDir().mkpath(bin);
    for (const QString& name : programs)
        program(bin + "/" + name, "exit 0");
    for (auto it = files.begin(); it != files.end(); ++it)
        WriteFixtureFile(dir.filePath(it.key()), it.value().toUtf8());
    // Starts out empty, so the PATH and desktop settings of the machine running the tests cannot
    // influence the choice.
    QProcessEnvironment environment;
    environment.insert("PATH", bin);
    environment.insert("HOME", dir.filePath("nohome"));
    environment.insert("XDG_DATA_HOME", dir.filePath("home"));
    // The directory "empty" is never created, so finding an entry under "system" also shows that a
    // missing directory is passed over.
    environment.insert("XDG_DATA_DIRS", dir.filePath("empty") + ":" + dir.filePath("system"));
    return environment;
}

void TestDesktopTextEditor::chosenEditor_data()
{
    QTest::addColumn<QString>("mimeDefault"); // empty: no xdg-mime on PATH
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("command");

    // The action group comes first with an Exec of its own. A reader taking the first Exec it
    // meets, without regard to groups, would answer "wrong".
    const auto entry = [](const QString& keys) {
        return "[Desktop Action new]\nExec=wrong %F\n\n[Desktop Entry]\nType=Application\n"
               "Name=Editor\n" +
               keys + "\n";
    };
    // The entry's %U, like %F in other rows, becomes the program's own %FILE% placeholder.
    QTest::newRow("graphical default")
        << "org.gnome.TextEditor.desktop" << QStringList{"gnome-text-editor", "gedit"}
        << Files{{"system/applications/org.gnome.TextEditor.desktop",
                  entry("Exec=gnome-text-editor %U\nTerminal=false")}}
        << "gnome-text-editor %FILE%";
    // vim is installed but needs a terminal, so the default is dropped and the built-in list
    // decides. With kate and mousepad both present, kate comes first.
    QTest::newRow("vim in a terminal: first of the list")
        << "vim.desktop" << QStringList{"vim", "kate", "mousepad"}
        << Files{{"system/applications/vim.desktop", entry("Exec=vim %F\nTerminal=true")}}
        << "kate %FILE%";
    // The entry does not admit to needing a terminal, so nano has to be recognized by its program
    // name.
    QTest::newRow("terminal program without Terminal=true")
        << "nano.desktop" << QStringList{"nano", "pluma", "xed"}
        << Files{{"system/applications/nano.desktop", entry("Exec=nano %F")}} << "pluma %FILE%";
    // emacs can open a window, so here it is the -nw option that rules the entry out.
    QTest::newRow("emacs told to stay in the terminal")
        << "emacs-term.desktop" << QStringList{"emacs", "xed"}
        << Files{{"system/applications/emacs-term.desktop", entry("Exec=emacs -nw %F")}}
        << "xed %FILE%";
    QTest::newRow("default not installed")
        << "org.gnome.gedit.desktop" << QStringList{"mousepad"}
        << Files{{"system/applications/org.gnome.gedit.desktop", entry("Exec=gedit %U")}}
        << "mousepad %FILE%";
    // geany is installed and Exec would work, but the missing TryExec program makes the whole
    // entry count as not installed.
    QTest::newRow("TryExec not installed")
        << "ed.desktop" << QStringList{"geany", "gedit"}
        << Files{{"system/applications/ed.desktop", entry("TryExec=missing-editor\nExec=geany %F")}}
        << "gedit %FILE%";
    QTest::newRow("default without an entry")
        << "gone.desktop" << QStringList{"gedit"} << Files{} << "gedit %FILE%";
    QTest::newRow("nothing at all") << "" << QStringList{} << Files{} << "builtin-viewer %FILE%";
    QTest::newRow("only terminal editors")
        << "vim.desktop" << QStringList{"vim", "nano"}
        << Files{{"system/applications/vim.desktop", entry("Exec=vim %F\nTerminal=true")}}
        << "builtin-viewer %FILE%";
    // The dash in the identifier stands for a directory, so kde-kwrite.desktop is found as
    // kde/kwrite.desktop. The icon and name codes %i and %c vanish, the title keeps its quotes
    // because of its blank, and %FILE% is appended since the entry has no file code.
    QTest::newRow("entry in a sub-directory, quoted words, no file code")
        << "kde-kwrite.desktop" << QStringList{"kwrite"}
        << Files{{"system/applications/kde/kwrite.desktop",
                  entry(R"(Exec=env LANG=C kwrite "--title=A B" %i %c)")}}
        << R"(env LANG=C kwrite "--title=A B" %FILE%)";
    // Both directories have an entry of this name and both editors are installed, so only the
    // search order decides.
    QTest::newRow("the user's entry wins")
        << "editor.desktop" << QStringList{"gedit", "mousepad"}
        << Files{{"home/applications/editor.desktop", entry("Exec=mousepad %F")},
                 {"system/applications/editor.desktop", entry("Exec=gedit %U")}}
        << "mousepad %FILE%";
    // Hidden=true means the entry counts as deleted, so geany is not taken although it is
    // installed.
    QTest::newRow("hidden entry") << "editor.desktop" << QStringList{"geany", "xed"}
                                  << Files{{"home/applications/editor.desktop",
                                            entry("Exec=geany %F\nHidden=true")}}
                                  << "xed %FILE%";
}

void TestDesktopTextEditor::chosenEditor()
{
    QFETCH(QString, mimeDefault);
    QFETCH(QStringList, programs);
    QFETCH(Files, files);
    QFETCH(QString, command);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QProcessEnvironment environment = fakeDesktop(dir, programs, files);
    // With an empty default no xdg-mime is created, which tests a desktop that cannot be asked at
    // all.
    if (!mimeDefault.isEmpty()) {
        // xdg-mime answers only the question it is asked.
        program(dir.filePath("bin/xdg-mime"),
                "[ \"$1 $2 $3\" = 'query default text/plain' ] || exit 2\necho " +
                    mimeDefault.toUtf8());
    }
    QCOMPARE(GraphicalTextEditorCommand(environment), command);
}

// Debian's own xdg-mime reads the user's mimeapps.list of the fake desktop.
void TestDesktopTextEditor::desktopDefaultOfRealXdgMime()
{
    const QString xdgMime = QStringLiteral("/usr/bin/xdg-mime");
    if (!QFile::exists(xdgMime))
        QSKIP("xdg-mime is not installed (Debian package xdg-utils)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcessEnvironment environment = fakeDesktop(
        dir, {"featherpad"},
        {{"config/mimeapps.list", "[Default Applications]\ntext/plain=featherpad.desktop\n"},
         {"system/applications/featherpad.desktop",
          "[Desktop Entry]\nType=Application\nName=FeatherPad\nExec=featherpad %U\n"}});
    // Possible only after fakeDesktop has created the bin directory.
    QVERIFY(QFile::link(xdgMime, dir.filePath("bin/xdg-mime")));
    // The tools the script itself runs.
    environment.insert("PATH", environment.value("PATH") + ":/usr/bin:/bin");
    // Points the script at the mimeapps.list written above. The system-wide directory is set to
    // one that does not exist, so defaults of the machine itself stay out.
    environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    environment.insert("XDG_CONFIG_DIRS", dir.filePath("empty"));
    QCOMPARE(GraphicalTextEditorCommand(environment), QStringLiteral("featherpad %FILE%"));
}

// A desktop query that never answers does not hold the program up for long.
void TestDesktopTextEditor::hangingQueryIsGivenUp()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QProcessEnvironment environment = fakeDesktop(dir, {"mousepad"}, {});
    // With exec the sleep takes over the script's process, so ending that process ends the sleep
    // too. The full path is needed because PATH has only the fake directory.
    program(dir.filePath("bin/xdg-mime"), "exec /bin/sleep 60");
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(GraphicalTextEditorCommand(environment), QStringLiteral("mousepad %FILE%"));
    // Far below the 60 seconds of the sleep, so waiting for the query to finish would fail here.
    QVERIFY(timer.elapsed() < 20000);
}

// Only files, processes and environment values are involved, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestDesktopTextEditor)
#include "tst_DesktopTextEditor.moc"
