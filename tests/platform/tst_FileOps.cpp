// File and path operations with Linux paths and DOS-style case-blind lookups.

#include "../common/TestFiles.h"
#include "platform/FileOps.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// A failed QVERIFY returns only from this helper: the running test is marked failed, but its
// caller goes on to the next line. Callers pass paths such as /doom/doom2.wad without making the
// directory first, so they rely on WriteTestFile to create missing parents.
void touch(const QString& path, const QByteArray& content = "x")
{
    QVERIFY(WriteTestFile(path, content));
}

} // namespace

// Checks the path functions against real files in temporary directories. QTest runs initTestCase
// first and then the slots in the order declared, calling a slot once for each row of its _data
// partner. The tree under m_root is shared by the lookup tests; tests that create, delete or copy
// files make a QTemporaryDir of their own, so that tree stays as initTestCase left it.
class TestFileOps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void existenceTests_data();
    void existenceTests();
    void existingPathIgnoresCase();
    void pathForWriteReplacesOtherCase();
    void pathJoin_data();
    void pathJoin();
    void fileNamePart_data();
    void fileNamePart();
    void replaceText_data();
    void replaceText();
    void askDeleteFile();
    void copyFileReplacing();

private:
    // Owns the tree on disk and removes it when the test object is destroyed, so m_root is valid
    // for as long as the tests run.
    QTemporaryDir m_tmp;
    QString m_root; // holds doom/DOOM2.WAD... as made in initTestCase
};

// The names differ in case on purpose: a lower-case directory, a mixed-case one with a capital
// file name, and a dot file. The expected strings in the lookup tests repeat these exact
// spellings, so a change here must be made there too.
void TestFileOps::initTestCase()
{
    m_root = m_tmp.path();
    touch(m_root + "/doom/doom2.wad");
    touch(m_root + "/Sprites/TROOA1.BMP");
    touch(m_root + "/.hidden.wad");
}

void TestFileOps::existenceTests_data()
{
    QTest::addColumn<QString>("path"); // "@" stands for the temporary root
    QTest::addColumn<bool>("file");
    QTest::addColumn<bool>("dir");
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("dot") << "." << false << true;
    QTest::newRow("file") << "@/doom/doom2.wad" << true << false;
    QTest::newRow("file in capitals") << "@/DOOM/DOOM2.WAD" << true << false;
    QTest::newRow("file, other case of extension") << "@/sprites/TROOA1.bmp" << true << false;
    // A trailing slash asks for a directory, so an ordinary file written that way counts as
    // neither file nor directory.
    QTest::newRow("file with trailing slash") << "@/doom/doom2.wad/" << false << false;
    // Directory listings in Qt leave out dot files unless asked for them, so a lookup that scans
    // the directory has to include them.
    QTest::newRow("hidden file") << "@/.HIDDEN.WAD" << true << false;
    QTest::newRow("directory") << "@/doom" << false << true;
    QTest::newRow("directory with slash") << "@/doom/" << false << true;
    QTest::newRow("directory in capitals") << "@/DOOM/" << false << true;
    QTest::newRow("root, a mount point") << "/" << false << true;
    QTest::newRow("missing") << "@/doom/doom.wad" << false << false;
    QTest::newRow("below a file") << "@/doom/doom2.wad/x" << false << false;
    // The case-blind search has to go on after a step upwards: DOOM finds doom, the two dots lead
    // back to the root, SPRITES finds Sprites and trooa1.bmp finds TROOA1.BMP.
    QTest::newRow("dotdot component") << "@/doom/../SPRITES/trooa1.bmp" << true << false;
}

void TestFileOps::existenceTests()
{
    QFETCH(QString, path);
    QFETCH(bool, file);
    QFETCH(bool, dir);
    // Rows without the mark, such as "." and "/", pass through unchanged and test paths outside
    // the tree.
    path.replace("@", m_root);
    QCOMPARE(FileExists(path), file);
    QCOMPARE(DirExists(path), dir);
}

