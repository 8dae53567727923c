// Writes that fail through the one whole-or-nothing writer: the old file is
// still there byte for byte, no temporary file is left beside it, and the
// error names the file and gives the system's own reason.

#include "../common/TestFiles.h"
#include "../common/WriteFault.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/mount.h>

using namespace winzarv;
using namespace winzarv::test;

class TestAtomicFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void fullDiskKeepsOldFile();
    void streamUntouchedUntilCommit();
};

void TestAtomicFile::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<WriteFault>("fault");
    QTest::addColumn<bool>("streaming");
    for (const bool streaming : {false, true}) {
        const char* how = streaming ? ", streamed" : "";
        QTest::addRow("read-only file%s", how) << WriteFault::ReadOnlyFile << streaming;
        QTest::addRow("read-only directory%s", how) << WriteFault::ReadOnlyDirectory << streaming;
        QTest::addRow("file-size limit%s", how) << WriteFault::FileSizeLimit << streaming;
    }
}

void TestAtomicFile::failedWriteKeepsOldFile()
{
    QFETCH(WriteFault, fault);
    QFETCH(bool, streaming);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("box/wadinfo.txt"));
    const QByteArray old = "[LUMPS]\r\nPLAYPAL\r\n";
    QVERIFY(WriteTestFile(path, old));
    const QByteArray content(100000, 'n');

    QString error;
    bool written = false;
    {
        WriteFaultScope scope(fault, path, 4096);
        if (streaming) {
            AtomicFile out(path);
            written = out.open(&error) && out.write(content.left(1000), &error) &&
                      out.write(content.mid(1000), &error) && out.commit(&error);
        } else {
            written = AtomicFile::write(path, content, &error);
        }
    }
    QVERIFY(!written);
    QCOMPARE(error, QStringLiteral("Cannot write %1: %2").arg(path, WriteFaultReason(fault)));
    QCOMPARE(ReadTestFile(path), old);
    QCOMPARE(QDir(dir.filePath(QStringLiteral("box"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{"wadinfo.txt"});
}

// A full disk: a small tmpfs, where the system lets the test mount one.
void TestAtomicFile::fullDiskKeepsOldFile()
{
    QTemporaryDir dir;
    const QString disk = dir.filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(disk));
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("no small tmpfs can be mounted here");
    const QString path = disk + QStringLiteral("/TEXTURE1.TXT");
    const QByteArray old = "MYWALL\t64\t128\r\n";
    const bool oldWritten = WriteTestFile(path, old);
    QString error;
    const bool written = AtomicFile::write(path, QByteArray(200000, 'n'), &error);
    const QByteArray after = ReadTestFile(path);
    const QStringList left = QDir(disk).entryList(QDir::Files | QDir::Hidden);
    ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH);
    QVERIFY(oldWritten);
    QVERIFY(!written);
    QCOMPARE(error, QStringLiteral("Cannot write %1: No space left on device").arg(path));
    QCOMPARE(after, old);
    QCOMPARE(left, QStringList{"TEXTURE1.TXT"});
}

void TestAtomicFile::streamUntouchedUntilCommit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("winzarv.ini"));
    QVERIFY(WriteTestFile(path, "old"));
    {
        AtomicFile out(path);
        QString error;
        QVERIFY(out.open(&error));
        QVERIFY(out.write(QByteArray("new content"), &error));
        QCOMPARE(ReadTestFile(path), QByteArray("old"));
        // Destroyed without commit: the old file stays, the temporary goes.
    }
    QCOMPARE(ReadTestFile(path), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"winzarv.ini"});
    QString error;
    QVERIFY(AtomicFile::write(path, "new", &error));
    QCOMPARE(ReadTestFile(path), QByteArray("new"));
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "test_atomicfile.moc"
