// Writes that fail half way: the user's files stay as they were and the
// failure is reported.
//
// The fault is a file size limit (RLIMIT_FSIZE, with SIGXFSZ ignored so that
// a write beyond it fails with EFBIG instead of killing the process), set in
// a child process only: the window cases run this same program again with
// "--child CASE DIR", which drives the real window offscreen and prints every
// message box it was shown; the tool cases run the real zarvon.
//
// The limit lies between the old and the new size of the file written, so
// that the backup (a copy of the old file) still fits and the new content
// does not, or below the old size, so that the backup fails first.

#include "../common/TestServices.h"
#include "app/WinZarv.h"
#include "E2ESupport.h"
#include "editors/section/EdtSprit.h"
#include "editors/section/OffsetFrame.h"
#include "editors/texture/EdtTextu.h"

#include <csignal>
#include <cstdio>
#include <QImage>
#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QListView>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <sys/resource.h>

using namespace winzarv;
using namespace winzarv::e2e;

namespace {

using Snapshot = QMap<QString, QByteArray>; // relative path -> bytes

Snapshot Snap(const QString& dir)
{
    Snapshot files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(dir).relativeFilePath(path), ReadTestFile(path));
    }
    return files;
}

// What changed between two snapshots, one line per file ("" when nothing).
QString Changes(const Snapshot& before, const Snapshot& after)
{
    QStringList lines;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            lines << QStringLiteral("removed ") + it.key();
        else if (after.value(it.key()) != it.value())
            lines << QStringLiteral("changed ") + it.key();
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            lines << QStringLiteral("new ") + it.key();
    }
    return lines.join(QLatin1Char('\n'));
}

// Runs `program` with a file size limit of `limit` bytes in the child only.
ProcessResult RunLimited(const QString& program, const QStringList& arguments,
                         const QString& workDir, qint64 limit)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setChildProcessModifier([limit] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        setrlimit(RLIMIT_FSIZE, &rl);
    });
    ProcessResult result;
    process.start();
    result.started = process.waitForStarted(30000);
    if (!result.started)
        return result;
    if (!process.waitForFinished(120000)) {
        result.timedOut = true;
        process.kill();
        process.waitForFinished(5000);
    }
    result.output = process.readAllStandardOutput();
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    return result;
}

// --------------------------------------------------------------- the child

void PrintBoxes(const ScriptedMessageService& messages)
{
    for (const MessageRequest& box : messages.shown())
        std::printf("box\t%s\t%s\n", qPrintable(box.title), qPrintable(box.text));
}

// The sprites editor: the first row's insertion point moved, applied, and
// saved on Done with OK.
int ChildSprites(const QString& dir)
{
    test::TestServices s(dir);
    EditorContext context;
    context.dataDirectory = dir + QStringLiteral("/data");
    context.sectionDirectory = dir + QStringLiteral("/data/sprites");
    context.directiveFile = dir + QStringLiteral("/data/wadinfo.txt");
    EdtSprit editor(s.services, context);
    editor.show();
    auto* list = editor.findChild<QListView*>(QStringLiteral("SprtLst"));
    list->setCurrentIndex(list->model()->index(0, 0));
    editor.findChild<QScrollBar*>(QStringLiteral("SetOfsX"))->setValue(25);
    editor.findChild<QScrollBar*>(QStringLiteral("SetOfsY"))->setValue(-30);
    editor.findChild<QPushButton*>(QStringLiteral("CmdApply"))->click();
    s.messages.queueAnswer(MessageAnswer::Ok); // Save file ... ?
    editor.findChild<QPushButton*>(QStringLiteral("Exit"))->click();
    PrintBoxes(s.messages);
    std::printf("rows\t%s\n", qPrintable(list->model()->index(0, 0).data().toString()));
    std::printf("open\t%d\n", editor.isVisible() ? 1 : 0);
    return 0;
}

// The texture composer: an old texture added, then Save.
int ChildTexture(const QString& dir)
{
    test::TestServices s(dir);
    EditorContext context;
    context.dataDirectory = dir + QStringLiteral("/data");
    context.sectionDirectory = dir + QStringLiteral("/data/textures");
    context.directiveFile = dir + QStringLiteral("/data/wadinfo.txt");
    EdtTextu editor(s.services, context);
    editor.show();
    editor.findChild<QListWidget*>(QStringLiteral("TexuOld"))->setCurrentRow(0);
    editor.findChild<QPushButton*>(QStringLiteral("CmdOld"))->click();
    editor.findChild<QPushButton*>(QStringLiteral("CmdSave"))->click();
    PrintBoxes(s.messages);
    std::printf("modified\t%d\n", editor.isModified() ? 1 : 0);
    return 0;
}

