// Starting programs from word lists: lookup order, working directory, and
// the failures the launchers report.

#include "../common/TestFiles.h"
#include "platform/ProgramRunner.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// Runs ProgramRunner on small shell scripts in a temporary tree and checks which file a program
// name leads to, where the program runs, which arguments reach it and how a failed start is
// reported. initTestCase lays out the directories prog, path and work and puts path at the front
// of PATH; the later tests build their runners on prog and depend on that tree. Started scripts
// hand back their results through a file or an exit code, which the tests wait for.
void script(const QString& path, const QByteArray& body)
{
    // A failing QVERIFY marks the test as failed but returns from this helper alone; the caller
    // goes on.
    QVERIFY(WriteTestFile(path, "#!/bin/sh\n" + body + "\n"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace

class TestProgramRunner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void resolveProgram_data();
    void resolveProgram();
    void startTrackedRunsInWorkDir();
    void startDetachedRuns();
    void failuresAreReported();

private:
    QTemporaryDir m_tmp;
    QByteArray m_path;
};

void TestProgramRunner::initTestCase()
{
    // The same name in two directories, with different bodies, lets the lookup order show in the
    // path returned.
    script(m_tmp.filePath("prog/tool"), "echo prog");
    script(m_tmp.filePath("path/tool"), "echo path");
    script(m_tmp.filePath("path/onpath"), "echo onpath");
    script(m_tmp.filePath("work/sub/local"), "echo local");
    // A file newly created through QFile gets no execute permission, which is what the "not
    // executable" row needs.
    QFile plain(m_tmp.filePath("prog/notexec"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    QVERIFY(QDir().mkpath(m_tmp.filePath("prog/dirprog")));
    m_path = qgetenv("PATH");
    qputenv("PATH", m_tmp.filePath("path").toUtf8() + ":" + m_path);
}

void TestProgramRunner::cleanupTestCase()
{
    qputenv("PATH", m_path);
}

void TestProgramRunner::resolveProgram_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found"); // "@" the temporary directory
    QTest::newRow("program directory before PATH") << "tool"
                                                   << "@/prog/tool";
    QTest::newRow("then PATH") << "onpath"
                               << "@/path/onpath";
    QTest::newRow("absolute") << "@/path/tool"
                              << "@/path/tool";
    QTest::newRow("relative to the work directory") << "sub/local"
                                                    << "@/work/sub/local";
    // Just the "@" is replaced, so the request differs from the disk in the case of both the
    // directory and the file. The result must have the disk's spelling.
    QTest::newRow("absolute, other case") << "@/PATH/TOOL"
                                          << "@/path/tool";
    QTest::newRow("not executable") << "notexec"
                                    << "";
    QTest::newRow("a directory") << "dirprog"
                                 << "";
    QTest::newRow("missing") << "nosuchprogram-xyz"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestProgramRunner::resolveProgram()
{
    QFETCH(QString, name);
    QFETCH(QString, found);
    const ProgramRunner runner(m_tmp.filePath("prog"));
    QCOMPARE(runner.resolveProgram(name.replace("@", m_tmp.path()), m_tmp.filePath("work")),
             found.replace("@", m_tmp.path()));
}

void TestProgramRunner::startTrackedRunsInWorkDir()
{
    // The script writes its working directory and a newline, then its second argument without one,
    // and leaves with code 3. With "a b;c" the file must end in exactly those five characters; a
    // shell in between would have split them.
    script(m_tmp.filePath("prog/where"), "pwd > \"$1\"; printf '%s' \"$2\" >> \"$1\"; exit 3");
    const ProgramRunner runner(m_tmp.filePath("prog"));
    QObject owner;
    QString error;
    const QString out = m_tmp.filePath("where.out");
    QProcess* process =
        runner.startTracked({"where", out, "a b;c"}, m_tmp.filePath("work"), &owner, &error);
    QVERIFY2(process, qPrintable(error));
    QCOMPARE(process->parent(), &owner);
    // No event loop runs between the start and this line, so even a script that ends at once is
    // still reported to the spy.
    QSignalSpy finished(process, &QProcess::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(process->exitCode(), 3);
    QCOMPARE(ReadTestFile(out), m_tmp.filePath("work").toUtf8() + "\na b;c");
}

void TestProgramRunner::startDetachedRuns()
{
    script(m_tmp.filePath("prog/touchit"), "pwd > \"$1\"");
    const ProgramRunner runner(m_tmp.filePath("prog"));
    QString error;
    const QString out = m_tmp.filePath("detached.out");
    QVERIFY2(runner.startDetached({"touchit", out}, m_tmp.filePath("work"), &error),
             qPrintable(error));
    // A detached start leaves no process object to wait on, so the output file is polled until its
    // whole content is there; a half-written file just means another try.
    QTRY_COMPARE_WITH_TIMEOUT(ReadTestFile(out), m_tmp.filePath("work").toUtf8() + "\n", 10000);
}

void TestProgramRunner::failuresAreReported()
{
    // A script whose interpreter is missing passes the lookup but cannot start.
    const QString broken = m_tmp.filePath("prog/broken");
    QVERIFY(WriteTestFile(broken, "#!/nonexistent/interpreter\n"));
    QVERIFY(QFile::setPermissions(broken, QFile::ReadOwner | QFile::ExeOwner));

    const ProgramRunner runner(m_tmp.filePath("prog"));
    // An empty word list, a name found nowhere, and a file that is found but cannot be executed
    // must fail alike in both ways of starting.
    for (const QStringList& words :
         {QStringList{}, QStringList{"nosuchprogram-xyz", "x"}, QStringList{"broken"}}) {
        QString error;
        QVERIFY(!runner.startDetached(words, m_tmp.path(), &error));
        QVERIFY(!error.isEmpty());
        // Cleared so that the text left by startDetached cannot satisfy the check after
        // startTracked.
        error.clear();
        QObject owner;
        QVERIFY(!runner.startTracked(words, m_tmp.path(), &owner, &error));
        QVERIFY(!error.isEmpty());
        // A failed start must not leave a QProcess behind under its owner.
        QVERIFY(owner.children().isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestProgramRunner)
#include "tst_ProgramRunner.moc"