void TestFileOps::existingPathIgnoresCase()
{
    QCOMPARE(ExistingPath(m_root + "/DOOM/DOOM2.WAD"), m_root + "/doom/doom2.wad");
    QCOMPARE(ExistingPath(m_root + "/sprites/trooa1.bmp"), m_root + "/Sprites/TROOA1.BMP");
    QCOMPARE(ExistingPath(m_root + "/doom/doom2.wad"), m_root + "/doom/doom2.wad");
    // One component without a match makes the whole result empty, even though a doom2.wad exists
    // in another directory.
    QCOMPARE(ExistingPath(m_root + "/nothing/doom2.wad"), QString());

    // Of two spellings the exact one wins.
    QTemporaryDir both;
    // The two names are separate files only on a file system that tells case apart; elsewhere the
    // second write would land on the first file.
    touch(both.filePath("Doom2.wad"), "mixed");
    touch(both.filePath("DOOM2.WAD"), "upper");
    QCOMPARE(ExistingPath(both.filePath("DOOM2.WAD")), both.filePath("DOOM2.WAD"));
    QCOMPARE(ExistingPath(both.filePath("Doom2.wad")), both.filePath("Doom2.wad"));
    // Neither file is spelled this way, so either is an acceptable answer and only the finding of
    // one is checked.
    QVERIFY(!ExistingPath(both.filePath("doom2.wad")).isEmpty());

    // Relative names resolve in the current directory.
    const QString saved = QDir::currentPath();
    // The current directory belongs to the whole process, so it is put back below before other
    // tests run. The result for a relative name stays relative: it is not turned into an absolute
    // path.
    QVERIFY(QDir::setCurrent(m_root));
    QCOMPARE(ExistingPath("DOOM/DOOM2.WAD"), QString("doom/doom2.wad"));
    QVERIFY(FileExists("Doom/Doom2.Wad"));
    QVERIFY(QDir::setCurrent(saved));
}

void TestFileOps::pathForWriteReplacesOtherCase()
{
    // The name of the file already on disk comes back, so writing to it replaces that file instead
    // of leaving two that differ only in case.
    QCOMPARE(PathForWrite(m_root + "/DOOM/DOOM2.WAD"), m_root + "/doom/doom2.wad");
    // A new file keeps its name, in the directory as it is spelled on disk.
    QCOMPARE(PathForWrite(m_root + "/DOOM/NEW.WAD"), m_root + "/doom/NEW.WAD");
    // With no directory to match, the path comes back just as it was given, and no error is
    // signalled.
    QCOMPARE(PathForWrite(m_root + "/none/NEW.WAD"), m_root + "/none/NEW.WAD");
}

void TestFileOps::pathJoin_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("joined");
    QTest::newRow("no slash") << "/home/u/doom"
                              << "DOOM.WAD"
                              << "/home/u/doom/DOOM.WAD";
    QTest::newRow("slash") << "/home/u/doom/"
                           << "DOOM.WAD"
                           << "/home/u/doom/DOOM.WAD";
    QTest::newRow("root") << "/"
                          << "DOOM.WAD"
                          << "/DOOM.WAD";
    // An empty directory still gets a slash, so the result is a path from the root and not a
    // relative name.
    QTest::newRow("empty dir") << ""
                               << "DOOM.WAD"
                               << "/DOOM.WAD";
}

void TestFileOps::pathJoin()
{
    QFETCH(QString, dir);
    QFETCH(QString, name);
    QFETCH(QString, joined);
    QCOMPARE(PathJoin(dir, name), joined);
}

void TestFileOps::fileNamePart_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("part");
    QTest::newRow("linux path") << "/home/u/doom/DOOM.WAD"
                                << "DOOM.WAD";
    QTest::newRow("dos path") << "C:\\DOOM\\DOOM.WAD"
                              << "DOOM.WAD";
    QTest::newRow("drive prefix") << "C:DOOM.WAD"
                                  << "DOOM.WAD";
    QTest::newRow("bare name") << "DOOM.WAD"
                               << "DOOM.WAD";
    // Slash, backslash and colon all count as separators. Here they stand at indexes 1, 3 and 5,
    // and the colon at 5 is the last, which leaves "d".
    QTest::newRow("mixed, rightmost wins") << "a\\b/c:d"
                                           << "d";
    // Nothing follows the last separator, so the part is empty; a caller can't count on getting a
    // name.
    QTest::newRow("trailing slash") << "/home/u/"
                                    << "";
}

void TestFileOps::fileNamePart()
{
    QFETCH(QString, path);
    QFETCH(QString, part);
    QCOMPARE(FileNamePart(path), part);
}

// The rows pin down a loop that replaces one occurrence and searches again from the front. In the
// last row "aab" becomes "ab" and then "b", where a single pass would stop at "ab".
void TestFileOps::replaceText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("repl");
    QTest::addColumn<QString>("result");
    QTest::newRow("every occurrence") << "deu %WAD% %WAD%"
                                      << "%WAD%"
                                      << "E1.WAD"
                                      << "deu E1.WAD E1.WAD";
    // Searching again from the front would find the text inside its own replacement without end,
    // so such a call gives the text back unchanged.
    QTest::newRow("replacement holds the search text") << "deu %WAD% %WAD%"
                                                       << "%WAD%"
                                                       << "x%WAD%"
                                                       << "deu %WAD% %WAD%";
    // An empty search text would match at every position, so it too leaves the text as it is.
    QTest::newRow("empty search text") << "abc"
                                       << ""
                                       << "x"
                                       << "abc";
    QTest::newRow("case is distinct") << "deu %wad%"
                                      << "%WAD%"
                                      << "E1"
                                      << "deu %wad%";
    QTest::newRow("to empty") << "-file  %DATA%  x"
                              << "%DATA%"
                              << ""
                              << "-file    x";
    // Each search starts again at the front, so a replacement can make a new
    // occurrence with the text before it.
    QTest::newRow("rescanned from the start") << "aab"
                                              << "ab"
                                              << "b"
                                              << "b";
}

