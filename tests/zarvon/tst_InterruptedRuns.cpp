// The tool stopped half way or handed odd targets: a build over an IWAD, a
// run ended by a signal or killed, an extraction that did not finish, a data
// directory whose links lead elsewhere. Each run goes through the real
// zarvon.pif, the signals and kills on real Freedoom data.

#include "../common/TestFiles.h"
#include "../common/TestWads.h"
#include "wad/WadFile.h"
#include "ZarvonTestSupport.h"

#include <csignal>
#include <fcntl.h>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace winzarv;
using namespace winzarv::test;

namespace {

const QString Freedoom1 = QStringLiteral(FREEDOOM_DIR "/freedoom1.wad");
const QString Freedoom2 = QStringLiteral(FREEDOOM_DIR "/freedoom2.wad");

// The tool's temporary files and scratch directories under dir.
QStringList TemporaryFiles(const QString& dir)
{
    QStringList found;
    QDirIterator it(dir, {QStringLiteral(".*")},
                    QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String(".winzarv-")))
            found << path;
    }
    return found;
}

// Starts the tool (not waiting for it) in dir.
void Start(QProcess& process, const QString& dir, const QStringList& arguments)
{
    process.setWorkingDirectory(dir);
    process.start(QStringLiteral(ZARVON_PIF), arguments);
}

// Waits until ready() holds or the process ends; whether it held.
bool WaitFor(QProcess& process, const std::function<bool()>& ready)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        if (ready())
            return true;
        if (process.state() == QProcess::NotRunning)
            return false;
        ::usleep(200);
    }
    return false;
}

// A process id that no process has: one of a child that has ended.
qint64 GonePid()
{
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    gone.waitForFinished();
    return gone.processId() > 0 ? gone.processId() : 999999;
}

} // namespace

class TestInterruptedRuns : public QObject
{
    Q_OBJECT

    QTemporaryDir work_;
    QString game_;
    QString data_; // freedoom2, extracted once; runs that change it copy it

