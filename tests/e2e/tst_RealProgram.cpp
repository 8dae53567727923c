// The built winzarv started as a program, as a person starts it: offscreen,
// on an X display where it takes keys from the keyboard (xdotool's XTEST
// input) and quits when its window closes, and under a headless Wayland
// compositor (weston), each with a settings file of its own.

#include "../common/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

using winzarv::test::ReadTestFile;
using winzarv::test::WriteTestFile;

// A home of its own: settings, run directory, runtime directory.
struct Home
{
    Home()
    {
        QDir(dir.path()).mkpath(QStringLiteral("game"));
        QDir(dir.path()).mkpath(QStringLiteral("runtime"));
        // The XDG rules want a runtime directory that only its owner can enter, so the mode is set
        // here and not left to the umask.
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner);
        QFile::link(QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad"),
                    dir.filePath(QStringLiteral("game/DOOM2.WAD")));
        // The file starts without a "Zarvon=" line. cameUp() relies on that: once the line is
        // there, the program has written it.
        QVERIFY(WriteTestFile(
            settings(), "[Settings]\r\nWarned=ok\r\n[Directory]\r\nDoom=" +
                            QFile::encodeName(dir.filePath(QStringLiteral("game"))) + "\r\n"));
    }
    QString settings() const { return dir.filePath(QStringLiteral("winzarv.ini")); }
    QString runtime() const { return dir.filePath(QStringLiteral("runtime")); }
    // Starts from the system's environment, so that PATH and the like still hold, then turns the
    // home and XDG directories into the temporary one. DOOMWADDIR is dropped so that a value set
    // on the machine does not reach the program.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        env.remove(QStringLiteral("DOOMWADDIR"));
        return env;
    }
    // Only launches the program; the caller waits with waitForStarted(). The channels are merged
    // so that window.readAll() also gives what was written to standard error, which the failure
    // messages and the Wayland log need.
    void start(QProcess& window, const QProcessEnvironment& env) const
    {
        window.setProgram(QStringLiteral(WINZARV_WINDOW));
        window.setArguments({QStringLiteral("--settings"), settings()});
        window.setProcessEnvironment(env);
        window.setWorkingDirectory(dir.path());
        window.setProcessChannelMode(QProcess::MergedChannels);
        window.start();
    }
    // Start-up stores the tool's default command: the program is up.
    bool cameUp(QProcess& window) const
    {
        // The wait also ends when the program stops, so that an early death does not cost the full
        // 30 seconds. The state is therefore looked at again afterwards: a program that wrote the
        // line and then ended does not count as up.
        return QTest::qWaitFor(
            [&] {
                return ReadTestFile(settings()).contains("Zarvon=zarvon.pif") ||
                       window.state() == QProcess::NotRunning;
            },
            30000) &&
               window.state() == QProcess::Running;
    }
    // Removed with the Home. The tests declare their Home before their processes, so the processes
    // are destroyed, and with that ended, while the directory still exists.
    QTemporaryDir dir;
};

// Runs a short helper program to its end; its standard output.
QByteArray Run(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& env, int ms = 20000)
{
    QProcess helper;
    helper.setProcessEnvironment(env);
    helper.start(program, arguments);
    // A helper that cannot start, runs past its time or ends with another status than 0 gives an
    // empty array, the same as one that printed nothing.
    if (!helper.waitForFinished(ms) || helper.exitCode() != 0)
        return QByteArray();
    return helper.readAllStandardOutput();
}

} // namespace

class TestRealProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void comesUpOffscreen();
    void takesKeysOnX11AndQuitsWhenItsWindowCloses();
    void staysUpUnderWayland();
};

void TestRealProgram::comesUpOffscreen()
{
    Home home;
    QProcessEnvironment env = home.environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess window;
    home.start(window, env);
    QVERIFY(window.waitForStarted(30000));
    QVERIFY2(home.cameUp(window), window.readAll().constData());
    // waitForFinished() gives false when the time runs out, so this passes if the program is still
    // running a second later.
    QVERIFY(!window.waitForFinished(1000));
    window.terminate();
    QVERIFY(window.waitForFinished(10000));
}

