// Writes that fail through the one whole-or-nothing writer: the old file is
// still there byte for byte, no temporary file is left beside it, and the
// error names the file and gives the system's own reason.

#include "../common/TestFiles.h"
#include "../common/WriteFault.h"
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <optional>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>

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
    void blocksWrittenInOrder();
    void flushedBeforeTheRename_data();
    void flushedBeforeTheRename();
    void unflushedNewFile_data();
    void unflushedNewFile();
    void replacedFilesWrittenOver();
};

void TestAtomicFile::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<WriteFault>("fault");
    QTest::addColumn<QString>("how"); // "whole", "streamed" or "blocks"
    for (const char* how : {"whole", "streamed", "blocks"}) {
        QTest::addRow("read-only file, %s", how) << WriteFault::ReadOnlyFile << QString(how);
        QTest::addRow("read-only directory, %s", how)
            << WriteFault::ReadOnlyDirectory << QString(how);
        QTest::addRow("file-size limit, %s", how) << WriteFault::FileSizeLimit << QString(how);
    }
}

void TestAtomicFile::failedWriteKeepsOldFile()
{
    QFETCH(WriteFault, fault);
    QFETCH(QString, how);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("box/wadinfo.txt"));
    const QByteArray old = "[LUMPS]\r\nPLAYPAL\r\n";
    QVERIFY(WriteTestFile(path, old));
    const QByteArray content(100000, 'n');

    QString error;
    bool written = false;
    {
        WriteFaultScope scope(fault, path, 4096);
        if (how == QLatin1String("streamed")) {
            AtomicFile out(path);
            written = out.open(&error) && out.write(content.left(1000), &error) &&
                      out.write(content.mid(1000), &error) && out.commit(&error);
        } else if (how == QLatin1String("blocks")) {
            // More blocks than one call takes, some of them empty.
            QList<QByteArray> blocks;
            for (qsizetype at = 0; at < content.size(); at += 40)
                blocks << content.mid(at, 40) << QByteArray();
            AtomicFile out(path);
            written = out.open(&error) && out.write(blocks, &error) && out.commit(&error);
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
        // The temporary file is held locked while it is written: a sweep of
        // leftovers by another run, which cannot trust the PID in its name,
        // sees that it is in use.
        const QStringList temporary =
            QDir(dir.path())
                .entryList({QStringLiteral(".winzarv.ini.winzarv-*")}, QDir::Files | QDir::Hidden);
        QCOMPARE(temporary.size(), 1);
        const int other =
            ::open(QFile::encodeName(dir.filePath(temporary.first())).constData(), O_RDONLY);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), -1);
        QCOMPARE(errno, EWOULDBLOCK);
        ::close(other);
        // Destroyed without commit: the old file stays, the temporary goes.
    }
    QCOMPARE(ReadTestFile(path), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"winzarv.ini"});
    QString error;
    QVERIFY(AtomicFile::write(path, "new", &error));
    QCOMPARE(ReadTestFile(path), QByteArray("new"));
}

namespace {
// What the target held when the file was flushed, and whether the flush fails.
QString g_syncTarget;
QByteArray g_atSync;
bool g_syncFails = false;

int RecordingSync(int)
{
    g_atSync = ReadTestFile(g_syncTarget);
    if (g_syncFails) {
        errno = EIO;
        return -1;
    }
    return 0;
}
} // namespace

// The new bytes reach the disk before the rename puts them in place: at the
// flush the target is still the old file, and a failed flush leaves it so.
void TestAtomicFile::blocksWrittenInOrder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("OUT.WAD"));
    QList<QByteArray> blocks;
    QByteArray whole;
    for (int i = 0; i < 3000; ++i) {
        blocks << QByteArray(i % 7, static_cast<char>('a' + i % 26));
        whole += blocks.last();
    }
    AtomicFile out(path);
    QString error;
    QVERIFY2(out.open(&error) && out.write("PWAD", 4, &error) && out.write(blocks, &error) &&
                 out.commit(&error),
             qPrintable(error));
    QCOMPARE(out.size(), 4 + whole.size());
    QCOMPARE(ReadTestFile(path), "PWAD" + whole);
}

void TestAtomicFile::flushedBeforeTheRename_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("flush succeeds") << false;
    QTest::newRow("flush fails") << true;
}

void TestAtomicFile::flushedBeforeTheRename()
{
    QFETCH(bool, fails);
    QTemporaryDir dir;
    g_syncTarget = dir.filePath(QStringLiteral("OUT.WAD"));
    g_syncFails = fails;
    g_atSync.clear();
    QVERIFY(WriteTestFile(g_syncTarget, "old"));
    AtomicFile::setSyncCallForTesting(&RecordingSync);
    QString error;
    const bool written = AtomicFile::write(g_syncTarget, "new", &error);
    AtomicFile::setSyncCallForTesting(nullptr);
    QCOMPARE(g_atSync, QByteArray("old"));
    QCOMPARE(written, !fails);
    QCOMPARE(ReadTestFile(g_syncTarget), fails ? QByteArray("old") : QByteArray("new"));
    if (fails)
        QCOMPARE(error, QStringLiteral("Cannot write %1: Input/output error").arg(g_syncTarget));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"OUT.WAD"});
}