// The main window stores a setting the moment it changes: Options, GIF.
int ChildSettings(const QString& dir)
{
    test::TestServices s(dir);
    WinZarv window(s.services);
    window.startUp();
    window.findChild<QAction*>(QStringLiteral("M_Picture(1)"))->trigger();
    PrintBoxes(s.messages);
    std::printf("error\t%s\n", qPrintable(s.settings.lastWriteError()));
    return 0;
}

int RunChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const QString dir = QString::fromLocal8Bit(argv[3]);
    if (mode == QLatin1String("sprites"))
        return ChildSprites(dir);
    if (mode == QLatin1String("texture"))
        return ChildTexture(dir);
    if (mode == QLatin1String("settings"))
        return ChildSettings(dir);
    return 2;
}

QStringList Lines(const QByteArray& output, const QByteArray& kind)
{
    QStringList lines;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith(kind + '\t'))
            lines << QString::fromLocal8Bit(line.mid(kind.size() + 1));
    }
    return lines;
}

} // namespace

class TestWriteFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void sectionSave_data();
    void sectionSave();
    void textureFileSave_data();
    void textureFileSave();
    void settingsWrite();
    void windowProgramOverTheLimit();
    void buildOverAnOldTarget();
    void extractionOverOldFiles();
    void inPlaceChangeOfAPwad_data();
    void inPlaceChangeOfAPwad();

private:
    ProcessResult runChild(const QString& mode, const QString& dir, qint64 limit)
    {
        return RunLimited(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--child"), mode, dir}, dir, limit);
    }
    Tool tool(const QString& root) const
    {
        Tool t;
        t.gameDir = m_game;
        t.dataDir = root + QStringLiteral("/data");
        t.workDir = root + QStringLiteral("/run");
        QDir().mkpath(t.dataDir);
        QDir().mkpath(t.workDir);
        return t;
    }

    QTemporaryDir m_root;
    QString m_game;
};

void TestWriteFaults::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_game = m_root.filePath(QStringLiteral("game"));
    QVERIFY(MakeGameDirectory(m_game));
}

void TestWriteFaults::sectionSave_data()
{
    QTest::addColumn<qint64>("slack"); // limit minus the old file's size
    QTest::newRow("new file fails") << qint64(5);
    QTest::newRow("backup fails") << qint64(-1);
}

void TestWriteFaults::sectionSave()
{
    QFETCH(qint64, slack);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("config"));
    QDir(dir.path()).mkpath(QStringLiteral("data/sprites"));
    // A row without an insertion point gets one: the file grows by 10 bytes.
    const QByteArray old = "# the user's comment\r\n[LEVELS]\r\nMAP01\r\n"
                           "[SPRITES]\r\nPOSSA1\r\nPOSSB1       5    7\r\n[FLATS]\r\nFLOOR1\r\n";
    QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("data/wadinfo.txt")), old));
    QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("data/wadinfo.BAK")), "an older backup\r\n"));
    const Snapshot before = Snap(dir.filePath(QStringLiteral("data")));

    const ProcessResult child = runChild(QStringLiteral("sprites"), dir.path(), old.size() + slack);
    QVERIFY2(child.exitCode == 0 && !child.crashed, child.output.constData());
    const QString changes = Changes(before, Snap(dir.filePath(QStringLiteral("data"))));
    // The directive file is untouched; the backup, if it was written, is
    // the directive file as it was.
    const QByteArray backup = ReadTestFile(dir.filePath(QStringLiteral("data/wadinfo.BAK")));
    QVERIFY2(changes.isEmpty() ||
                 (changes == QLatin1String("changed wadinfo.BAK") && backup == old),
             qPrintable(changes));
    const QStringList boxes = Lines(child.output, "box");
    QCOMPARE(boxes.size(), 2); // the question, then the error
    QVERIFY(boxes.at(0).startsWith(QLatin1String("Warning\tSave file ")));
    QVERIFY2(boxes.at(1).startsWith(QLatin1String("Error\tCannot write ")) &&
                 boxes.at(1).contains(QLatin1String("/data/wadinfo.")) &&
                 boxes.at(1).endsWith(QLatin1String(": File too large")),
             qPrintable(boxes.join('\n')));
    // The edit is still in the window, which stays open.
    QCOMPARE(Lines(child.output, "rows"), QStringList{"POSSA1     25  -30 = POSSA1"});
    QCOMPARE(Lines(child.output, "open"), QStringList{"1"});
}

