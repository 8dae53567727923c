// The section editors' tooltips and keys: every control says what it does,
// no two commands of an editor share a key, the help file lists each key, and
// the keys do what the buttons do when pressed the user's way.

#include "../common/PersonInput.h"
#include "EditorFixture.h"
#include "editors/section/EditorKeys.h"
#include "editors/section/EdtFlat.h"
#include "editors/section/EdtGraph.h"
#include "editors/section/EdtLevel.h"
#include "editors/section/EdtLump.h"
#include "editors/section/EdtPatch.h"
#include "editors/section/EdtSound.h"
#include "editors/section/EdtSprit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QListView>
#include <QScrollBar>
#include <QUndoStack>

using namespace winzarv;
using namespace winzarv::testing;

namespace {

// The opaque rectangle covers x 3..8 and y 2..7 of a 12 by 10 cyan picture, so a crop leaves 6 by
// 6 pixels and takes 3 from the x offset and 2 from the y offset. The sizes and offsets checked
// below rest on these numbers.
void WriteBorderedPicture(const QString& path)
{
    QImage image(12, 10, QImage::Format_RGB32);
    image.fill(0xFF00FFFF);
    for (int y = 2; y < 8; ++y)
        for (int x = 3; x < 9; ++x)
            image.setPixel(x, y, qRgb(150, 60, 30));
    image.save(path, "BMP");
}

} // namespace

class TestEditorKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyControlSaysWhatItDoes_data()
    {
        QTest::addColumn<QString>("kind");
        // The row's tag is the kind itself, so a failure names its editor and one kind can be run
        // alone.
        for (const char* kind :
             {"levels", "lumps", "sounds", "flats", "sprites", "graphics", "patches"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void everyControlSaysWhatItDoes()
    {
        QFETCH(QString, kind);
        EditorFixture f(kind);
        auto editor = f.openKind(kind);
        QFile helpFile(QStringLiteral(WINZARV_HELP_FILE));
        QVERIFY(helpFile.open(QIODevice::ReadOnly));
        const QString help = QString::fromUtf8(helpFile.readAll());

        // Names are gathered rather than checked one at a time, so one failure lists every control
        // without a tooltip.
        QStringList silent;
        const auto check = [&](QWidget* w) {
            const QString name = w->objectName();
            // Qt names its internal child widgets with the prefix qt_; these and unnamed widgets
            // are passed over, so a control is checked here only if it has an object name.
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
                return;
            if (w->toolTip().isEmpty())
                silent.append(name);
        };
        for (QWidget* w : editor->findChildren<QAbstractButton*>())
            check(w);
        for (QWidget* w : editor->findChildren<QAbstractItemView*>())
            check(w);
        for (QWidget* w : editor->findChildren<QComboBox*>())
            check(w);
        for (QWidget* w : editor->findChildren<QScrollBar*>())
            check(w);
        QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QLatin1Char(' '))));

        // No key stands for two commands of the window (a shared key does
        // nothing), and the help file lists every one.
        QMap<QString, QString> owners;
        for (QAction* action : editor->findChildren<QAction*>()) {
            // Shortcuts of a narrower context act only around their own widget, so the same key
            // may serve there again.
            if (action->shortcutContext() != Qt::WindowShortcut)
                continue;
            for (const QKeySequence& key : action->shortcuts()) {
                // The portable text is the same on every platform and in every language, which
                // makes it fit to be a map key.
                const QString text = key.toString(QKeySequence::PortableText);
                QVERIFY2(!owners.contains(text),
                         qPrintable(text + QStringLiteral(": ") + owners.value(text) +
                                    QStringLiteral(", ") + action->objectName()));
                owners.insert(text, action->objectName());
            }
        }
        for (const EditorKey& key : EditorKeys()) {
            // A row without keys has nothing to look up, and one without an editor holds for all
            // kinds.
            if (key.keys && (!key.editor || editor->objectName() == QLatin1String(key.editor)))
                QVERIFY2(help.contains(QLatin1String(key.keys)), key.keys);
        }
    }

    // The keys of the sprites editor, pressed with the list focused.
    void keysDoWhatTheButtonsDo()
    {
        EditorFixture f("sprites", "[SPRITES]\nTROOA1 6 9\nTROOB1 1 1\n");
        WriteBorderedPicture(f.work(QStringLiteral("TROOA1.BMP")));
        WriteBorderedPicture(f.work(QStringLiteral("TROOB1.BMP")));
        auto editor = f.open<EdtSprit>();
        QVERIFY(person::Activate(editor.get()));
        auto* list = Child<QListView>(editor.get(), QStringLiteral("SprtLst"));
        person::ClickRow(list, list->model()->index(0, 0));
        list->setFocus();
        // Returns a copy read afresh from the model at each call; it goes by row number, so after
        // the move the same entry is found at row 1.
        const auto entry = [&](int row) { return editor->model()->entry(row); };

        person::Press(Qt::Key_T, Qt::ControlModifier); // Crop
        QCOMPARE(QImage(f.work(QStringLiteral("TROOA1.BMP"))).size(), QSize(6, 6));
        // Offsets 6 9 less the cut border of 3 and 2.
        QCOMPARE(QPoint(entry(0).x, entry(0).y), QPoint(3, 7));
        person::Press(Qt::Key_2, Qt::ControlModifier);      // the Weapon preset
        person::Press(Qt::Key_Return, Qt::ControlModifier); // Apply
        // Worked out from the cropped 6 by 6 picture: -157 and -144.
        QCOMPARE(QPoint(entry(0).x, entry(0).y), QPoint(6 / 2 - 160, 6 - 150));
        person::Press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier); // Repeat
        QVERIFY(entry(0).repeat);
        person::Press(Qt::Key_Down, Qt::ControlModifier); // Move Down
        QCOMPARE(entry(1).name, QStringLiteral("TROOA1"));
        const QString chosen = f.outside(QStringLiteral("mine.bmp"));
        WriteBorderedPicture(chosen);
        // The answer is queued first because the key press opens the chooser at once.
        f.chooser().queueResult(chosen);
        person::Press(Qt::Key_R, Qt::ControlModifier); // Replace...
        QCOMPARE(entry(1).file, QStringLiteral("mine"));
        // Crop, Apply, Repeat, Move Down and Replace make one step each; the preset only sets
        // values that wait for Apply, so it adds none.
        QCOMPARE(editor->undoStack()->count(), 5);
        for (int i = 0; i < 5; ++i)
            person::Press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!editor->isModified());
        // Crop rewrote the picture on disk, so undo has to bring back the file as well as the row.
        QCOMPARE(QImage(f.work(QStringLiteral("TROOA1.BMP"))).size(), QSize(12, 10));
    }
};

// The Q_OBJECT class is defined in this source file, so its generated moc code must be included
// after it or the program does not link.
QTEST_MAIN(TestEditorKeys)
#include "tst_EditorKeys.moc"
