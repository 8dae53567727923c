// What the tool reads of a creation-directive file, through the real
// zarvon.pif: lines ended by CR LF, LF or CR alone read alike, sections
// without a row are no build, and a word of megabytes is not echoed whole.

#include "../common/TestFiles.h"
#include "wad/WadFile.h"
#include "ZarvonTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace winzarv;
using namespace winzarv::test;

class TestDirectiveRead : public QObject
{
    Q_OBJECT

    QTemporaryDir work_;
    QString game_;

    // Builds NEW.WAD in `dir` from the directive text, with the lumps
    // LUMPA and LUMPB in the data directory.
    ZarvonRun build(const QTemporaryDir& dir, const QByteArray& directive) const
    {
        const QString data = dir.filePath(QStringLiteral("data"));
        if (!WriteTestFile(data + QStringLiteral("/wadinfo.txt"), directive) ||
            !WriteTestFile(data + QStringLiteral("/lumps/LUMPA.LMP"), "lump a") ||
            !WriteTestFile(data + QStringLiteral("/lumps/LUMPB.LMP"), "lump b"))
            return {};
        return RunZarvon(dir.path(), ToolGlobals(data, game_) +
                                         QStringList{QStringLiteral("-make"),
                                                     data + QStringLiteral("/wadinfo.txt"),
                                                     dir.filePath(QStringLiteral("NEW.WAD"))});
    }

private Q_SLOTS:
    void initTestCase()
    {
        game_ = work_.filePath(QStringLiteral("game"));
        QVERIFY(WritePaletteGame(game_ + QStringLiteral("/doom2.wad")));
    }

    void everyLineEndReadsAlike_data()
    {
        QTest::addColumn<QByteArray>("end");
        QTest::newRow("CR LF") << QByteArray("\r\n");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR") << QByteArray("\r");
    }

    void everyLineEndReadsAlike()
    {
        QFETCH(QByteArray, end);
        QTemporaryDir dir;
        const ZarvonRun run =
            build(dir, "# mine" + end + "[LUMPS]" + end + "LUMPA" + end + "LUMPB ; b" + end);
        QCOMPARE(run.exitCode, 0);
        QString error;
        const auto wad = WadFile::fromFile(dir.filePath(QStringLiteral("NEW.WAD")), &error);
        QVERIFY2(wad, qPrintable(error));
        QCOMPARE(wad->entries().size(), 2);
        QCOMPARE(wad->find(QStringLiteral("LUMPB")), std::optional<QByteArray>("lump b"));
    }

    // A file whose sections hold no row builds nothing and says so.
    void sectionsWithoutRowsAreNoBuild_data()
    {
        QTest::addColumn<QByteArray>("directive");
        QTest::newRow("two headers") << QByteArray("[LUMPS]\r\n[SPRITES]\r\n");
        QTest::newRow("comments alone") << QByteArray("[LUMPS]\n# LUMPA\n; LUMPB\n\n");
    }

    void sectionsWithoutRowsAreNoBuild()
    {
        QFETCH(QByteArray, directive);
        QTemporaryDir dir;
        const ZarvonRun run = build(dir, directive);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errorText().contains(QLatin1String("wadinfo.txt has ")) &&
                     run.errorText().contains(QLatin1String("no entry row")),
                 qPrintable(run.errorText()));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("NEW.WAD"))));
    }

    // A word of 10 MB is named by its first characters and its length,
    // wherever the message names it.
    void aHugeWordIsCutInTheMessage_data()
    {
        QTest::addColumn<QByteArray>("directive"); // W stands for the word
        QTest::newRow("name") << QByteArray("[LUMPS]\nLUMPA\nW\n");
        QTest::newRow("offset") << QByteArray("[LUMPS]\nLUMPA W\n");
        QTest::newRow("file outside") << QByteArray("[LUMPS]\nLUMPA = ../W\n");
        QTest::newRow("twice in a range") << QByteArray("[SPRITES]\nW\nW\n");
        QTest::newRow("section") << QByteArray("[W]\nLUMPA\n[LUMPS]\nLUMPA\n");
    }

    void aHugeWordIsCutInTheMessage()
    {
        QFETCH(QByteArray, directive);
        QTemporaryDir dir;
        const QByteArray word(10 * 1024 * 1024, 'W');
        const ZarvonRun run = build(dir, directive.replace("W", word));
        QVERIFY(!run.errors.isEmpty());
        QVERIFY2(run.errorText().size() < 2000, qPrintable(run.errorText().left(2000)));
        QVERIFY2(run.errorText().contains(QString(30, QLatin1Char('W')) + QStringLiteral("... (")),
                 qPrintable(run.errorText()));
    }
};

QTEST_GUILESS_MAIN(TestDirectiveRead)
#include "tst_DirectiveRead.moc"