void TestWriteFaults::textureFileSave_data()
{
    QTest::addColumn<qint64>("slack");
    QTest::newRow("new file fails") << qint64(5);
    QTest::newRow("backup fails") << qint64(-1);
}

void TestWriteFaults::textureFileSave()
{
    QFETCH(qint64, slack);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("config"));
    for (const char* sub : {"data/textures", "data/patches", "data/oldpatch"})
        QDir(dir.path()).mkpath(QLatin1String(sub));
    const QByteArray old = "MYWALL\t64\t128\r\n*\tRW22_1\t0\t0\r\n";
    QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("data/textures/TEXTURE1.TXT")), old));
    QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("data/textures/OLDTEX1.TXT")),
                          "BIGDOOR1\t128\t96\r\n*\tW13_1\t0\t0\r\n*\tW13_1\t0\t24\r\n"));
    QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("data/wadinfo.txt")),
                          "[TEXTURE1]\r\nTEXTURE1.TXT\r\n"));
    // The patch of the old texture, which a save does not take without it.
    QImage patch(128, 72, QImage::Format_RGB32);
    patch.fill(qRgb(90, 60, 30));
    QVERIFY(patch.save(dir.filePath(QStringLiteral("data/oldpatch/W13_1.BMP")), "BMP"));
    const Snapshot before = Snap(dir.filePath(QStringLiteral("data")));

    const ProcessResult child = runChild(QStringLiteral("texture"), dir.path(), old.size() + slack);
    QVERIFY2(child.exitCode == 0 && !child.crashed, child.output.constData());
    const QString changes = Changes(before, Snap(dir.filePath(QStringLiteral("data"))));
    const QByteArray backup = ReadTestFile(dir.filePath(QStringLiteral("data/textures/TEXTURE1.bak")));
    QVERIFY2(changes.isEmpty() ||
                 (changes == QLatin1String("new textures/TEXTURE1.bak") && backup == old),
             qPrintable(changes));
    const QStringList boxes = Lines(child.output, "box");
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.at(0).startsWith(QLatin1String("Error\tCannot write ")) &&
                 boxes.at(0).contains(QLatin1String("/data/textures/TEXTURE1.")) &&
                 boxes.at(0).contains(QLatin1String("File too large")),
             qPrintable(boxes.join('\n')));
    // Nothing saved: the window still holds unsaved work.
    QCOMPARE(Lines(child.output, "modified"), QStringList{"1"});
}

void TestWriteFaults::settingsWrite()
{
    QTemporaryDir dir;
    QByteArray old = "[Settings]\r\nWarned=ok\r\n[Directory]\r\nData=/home/user/data\r\n"
                     "[Extern]\r\nZarvon=zarvon.pif\r\n";
    QVERIFY(WriteTestFile(dir.filePath(QStringLiteral("config/winzarv.ini")), old));
    const Snapshot before = Snap(dir.filePath(QStringLiteral("config")));
    // "PicType=GIF" is new: the file grows by more than the slack.
    const ProcessResult child = runChild(QStringLiteral("settings"), dir.path(), old.size() + 5);
    QVERIFY2(child.exitCode == 0 && !child.crashed, child.output.constData());
    QCOMPARE(Changes(before, Snap(dir.filePath(QStringLiteral("config")))), QString());
    const QStringList boxes = Lines(child.output, "box");
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.at(0).startsWith(QLatin1String("Error\t")), qPrintable(boxes.join('\n')));
    const QStringList error = Lines(child.output, "error");
    QCOMPARE(error.size(), 1);
    QCOMPARE(error.at(0), QStringLiteral("Cannot write %1: File too large")
                              .arg(dir.filePath(QStringLiteral("config/winzarv.ini"))));
    QVERIFY(boxes.at(0).contains(QLatin1String("The settings cannot be stored.")));
}

