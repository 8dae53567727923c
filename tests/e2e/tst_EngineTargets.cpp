// The PWADs a modder builds, played in Debian's engines: each either plays
// a demo to its end, or the tool's -check predicted, with the message the
// table names, that the engine stops.
//
// Each case is a data directory of one change to freedoom2.wad (a sprite, a
// flat, a patch, a texture, a sound, a music, a level, a TEXTURE1 or TEXTURE2
// of new textures only, a new sprite name), built for the vanilla engine
// (the default) and for the ports. The build for the vanilla engine plays in
// chocolate-doom with -file and -merge, in crispy-doom and in dsda-doom; the
// build for the ports plays with -merge and in the ports, and where
// chocolate-doom's -file stops, -check (for the vanilla engine) said so.
// Two PWADs as an older build made them (a TEXTURE2 with a PNAMES of its own
// patches only, a TEXTURE1 of new textures only) stop the engines, and
// -check says why.

#include "E2ESupport.h"
#include "wad/TextureLump.h"
#include "wad/WadFile.h"

#include <memory>
#include <QtTest>
#include <vector>

using namespace winzarv;
using namespace winzarv::e2e;

namespace {

// An engine of Debian's, how it is started on a demo, and whether it is
// installed.
struct Engine
{
    QString name;    // "chocolate-doom -file"
    QString program; // chocolate-doom
    QString load;    // -file or -merge
};

QString Installed(const QString& program)
{
    const QString games = QStringLiteral("/usr/games/") + program;
    return QFileInfo(games).isExecutable() ? games : QStandardPaths::findExecutable(program);
}

// A timed demo, headless: as PlayDemo does for chocolate-doom; dsda-doom
// reads the demo from a file and ends it with status 0.
struct DemoRun
{
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QString engine;

    void start(const Engine& e, const QString& iwad, const QString& pwad, const QString& demoFile,
               const QString& scratch)
    {
        engine = e.name;
        const QProcessEnvironment env = EngineEnvironment(scratch);
        QStringList arguments{QStringLiteral("-iwad"), iwad, e.load, pwad,
                              QStringLiteral("-nosound"), QStringLiteral("-nomusic"),
                              QStringLiteral("-noautoload")};
        if (e.program == QLatin1String("dsda-doom"))
            arguments << QStringLiteral("-timedemo") << demoFile;
        else
            arguments << QStringLiteral("-noblit") << QStringLiteral("-nogui")
                      << QStringLiteral("-config") << scratch + QStringLiteral("/engine.cfg")
                      << QStringLiteral("-extraconfig") << scratch + QStringLiteral("/extra.cfg")
                      << QStringLiteral("-timedemo") << QStringLiteral("demo1");
        process->setProgram(Installed(e.program));
        process->setArguments(arguments);
        process->setWorkingDirectory(scratch);
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start();
    }

    // Played to the end: the demo's tics timed, no engine error on the way.
    bool played(int gametics, QByteArray* output)
    {
        if (!process->waitForFinished(60000))
            process->kill();
        *output = process->readAll();
        static const QRegularExpression timed(
            QStringLiteral("[Tt]imed (\\d+) gametics in \\d+ realtics"));
        const QRegularExpressionMatch match = timed.match(QString::fromLocal8Bit(*output));
        return process->exitStatus() == QProcess::NormalExit && match.hasMatch() &&
               match.captured(1).toInt() == gametics &&
               !output->contains("recursive call to I_Error");
    }
};

} // namespace

class TestEngineTargets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void builtPwadsPlayOrArePredicted_data();
    void builtPwadsPlayOrArePredicted();
    void olderBuildsArePredicted_data();
    void olderBuildsArePredicted();

private:
    QString makeCase(const QString& name, const QString& change);
    // The engines of the table that are installed (chocolate-doom always is).
    std::vector<Engine> engines() const;
    QString check(const QString& wad, const QString& engine);

    QTemporaryDir m_root;
    Tool m_tool;
    QString m_iwad;
    QString m_extracted;
    QString m_demo;
    int m_gametics = 0;
};

