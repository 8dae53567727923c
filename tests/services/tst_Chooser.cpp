// AskDirectory and AskFile: what the user picked, checked.

#include "platform/ChooserService.h"
#include "shared/services/Chooser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace winzarv;

// Checks what AskDirectory and AskFile hand back for a given answer of the user. The scripted
// chooser gives out its queued results in order, so the queueResult lines must match the order of
// the Ask calls; with the queue empty it acts as a cancelled dialog.
class TestChooser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void askDirectory();
    void askFile();

private:
    QTemporaryDir m_dir;
};

void TestChooser::askDirectory()
{
    QVERIFY(QDir().mkpath(m_dir.filePath("Data")));
    ScriptedChooserService chooser;
    // The directory on disk is Data. The pick passes in spite of its case and comes back as
    // picked, not as spelled on disk.
    chooser.queueResult(m_dir.filePath("DATA"));
    chooser.queueResult(m_dir.filePath("missing"));
    QCOMPARE(AskDirectory(chooser, "/start"), m_dir.filePath("DATA"));
    QCOMPARE(AskDirectory(chooser, "/start"), QString("/start"));
    // Cancel: the start comes back (and is itself checked).
    QCOMPARE(AskDirectory(chooser, m_dir.path()), m_dir.path());
    QCOMPARE(chooser.calls().size(), 3);
    QCOMPARE(chooser.calls().first().mode, ChooserMode::Directory);
    QCOMPARE(chooser.calls().first().start, QString("/start"));
}

void TestChooser::askFile()
{
    QFile f(m_dir.filePath("e1.wad"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString notAFile = m_dir.filePath("new.wad");
    ScriptedChooserService chooser;
    chooser.queueResult(m_dir.filePath("E1.WAD"));
    // Queued twice for the same missing file: with true as the last argument the start "." comes
    // back, with false the new name is accepted.
    chooser.queueResult(notAFile);
    chooser.queueResult(notAFile);
    chooser.queueResult(m_dir.path() + "/ ");
    QCOMPARE(AskFile(chooser, ".", "*.wad", true), m_dir.filePath("E1.WAD"));
    QCOMPARE(AskFile(chooser, ".", "*.wad", true), QString("."));
    QCOMPARE(AskFile(chooser, ".", "*.wad", false), notAFile);
    // Okay with nothing typed: the directory joined with a blank.
    QCOMPARE(AskFile(chooser, "/t.wad", "*.wad", false), m_dir.path() + "/ ");
    QCOMPARE(chooser.calls().first().mode, ChooserMode::File);
    QCOMPARE(chooser.calls().first().pattern, QString("*.wad"));
}

QTEST_GUILESS_MAIN(TestChooser)
#include "tst_Chooser.moc"
