// The settings file: private-profile rules on real files.

#include "../common/TestFiles.h"
#include "shared/services/Settings.h"

#include <csignal>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>
#include <unistd.h>

using namespace winzarv;
using namespace winzarv::test;

// Exercises Settings against real files in a temporary directory and compares the resulting bytes,
// so that section and key matching, line ends and error reports are pinned down exactly. A test
// builds a Settings on a path of its own, calls InitSettingsFile, and then works through GetIni
// and WriteIni; calls made before InitSettingsFile are expected to have no effect. A failed write
// shows itself through lastWriteError and an unchanged file. The directory is shared by the whole
// run, so tests stay apart by their file names.
class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writeBeforeInitLeavesNoTrace();
    void readingCreatesNoFile();
    void longValueComesBackCut();
    void handEditedFileIsRead_data();
    void handEditedFileIsRead();
    void writeKeepsEveryOtherLine();
    void writeThroughLinkKeepsLink();
    void lineBreakInValueIsRefused();
    void failedWriteKeepsOldFile();

private:
    QTemporaryDir m_dir;
    QString iniPath(const char* name) { return m_dir.filePath(QString::fromLatin1(name)); }
};

void TestSettings::writeBeforeInitLeavesNoTrace()
{
    // The config directory does not exist yet, so the first write after InitSettingsFile has to
    // create it as well as the file.
    const QString path = iniPath("config/before.ini");
    Settings settings(path);
    settings.WriteIni("Settings", "Target", "/tmp/early.wad");
    QCOMPARE(settings.GetIni("Settings", "Target"), QString());
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(settings.SettingsFile().isEmpty());

    settings.InitSettingsFile();
    QCOMPARE(settings.SettingsFile(), path);
    // The refused early value must not have been kept in memory and surface once the file is set.
    QCOMPARE(settings.GetIni("Settings", "Target"), QString());
    settings.WriteIni("Settings", "Target", "/tmp/late.wad");
    QCOMPARE(settings.GetIni("Settings", "Target"), QString("/tmp/late.wad"));
    QCOMPARE(ReadTestFile(path), QByteArray("[Settings]\r\nTarget=/tmp/late.wad\r\n"));

    // QString compares null and empty as equal, so this accepts an empty value as well as a
    // removed key.
    settings.WriteIni("Settings", "Target", "");
    QCOMPARE(settings.GetIni("Settings", "Target"), QString());
}

void TestSettings::readingCreatesNoFile()
{
    const QString path = iniPath("fresh/winzarv.ini");
    Settings settings(path);
    settings.InitSettingsFile();
    QCOMPARE(settings.GetIni("Extern", "Editor"), QString());
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(iniPath("fresh")));
}

void TestSettings::longValueComesBackCut()
{
    Settings settings(iniPath("long.ini"));
    settings.InitSettingsFile();
    // The change of letter at 250 shows where the cut falls: 254 characters are 250 a's and 4 b's.
    // The file itself keeps all 300, because the limit belongs to reading.
    const QString value = QString(250, 'a') + QString(50, 'b');
    settings.WriteIni("Directory", "Data", value);
    QCOMPARE(settings.GetIni("Directory", "Data"), value.left(254));
    QVERIFY(ReadTestFile(iniPath("long.ini")).contains(value.toLatin1()));
}

// Each row is a whole file and the value that Extern/Editor must give; an empty expected value
// means the key is not found.
void TestSettings::handEditedFileIsRead_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");
    QTest::newRow("capitals, LF") << QByteArray("[EXTERN]\nEDITOR=deu %WAD%\n") << "deu %WAD%";
    QTest::newRow("CR LF, blanks around")
        << QByteArray("  [ Extern ]\r\n  editor =  deu %WAD%  \r\n") << "deu %WAD%";
    // The escape \xBF ends at the bracket because that is no hex digit; a letter from a to f there
    // would be swallowed into it.
    QTest::newRow("byte order mark")
        << QByteArray("\xEF\xBB\xBF[Extern]\r\nEditor=deu %WAD%\r\n") << "deu %WAD%";
    QTest::newRow("no final line end") << QByteArray("[extern]\neditor=deu %WAD%") << "deu %WAD%";
    QTest::newRow("comment line skipped")
        << QByteArray("[Extern]\n;Editor=old %WAD%\nEditor=new %WAD%\n") << "new %WAD%";
    QTest::newRow("key of another section")
        << QByteArray("[Settings]\nEditor=x\n[Extern]\nNodes=bsp\n") << "";
    QTest::newRow("key before any section") << QByteArray("Editor=x\n[Extern]\n") << "";
    QTest::newRow("first of a doubled key") << QByteArray("[Extern]\nEditor=a\nEditor=b\n") << "a";
    // Only the first equals sign separates key from value, so commands containing one survive.
    QTest::newRow("value with equals sign") << QByteArray("[Extern]\nEditor=a=b\n") << "a=b";
}

void TestSettings::handEditedFileIsRead()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    const QString path = iniPath("hand.ini");
    QVERIFY(WriteTestFile(path, content));
    Settings settings(path);
    settings.InitSettingsFile();
    QCOMPARE(settings.GetIni("Extern", "Editor"), expected);
}

