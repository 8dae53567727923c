// A build that fails half way through the real tool, started from the main
// window's Build: the window shows the tool's error with the reason and the
// target's name, and no WAD is left.

#include "WindowFixture.h"

#include <QtTest>

using namespace winzarv;
using namespace winzarv::e2e;

class TestBuildFailure : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The file-size limit of a wrapper around the real zarvon.pif stops
    // the write in the lumps, long before the WAD is complete.
    void aFailedWriteReachesTheWindow()
    {
        WindowFixture f;
        const QString tool = f.path(QStringLiteral("bin/limited-zarvon"));
        QVERIFY(WriteTestFile(tool,
                              "#!/bin/sh\nulimit -f 256\nexec '" WINZARV_ZARVON_PIF "' \"$@\"\n"));
        QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
        QVERIFY(WriteTestFile(f.dataDirectory() + QStringLiteral("/wadinfo.txt"),
                              "[LUMPS]\r\nSMALL\r\nBIG\r\nLAST\r\n"));
        QVERIFY(WriteTestFile(f.dataDirectory() + QStringLiteral("/lumps/SMALL.LMP"), "small"));
        QVERIFY(WriteTestFile(f.dataDirectory() + QStringLiteral("/lumps/BIG.LMP"),
                              QByteArray(3 * 1024 * 1024, 'b')));
        QVERIFY(WriteTestFile(f.dataDirectory() + QStringLiteral("/lumps/LAST.LMP"), "last"));
        const QString target = f.path(QStringLiteral("wads/NEW.WAD"));
        f.store(QStringLiteral("Settings"), QStringLiteral("Warned"), QStringLiteral("ok"));
        f.store(QStringLiteral("Extern"), QStringLiteral("Zarvon"), tool);
        f.store(QStringLiteral("Directory"), QStringLiteral("Doom"), f.gameDirectory());
        f.store(QStringLiteral("Directory"), QStringLiteral("Data"), f.dataDirectory());
        f.store(QStringLiteral("Settings"), QStringLiteral("Target"), target);
        f.storeTextEditor();
        f.startWindow();

        f.pick(QStringLiteral("M_BuildP"));
        QVERIFY(f.waitForIdle(60000));
        const QStringList boxes = f.takeBoxes();
        QVERIFY2(boxes.size() >= 1 && boxes.first().startsWith(QLatin1String("Fatal Error:")) &&
                     boxes.first().contains(
                         QStringLiteral("Cannot write %1: File too large").arg(target)),
                 qPrintable(boxes.join(QLatin1Char('\n'))));
        QCOMPARE(QDir(f.path(QStringLiteral("wads"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList());
    }
};

QTEST_MAIN(TestBuildFailure)
#include "tst_BuildFailure.moc"
