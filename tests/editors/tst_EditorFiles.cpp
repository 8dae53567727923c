// Files dropped from a file manager onto a section editor's list, the user's
// way: onto no row a new entry, onto a row its file replaced; each undone by
// keys.

#include "../common/PersonInput.h"
#include "EditorFixture.h"
#include "editors/section/EdtFlat.h"
#include "editors/section/EdtGraph.h"
#include "editors/section/EdtLevel.h"
#include "editors/section/EdtLump.h"
#include "editors/section/EdtSound.h"
#include "editors/section/EdtSprit.h"

#include <QApplication>
#include <QBuffer>
#include <QDropEvent>
#include <QListView>
#include <QMimeData>
#include <QUrl>

using namespace winzarv;
using namespace winzarv::testing;

namespace {

struct EditorKind
{
    const char* kind;
    const char* section;
    const char* list;
    const char* ext;
    const char* first;  // the names of the two entries, the second with offsets
    const char* second; // in the editors that keep them
};

constexpr EditorKind Kinds[] = {
    {"levels", "LEVELS", "LevelLst", ".WAD", "MAP01", "MAP02"},
    {"lumps", "LUMPS", "LumpLst", ".LMP", "PLAYPAL", "COLORMAP"},
    {"sounds", "SOUNDS", "SoundLst", ".WAV", "DSPISTOL", "DSSHOTGN"},
    {"flats", "FLATS", "FlatLst", ".BMP", "FLOOR1", "FLOOR2"},
    {"sprites", "SPRITES", "SprtLst", ".BMP", "TROOA1", "TROOB1"},
    {"graphics", "GRAPHICS", "GrphLst", ".BMP", "TITLEPIC", "HELP1"},
};

bool IsPicture(const EditorKind& kind)
{
    return QByteArray(kind.ext) == ".BMP";
}

// A file of the kind the editor keeps: a bitmap of the colour for the
// picture editors, else bytes that tell it apart.
QByteArray KindFile(const EditorKind& kind, int shade)
{
    if (!IsPicture(kind))
        return QByteArray("data ") + QByteArray::number(shade);
    QImage image(8 + shade, 6, QImage::Format_RGB32);
    image.fill(qRgb(shade * 20, 90, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Files dropped from a file manager at a point of the list's viewport: the
// drag enters, moves and drops on the widget under the pointer.
bool DropFiles(QListView* list, QPoint at, const QStringList& paths)
{
    const QPoint global = list->viewport()->mapToGlobal(at);
    QWidget* target = QApplication::widgetAt(global);
    if (!target)
        target = list->viewport();
    const QPoint local = target->mapFromGlobal(global);
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    QDragEnterEvent enter(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(local), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

QPoint RowPoint(QListView* list, int row)
{
    return list->visualRect(list->model()->index(row, 0)).center();
}

QPoint BelowTheRows(QListView* list)
{
    return QPoint(8, list->viewport()->height() - 4);
}

void PressInList(QListView* list, Qt::Key key, Qt::KeyboardModifiers mods)
{
    list->setFocus();
    person::Press(key, mods);
}

} // namespace

class TestEditorFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dropsAddAndReplace_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("lumps") << 1;
        QTest::newRow("sounds") << 2;
        QTest::newRow("sprites") << 4;
    }

    void dropsAddAndReplace()
    {
        QFETCH(int, which);
        const EditorKind& kind = Kinds[which];
        EditorFixture f(kind.kind, QByteArray("[") + kind.section + "]\n" + kind.first + "\n");
        const QString ext = QLatin1String(kind.ext);
        const QString first = f.work(QLatin1String(kind.first) + ext);
        QVERIFY(WriteTestFile(first, KindFile(kind, 1)));
        const QString dropped = f.outside(QStringLiteral("DSNEW") + ext.toLower());
        QVERIFY(WriteTestFile(dropped, KindFile(kind, 4)));
        auto editor = f.openKind(QString::fromLatin1(kind.kind));
        QVERIFY(person::Activate(editor.get()));
        auto* list = Child<QListView>(editor.get(), QLatin1String(kind.list));

        // Onto no row: a new entry named after the file, its file copied.
        QVERIFY(DropFiles(list, BelowTheRows(list), {dropped}));
        QCOMPARE(editor->model()->rowCount(), 2);
        const SectionEntry added = editor->model()->entry(1);
        QCOMPARE(added.name, QStringLiteral("DSNEW"));
        QCOMPARE(ReadTestFile(f.work(QStringLiteral("DSNEW") + ext.toLower())), KindFile(kind, 4));
        if (kind.kind == QByteArray("sprites"))
            QCOMPARE(QPoint(added.x, added.y), QPoint(0, 0));

        // Onto a row: the file becomes the entry's, as Replace... makes it,
        // once the user agrees; the entry keeps its name and place.
        const QString other = f.outside(QStringLiteral("OTHER") + ext.toLower());
        QVERIFY(WriteTestFile(other, KindFile(kind, 6)));
        f.messages().queueAnswer(MessageAnswer::Cancel);
        QVERIFY(DropFiles(list, RowPoint(list, 0), {other}));
        QCOMPARE(editor->model()->entry(0).fileOrName(), QLatin1String(kind.first));
        f.messages().queueAnswer(MessageAnswer::Ok);
        QVERIFY(DropFiles(list, RowPoint(list, 0), {other}));
        QVERIFY(f.messages().shown().last().text.contains(QLatin1String(kind.first)));
        const SectionEntry replaced = editor->model()->entry(0);
        QCOMPARE(replaced.name, QLatin1String(kind.first));
        QCOMPARE(replaced.file, QStringLiteral("OTHER"));
        QCOMPARE(ReadTestFile(f.work(QStringLiteral("OTHER") + ext.toLower())), KindFile(kind, 6));
        QCOMPARE(ReadTestFile(first), KindFile(kind, 1));
        // Several files are not one entry's file.
        QVERIFY(DropFiles(list, RowPoint(list, 0), {other, dropped}));
        QVERIFY(f.messages().shown().last().text.contains(QStringLiteral("one file")));

        // A name no entry can have is said, and nothing is added.
        const QString longName = f.outside(QStringLiteral("muchtoolongname") + ext.toLower());
        QVERIFY(WriteTestFile(longName, KindFile(kind, 5)));
        QVERIFY(DropFiles(list, BelowTheRows(list), {longName}));
        QCOMPARE(editor->model()->rowCount(), 2);
        QVERIFY(f.messages().shown().last().text.contains(QStringLiteral("muchtoolongname")));

        // Both undone by keys: the entry's own file back, the new entry gone.
        PressInList(list, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->model()->entry(0).fileOrName(), QLatin1String(kind.first));
        PressInList(list, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->model()->rowCount(), 1);
        QVERIFY(!editor->isModified());

        // What is no local file is refused at the door.
        QMimeData text;
        text.setText(QStringLiteral("TROOA1"));
        QDragEnterEvent enter(RowPoint(list, 0), Qt::CopyAction, &text, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        QVERIFY(!enter.isAccepted());
    }
};

QTEST_MAIN(TestEditorFiles)
#include "tst_EditorFiles.moc"
