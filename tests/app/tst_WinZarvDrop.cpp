// A WAD dropped from a file manager onto the Source Wad list becomes the
// source WAD, as a click on it does; other files are refused.

#include "shared/ui/DirListBox.h"
#include "WinZarvFixture.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::test;

namespace {

// What a file manager's drag carries: the files' URLs, offered for a copy
// or a move.
struct Drop
{
    explicit Drop(const QStringList& files)
    {
        QList<QUrl> urls;
        for (const QString& file : files)
            urls.append(QUrl::fromLocalFile(file));
        data.setUrls(urls);
    }

    // Enters the widget at the point and drops there; whether the drag was
    // accepted on entering, and the drop.
    std::pair<bool, bool> onto(QWidget* widget, QPoint at)
    {
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &drop);
        return {enter.isAccepted() && move.isAccepted(),
                drop.isAccepted() && drop.dropAction() == Qt::CopyAction};
    }

    QMimeData data;
};

} // namespace

class TestWinZarvDrop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void droppedWadBecomesTheSource()
    {
        WinZarvFixture f;
        f.storeUsualSettings();
        const QString wad = f.path(QStringLiteral("downloads/MyLevels.WAD"));
        const QString notes = f.path(QStringLiteral("downloads/readme.txt"));
        QVERIFY(writeFile(wad, QByteArray("PWAD\0\0\0\0\x0c\0\0\0", 12)));
        QVERIFY(writeFile(notes, "text"));
        WinZarv& window = f.startWindow();
        window.show();
        auto* list = f.find<FileListBox>(QStringLiteral("ZvnSWad"));
        QWidget* under = list->viewport();
        const QPoint at(under->width() / 2, under->height() / 2);
        const QString before = window.sourceWad();

        // Not a WAD: refused, nothing changes.
        QCOMPARE(Drop({notes}).onto(under, at), std::make_pair(false, false));
        QCOMPARE(window.sourceWad(), before);

        // The WAD (among other files): the lists move to its directory and
        // it is the source, picked in the list.
        QCOMPARE(Drop({notes, wad}).onto(under, at), std::make_pair(true, true));
        QCOMPARE(window.sourceWad(), wad);
        QCOMPARE(list->path(), f.path(QStringLiteral("downloads")));
        QCOMPARE(list->fileName(), QStringLiteral("MyLevels.WAD"));
        QCOMPARE(f.find<DirListBox>(QStringLiteral("ZvnSDir"))->path(),
                 f.path(QStringLiteral("downloads")));
        QVERIFY(QFile::exists(wad)); // copied from, never moved
        // The directory is stored as a move of the lists stores it.
        QCOMPARE(f.stored(QStringLiteral("Directory"), QStringLiteral("Wads")),
                 f.path(QStringLiteral("downloads")));
    }

    // A directory dropped on the data path becomes the data directory, as
    // the chooser's choice would, and is stored; a file, or two
    // directories, are refused and change nothing.
    void droppedDirectoryBecomesTheDataDirectory()
    {
        WinZarvFixture f;
        f.storeUsualSettings();
        const QString mods = f.path(QStringLiteral("mods/data"));
        QVERIFY(QDir().mkpath(mods));
        const QString notes = f.path(QStringLiteral("mods/readme.txt"));
        QVERIFY(writeFile(notes, "text"));
        WinZarv& window = f.startWindow();
        window.show();
        auto* label = f.find<QWidget>(QStringLiteral("ZvnData"));
        const QPoint at = label->rect().center();
        const QString before = window.state().dataDir();
        QCOMPARE(Drop({notes}).onto(label, at), std::make_pair(false, false));
        QCOMPARE(Drop({mods, f.path(QStringLiteral("mods"))}).onto(label, at),
                 std::make_pair(false, false));
        QCOMPARE(window.state().dataDir(), before);
        QCOMPARE(Drop({mods}).onto(label, at), std::make_pair(true, true));
        QCOMPARE(window.state().dataDir(), mods);
        QCOMPARE(f.stored(QStringLiteral("Directory"), QStringLiteral("Data")), mods);
        QVERIFY(label->toolTip().contains(QStringLiteral("drop a directory here")));
    }
};

QTEST_MAIN(TestWinZarvDrop)
#include "tst_WinZarvDrop.moc"
