// The window's own report window on a desktop with room: it stands beside
// the main window, never over its commands, is used again by the next run,
// and comes back where the user left it, also after a new start.
//
// The offscreen screen is a full-HD desktop of its own (the platform's
// default is too small to hold the two windows side by side).

#include "app/ReportWindow.h"
#include "platform/DesktopTextEditor.h"
#include "WinZarvFixture.h"

#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::test;

class TestReportPlace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportStandsBesideTheWindow();

private:
    // Runs Check WAD with the stand-in tool and waits for its report.
    ReportWindow* checkTarget(WadsFixture& f, const QByteArray& output)
    {
        f.prepareReports(QByteArray(), output);
        f.pick(QStringLiteral("M_Check2"));
        if (!f.waitForIdle())
            return nullptr;
        auto* report = f.window->findChild<ReportWindow*>(QStringLiteral("ReportWindow"));
        return report && QTest::qWaitFor([report] { return report->isVisible(); }, 5000) ? report
                                                                                         : nullptr;
    }
};

void TestReportPlace::reportStandsBesideTheWindow()
{
    WadsFixture f;
    f.store(QStringLiteral("Extern"), QStringLiteral("EditText"), OwnTextViewerCommand());
    f.startWindow();
    const QRect room = f.window->screen()->availableGeometry();
    f.window->move(room.left() + 100, room.top() + 60);
    f.window->show();
    QVERIFY(person::Activate(f.window.get()));

    ReportWindow* report = checkTarget(f, "WAD directory of TARGET.WAD\r\n");
    QVERIFY(report);
    QVERIFY2(!report->frameGeometry().intersects(f.window->frameGeometry()),
             qPrintable(QStringLiteral("report %1,%2 %3x%4 over the window")
                            .arg(report->frameGeometry().x())
                            .arg(report->frameGeometry().y())
                            .arg(report->frameGeometry().width())
                            .arg(report->frameGeometry().height())));
    QVERIFY(room.contains(report->geometry()));
    // The next command is where it was, under the pointer, and the keys
    // still go to the main window.
    auto* build = f.find<QPushButton>(QStringLiteral("CmdBuild"));
    QCOMPARE(QApplication::widgetAt(build->mapToGlobal(build->rect().center())), build);
    QTRY_COMPARE(QApplication::activeWindow(), f.window.get());

    // The next run's report goes into the same window, where it stands.
    const QRect first = report->geometry();
    ReportWindow* again = checkTarget(f, "second report\r\n");
    QCOMPARE(again, report);
    QCOMPARE(report->text(), QStringLiteral("second report"));
    QCOMPARE(report->geometry(), first);

    // Moved and closed by the user: the place is kept for the next start.
    const QRect moved(room.right() - 500, room.top() + 300, 480, 360);
    report->setGeometry(moved);
    person::ClickButton(report->findChild<QPushButton*>(QStringLiteral("ReportClose")));
    QVERIFY(!report->isVisible());
    f.window.reset();
    f.startWindow();
    f.window->move(room.left() + 100, room.top() + 60);
    f.window->show();
    QVERIFY(person::Activate(f.window.get()));
    ReportWindow* restarted = checkTarget(f, "third report\r\n");
    QVERIFY(restarted);
    QCOMPARE(restarted->geometry(), moved);
}

// A desktop of 1920 x 1080 for the offscreen platform, set before the
// application starts.
int main(int argc, char** argv)
{
    QTemporaryDir config;
    const QString screens = config.filePath(QStringLiteral("screens.json"));
    QFile file(screens);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1920, "height": 1080,
                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    QApplication app(argc, argv);
    TestReportPlace test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ReportPlace.moc"
