// The tool killed or crashing in the middle of a run: the main window goes
// back to idle, shows the error and warning lines the tool wrote before it
// died and hands over its output, and the next run starts.

#include "WindowFixture.h"

#include <QLabel>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::e2e;

namespace {

// A stand-in tool: while the file "die" holds a signal name it writes part of
// its reports (an error line, a warning line, a line cut off in the middle)
// and then sends itself that signal; otherwise it records its arguments and
// ends normally.
QByteArray StandInTool(const WindowFixture& f)
{
    const QByteArray root = QFile::encodeName(f.path(QString()));
    return "#!/bin/sh\n"
           "ulimit -c 0\n"
           "if [ -s '" +
           root +
           "/die' ]; then\n"
           "  printf 'Building\\r\\n' > output.txt\n"
           "  printf 'Error: *** cannot read sprites/TROOA1.BMP ***\\r\\n' > error.txt\n"
           "  printf 'Warning: ** flat FLOOR9 is 32 x 64 **\\r\\n' >> error.txt\n"
           "  printf 'Error: *** patch W13' >> error.txt\n"
           "  kill -$(cat '" +
           root +
           "/die') $$\n"
           "  sleep 30\n"
           "fi\n"
           "printf '%s\\n' \"$@\" > '" +
           root + "/args.txt'\n";
}

} // namespace

class TestToolDeath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void toolDiesMidRun_data();
    void toolDiesMidRun();
    void toolEndsWithoutAReport_data();
    void toolEndsWithoutAReport();
};

void TestToolDeath::toolDiesMidRun_data()
{
    QTest::addColumn<QString>("signal");
    QTest::newRow("killed") << "KILL";
    QTest::newRow("crashed") << "SEGV";
    QTest::newRow("terminated") << "TERM";
}

void TestToolDeath::toolDiesMidRun()
{
    QFETCH(QString, signal);
    WindowFixture f;
    const QString tool = f.path(QStringLiteral("bin/standin"));
    QVERIFY(WriteTestFile(tool, StandInTool(f)));
    QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
    QVERIFY(WriteTestFile(f.path(QStringLiteral("die")), signal.toLatin1()));
    QVERIFY(WriteTestFile(f.dataDirectory() + QStringLiteral("/wadinfo.txt"), "[LUMPS]\r\n"));
    f.store(QStringLiteral("Settings"), QStringLiteral("Warned"), QStringLiteral("ok"));
    f.store(QStringLiteral("Extern"), QStringLiteral("Zarvon"), tool);
    f.store(QStringLiteral("Directory"), QStringLiteral("Doom"), f.gameDirectory());
    f.store(QStringLiteral("Directory"), QStringLiteral("Data"), f.dataDirectory());
    f.store(QStringLiteral("Settings"), QStringLiteral("Target"),
            f.path(QStringLiteral("wads/NEW.WAD")));
    f.storeTextEditor();
    f.startWindow();

    f.pick(QStringLiteral("M_BuildP"));
    QVERIFY(f.window->zarvonRunning());
    QVERIFY(f.waitForIdle(20000));
    QVERIFY(f.find<QLabel>(QStringLiteral("ZarvonRun"))->isHidden());
    // The two whole lines, each in its box; the cut line is no report line.
    // (A box that says how the tool ended may follow them.)
    const QStringList boxes = f.takeBoxes();
    QCOMPARE(boxes.mid(0, 2), (QStringList{"Fatal Error: cannot read sprites/TROOA1.BMP",
                                           "Warning: flat FLOOR9 is 32 x 64"}));
    QVERIFY2(boxes.size() <= 3, qPrintable(boxes.join('\n')));
    QVERIFY(!QFile::exists(f.window->toolDirectory() + QStringLiteral("/error.txt")));
    QVERIFY(!QFile::exists(f.window->toolDirectory() + QStringLiteral("/output.txt")));
    // The editor gets the output, then the error file's lines as they were.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return ReadTestFile(f.editedText())
                .startsWith("Building\r\nError: *** cannot read sprites/TROOA1.BMP ***\r\n");
        },
        10000));

    // The next run starts and ends normally.
    QFile::remove(f.path(QStringLiteral("die")));
    f.pick(QStringLiteral("M_BuildP"));
    QVERIFY(f.waitForIdle(20000));
    QCOMPARE(f.takeBoxes(), QStringList());
    const QList<QByteArray> args = ReadTestFile(f.path(QStringLiteral("args.txt"))).split('\n');
    QVERIFY2(args.contains("-make"), ReadTestFile(f.path(QStringLiteral("args.txt"))).constData());
}

void TestToolDeath::toolEndsWithoutAReport_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::newRow("killed before a word") << QByteArray("#!/bin/sh\nkill -KILL $$\nsleep 30\n");
    // What zarvon.pif does when it cannot find zarvon: a line on its own
    // standard error, which no one sees, and status 127.
    QTest::newRow("cannot run the tool")
        << QByteArray("#!/bin/sh\necho 'zarvon.pif: cannot run zarvon' >&2\nexit 127\n");
}

// A run that ends in failure without a line in error.txt is still reported:
// otherwise the user clicks Build, sees RUNNING blink, and gets no word that
// nothing was built.
void TestToolDeath::toolEndsWithoutAReport()
{
    QFETCH(QByteArray, script);
    WindowFixture f;
    const QString tool = f.path(QStringLiteral("bin/standin"));
    QVERIFY(WriteTestFile(tool, script));
    QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
    QVERIFY(WriteTestFile(f.dataDirectory() + QStringLiteral("/wadinfo.txt"), "[LUMPS]\r\n"));
    f.store(QStringLiteral("Settings"), QStringLiteral("Warned"), QStringLiteral("ok"));
    f.store(QStringLiteral("Extern"), QStringLiteral("Zarvon"), tool);
    f.store(QStringLiteral("Directory"), QStringLiteral("Doom"), f.gameDirectory());
    f.store(QStringLiteral("Directory"), QStringLiteral("Data"), f.dataDirectory());
    f.store(QStringLiteral("Settings"), QStringLiteral("Target"),
            f.path(QStringLiteral("wads/NEW.WAD")));
    f.startWindow();

    f.pick(QStringLiteral("M_BuildP"));
    QVERIFY(f.waitForIdle(20000));
    const QList<MessageRequest> shown = f.messages.shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).icon, MessageIcon::Stop);
}

QTEST_MAIN(TestToolDeath)
#include "tst_ToolDeath.moc"