void TestFileOps::replaceText()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, repl);
    QFETCH(QString, result);
    QCOMPARE(ReplaceText(text, find, repl), result);
}

// ScriptedMessageService gives the answers queued beforehand and records each request, so both the
// question and the effect on disk can be checked. Clearing it between steps makes the counts of
// shown boxes start from zero.
void TestFileOps::askDeleteFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("old.wad");
    touch(file);
    ScriptedMessageService messages;

    // Missing file: nothing asked.
    AskDeleteFile(messages, dir.filePath("none.wad"));
    QVERIFY(messages.shown().isEmpty());

    // Cancel keeps the file; the box is the question, Cancel its default.
    messages.queueAnswer(MessageAnswer::Cancel);
    AskDeleteFile(messages, dir.filePath("OLD.WAD"));
    QCOMPARE(messages.shown().size(), 1);
    const MessageRequest asked = messages.shown().first();
    // The box shows the path as the caller wrote it, not the spelling old.wad found on disk.
    QCOMPARE(asked.text, dir.filePath("OLD.WAD"));
    QCOMPARE(asked.title, QString("File Deletion"));
    QCOMPARE(asked.icon, MessageIcon::Question);
    QCOMPARE(asked.buttons, MessageButtons::OkCancel);
    QCOMPARE(asked.defaultAnswer, MessageAnswer::Cancel);
    QVERIFY(QFile::exists(file));

    // OK deletes, found without regard to case.
    messages.clear();
    messages.queueAnswer(MessageAnswer::Ok);
    AskDeleteFile(messages, dir.filePath("OLD.WAD"));
    QCOMPARE(messages.shown().size(), 1);
    QVERIFY(!QFile::exists(file));

    // A deletion that fails after OK is reported: a file of /proc, which no
    // one may delete, root included, and a file in a read-only directory.
    QStringList undeletable;
    if (QFileInfo(QStringLiteral("/proc/self/stat")).isFile())
        undeletable << QStringLiteral("/proc/self/stat");
    const QString locked = dir.filePath("locked");
    // The file has to be made before the directory loses its write permission below.
    touch(locked + "/keep.wad");
    // Root is not held back by permission bits, so for root this file could be deleted and the
    // case would not hold.
    if (geteuid() != 0)
        undeletable << locked + "/keep.wad";
    if (undeletable.isEmpty())
        QSKIP("no file here that cannot be deleted");
    // Deleting a file needs write permission on its directory, not on the file. Read and execute
    // stay set so that the file can still be found.
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    for (const QString& path : undeletable) {
        messages.clear();
        messages.queueAnswer(MessageAnswer::Ok);
        AskDeleteFile(messages, path);
        // The first box is the question, the second the error.
        QCOMPARE(messages.shown().size(), 2);
        QCOMPARE(messages.shown().at(1).title, QString("Error"));
        QCOMPARE(messages.shown().at(1).icon, MessageIcon::Stop);
        QVERIFY(messages.shown().at(1).text.contains(path));
        QVERIFY(QFile::exists(path));
    }
    // Without write permission the temporary directory could not remove keep.wad when it cleans
    // up.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestFileOps::copyFileReplacing()
{
    QTemporaryDir dir;
    touch(dir.filePath("src.bmp"), "new content");
    touch(dir.filePath("TARGET.BMP"), "old");
    QString error;
    // Both names are in the wrong case: the source must be found, and the content must go into the
    // existing TARGET.BMP without a second file target.bmp appearing.
    QVERIFY(CopyFileReplacing(dir.filePath("SRC.BMP"), dir.filePath("target.bmp"), &error));
    QCOMPARE(ReadTestFile(dir.filePath("TARGET.BMP")), QByteArray("new content"));
    QVERIFY(!QFile::exists(dir.filePath("target.bmp")));

    // Onto itself: intact.
    QVERIFY(CopyFileReplacing(dir.filePath("src.bmp"), dir.filePath("SRC.BMP"), &error));
    QCOMPARE(ReadTestFile(dir.filePath("src.bmp")), QByteArray("new content"));

    // A missing source must be noticed before a target is created; the message names the source.
    QVERIFY(!CopyFileReplacing(dir.filePath("none.bmp"), dir.filePath("x.bmp"), &error));
    QVERIFY(error.contains("none.bmp"));
    QVERIFY(!QFile::exists(dir.filePath("x.bmp")));
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFileOps)
#include "tst_FileOps.moc"
