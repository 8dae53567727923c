// Every saved fuzz input, run through the entry point of its target: the seed
// corpus (the readers' main paths) and the inputs of the faults the fuzzers
// found (each must now be handled: read, or refused with a message).

#include "entries/FuzzEntries.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace winzarv::fuzz;

class FuzzRegressTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTargetHasSeeds();
    void replay_data();
    void replay();
};

void FuzzRegressTest::everyTargetHasSeeds()
{
    for (const FuzzTarget& target : FuzzTargets()) {
        const QDir seeds(QStringLiteral(WINZARV_FUZZ_CORPUS_DIR "/") +
                         QString::fromLatin1(target.name));
        QVERIFY2(!seeds.entryList(QDir::Files).isEmpty(), target.name);
    }
}

void FuzzRegressTest::replay_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("path");
    const QList<FuzzTarget>& targets = FuzzTargets();
    for (int t = 0; t < targets.size(); ++t) {
        const QString name = QString::fromLatin1(targets[t].name);
        const QList<QPair<QString, QString>> roots = {
            {QStringLiteral("seed"), QStringLiteral(WINZARV_FUZZ_CORPUS_DIR)},
            {QStringLiteral("found"), QStringLiteral(WINZARV_FUZZ_REGRESS_DIR "/data")}};
        for (const auto& [kind, root] : roots) {
            const QDir dir(root + QLatin1Char('/') + name);
            for (const QString& file : dir.entryList(QDir::Files, QDir::Name))
                QTest::newRow(qPrintable(name + QLatin1Char(' ') + kind + QLatin1Char(' ') + file))
                    << t << dir.filePath(file);
        }
    }
}

// A broken rule aborts inside the entry point, naming the rule on stderr.
void FuzzRegressTest::replay()
{
    QFETCH(int, target);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    FuzzTargets().at(target).run(file.readAll());
}

QTEST_GUILESS_MAIN(FuzzRegressTest)
#include "tst_FuzzRegress.moc"
