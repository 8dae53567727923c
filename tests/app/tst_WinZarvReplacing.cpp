// The old target WAD and the old creation-directive file, confirmed for
// replacement, stay whole until the real tool has written complete new ones:
// a run that fails, is killed while it writes, or never starts leaves them
// byte for byte as they were.

#include "platform/FileOps.h"
#include "WinZarvFixture.h"

#include <csignal>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// A PWAD of one lump, MYLUMP, holding "abcd".
QByteArray SmallPwad()
{
    // The lengths are given because the literals hold zero bytes. The escapes are octal: \20 is
    // 16, where the directory starts, just past the 12 header bytes and the 4 of "abcd"; \14 is
    // 12, where the lump's data starts. The name is padded to 8 bytes.
    QByteArray wad("PWAD\1\0\0\0\20\0\0\0abcd", 16);
    wad += QByteArray("\14\0\0\0\4\0\0\0MYLUMP\0\0", 16);
    return wad;
}

// Sets the real tool and the old files up before the window starts, so a test can still override a
// setting between the constructor and startUnlocked().
class ReplaceFixture : public WadsFixture
{
public:
    ReplaceFixture()
    {
        store(QStringLiteral("Extern"), QStringLiteral("Zarvon"),
              QStringLiteral(WINZARV_TOOL_DIR "/zarvon.pif"));
        writeFile(target(), oldTarget());
        writeFile(wadinfo(), oldDirective());
        // The tool's output goes to a text editor that does nothing.
        store(QStringLiteral("Extern"), QStringLiteral("EditText"), QStringLiteral("true %FILE%"));
    }
    static QByteArray oldTarget() { return "PWAD\0\0\0\0\14\0\0\0the user's old build"; }
    static QByteArray oldDirective() { return "# the user's own\r\n[LUMPS]\r\nMYLUMP\r\n"; }

    // Menu items are named with the prefix M_ and are picked; any other name is a button and is
    // clicked.
    void run(const QString& command)
    {
        if (command.startsWith(QLatin1String("M_")))
            pick(command);
        else
            click(command);
    }

    // Runs the command, answering OK to the question, and kills the tool as
    // soon as it holds a file of `dir` open (it writes there: a file beside
    // the target, an entry file). True when it was killed.
    bool runAndKill(const QString& command, const QString& dir)
    {
        // The answer is queued first because the question comes up inside run(), which has also
        // made the QProcess by the time it returns.
        messages.queueAnswer(MessageAnswer::Ok);
        run(command);
        auto* process = window->findChild<QProcess*>();
        if (!process || !process->waitForStarted(10000))
            return false;
        const qint64 pid = process->processId();
        const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
        // The links under /proc show resolved paths, so the directory is resolved too. It must
        // exist, or the prefix shrinks to a bare slash. The slash at the end keeps a sibling such
        // as "wads2" from matching "wads".
        const QString inside = QFileInfo(dir).canonicalFilePath() + QLatin1Char('/');
        QElapsedTimer timer;
        timer.start();
        // A zero timeout only polls, so the open files are looked at as often as possible; a tool
        // that ends first makes the function return false.
        while (timer.elapsed() < 60000 && !process->waitForFinished(0)) {
            // QDir::System is needed to list links whose targets are no ordinary files, such as
            // pipes.
            for (const QString& fd :
                 QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
                if (QFileInfo(fds + QLatin1Char('/') + fd).symLinkTarget().startsWith(inside))
                    return ::kill(static_cast<pid_t>(pid), SIGKILL) == 0;
            }
        }
        return false;
    }
};

} // namespace

class TestWinZarvReplacing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void build_data();
    void build();
    void extract_data();
    void extract();
};

void TestWinZarvReplacing::initTestCase()
{
    // A failure here keeps Qt Test from running the test functions, none of which can do without
    // the real tool.
    if (!QFileInfo(QStringLiteral(WINZARV_TOOL_DIR "/zarvon.pif")).isExecutable())
        QFAIL("zarvon.pif is not built");
}

void TestWinZarvReplacing::build_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("command");
    // Two commands times four outcomes give eight rows, with tags such as "CmdBuild, the tool
    // fails".
    for (const char* command : {"CmdBuild", "M_BuildI"}) {
        for (const char* run : {"fails", "killed", "never starts", "succeeds"})
            QTest::addRow("%s, the tool %s", command, run) << run << command;
    }
}