void TestRealProgram::takesKeysOnX11AndQuitsWhenItsWindowCloses()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xvfb.isEmpty() || xdotool.isEmpty())
        QSKIP("Xvfb or xdotool is not installed (Debian packages xvfb, xdotool)");
    Home home;
    QProcess server;
    // With -displayfd the server picks a free display number itself and writes it to the given
    // descriptor, here its standard output. No number is fixed, so a display already in use does
    // no harm.
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1024x768x24"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    QVERIFY(server.waitForStarted(10000));
    QVERIFY(QTest::qWaitFor([&] { return server.canReadLine(); }, 20000));
    // The line "99\n" becomes ":99".
    const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine().trimmed());
    QProcessEnvironment env = home.environment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A window manager gives the focus to the window that asks for it.
    QProcess manager;
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (!openbox.isEmpty()) {
        manager.setProcessEnvironment(env);
        manager.start(openbox, {QStringLiteral("--sm-disable")});
        manager.waitForStarted(10000);
        // A started process need not be managing windows yet, hence the pause.
        QTest::qWait(500);
    }

    QProcess window;
    home.start(window, env);
    QVERIFY(window.waitForStarted(30000));
    // With --sync xdotool waits until a window matches, so a missing window shows as Run() timing
    // out after ms with an empty result. Of several matches the first line, one window id, is
    // taken.
    const auto find = [&](const char* title, int ms = 20000) {
        return Run(xdotool,
                   {QStringLiteral("search"), QStringLiteral("--sync"),
                    QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                    QLatin1String(title)},
                   env, ms)
            .split('\n')
            .value(0);
    };
    const QByteArray main = find("Zarvon for Windoze");
    QVERIFY2(!main.isEmpty(), window.readAll().constData());
    // One xdotool run for each key, with a pause after it, so that a menu has time to open before
    // the letter meant for it arrives. The sleep blocks only this test; the program is a process
    // of its own.
    const auto keys = [&](const QStringList& sequence) {
        for (const QString& key : sequence) {
            Run(xdotool, {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key}, env);
            QThread::msleep(300);
        }
    };
    // windowactivate needs a window manager, and openbox may be absent. Its result is ignored, and
    // windowfocus then sets the focus directly.
    Run(xdotool, {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::fromLatin1(main)},
        env, 5000);
    Run(xdotool, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(main)},
        env, 5000);
    // Show, Last Command: the box with the last command line. A person whose
    // key came before the menu was up tries again.
    bool boxCame = false;
    for (int attempt = 0; attempt < 3 && !boxCame; ++attempt) {
        keys({QStringLiteral("alt+s"), QStringLiteral("a")});
        boxCame = !find("Last Zarvon Command", 8000).isEmpty();
        // Escape twice takes back a menu left half open, so that the next attempt starts from the
        // main window.
        if (!boxCame)
            keys({QStringLiteral("Escape"), QStringLiteral("Escape")});
    }
    QVERIFY2(boxCame, "the Last Command box did not come");
    keys({QStringLiteral("Return")});
    // Files, Quit: the window closes, stores the colour and the program ends.
    bool ended = false;
    for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
        keys({QStringLiteral("alt+f"), QStringLiteral("q")});
        ended = window.waitForFinished(8000);
        if (!ended)
            keys({QStringLiteral("Escape"), QStringLiteral("Escape")});
    }
    QVERIFY2(ended, "the program did not end with its window");
    QCOMPARE(window.exitStatus(), QProcess::NormalExit);
    QCOMPARE(window.exitCode(), 0);
    const QByteArray stored = ReadTestFile(home.settings());
    QVERIFY2(stored.contains("Red= 0") && stored.contains("Blue= 255"), stored.constData());
    // The window manager and the server go last, since the program needed its display until it
    // ended.
    manager.kill();
    manager.waitForFinished(5000);
    server.terminate();
    server.waitForFinished(5000);
}

void TestRealProgram::staysUpUnderWayland()
{
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    if (weston.isEmpty())
        QSKIP("weston is not installed (Debian package weston)");
    Home home;
    QProcessEnvironment env = home.environment();
    QProcess compositor;
    compositor.setProcessEnvironment(env);
    compositor.setProcessChannelMode(QProcess::MergedChannels);
    compositor.start(weston, {QStringLiteral("--backend=headless-backend.so"),
                              QStringLiteral("--socket=winzarv-test"), QStringLiteral("--idle-time=0")});
    // A Wayland compositor makes its socket in XDG_RUNTIME_DIR, here the Home's own, so the file's
    // appearance tells that clients can connect.
    const QString socket = home.runtime() + QStringLiteral("/winzarv-test");
    // The wait also ends when weston dies, so the socket is checked once more. A weston that
    // cannot run on this machine skips the test and does not fail it.
    if (!compositor.waitForStarted(10000) ||
        !QTest::qWaitFor([&] { return QFile::exists(socket) || compositor.state() != QProcess::Running; },
                         20000) ||
        !QFile::exists(socket))
        QSKIP(qPrintable(QStringLiteral("weston cannot start here: ") +
                         QString::fromLocal8Bit(compositor.readAll())));

    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("winzarv-test"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // Without DISPLAY the program cannot reach an X server of the desktop instead.
    env.remove(QStringLiteral("DISPLAY"));
    // The client's side of the protocol: the window made with its title.
    env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    QProcess window;
    home.start(window, env);
    QVERIFY(window.waitForStarted(30000));
    QByteArray log;
    const bool titled = QTest::qWaitFor(
        [&] {
            // readAll() empties the buffer, and the title may arrive in two pieces, so the output
            // is gathered in log and searched as a whole.
            log += window.readAll();
            return log.contains("set_title(\"Zarvon for Windoze \")") ||
                   window.state() != QProcess::Running;
        },
        30000);
    // titled is also true when the program stopped, so its state decides as well.
    QVERIFY2(titled && window.state() == QProcess::Running, log.right(4000).constData());
    QVERIFY(home.cameUp(window));
    // It stays up.
    QVERIFY(!window.waitForFinished(2000));
    log += window.readAll();
    QVERIFY2(!log.contains("Could not load the Qt platform plugin"), log.right(4000).constData());
    window.terminate();
    window.waitForFinished(10000);
    compositor.terminate();
    compositor.waitForFinished(10000);
}

QTEST_MAIN(TestRealProgram)
#include "tst_RealProgram.moc"