// The window program itself over a file-size limit: its first settings write
// fails and is reported in a box; the program does not die of SIGXFSZ.
void TestWriteFaults::windowProgramOverTheLimit()
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("config/winzarv.ini"));
    const QByteArray old = "[Settings]\r\nWarned=ok\r\n";
    QVERIFY(WriteTestFile(settings, old));
    QProcess window;
    window.setProgram(QStringLiteral(WINZARV_WINDOW));
    window.setArguments({QStringLiteral("--settings"), settings});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), dir.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    window.setProcessEnvironment(environment);
    window.setWorkingDirectory(dir.path());
    // The signal's default action, as a shell with `ulimit -f` leaves it.
    const rlim_t limit = static_cast<rlim_t>(old.size() + 4);
    window.setChildProcessModifier([limit] {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit rl{limit, limit};
        setrlimit(RLIMIT_FSIZE, &rl);
    });
    window.start();
    QVERIFY(window.waitForStarted(30000));
    // Start-up stores the tool's default command, which does not fit; the
    // program then waits in the box that says so.
    QVERIFY(!window.waitForFinished(5000));
    QCOMPARE(window.state(), QProcess::Running);
    window.kill();
    window.waitForFinished(5000);
    QCOMPARE(ReadTestFile(settings), old);
}

// -make over an existing target: the build is bigger than the limit.
void TestWriteFaults::buildOverAnOldTarget()
{
    QTemporaryDir dir;
    Tool t = tool(dir.path());
    QVERIFY(WriteTestFile(t.dataDir + QStringLiteral("/wadinfo.txt"),
                          "[LUMPS]\r\nBIGLUMP\r\nSMALL\r\n"));
    QVERIFY(
        WriteTestFile(t.dataDir + QStringLiteral("/lumps/BIGLUMP.LMP"), QByteArray(50000, 'b')));
    QVERIFY(WriteTestFile(t.dataDir + QStringLiteral("/lumps/SMALL.LMP"), "small"));
    const QString target = dir.filePath(QStringLiteral("wads/OUT.WAD"));
    QVERIFY(WriteTestFile(target, "PWAD\0\0\0\0\14\0\0\0the user's old build"));
    const Snapshot before = Snap(dir.filePath(QStringLiteral("wads")));

    QStringList words{QStringLiteral("-output"),
                      QStringLiteral("-v3"),
                      QStringLiteral("-select"),
                      QStringLiteral("255"),
                      QStringLiteral("-dir"),
                      t.dataDir,
                      QStringLiteral("-doom"),
                      t.gameDir,
                      QStringLiteral("-make"),
                      t.dataDir + QStringLiteral("/wadinfo.txt"),
                      target};
    const ProcessResult r = RunLimited(QStringLiteral(WINZARV_ZARVON), words, t.workDir, 20000);
    QVERIFY(!r.crashed);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(Changes(before, Snap(dir.filePath(QStringLiteral("wads")))), QString());
    QVERIFY2(t.errors().startsWith(QLatin1String("Error: *** ")), qPrintable(t.errors()));
}