void TestSettings::writeKeepsEveryOtherLine()
{
    const QString path = iniPath("keep.ini");
    // Line ends are mixed on purpose: the [Extern] line has CR LF, the others LF, and the write
    // must bring them all to CR LF.
    QVERIFY(WriteTestFile(path, "; my settings\n"
                                "[Directory]\n"
                                "DOOM = /games/doom\n"
                                "; the data\n"
                                "Data=/old\n"
                                "\n"
                                "[Extern]\r\n"
                                "Editor=eureka %WAD%\n"
                                "weird line without equals\n"
                                "\n"));
    Settings settings(path);
    settings.InitSettingsFile();
    // Names match without regard to case, and the replaced line keeps the file's own spelling,
    // Data.
    settings.WriteIni("directory", "data", "/new");
    // A new key goes after the last filled line of its section, ahead of the blank line that
    // separates it from [Extern].
    settings.WriteIni("Directory", "Wads", "/wads");
    // A missing section is appended at the end; the blank line already there serves as the
    // separator, so no second one appears.
    settings.WriteIni("Transparent", "Red", "0");
    QCOMPARE(ReadTestFile(path), QByteArray("; my settings\r\n"
                                            "[Directory]\r\n"
                                            "DOOM = /games/doom\r\n"
                                            "; the data\r\n"
                                            "Data=/new\r\n"
                                            "Wads=/wads\r\n"
                                            "\r\n"
                                            "[Extern]\r\n"
                                            "Editor=eureka %WAD%\r\n"
                                            "weird line without equals\r\n"
                                            "\r\n"
                                            "[Transparent]\r\n"
                                            "Red=0\r\n"));
    QCOMPARE(settings.GetIni("DIRECTORY", "doom"), QString("/games/doom"));
}

void TestSettings::writeThroughLinkKeepsLink()
{
    const QString real = iniPath("real.ini");
    const QString link = iniPath("link.ini");
    QVERIFY(WriteTestFile(real, "[Settings]\nWarned=no\n"));
    QVERIFY(QFile::link(real, link));
    Settings settings(link);
    settings.InitSettingsFile();
    settings.WriteIni("Settings", "Warned", "ok");
    // Replacing the file by renaming a new one over the given path would turn the link into a
    // plain file and leave the real one stale.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadTestFile(real), QByteArray("[Settings]\r\nWarned=ok\r\n"));
}

void TestSettings::lineBreakInValueIsRefused()
{
    const QString path = iniPath("inject.ini");
    Settings settings(path);
    settings.InitSettingsFile();
    settings.WriteIni("Settings", "Target", "/a.wad");
    // Written as it stands, this value would become three lines and plant an Editor command in
    // [Extern].
    settings.WriteIni("Settings", "Target", "/b.wad\n[Extern]\nEditor=evil %WAD%");
    QVERIFY(!settings.lastWriteError().isEmpty());
    QCOMPARE(settings.GetIni("Settings", "Target"), QString("/a.wad"));
    QCOMPARE(settings.GetIni("Extern", "Editor"), QString());
    // A successful write clears the earlier error, so lastWriteError speaks for the latest write.
    settings.WriteIni("Settings", "Target", "/c.wad");
    QVERIFY(settings.lastWriteError().isEmpty());
}

// A write that cannot complete leaves the file as it was and says why with
// the file's name: once through a file-size limit, which stops root as it
// stops a full disk, and once through a read-only directory, which the
// program respects also when run by root.
void TestSettings::failedWriteKeepsOldFile()
{
    const QByteArray old = "[Directory]\r\nDoom=/games/doom\r\nData=/data\r\n";
    const QString dir = iniPath("locked");
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + "/winzarv.ini";
    QVERIFY(WriteTestFile(path, old));
    Settings settings(path);
    settings.InitSettingsFile();

    // The old file has 43 bytes and fits the 64-byte limit set below; with this value the new one
    // needs over 4096 and cannot.
    const QString longValue(4096, 'x');
    {
        struct rlimit saved;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Only the soft limit is lowered, since a process without privileges can raise that again
        // but not a lowered hard limit.
        struct rlimit small = saved;
        small.rlim_cur = 64;
        // By default SIGXFSZ ends the process; ignored, it lets the write fail with "File too
        // large" instead.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        settings.WriteIni("Directory", "Data", longValue);
        // Limit and signal are restored before the checks, because a failing QCOMPARE returns at
        // once and would leave them in force.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    QCOMPARE(settings.lastWriteError(), "Cannot write " + path + ": File too large");
    QCOMPARE(ReadTestFile(path), old);
    // Hidden files are listed too, so a temporary file left behind by the failed write would show.
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"winzarv.ini"});

    QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
    settings.WriteIni("Directory", "Data", "/other");
    // Write permission comes back before the checks so that the temporary directory can be removed
    // even if one fails.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(settings.lastWriteError(), "Cannot write " + path + ": Permission denied");
    QCOMPARE(ReadTestFile(path), old);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_Settings.moc"
