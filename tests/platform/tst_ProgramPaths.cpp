// The program's directories on a Linux desktop and its instance lock.

#include "platform/InstanceLock.h"
#include "platform/ProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace winzarv;

// Checks where the program keeps its run directory and settings file, how it finds a data file,
// and how its lock tells a first instance from a second. The directory tests call static functions
// of ProgramPaths under changed environment variables or in a temporary tree and compare the paths
// that come back. The lock tests set several InstanceLock objects on one run directory, first
// inside this process and then against a separate holder process. Tests that touch the disk make
// their own QTemporaryDir, so they share no files.
class TestProgramPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void xdgDirectories_data();
    void xdgDirectories();
    void createRunDirectory();
    void dataFileBesideOrShared();
    void secondInstanceSeesFirst();
    void lockOfAnotherProcess();
};

void TestProgramPaths::xdgDirectories_data()
{
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("settings");
    QTest::newRow("set") << QByteArray("/x/state") << QByteArray("/x/config/") << "/x/state/winzarv"
                         << "/x/config/winzarv/winzarv.ini";
    // A default-constructed QByteArray is null, which the test turns into an unset variable. The
    // expected paths then hang below HOME, here /h.
    QTest::newRow("unset") << QByteArray() << QByteArray() << "/h/.local/state/winzarv"
                           << "/h/.config/winzarv/winzarv.ini";
    QTest::newRow("relative, ignored")
        << QByteArray("state") << QByteArray("cfg") << "/h/.local/state/winzarv"
        << "/h/.config/winzarv/winzarv.ini";
}

void TestProgramPaths::xdgDirectories()
{
    QFETCH(QByteArray, state);
    QFETCH(QByteArray, config);
    QFETCH(QString, run);
    QFETCH(QString, settings);
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", "/h");
    state.isNull() ? qunsetenv("XDG_STATE_HOME") : qputenv("XDG_STATE_HOME", state);
    config.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", config);
    // Both results are taken before HOME is put back and before any comparison: a failing QCOMPARE
    // leaves the function at once and would leave HOME at /h for the later tests.
    const QString gotRun = ProgramPaths::runDirectory();
    const QString gotSettings = ProgramPaths::settingsFile();
    qputenv("HOME", home);
    QCOMPARE(gotRun, run);
    QCOMPARE(gotSettings, settings);
}

void TestProgramPaths::createRunDirectory()
{
    QTemporaryDir tmp;
    QString error;
    QVERIFY(ProgramPaths::createRunDirectory(tmp.filePath("state/winzarv"), &error));
    QVERIFY(QFileInfo(tmp.filePath("state/winzarv")).isDir());
    // A plain file where a parent directory is needed makes creation fail whatever rights the user
    // has, so the test holds for root too.
    QFile blocker(tmp.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    QVERIFY(!ProgramPaths::createRunDirectory(tmp.filePath("file/winzarv"), &error));
    QVERIFY(error.contains("file/winzarv"));
}

void TestProgramPaths::dataFileBesideOrShared()
{
    QTemporaryDir tmp;
    const QString bin = tmp.filePath("usr/bin");
    const QString share = tmp.filePath("usr/share/winzarv");
    QVERIFY(QDir().mkpath(bin) && QDir().mkpath(share));
    QCOMPARE(ProgramPaths::dataFile(bin, "winzarv-help.html"), bin + "/winzarv-help.html");
    // The shared file differs in case from the name asked for, and the result must carry the
    // spelling found on disk.
    QFile shared(share + "/WinZarv-Help.html");
    QVERIFY(shared.open(QIODevice::WriteOnly));
    QCOMPARE(ProgramPaths::dataFile(bin, "winzarv-help.html"), share + "/WinZarv-Help.html");
    QFile beside(bin + "/winzarv-help.html");
    QVERIFY(beside.open(QIODevice::WriteOnly));
    QCOMPARE(ProgramPaths::dataFile(bin, "winzarv-help.html"), bin + "/winzarv-help.html");
}

void TestProgramPaths::secondInstanceSeesFirst()
{
    QTemporaryDir run;
    InstanceLock first(run.path());
    QVERIFY(first.acquire());
    QVERIFY(!first.anotherInstanceRuns());
    QVERIFY(QFile::exists(InstanceLock::lockFileName(run.path())));

    // Both locks belong to the same process here, so telling them apart cannot rest on the process
    // ID alone.
    InstanceLock second(run.path());
    QVERIFY(!second.acquire());
    QVERIFY(second.anotherInstanceRuns());

    first.release();
    QVERIFY(second.acquire());
    QVERIFY(!second.anotherInstanceRuns());

    // No run directory: an error, not another instance.
    InstanceLock nowhere(run.filePath("missing/dir"));
    QVERIFY(!nowhere.acquire());
    QVERIFY(!nowhere.anotherInstanceRuns());
    QVERIFY(!nowhere.errorString().isEmpty());
}

// A lock held by another running program is seen; once that program has
// died without giving it up (a crash), the lock is taken over.
void TestProgramPaths::lockOfAnotherProcess()
{
    QTemporaryDir run;
    QProcess holder;
    holder.start(LOCK_HOLDER, {run.path()});
    // The holder's output is awaited first; trying the lock earlier could win it before the holder
    // has it.
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readAll().trimmed(), QByteArray("locked"));

    InstanceLock lock(run.path());
    QVERIFY(!lock.acquire());
    QVERIFY(lock.anotherInstanceRuns());

    // On Linux kill() sends SIGKILL, which gives the holder no chance to clean up. Its lock file
    // stays behind, and acquire() must succeed in spite of it.
    holder.kill();
    QVERIFY(holder.waitForFinished(10000));
    QVERIFY(QFile::exists(InstanceLock::lockFileName(run.path())));
    QVERIFY(lock.acquire());
}

QTEST_GUILESS_MAIN(TestProgramPaths)
#include "tst_ProgramPaths.moc"