// An entry file of an extraction that does not exist yet is made in place:
// whole when the write succeeds, not there at all when it fails. A name that
// exists, a link among them, is still replaced by a file written beside.
void TestAtomicFile::unflushedNewFile_data()
{
    QTest::addColumn<QString>("before"); // "", "file" or "link"
    QTest::addColumn<int>("fault");      // -1 for none, else a WriteFault
    QTest::newRow("new") << "" << -1;
    QTest::newRow("new, file-size limit") << "" << int(WriteFault::FileSizeLimit);
    QTest::newRow("new, read-only directory") << "" << int(WriteFault::ReadOnlyDirectory);
    QTest::newRow("existing") << "file" << -1;
    QTest::newRow("existing, file-size limit") << "file" << int(WriteFault::FileSizeLimit);
    QTest::newRow("dangling link") << "link" << -1;
}

void TestAtomicFile::unflushedNewFile()
{
    QFETCH(QString, before);
    QFETCH(int, fault);
    QTemporaryDir dir;
    const QString box = dir.filePath(QStringLiteral("sprites"));
    QVERIFY(QDir().mkpath(box));
    const QString path = box + QStringLiteral("/TROOA1.BMP");
    const QString linked = dir.filePath(QStringLiteral("elsewhere.bmp"));
    if (before == QLatin1String("file"))
        QVERIFY(WriteTestFile(path, "old"));
    if (before == QLatin1String("link"))
        QVERIFY(QFile::link(linked, path));
    const QByteArray content(100000, 'p');

    QString error;
    bool written = false;
    {
        std::optional<WriteFaultScope> scope;
        if (fault >= 0)
            scope.emplace(WriteFault(fault), path, 4096);
        written = AtomicFile::writeUnflushed(path, content, &error);
    }
    const QStringList left = QDir(box).entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (fault >= 0) {
        QVERIFY(!written);
        QCOMPARE(
            error,
            QStringLiteral("Cannot write %1: %2").arg(path, WriteFaultReason(WriteFault(fault))));
        QCOMPARE(left, before.isEmpty() ? QStringList() : QStringList{"TROOA1.BMP"});
        if (before == QLatin1String("file"))
            QCOMPARE(ReadTestFile(path), QByteArray("old"));
        return;
    }
    QVERIFY2(written, qPrintable(error));
    QCOMPARE(left, QStringList{"TROOA1.BMP"});
    QCOMPARE(ReadTestFile(path), content);
    if (before == QLatin1String("link")) {
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(ReadTestFile(linked), content);
    }
    // A new file gets the permissions of any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (before.isEmpty()) {
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, 0666 & ~mask);
    }
}

// The files replaced while a ReuseReplaced lives are written over as the
// next replacements' temporary files: each target still gets exactly its
// bytes and keeps its permissions, a file with another link is never written
// over, a failed write leaves the old file, and nothing is left at the end.
void TestAtomicFile::replacedFilesWrittenOver()
{
    QTemporaryDir dir;
    const QString box = dir.filePath(QStringLiteral("sprites"));
    const auto path = [&](const char* name) { return box + QLatin1Char('/') + name; };
    const QString outside = dir.filePath(QStringLiteral("kept.bmp"));
    QVERIFY(WriteTestFile(path("A.BMP"), QByteArray(5000, 'a')));
    QVERIFY(WriteTestFile(path("B.BMP"), "b"));
    QVERIFY(QFile::setPermissions(path("B.BMP"), QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(WriteTestFile(outside, "linked"));
    QCOMPARE(::link(QFile::encodeName(outside).constData(),
                    QFile::encodeName(path("C.BMP")).constData()),
             0);
    QVERIFY(WriteTestFile(path("D.BMP"), "d"));
    QVERIFY(WriteTestFile(path("E.BMP"), "e"));
    const QStringList names{"A.BMP", "B.BMP", "C.BMP", "D.BMP", "E.BMP"};
    // Shorter and longer than the file each is written over.
    const QList<QByteArray> contents{"1", "22", QByteArray(9000, '3'), "4444"};
    QString error;
    {
        const AtomicFile::ReuseReplaced reuse;
        for (int i = 0; i < contents.size(); ++i)
            QVERIFY2(AtomicFile::writeUnflushed(path(qPrintable(names.at(i))), contents.at(i),
                                                &error),
                     qPrintable(error));
        {
            const WriteFaultScope scope(WriteFault::FileSizeLimit, path("E.BMP"), 4096);
            QVERIFY(!AtomicFile::writeUnflushed(path("E.BMP"), QByteArray(100000, '5'), &error));
        }
        QCOMPARE(error, QStringLiteral("Cannot write %1: %2")
                            .arg(path("E.BMP"), WriteFaultReason(WriteFault::FileSizeLimit)));
        QVERIFY(AtomicFile::writeUnflushed(path("A.BMP"), "6", &error));
        // The file kept for the next replacement, under a temporary name.
        QCOMPARE(QDir(box).entryList(QDir::Files | QDir::Hidden).size(), names.size() + 1);
    }
    QCOMPARE(QDir(box).entryList(QDir::Files | QDir::Hidden | QDir::System), names);
    QCOMPARE(ReadTestFile(path("A.BMP")), QByteArray("6"));
    for (int i = 1; i < contents.size(); ++i)
        QCOMPARE(ReadTestFile(path(qPrintable(names.at(i)))), contents.at(i));
    QCOMPARE(ReadTestFile(path("E.BMP")), QByteArray("e"));
    QCOMPARE(ReadTestFile(outside), QByteArray("linked"));
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(path("B.BMP")).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0600));
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_AtomicFile.moc"