void TestEngineTargets::initTestCase()
{
    if (EngineProgram().isEmpty())
        QSKIP("chocolate-doom is not installed (Debian package chocolate-doom)");
    QVERIFY(m_root.isValid());
    ExtractedGame game;
    QString why;
    QVERIFY2(ExtractGame(m_root.path(), 255, &m_tool, &game, &why), qPrintable(why));
    m_iwad = game.iwad;
    m_extracted = game.extracted;
    m_demo = m_extracted + QStringLiteral("/lumps/DEMO1.LMP");
    const EngineRun baseline = PlayDemo(m_iwad, {}, m_root.filePath(QStringLiteral("base")));
    QVERIFY2(baseline.gametics > 0, baseline.process.output.left(2000).constData());
    m_gametics = baseline.gametics;
}

std::vector<Engine> TestEngineTargets::engines() const
{
    std::vector<Engine> list{{QStringLiteral("chocolate-doom -file"),
                              QStringLiteral("chocolate-doom"), QStringLiteral("-file")},
                             {QStringLiteral("chocolate-doom -merge"),
                              QStringLiteral("chocolate-doom"), QStringLiteral("-merge")}};
    // The ports add the cases where they differ from chocolate-doom: the
    // texture lists (dsda-doom stops on the game's lost sky) and the ranges.
    for (const char* port : {"crispy-doom", "dsda-doom"})
        if (!Installed(QLatin1String(port)).isEmpty())
            list.push_back({QLatin1String(port) + QStringLiteral(" -file"), QLatin1String(port),
                            QStringLiteral("-file")});
    return list;
}

// A data directory holding one change of the game, by its name in the table.
QString TestEngineTargets::makeCase(const QString& name, const QString& change)
{
    const QString data = m_root.filePath(QStringLiteral("data-") + name);
    for (const char* sub : {"sprites", "flats", "patches", "textures", "sounds", "levels"})
        QDir().mkpath(data + QLatin1Char('/') + QLatin1String(sub));
    auto copy = [&](const QString& from, const QString& to) {
        QFile::remove(data + QLatin1Char('/') + to);
        return QFile::copy(m_extracted + QLatin1Char('/') + from, data + QLatin1Char('/') + to);
    };
    QByteArray wadinfo;
    const QByteArray twoPatches = "NEWTEX\t128\t128\r\n*\tSW19_2\t0\t0\r\n*\tSW19_1\t64\t0\r\n";
    bool ok = true;
    if (change == QLatin1String("sprite")) {
        ok = copy(QStringLiteral("sprites/PLAYA1.BMP"), QStringLiteral("sprites/PLAYA1.BMP"));
        wadinfo = "[SPRITES]\r\nPLAYA1    -5   40\r\n";
    } else if (change == QLatin1String("new sprite name")) {
        ok = copy(QStringLiteral("sprites/PLAYA1.BMP"), QStringLiteral("sprites/ZZZZA0.BMP"));
        wadinfo = "[SPRITES]\r\nZZZZA0    -5   40\r\n";
    } else if (change == QLatin1String("flat")) {
        ok = copy(QStringLiteral("flats/FLOOR0_1.BMP"), QStringLiteral("flats/FLOOR0_1.BMP"));
        wadinfo = "[FLATS]\r\nFLOOR0_1\r\n";
    } else if (change == QLatin1String("patch")) {
        ok = copy(QStringLiteral("patches/SW19_1.BMP"), QStringLiteral("patches/SW19_1.BMP"));
        wadinfo = "[PATCHES]\r\nSW19_1\r\n";
    } else if (change == QLatin1String("texture")) {
        // STARTAN3's second patch moved: its last 32 columns are bare.
        QByteArray text = ReadTestFile(m_extracted + QStringLiteral("/textures/OLDTEX1.TXT"));
        ok = text.contains("*\tSW19_1\t64\t0\r\n");
        text.replace("*\tSW19_1\t64\t0\r\n", "*\tSW19_1\t32\t0\r\n");
        ok = ok && WriteTestFile(data + QStringLiteral("/textures/TEXTURE1.TXT"), text);
        wadinfo = "[TEXTURE1]\r\nTEXTURE1.TXT\r\n";
    } else if (change == QLatin1String("TEXTURE1 of new textures")) {
        ok = WriteTestFile(data + QStringLiteral("/textures/TEXTURE1.TXT"), twoPatches);
        wadinfo = "[TEXTURE1]\r\nTEXTURE1.TXT\r\n";
    } else if (change == QLatin1String("TEXTURE2 of new textures")) {
        ok = WriteTestFile(data + QStringLiteral("/textures/TEXTURE2.TXT"), twoPatches);
        wadinfo = "[TEXTURE2]\r\nTEXTURE2.TXT\r\n";
    } else if (change == QLatin1String("sound")) {
        ok = copy(QStringLiteral("sounds/DSPISTOL.WAV"), QStringLiteral("sounds/DSPISTOL.WAV"));
        wadinfo = "[SOUNDS]\r\nDSPISTOL\r\n";
    } else if (change == QLatin1String("music")) {
        ok = copy(QStringLiteral("sounds/D_RUNNIN.MID"), QStringLiteral("sounds/D_RUNNIN.MID"));
        wadinfo = "[SOUNDS]\r\nD_RUNNIN\r\n";
    } else if (change == QLatin1String("level")) {
        ok = copy(QStringLiteral("levels/MAP15.WAD"), QStringLiteral("levels/MAP15.WAD"));
        wadinfo = "[LEVELS]\r\nMAP15\r\n";
    } else {
        ok = false;
    }
    if (!ok || !WriteTestFile(data + QStringLiteral("/wadinfo.txt"), wadinfo))
        return QString();
    return data;
}