void TestWinZarvReplacing::build()
{
    QFETCH(QString, run);
    QFETCH(QString, command);
    ReplaceFixture f;
    const QString lumps = QDir(f.dataDirectory()).filePath(QStringLiteral("lumps"));
    QDir().mkpath(lumps);
    if (run == QLatin1String("fails")) {
        // The directive names a lump that has no file, which makes the tool fail with an error
        // that names MISSING.
        writeFile(f.wadinfo(), "[LUMPS]\r\nMISSING\r\n");
    } else if (run == QLatin1String("killed")) {
        // Big enough that writing it takes a while: a sparse file, read as
        // zeros.
        writeFile(f.wadinfo(), "[LUMPS]\r\nBIGLUMP\r\n");
        QFile big(lumps + QStringLiteral("/BIGLUMP.LMP"));
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64(128) << 20));
    } else {
        writeFile(lumps + QStringLiteral("/MYLUMP.LMP"), "abcd");
    }
    // Nothing is put at this path, so the start itself fails. It replaces the fixture's setting
    // before the window starts.
    if (run == QLatin1String("never starts"))
        f.store(QStringLiteral("Extern"), QStringLiteral("Zarvon"),
                f.path(QStringLiteral("bin/moved/zarvon.pif")));
    f.startUnlocked();

    if (run == QLatin1String("killed")) {
        if (!f.runAndKill(command, f.path(QStringLiteral("wads"))))
            QSKIP("the build ended before it could be killed while writing");
    } else {
        f.messages.queueAnswer(MessageAnswer::Ok);
        f.run(command);
    }
    QVERIFY(f.waitForIdle(120000));
    // The question comes first in all four cases, even when the tool then cannot start.
    QCOMPARE(f.messages.shown().first().text, QStringLiteral("Deleting Old Pwad"));
    const QByteArray after = ReadTestFile(f.target());
    if (run == QLatin1String("succeeds")) {
        QStringList boxes;
        for (const MessageRequest& box : f.messages.shown())
            boxes << box.title + QStringLiteral(": ") + box.text;
        // The only box is the question; the texts are joined so that a failed check prints what
        // else came up.
        QVERIFY2(boxes.size() == 1, qPrintable(boxes.join(QLatin1Char('\n'))));
        QVERIFY(after.startsWith(command == QLatin1String("M_BuildI") ? "IWAD" : "PWAD"));
        QVERIFY(after.contains("MYLUMP"));
        return;
    }
    QCOMPARE(after, ReplaceFixture::oldTarget());
    // After the question a second box must tell of the failure. For the killed run its wording is
    // left open.
    QVERIFY(f.messages.shown().size() >= 2);
    const QString box =
        f.messages.shown().at(1).title + QStringLiteral(": ") + f.messages.shown().at(1).text;
    if (run == QLatin1String("fails"))
        QVERIFY2(box.startsWith(QLatin1String("Fatal Error: ")) && box.contains("MISSING"),
                 qPrintable(box));
    else if (run == QLatin1String("never starts"))
        QVERIFY2(box.startsWith(QLatin1String("Error: Cannot start")), qPrintable(box));
}

void TestWinZarvReplacing::extract_data()
{
    QTest::addColumn<QString>("run");
    for (const char* run : {"fails", "killed", "never starts", "succeeds"})
        QTest::addRow("the tool %s", run) << run;
}

void TestWinZarvReplacing::extract()
{
    QFETCH(QString, run);
    ReplaceFixture f;
    // Eight bytes are fewer than the 12 of a WAD header, so the tool cannot read the file as a
    // WAD.
    if (run == QLatin1String("fails"))
        writeFile(f.source(), "PWADjunk");
    else if (run == QLatin1String("killed"))
        QVERIFY(QFile::remove(f.source()) &&
                QFile::link(QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad"), f.source()));
    else
        writeFile(f.source(), SmallPwad());
    if (run == QLatin1String("never starts"))
        f.store(QStringLiteral("Extern"), QStringLiteral("Zarvon"),
                f.path(QStringLiteral("bin/moved/zarvon.pif")));
    f.startUnlocked();

    if (run == QLatin1String("killed")) {
        if (!f.runAndKill(QStringLiteral("CmdExtract"), f.dataDirectory()))
            QSKIP("the extraction ended before it could be killed");
    } else {
        f.messages.queueAnswer(MessageAnswer::Ok);
        f.click(QStringLiteral("CmdExtract"));
    }
    QVERIFY(f.waitForIdle(120000));
    QCOMPARE(f.messages.shown().first().text,
             QStringLiteral("Old Wad creation directive will be deleted"));
    const QByteArray after = ReadTestFile(f.wadinfo());
    if (run == QLatin1String("succeeds")) {
        QVERIFY(after.contains("MYLUMP"));
        // The old directive names MYLUMP as well, so finding that name does not prove by itself
        // that a new file was written.
        QVERIFY(after != ReplaceFixture::oldDirective());
        // The tool keeps the one it replaced beside it.
        QCOMPARE(
            ReadTestFile(ExistingPath(QDir(f.dataDirectory()).filePath(QStringLiteral("WADINFO.BAK")))),
            ReplaceFixture::oldDirective());
        return;
    }
    QCOMPARE(after, ReplaceFixture::oldDirective());
    QVERIFY(f.messages.shown().size() >= 2);
    const QString title = f.messages.shown().at(1).title;
    // A killed tool is reported under the same title as one that fails by itself; only a failed
    // start is a plain "Error".
    QCOMPARE(title, run == QLatin1String("never starts") ? QStringLiteral("Error")
                                                         : QStringLiteral("Fatal Error"));
}

QTEST_MAIN(TestWinZarvReplacing)
#include "tst_WinZarvReplacing.moc"
