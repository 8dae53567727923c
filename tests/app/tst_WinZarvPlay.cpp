// Play-testing from the main window and the PNG picture choice, driven from
// the keyboard as a person does: the menu opened with Alt and its access
// key, the item chosen with its own. A script named after a game engine
// stands in for it and records its arguments.

#include "wad/WadFile.h"
#include "WinZarvFixture.h"

#include <QApplication>
#include <QMenu>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// Opens a menu of the menu bar with Alt and its access key, then chooses
// the item with its own access key: an item whose key no other shares runs
// at once; where items share it, each press moves to the next of them, and
// Enter chooses the one named.
void ChooseInMenu(QWidget* window, Qt::Key menuKey, Qt::Key itemKey, const QString& caption)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, menuKey, Qt::AltModifier);
    QMenu* menu = nullptr;
    QVERIFY(QTest::qWaitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr;
    }));
    for (int presses = 0; presses < 4 && menu->isVisible(); ++presses) {
        QTest::keyClick(menu, itemKey);
        if (menu->isVisible() && menu->activeAction() && menu->activeAction()->text() == caption) {
            QTest::keyClick(menu, Qt::Key_Return);
            break;
        }
    }
    QVERIFY(!menu->isVisible());
}

class PlayFixture : public WadsFixture
{
public:
    explicit PlayFixture(int present = Source | Target | Directive) : WadsFixture(present) {}

    // A stand-in for the engine, found before any installed one: the
    // program's own directory comes first.
    QString engineRecord() const { return path(QStringLiteral("engine.args")); }
    void installEngine(const QString& name)
    {
        const QString record = engineRecord();
        writeFile(path(QStringLiteral("bin/")) + name,
                  QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                      .arg(record)
                      .toUtf8(),
                  true);
    }
    QStringList engineArguments() const
    {
        if (!QTest::qWaitFor([this] { return QFile::exists(engineRecord()); }, 10000))
            return {QStringLiteral("<not started>")};
        return QString::fromUtf8(ReadTestFile(engineRecord())).split('\n', Qt::SkipEmptyParts);
    }
    QString mainWad() const { return QDir(gameDirectory()).filePath(QStringLiteral("DOOM2.WAD")); }
};

} // namespace

class TestWinZarvPlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pngChosenInTheOptionsMenu()
    {
        PlayFixture f;
        f.startUnlocked();
        // Options (Alt+O), then P&NG.
        ChooseInMenu(f.window.get(), Qt::Key_O, Qt::Key_N, QStringLiteral("P&NG"));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(f.find<QAction>(QStringLiteral("M_Picture(%1)").arg(i))->isChecked(), i == 3);
        QCOMPARE(f.stored(QStringLiteral("Settings"), QStringLiteral("PicType")),
                 QStringLiteral("PNG"));
        f.click(QStringLiteral("Cmd(3)"));
        QVERIFY(f.waitForIdle());
        QVERIFY2(f.window->lastCommand().contains(QStringLiteral(" -png -wav -rgb ")),
                 qPrintable(f.window->lastCommand()));
    }

    void playTargetWad_data()
    {
        QTest::addColumn<QString>("stored");     // the Play entry before
        QTest::addColumn<QString>("expected");   // after
        QTest::addColumn<QStringList>("before"); // the engine's words before -iwad
        QTest::newRow("default: the first installed engine")
            << QString() << QStringLiteral("dsda-doom -iwad %DOOM% -file %WAD%") << QStringList();
        QTest::newRow("an entry without %WAD% gets the default")
            << QStringLiteral("dsda-doom -fast")
            << QStringLiteral("dsda-doom -iwad %DOOM% -file %WAD%") << QStringList();
        QTest::newRow("the user's own entry")
            << QStringLiteral("dsda-doom -skill 4 -iwad %DOOM% -file %WAD%")
            << QStringLiteral("dsda-doom -skill 4 -iwad %DOOM% -file %WAD%")
            << QStringList{QStringLiteral("-skill"), QStringLiteral("4")};
    }

    void playTargetWad()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QFETCH(QStringList, before);
        PlayFixture f;
        f.installEngine(QStringLiteral("dsda-doom"));
        f.installEngine(QStringLiteral("crispy-doom"));
        // A target with blanks and a shell character in its path: one argument.
        const QString target = f.path(QStringLiteral("wads/my maps; $HOME/NEW ONE.WAD"));
        QVERIFY(writeFile(target, "PWAD"));
        f.store(QStringLiteral("Settings"), QStringLiteral("Target"), target);
        if (!stored.isEmpty())
            f.store(QStringLiteral("Extern"), QStringLiteral("Play"), stored);
        f.startUnlocked();
        // Build (Alt+B), then L: "P&lay Target WAD".
        ChooseInMenu(f.window.get(), Qt::Key_B, Qt::Key_L, QStringLiteral("P&lay Target WAD"));
        // The target holds no level: the engine starts on the main WAD's first.
        const QStringList wanted =
            before + QStringList{QStringLiteral("-iwad"), f.mainWad(),
                                 QStringLiteral("-file"), target,
                                 QStringLiteral("-warp"), QStringLiteral("1")};
        QCOMPARE(f.engineArguments(), wanted);
        QCOMPARE(f.stored(QStringLiteral("Extern"), QStringLiteral("Play")), expected);
        QVERIFY(f.messages.shown().isEmpty());
        QVERIFY(!f.window->zarvonRunning());
    }

    // A target that holds a level (a build of the changes to MAP07) starts
    // the engine on it; a %WARP% of the user's command takes the level where
    // it stands.
    void playWarpsToTheTargetsLevel_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("after"); // the words after -file and the target
        QTest::newRow("default") << QString() << QStringList{"-warp", "7"};
        QTest::newRow("%WARP% of the user's own")
            << QStringLiteral("dsda-doom -iwad %DOOM% -file %WAD% -warp %WARP% -skill 3")
            << QStringList{"-warp", "7", "-skill", "3"};
    }

    void playWarpsToTheTargetsLevel()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, after);
        PlayFixture f;
        f.installEngine(QStringLiteral("dsda-doom"));
        WadWriter pwad(WadType::Pwad);
        pwad.add(QStringLiteral("DEHACKED"), QByteArray("patch"));
        pwad.addMarker(QStringLiteral("MAP07"));
        pwad.add(QStringLiteral("THINGS"), QByteArray(10, 0));
        QString error;
        QVERIFY2(pwad.writeFile(f.target(), &error), qPrintable(error));
        if (!stored.isEmpty())
            f.store(QStringLiteral("Extern"), QStringLiteral("Play"), stored);
        f.startUnlocked();
        f.pick(QStringLiteral("M_Play"));
        QCOMPARE(f.engineArguments(), QStringList({QStringLiteral("-iwad"), f.mainWad(),
                                                   QStringLiteral("-file"), f.target()}) +
                                          after);
        QVERIFY(f.messages.shown().isEmpty());
    }

    void playWithoutTargetIsRefused()
    {
        PlayFixture f(Source | Directive);
        f.installEngine(QStringLiteral("dsda-doom"));
        f.startUnlocked();
        ChooseInMenu(f.window.get(), Qt::Key_B, Qt::Key_L, QStringLiteral("P&lay Target WAD"));
        QCOMPARE(f.messages.shown().size(), 1);
        QCOMPARE(f.messages.shown().first().title, QStringLiteral("Error"));
        QCOMPARE(f.messages.shown().first().text, QStringLiteral("No target WAD"));
        QTest::qWait(200);
        QVERIFY(!QFile::exists(f.engineRecord()));
        QVERIFY(f.stored(QStringLiteral("Extern"), QStringLiteral("Play")).isEmpty());
    }
};

QTEST_MAIN(TestWinZarvPlay)
#include "tst_WinZarvPlay.moc"