// The -check report of a WAD for an engine: its "fault:" and "doubtful:"
// lines.
QString TestEngineTargets::check(const QString& wad, const QString& engine)
{
    m_tool.run(255, {QStringLiteral("-engine"), engine, QStringLiteral("-check"), wad});
    return QString::fromUtf8(ReadTestFile(m_tool.workDir + QStringLiteral("/output.txt")));
}

void TestEngineTargets::builtPwadsPlayOrArePredicted_data()
{
    QTest::addColumn<QString>("change");
    // For the ports: what chocolate-doom's -file does not play, and the
    // fault of -check -engine vanilla that says so; empty when it plays.
    QTest::addColumn<QString>("fileFault");
    // A warning -check gives for either build: the engines draw it wrong.
    QTest::addColumn<QString>("drawnWrong");
    const QString range = QStringLiteral("the range lacks");
    QTest::newRow("sprite") << "sprite" << QStringLiteral("S_START..S_END: ") + range << "";
    QTest::newRow("flat") << "flat" << QStringLiteral("F_START..F_END: ") + range << "";
    QTest::newRow("new sprite name")
        << "new sprite name" << QStringLiteral("S_START..S_END: ") + range
        << "sprite name ZZZZ is none of the game's";
    QTest::newRow("patch") << "patch"
                           << ""
                           << "";
    QTest::newRow("texture") << "texture"
                             << ""
                             << "texture STARTAN3: columns 96..127 are covered by no patch";
    QTest::newRow("TEXTURE1 of new textures") << "TEXTURE1 of new textures"
                                              << ""
                                              << "";
    QTest::newRow("TEXTURE2 of new textures") << "TEXTURE2 of new textures"
                                              << ""
                                              << "";
    QTest::newRow("sound") << "sound"
                           << ""
                           << "";
    QTest::newRow("music") << "music"
                           << ""
                           << "";
    QTest::newRow("level") << "level"
                           << ""
                           << "";
}