// -extract into a data directory that holds files of an earlier
// extraction: each file afterwards is the old one or the whole new one (as a
// run without the limit writes it), the directive file is the old one, since
// the entries it would list were not all written, and the directory carries
// the mark of an unfinished extraction.
void TestWriteFaults::extractionOverOldFiles()
{
    QTemporaryDir dir;
    Tool reference = tool(dir.filePath(QStringLiteral("reference")));
    // A small source: freedoom2's sprites are too many; its flats (4096
    // bytes each, about 12 KB as BMP files) and a few lumps do.
    const QString source = m_game + QStringLiteral("/DOOM2.WAD");
    ProcessResult r = reference.run(128 + 2, {QStringLiteral("-extract"), source});
    QVERIFY2(r.exitCode == 0, qPrintable(reference.errors()));
    const Snapshot fresh = Snap(reference.dataDir);
    QVERIFY(fresh.size() > 100);

    Tool t = tool(dir.filePath(QStringLiteral("user")));
    // The user's files from before: the directive file, a flat and a lump of
    // the same names as extraction writes, and a file of their own.
    QVERIFY(WriteTestFile(t.dataDir + QStringLiteral("/wadinfo.txt"), "[FLATS]\r\nMYFLAT\r\n"));
    QString flat, lump;
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
        if (flat.isEmpty() && it.key().startsWith(QLatin1String("flats/")))
            flat = it.key();
    }
    qint64 biggest = 0;
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("lumps/")) && it.value().size() > biggest) {
            lump = it.key();
            biggest = it.value().size();
        }
    }
    QVERIFY(!flat.isEmpty() && !lump.isEmpty());
    QVERIFY(WriteTestFile(t.dataDir + QLatin1Char('/') + flat, "an old flat"));
    QVERIFY(WriteTestFile(t.dataDir + QLatin1Char('/') + lump, "an old lump"));
    QVERIFY(WriteTestFile(t.dataDir + QStringLiteral("/flats/MYFLAT.BMP"), "the user's own flat"));
    const Snapshot before = Snap(t.dataDir);

    // Every flat fits; the biggest lump and the directive file do not.
    const qint64 limit = qMax<qint64>(16000, fresh.value(flat).size() + 100);
    QVERIFY2(biggest > limit, "the biggest lump fits the limit");
    QStringList words{QStringLiteral("-output"),
                      QStringLiteral("-v3"),
                      QStringLiteral("-select"),
                      QStringLiteral("130"),
                      QStringLiteral("-bmp"),
                      QStringLiteral("-dir"),
                      t.dataDir,
                      QStringLiteral("-doom"),
                      t.gameDir,
                      QStringLiteral("-extract"),
                      source};
    r = RunLimited(QStringLiteral(WINZARV_ZARVON), words, t.workDir, limit);
    QVERIFY(!r.crashed);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(t.errors().startsWith(QLatin1String("Error: *** ")), qPrintable(t.errors()));

    Snapshot after = Snap(t.dataDir);
    // The extraction did not finish: the directory says so until the next
    // one does.
    QVERIFY(after.remove(QStringLiteral(".zarvon-extracting")) == 1);
    QStringList faults;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const bool asBefore = before.contains(it.key()) && before.value(it.key()) == it.value();
        const bool asFresh = fresh.contains(it.key()) && fresh.value(it.key()) == it.value();
        if (it.key() == QLatin1String("wadinfo.txt") ? !asBefore : !(asBefore || asFresh))
            faults << it.key();
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            faults << QStringLiteral("removed ") + it.key();
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestWriteFaults::inPlaceChangeOfAPwad_data()
{
    QTest::addColumn<QStringList>("operation"); // TARGET and SOURCE stand for the files
    QTest::newRow("-app") << QStringList{"-app", "TARGET"};
    QTest::newRow("-join") << QStringList{"-join", "TARGET", "SOURCE"};
}

// The tool changes a PWAD in place by appending to it; a failed append
// leaves the PWAD exactly as it was.
void TestWriteFaults::inPlaceChangeOfAPwad()
{
    QFETCH(QStringList, operation);
    QTemporaryDir dir;
    Tool t = tool(dir.path());
    WadWriter user;
    user.add(QStringLiteral("MAPINFO"), "map MAP01 \"mine\"\n");
    user.add(QStringLiteral("DEMO9"), QByteArray(3000, '\1'));
    // A sprite list of its own, which -app completes: one 1 x 1 picture
    // (width, height, offsets, one column offset, one post of one pixel).
    user.addMarker(QStringLiteral("S_START"));
    user.add(QStringLiteral("PISGA0"), QByteArray("\1\0\1\0\0\0\0\0\14\0\0\0\0\1\0\160\0\377", 18));
    user.addMarker(QStringLiteral("S_END"));
    const QString target = dir.filePath(QStringLiteral("wads/MINE.WAD"));
    const QString source = dir.filePath(QStringLiteral("wads/OTHER.WAD"));
    QDir().mkpath(dir.filePath(QStringLiteral("wads")));
    QString error;
    QVERIFY2(user.writeFile(target, &error), qPrintable(error));
    WadWriter other;
    other.add(QStringLiteral("BIGLUMP"), QByteArray(300000, 'o'));
    QVERIFY2(other.writeFile(source, &error), qPrintable(error));
    const QByteArray old = ReadTestFile(target);

    QStringList words{QStringLiteral("-output"), QStringLiteral("-v3"), QStringLiteral("-doom"),
                      t.gameDir};
    for (const QString& word : operation)
        words << (word == QLatin1String("TARGET")   ? target
                  : word == QLatin1String("SOURCE") ? source
                                                    : word);
    const ProcessResult r =
        RunLimited(QStringLiteral(WINZARV_ZARVON), words, t.workDir, old.size() + 100000);
    QVERIFY(!r.crashed);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(t.errors().startsWith(QLatin1String("Error: *** ")), qPrintable(t.errors()));
    QVERIFY(ReadTestFile(target) == old);
}

int main(int argc, char** argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestWriteFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WriteFaults.moc"