    QStringList globals(const QString& data, const QString& game) const
    {
        return ToolGlobals(data, game, QStringLiteral("-bmp"), QStringLiteral("-wav"));
    }
    // A copy of the Freedoom extraction in dir/data.
    QString copyOfData(const QString& dir) const
    {
        const QString copy = dir + QStringLiteral("/data");
        QProcess cp;
        cp.start(QStringLiteral("cp"), {QStringLiteral("-r"), data_, copy});
        cp.waitForFinished();
        return copy;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFileInfo::exists(Freedoom1) || !QFileInfo::exists(Freedoom2))
            QSKIP("the Freedoom IWADs are not installed");
        game_ = work_.filePath(QStringLiteral("game"));
        QVERIFY(QDir().mkpath(game_));
        QVERIFY(QFile::link(Freedoom2, game_ + QStringLiteral("/DOOM2.WAD")));
        data_ = work_.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data_));
        const ZarvonRun run =
            RunZarvon(work_.path(),
                      globals(data_, game_) + QStringList{QStringLiteral("-extract"), Freedoom2});
        QCOMPARE(run.exitCode, 0);
    }

    // A PWAD build refuses to replace an IWAD, whichever game directory it
    // is given (the game's own WAD is refused elsewhere); an IWAD build may.
    void anIwadIsReplacedOnlyByAnIwadBuild_data()
    {
        QTest::addColumn<QString>("doom");   // "other", "none"
        QTest::addColumn<bool>("wadDirSet"); // DOOMWADDIR names the IWAD's directory
        QTest::addColumn<bool>("iwadBuild");
        QTest::newRow("another game directory") << "other" << false << false;
        QTest::newRow("no game directory") << "none" << false << false;
        QTest::newRow("no game directory, DOOMWADDIR") << "none" << true << false;
        QTest::newRow("IWAD build") << "other" << false << true;
    }

    void anIwadIsReplacedOnlyByAnIwadBuild()
    {
        QFETCH(QString, doom);
        QFETCH(bool, wadDirSet);
        QFETCH(bool, iwadBuild);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/wadinfo.txt"), "[LUMPS]\r\nLUMPA\r\n"));
        QVERIFY(WriteTestFile(data + QStringLiteral("/lumps/LUMPA.LMP"), "lump a"));
        const QString gameWad = dir.filePath(QStringLiteral("GAME/DOOM2.WAD"));
        WadWriter iwad(WadType::Iwad);
        iwad.add(QStringLiteral("PLAYPAL"), TestPlaypal());
        iwad.add(QStringLiteral("MAP01"), QByteArray());
        QVERIFY(WriteTestFile(gameWad, iwad.toBytes()));
        const QByteArray before = ReadTestFile(gameWad);

        QStringList arguments{QStringLiteral("-output"), QStringLiteral("-dir"), data};
        if (doom == QLatin1String("other"))
            arguments << QStringLiteral("-doom") << game_;
        if (iwadBuild)
            arguments << QStringLiteral("-iwad");
        arguments << QStringLiteral("-make") << data + QStringLiteral("/wadinfo.txt") << gameWad;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DOOMWADDIR"));
        if (wadDirSet)
            environment.insert(QStringLiteral("DOOMWADDIR"), QFileInfo(gameWad).path());
        process.setProcessEnvironment(environment);
        Start(process, dir.path(), arguments);
        QVERIFY(process.waitForFinished(60000));
        const QString errors = QString::fromUtf8(ReadTestFile(dir.filePath("error.txt")));
        if (iwadBuild) {
            QCOMPARE(process.exitCode(), 0);
            QCOMPARE(ReadWad(gameWad)->find(QStringLiteral("LUMPA")),
                     std::optional<QByteArray>("lump a"));
            return;
        }
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(errors.contains(QLatin1String("is an IWAD")) &&
                     errors.contains(QLatin1String("delete it first")) &&
                     errors.contains(QLatin1String("-iwad")),
                 qPrintable(errors));
        QCOMPARE(ReadTestFile(gameWad), before);
    }

    // SIGTERM (the window's Stop), SIGHUP and SIGINT end a build, a build of
    // the changes (with its scratch directory of the whole build) and an
    // extraction under way: the old target stays whole, no temporary file
    // or directory stays, and the process ends by the signal.
    void aSignalLeavesNoTemporaryFile_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("operation");
        for (const auto& [signal, name] :
             {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGHUP, "SIGHUP"},
              std::pair{SIGINT, "SIGINT"}}) {
            QTest::addRow("%s, build", name) << signal << "make";
            QTest::addRow("%s, build of the changes", name) << signal << "changes";
            QTest::addRow("%s, extraction", name) << signal << "extract";
        }
    }

    void aSignalLeavesNoTemporaryFile()
    {
        QFETCH(int, signal);
        QFETCH(QString, operation);
        QTemporaryDir dir;
        QProcess process;
        QString target;
        std::function<bool()> underWay;
        if (operation != QLatin1String("extract")) {
            const QString data = copyOfData(dir.path());
            target = dir.filePath(QStringLiteral("out/NEW.WAD"));
            QVERIFY(WriteTestFile(target, "the user's old WAD"));
            const QStringList changes = operation == QLatin1String("changes")
                                            ? QStringList{QStringLiteral("-changes")}
                                            : QStringList();
            Start(process, dir.path(),
                  globals(data, game_) + changes +
                      QStringList{QStringLiteral("-make"), data + QStringLiteral("/wadinfo.txt"),
                                  target});
        } else {
            // A lump big enough to be caught while it is written, over the
            // file an earlier extraction made of it.
            const QString data = dir.filePath(QStringLiteral("data"));
            target = data + QStringLiteral("/lumps/BIG.LMP");
            QVERIFY(WriteTestFile(target, "the user's old WAD"));
            WadWriter source;
            source.add(QStringLiteral("BIG"), QByteArray(64 << 20, 'b'));
            const QString wad = dir.filePath(QStringLiteral("BIG.WAD"));
            QVERIFY(WriteTestFile(wad, source.toBytes()));
            Start(process, dir.path(),
                  globals(data, game_) + QStringList{QStringLiteral("-extract"), wad});
        }
        underWay = [&] { return !TemporaryFiles(QFileInfo(target).path()).isEmpty(); };
        QVERIFY2(WaitFor(process, underWay), "the run ended before it could be stopped");
        ::kill(static_cast<pid_t>(process.processId()), signal);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(process.exitCode(), signal);
        QCOMPARE(TemporaryFiles(dir.path()), QStringList());
        QCOMPARE(ReadTestFile(target), QByteArray("the user's old WAD"));
        if (operation != QLatin1String("extract"))
            QCOMPARE(QDir(QFileInfo(target).path())
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("NEW.WAD")});
    }

    // A build killed outright leaves its temporary file; the next build
    // into that directory removes it, and nothing else: not a user's file of
    // a like name, nor the file of a run still going (here or in another
    // PID namespace, where the PID in its name means nothing: it holds the
    // file locked), nor a directory, a link, a FIFO, another user's file or
    // an empty file just made (its writer locks it a moment later).
    void aLaterRunRemovesWhatAKilledRunLeft()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out"));
        const QString target = out + QStringLiteral("/NEW.WAD");
        QVERIFY(QDir().mkpath(out));
        QProcess killed;
        Start(killed, dir.path(),
              globals(data_, game_) + QStringList{QStringLiteral("-make"),
                                                  data_ + QStringLiteral("/wadinfo.txt"), target});
        QVERIFY(WaitFor(killed, [&] {
            const QStringList found = TemporaryFiles(out);
            return !found.isEmpty() && QFileInfo(found.first()).size() > 0;
        }));
        killed.kill();
        QVERIFY(killed.waitForFinished(60000));
        const QStringList left = TemporaryFiles(out);
        QCOMPARE(left.size(), 1);

        const qint64 gone = GonePid();
        const auto named = [&](const char* file, qint64 pid) {
            return out + QStringLiteral("/.%1.winzarv-%2-Ab12Cd").arg(QLatin1String(file)).arg(pid);
        };
        const QStringList kept{
            out + QStringLiteral("/.NEW.WAD.swp"),
            out + QStringLiteral("/.NEW.WAD.winzarv-backup"),
            named("NEW.WAD", ::getpid()),
            out + QStringLiteral("/NEW.WAD.winzarv-%1-Ab12Cd").arg(gone),
            named("RUNNING.WAD", gone),
            named("EMPTY.WAD", gone),
            named("THEIRS.WAD", gone),
        };
        for (const QString& path : kept)
            QVERIFY(WriteTestFile(path, path.contains(QLatin1String("EMPTY")) ? "" : "the user's"));
        // The file of a run in another namespace, which holds it locked.
        const int running =
            ::open(QFile::encodeName(named("RUNNING.WAD", gone)).constData(), O_WRONLY | O_CLOEXEC);
        QVERIFY(running >= 0 && ::flock(running, LOCK_EX) == 0);
        const bool asRoot = ::geteuid() == 0;
        if (asRoot)
            QCOMPARE(
                ::chown(QFile::encodeName(named("THEIRS.WAD", gone)).constData(), 65534, 65534), 0);
        const QString precious = dir.filePath(QStringLiteral("precious"));
        QVERIFY(WriteTestFile(precious, "the user's"));
        QVERIFY(QFile::link(precious, named("LINK.WAD", gone)));
        QCOMPARE(::mkfifo(QFile::encodeName(named("FIFO.WAD", gone)).constData(), 0600), 0);
        // A directory of such a name, with a leftover inside.
        const QString leftDir = out + QStringLiteral("/.NEW.WAD.winzarv-%1-Qw56Er").arg(gone);
        QVERIFY(WriteTestFile(leftDir + QStringLiteral("/.FULL.WAD.winzarv-1-Ab12Cd"), "half"));
        const QString leftToo = named("OLD.WAD", gone);
        QVERIFY(WriteTestFile(leftToo, "left by a killed run"));

        const ZarvonRun run =
            RunZarvon(dir.path(), globals(data_, game_) +
                                      QStringList{QStringLiteral("-make"),
                                                  data_ + QStringLiteral("/wadinfo.txt"), target});
        ::close(running);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!QFileInfo::exists(left.first()));
        QVERIFY(!QFileInfo::exists(leftToo));
        for (const QString& path : kept) {
            if (!asRoot && path.contains(QLatin1String("THEIRS")))
                continue;
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));
            QCOMPARE(ReadTestFile(path), path.contains(QLatin1String("EMPTY"))
                                             ? QByteArray()
                                             : QByteArray("the user's"));
        }
        QVERIFY(QFileInfo(named("LINK.WAD", gone)).isSymLink());
        QCOMPARE(ReadTestFile(precious), QByteArray("the user's"));
        QVERIFY(QFileInfo::exists(named("FIFO.WAD", gone)));
        QCOMPARE(ReadTestFile(leftDir + QStringLiteral("/.FULL.WAD.winzarv-1-Ab12Cd")),
                 QByteArray("half"));
        if (!asRoot)
            QSKIP("another user's leftover needs root to be made");
    }

    // Freedoom1 extracted over freedoom2 and killed half way: the build
    // refuses the mix and says how to recover; extracting again mends it.
    void anUnfinishedExtractionIsNotBuilt()
    {
        QTemporaryDir dir;
        const QString data = copyOfData(dir.path());
        QProcess killed;
        Start(killed, dir.path(),
              globals(data, game_) + QStringList{QStringLiteral("-extract"), Freedoom1});
        QVERIFY(WaitFor(killed, [&] {
            return QFileInfo::exists(data + QStringLiteral("/.zarvon-extracting"));
        }));
        killed.kill();
        QVERIFY(killed.waitForFinished(60000));

        const QString target = dir.filePath(QStringLiteral("NEW.WAD"));
        const QStringList make{QStringLiteral("-make"), data + QStringLiteral("/wadinfo.txt"),
                               target};
        ZarvonRun run = RunZarvon(dir.path(), globals(data, game_) + make);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errorText().contains(QLatin1String("did not finish")) &&
                     run.errorText().contains(QLatin1String("Extract the WAD again")) &&
                     run.errorText().contains(QLatin1String("wadinfo.bak")),
                 qPrintable(run.errorText()));
        QVERIFY(!QFileInfo::exists(target));

        run = RunZarvon(dir.path(),
                        globals(data, game_) + QStringList{QStringLiteral("-extract"), Freedoom1});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!QFileInfo::exists(data + QStringLiteral("/.zarvon-extracting")));
        run = RunZarvon(dir.path(), globals(data, game_) + make);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(ReadWad(target)->find(QStringLiteral("E1M1")));
    }

    // Links in a data directory from someone else: a file link that leads
    // out of it (to a file, or dangling) is replaced by the extracted file
    // and what it pointed at stays untouched; a link inside is followed; a
    // section directory that leads out is refused.
    void extractionWritesNoLinkOutOfTheDataDirectory()
    {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        const QString outside = dir.filePath(QStringLiteral("home/.bashrc"));
        QVERIFY(WriteTestFile(outside, "the user's shell"));
        const QString dangling = dir.filePath(QStringLiteral("home/.profile"));
        const QString inside = data + QStringLiteral("/shared/LUMPC.LMP");
        QVERIFY(WriteTestFile(inside, "old"));
        QVERIFY(QDir().mkpath(data + QStringLiteral("/lumps")));
        QVERIFY(QFile::link(outside, data + QStringLiteral("/lumps/LUMPA.LMP")));
        QVERIFY(QFile::link(dangling, data + QStringLiteral("/lumps/LUMPB.LMP")));
        QVERIFY(QFile::link(QStringLiteral("../shared/LUMPC.LMP"),
                            data + QStringLiteral("/lumps/LUMPC.LMP")));
        QVERIFY(QFile::link(outside, data + QStringLiteral("/wadinfo.txt")));
        WadWriter source;
        source.add(QStringLiteral("LUMPA"), "new a");
        source.add(QStringLiteral("LUMPB"), "new b");
        source.add(QStringLiteral("LUMPC"), "new c");
        const QString wad = dir.filePath(QStringLiteral("SOURCE.WAD"));
        QVERIFY(WriteTestFile(wad, source.toBytes()));
        const QStringList extract{QStringLiteral("-extract"), wad};
        ZarvonRun run = RunZarvon(dir.path(), globals(data, game_) + extract);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(ReadTestFile(outside), QByteArray("the user's shell"));
        QVERIFY(!QFileInfo::exists(dangling));
        for (const char* name : {"lumps/LUMPA.LMP", "lumps/LUMPB.LMP", "wadinfo.txt"})
            QVERIFY2(!QFileInfo(data + QLatin1Char('/') + QLatin1String(name)).isSymLink(), name);
        QCOMPARE(ReadTestFile(data + QStringLiteral("/lumps/LUMPA.LMP")), QByteArray("new a"));
        QCOMPARE(ReadTestFile(data + QStringLiteral("/lumps/LUMPB.LMP")), QByteArray("new b"));
        QVERIFY(QFileInfo(data + QStringLiteral("/lumps/LUMPC.LMP")).isSymLink());
        QCOMPARE(ReadTestFile(inside), QByteArray("new c"));

        // The whole section directory leads out.
        const QString elsewhere = dir.filePath(QStringLiteral("home/lumps"));
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QDir(data + QStringLiteral("/lumps")).removeRecursively());
        QVERIFY(QFile::link(elsewhere, data + QStringLiteral("/lumps")));
        run = RunZarvon(dir.path(), globals(data, game_) + extract);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errorText().contains(QLatin1String("leads out of the data directory")),
                 qPrintable(run.errorText()));
        QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(TestInterruptedRuns)
#include "tst_InterruptedRuns.moc"