void TestEngineTargets::builtPwadsPlayOrArePredicted()
{
    QFETCH(QString, change);
    QFETCH(QString, fileFault);
    QFETCH(QString, drawnWrong);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), '_');
    const QString data = makeCase(tag, change);
    QVERIFY2(!data.isEmpty(), qPrintable(change));
    m_tool.dataDir = data;

    std::vector<DemoRun> runs;
    std::vector<bool> mayStop;
    for (const QString target : {"vanilla", "port"}) {
        const QString wad = m_root.filePath(tag + QLatin1Char('-') + target + QStringLiteral(".WAD"));
        const ProcessResult build =
            m_tool.run(255, {QStringLiteral("-engine"), target, QStringLiteral("-make"),
                             data + QStringLiteral("/wadinfo.txt"), wad});
        QVERIFY2(build.exitCode == 0, qPrintable(m_tool.errors()));
        // The build's engine check gives what -check gives for that engine.
        const QString built = m_tool.errors();
        const QString report = check(wad, target);
        QVERIFY2(!report.contains(QLatin1String("fault:")), qPrintable(target + '\n' + report));
        if (drawnWrong.isEmpty()) {
            QVERIFY2(!report.contains(QLatin1String("doubtful:")), qPrintable(report));
            QVERIFY2(built.isEmpty(), qPrintable(built));
        } else {
            QVERIFY2(report.contains(drawnWrong), qPrintable(report));
            QVERIFY2(built.contains(QStringLiteral("engine check: ")) && built.contains(drawnWrong),
                     qPrintable(built));
        }
        // What the vanilla engine makes of the build for the ports.
        const bool fileStops = target == QLatin1String("port") && !fileFault.isEmpty();
        const QString vanilla = check(wad, QStringLiteral("vanilla"));
        QVERIFY2(vanilla.contains(QLatin1String("fault:")) == fileStops, qPrintable(vanilla));
        if (fileStops)
            QVERIFY2(vanilla.contains(fileFault), qPrintable(vanilla));
        for (const Engine& engine : engines()) {
            runs.emplace_back();
            runs.back().start(engine, m_iwad, wad, m_demo,
                              m_root.filePath(tag + QLatin1Char('-') + target +
                                              QLatin1Char('-') + engine.program + engine.load));
            mayStop.push_back(fileStops && engine.name == QLatin1String("chocolate-doom -file"));
        }
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        QByteArray output;
        const bool played = runs[i].played(m_gametics, &output);
        const QString what = QStringLiteral("%1 (%2 of the two builds)")
                                 .arg(runs[i].engine, i < runs.size() / 2 ? "first" : "second");
        QVERIFY2(played != mayStop[i],
                 qPrintable(what + QLatin1Char('\n') + QString::fromLocal8Bit(output.right(1500))));
    }
}

void TestEngineTargets::olderBuildsArePredicted_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("gamePatchNames"); // PNAMES keeps the game's names first
    QTest::addColumn<QString>("fault");
    // chocolate-doom: "W_CacheLumpNum: 47032 >= numlumps"; dsda-doom crashes.
    QTest::newRow("TEXTURE2, PNAMES of its patches") << "TEXTURE2" << false
                                                     << "name patch numbers past its end";
    // chocolate-doom: "R_TextureNumForName: SW1BRCOM not found"; dsda-doom:
    // "SKY3 not found".
    QTest::newRow("TEXTURE1 of new textures only") << "TEXTURE1" << true
                                                   << "switch and sky textures are in none";
}

void TestEngineTargets::olderBuildsArePredicted()
{
    QFETCH(QString, list);
    QFETCH(bool, gamePatchNames);
    QFETCH(QString, fault);
    QString error;
    const std::optional<WadFile> main = WadFile::fromFile(m_iwad, &error);
    QVERIFY2(main, qPrintable(error));
    QStringList names{QStringLiteral("SW19_2"), QStringLiteral("SW19_1")};
    if (gamePatchNames)
        names = DecodePatchNames(*main->find(QStringLiteral("PNAMES")), &error).value();
    const int first = static_cast<int>(names.indexOf(QStringLiteral("SW19_2")));
    const int second = static_cast<int>(names.indexOf(QStringLiteral("SW19_1")));
    WadWriter writer;
    writer.add(list, EncodeTextureLump({{QStringLiteral("NEWTEX"), 0, 128, 128,
                                          {{0, 0, first}, {64, 0, second}}}}));
    writer.add(QStringLiteral("PNAMES"), EncodePatchNames(names));
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), '_');
    const QString wad = m_root.filePath(tag + QStringLiteral(".WAD"));
    QVERIFY2(writer.writeFile(wad, &error), qPrintable(error));

    for (const QString engine : {"vanilla", "port"}) {
        const QString report = check(wad, engine);
        QVERIFY2(report.contains(QLatin1String("fault:")) && report.contains(fault),
                 qPrintable(report));
    }
    std::vector<DemoRun> runs;
    for (const Engine& engine : engines()) {
        // crispy-doom keeps the game's lists beside the PWAD's: it plays.
        if (engine.program == QLatin1String("crispy-doom"))
            continue;
        runs.emplace_back();
        runs.back().start(engine, m_iwad, wad, m_demo,
                          m_root.filePath(tag + QLatin1Char('-') + engine.program + engine.load));
    }
    for (DemoRun& run : runs) {
        QByteArray output;
        QVERIFY2(!run.played(m_gametics, &output),
                 qPrintable(run.engine + QLatin1Char('\n') + QString::fromLocal8Bit(output)));
    }
}

QTEST_GUILESS_MAIN(TestEngineTargets)
#include "tst_EngineTargets.moc"
