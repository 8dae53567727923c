// The pictures of the section editors the user's way: the sprites, graphics
// and patches editors' zoomable offset preview (wheel, keys, mouse drag, typed
// offsets, in step with the scroll bars) and their Crop button, each change
// undone and redone by keys.

#include "../common/PersonInput.h"
#include "EditorFixture.h"
#include "editors/section/EdtGraph.h"
#include "editors/section/EdtPatch.h"
#include "editors/section/EdtSprit.h"
#include "shared/ui/OffsetPreview.h"
#include "wad/Palette.h"
#include "wad/PngFile.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QUndoStack>
#include <QWheelEvent>

using namespace winzarv;
using namespace winzarv::testing;

namespace {

constexpr QRgb Cyan = 0xFF00FFFF;

// A 20 by 30 picture whose opaque pixels are the rectangle x 4..13, y 6..25,
// in a cyan (transparent) border.
void WriteBorderedPicture(const QString& path)
{
    QImage image(20, 30, QImage::Format_RGB32);
    image.fill(Cyan);
    for (int y = 6; y <= 25; ++y)
        for (int x = 4; x <= 13; ++x)
            image.setPixel(x, y, qRgb(200, 40 + x, 40 + y));
    QVERIFY(image.save(path, "BMP"));
}

void Wheel(QWidget* widget, QPoint at, int delta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

QPoint EntryOffsets(const SectionEditor* editor, int row)
{
    const SectionEntry& entry = editor->model()->entry(row);
    return {entry.x, entry.y};
}

// A 20 by 30 PNG of the grey ramp whose opaque pixels are x 4..13, y 6..25,
// its offsets in its grAb chunk.
QByteArray BorderedPng(QPoint offsets)
{
    DoomPicture picture;
    picture.width = 20;
    picture.height = 30;
    picture.leftOffset = offsets.x();
    picture.topOffset = offsets.y();
    picture.pixels = QByteArray(20 * 30, char(0));
    picture.opaque = QByteArray(20 * 30, char(0));
    for (int y = 6; y <= 25; ++y)
        for (int x = 4; x <= 13; ++x) {
            picture.pixels[y * 20 + x] = char(x + y);
            picture.opaque[y * 20 + x] = 1;
        }
    QString error;
    return EncodePngPicture(picture, Palette::greyRamp(), &error).value_or(QByteArray());
}

// The grAb offsets of a PNG file; nullopt without them.
std::optional<QPoint> FileGrab(const QString& path)
{
    QString error;
    const std::optional<PngImage> png = DecodePng(ReadTestFile(path), &error);
    return png ? png->grab : std::nullopt;
}

// A key sent to the editor's list, as a user with the list focused presses it.
void PressInList(QWidget* editor, const QString& list, Qt::Key key, Qt::KeyboardModifiers mods)
{
    Child<QListView>(editor, list)->setFocus();
    person::Press(key, mods);
}

struct PictureEditor
{
    const char* kind;
    const char* section;
    const char* list;
    const char* preview;
};

constexpr PictureEditor PictureEditors[] = {
    {"sprites", "SPRITES", "SprtLst", "SprtPreview"},
    {"graphics", "GRAPHICS", "GrphLst", "GraphPreview"},
    {"patches", "PATCHES", "PatchLst", "PatchPreview"},
};

} // namespace

class TestEditorPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offsetsByWheelDragAndTyping_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("sprites") << 0;
        QTest::newRow("graphics") << 1;
        QTest::newRow("patches") << 2;
    }

    void offsetsByWheelDragAndTyping()
    {
        QFETCH(int, which);
        const PictureEditor& kind = PictureEditors[which];
        EditorFixture f(kind.kind, QByteArray("[") + kind.section + "]\nPIC1 10 28\nPIC2 1 2\n");
        WriteBorderedPicture(f.work(QStringLiteral("PIC1.BMP")));
        WriteBorderedPicture(f.work(QStringLiteral("PIC2.BMP")));
        auto editor = f.openKind(QString::fromLatin1(kind.kind));
        QVERIFY(person::Activate(editor.get()));
        auto* preview = Child<OffsetPreview>(editor.get(), QLatin1String(kind.preview));
        auto* barX = Child<QScrollBar>(editor.get(), QStringLiteral("SetOfsX"));
        auto* barY = Child<QScrollBar>(editor.get(), QStringLiteral("SetOfsY"));
        QCOMPARE(preview->picture().size(), QSize(20, 30));
        QCOMPARE(preview->offsets(), QPoint(10, 28));

        // Zoom: Ctrl+wheel and the + key, up to 8x and no further.
        QWidget* canvas = preview->canvas();
        const int start = preview->zoom();
        Wheel(canvas, QPoint(5, 5), 120, Qt::ControlModifier);
        QCOMPARE(preview->zoom(), start + 1);
        canvas->setFocus();
        for (int i = 0; i < 10; ++i)
            person::Press(Qt::Key_Plus);
        QCOMPARE(preview->zoom(), OffsetPreview::MaxZoom);

        // A drag is one step, the entry's new offsets once the button is let go.
        QUndoStack* undo = editor->undoStack();
        const int steps = undo->count();
        QTest::mousePress(canvas, Qt::LeftButton, {}, preview->canvasPoint({3, 4}) + QPoint(1, 1));
        QTest::mouseMove(canvas, preview->canvasPoint({5, 6}) + QPoint(1, 1));
        QCOMPARE(EntryOffsets(editor.get(), 0), QPoint(10, 28)); // not during the drag
        QTest::mouseMove(canvas, preview->canvasPoint({6, 8}) + QPoint(1, 1));
        QTest::mouseRelease(canvas, Qt::LeftButton, {},
                            preview->canvasPoint({6, 8}) + QPoint(1, 1));
        QCOMPARE(EntryOffsets(editor.get(), 0), QPoint(6, 8));
        QCOMPARE(undo->count(), steps + 1);
        QCOMPARE(barX->value(), 6);
        QCOMPARE(barY->value(), 8);
        QVERIFY(editor->isModified());

        // Typed into the number boxes, beyond the scroll bars' ends.
        QSpinBox* x = preview->offsetXBox();
        x->setFocus();
        x->selectAll();
        person::Type(QStringLiteral("-400"));
        person::Press(Qt::Key_Return);
        QCOMPARE(EntryOffsets(editor.get(), 0), QPoint(-400, 8));
        QCOMPARE(preview->offsets(), QPoint(-400, 8)); // the clamped bar leaves it
        QCOMPARE(barX->value(), barX->minimum());
        QCOMPARE(undo->count(), steps + 2);

        // The bars and a preset move the crosshair; the entry waits for Apply.
        barY->setValue(-20);
        QCOMPARE(preview->offsets().y(), -20);
        QCOMPARE(EntryOffsets(editor.get(), 0), QPoint(-400, 8));
        person::ClickButton(Child<QAbstractButton>(editor.get(), QStringLiteral("EOffs(1)")));
        QCOMPARE(preview->offsets(), QPoint(barX->value(), barY->value()));
        person::ClickButton(Child<QAbstractButton>(editor.get(), QStringLiteral("CmdApply")));
        QCOMPARE(EntryOffsets(editor.get(), 0), preview->offsets());

        // Undone step by step by keys, the crosshair with the entry.
        for (int i = 0; i < 3; ++i)
            PressInList(editor.get(), QLatin1String(kind.list), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(EntryOffsets(editor.get(), 0), QPoint(10, 28));
        QCOMPARE(preview->offsets(), QPoint(10, 28));
        QVERIFY(!editor->isModified());
        PressInList(editor.get(), QLatin1String(kind.list), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(EntryOffsets(editor.get(), 0), QPoint(6, 8));
        // The other row is untouched and shows its own.
        QCOMPARE(EntryOffsets(editor.get(), 1), QPoint(1, 2));
    }

    // A PNG entry's offsets set in the editor go into its file's grAb chunk
    // in the same step: by a drag, typed, by Apply and by Crop; undone and
    // redone, row and file together. A file reached through a link leading
    // out of the data directory is replaced, never written through.
    void pngOffsetsGoIntoTheFile_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("sprites") << 0;
        QTest::newRow("graphics") << 1;
        QTest::newRow("patches") << 2;
    }

    void pngOffsetsGoIntoTheFile()
    {
        QFETCH(int, which);
        const PictureEditor& kind = PictureEditors[which];
        EditorFixture f(kind.kind, QByteArray("[") + kind.section + "]\nPIC1 10 28\nLINKED 3 4\n");
        const QString file = f.work(QStringLiteral("PIC1.PNG"));
        const QByteArray original = BorderedPng({10, 28});
        QVERIFY(WriteTestFile(file, original));
        // The user's own picture elsewhere, linked into the data directory;
        // its grAb says other offsets than its row (edited by hand).
        const QByteArray art = BorderedPng({7, 7});
        QVERIFY(WriteTestFile(f.outside(QStringLiteral("art.png")), art));
        QVERIFY(QFile::link(f.outside(QStringLiteral("art.png")),
                            f.work(QStringLiteral("LINKED.PNG"))));
        auto editor = f.openKind(QString::fromLatin1(kind.kind));
        QVERIFY(person::Activate(editor.get()));
        auto* preview = Child<OffsetPreview>(editor.get(), QLatin1String(kind.preview));
        QWidget* canvas = preview->canvas();
        QCOMPARE(ReadTestFile(file), original); // shown, not written
        canvas->setFocus();
        for (int i = 0; i < OffsetPreview::MaxZoom; ++i)
            person::Press(Qt::Key_Plus);

        const auto drag = [&](QPoint from, QPoint to) {
            QTest::mousePress(canvas, Qt::LeftButton, {},
                              preview->canvasPoint(from) + QPoint(1, 1));
            QTest::mouseMove(canvas, preview->canvasPoint(to) + QPoint(1, 1));
            QTest::mouseRelease(canvas, Qt::LeftButton, {},
                                preview->canvasPoint(to) + QPoint(1, 1));
        };
        drag({10, 28}, {6, 8});
        QCOMPARE(EntryOffsets(editor.get(), 0), QPoint(6, 8));
        QCOMPARE(FileGrab(file), std::optional<QPoint>(QPoint(6, 8)));
        QSpinBox* x = preview->offsetXBox();
        x->setFocus();
        x->selectAll();
        person::Type(QStringLiteral("-400"));
        person::Press(Qt::Key_Return);
        QCOMPARE(FileGrab(file), std::optional<QPoint>(QPoint(-400, 8)));
        person::ClickButton(Child<QAbstractButton>(editor.get(), QStringLiteral("EOffs(0)")));
        person::ClickButton(Child<QAbstractButton>(editor.get(), QStringLiteral("CmdApply")));
        const QPoint applied = EntryOffsets(editor.get(), 0);
        QCOMPARE(FileGrab(file), std::optional<QPoint>(applied));
        person::ClickButton(Child<QPushButton>(editor.get(), QStringLiteral("CmdCrop")));
        QCOMPARE(QImage(file).size(), QSize(10, 20));
        QCOMPARE(EntryOffsets(editor.get(), 0), applied - QPoint(4, 6));
        QCOMPARE(FileGrab(file), std::optional<QPoint>(applied - QPoint(4, 6)));
        QCOMPARE(editor->undoStack()->count(), 4);

        for (int i = 0; i < 4; ++i)
            PressInList(editor.get(), QLatin1String(kind.list), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ReadTestFile(file), original);
        QCOMPARE(EntryOffsets(editor.get(), 0), QPoint(10, 28));
        PressInList(editor.get(), QLatin1String(kind.list), Qt::Key_Z,
                    Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(EntryOffsets(editor.get(), 0), QPoint(6, 8));
        QCOMPARE(FileGrab(file), std::optional<QPoint>(QPoint(6, 8)));

        // Through the link: the user's file stays, the data directory gets
        // a file of its own with the row's offsets.
        auto* list = Child<QListView>(editor.get(), QLatin1String(kind.list));
        person::ClickRow(list, list->model()->index(1, 0));
        drag({3, 4}, {5, 9});
        QCOMPARE(EntryOffsets(editor.get(), 1), QPoint(5, 9));
        QCOMPARE(ReadTestFile(f.outside(QStringLiteral("art.png"))), art);
        QVERIFY(!QFileInfo(f.work(QStringLiteral("LINKED.PNG"))).isSymLink());
        QCOMPARE(FileGrab(f.work(QStringLiteral("LINKED.PNG"))),
                 std::optional<QPoint>(QPoint(5, 9)));
        QVERIFY(f.messages().shown().isEmpty());
    }

    void cropKeepsThePlaceAndUndoes_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("sprites") << 0;
        QTest::newRow("graphics") << 1;
        QTest::newRow("patches") << 2;
    }

    void cropKeepsThePlaceAndUndoes()
    {
        QFETCH(int, which);
        const PictureEditor& kind = PictureEditors[which];
        EditorFixture f(kind.kind,
                        QByteArray("[") + kind.section + "]\nPIC1 10 28\nPIC2 * \nTIGHT 0 0\n");
        const QString file = f.work(QStringLiteral("PIC1.BMP"));
        WriteBorderedPicture(file);
        const QByteArray original = ReadTestFile(file);
        QImage tight(4, 4, QImage::Format_RGB32);
        tight.fill(qRgb(10, 20, 30));
        QVERIFY(tight.save(f.work(QStringLiteral("TIGHT.BMP")), "BMP"));
        auto editor = f.openKind(QString::fromLatin1(kind.kind));
        QVERIFY(person::Activate(editor.get()));
        auto* preview = Child<OffsetPreview>(editor.get(), QLatin1String(kind.preview));
        auto* crop = Child<QPushButton>(editor.get(), QStringLiteral("CmdCrop"));

        person::ClickButton(crop);
        QImage cropped(file);
        QCOMPARE(cropped.size(), QSize(10, 20));
        QCOMPARE(cropped.pixel(0, 0), qRgb(200, 44, 46));
        QCOMPARE(EntryOffsets(editor.get(), 0), QPoint(10 - 4, 28 - 6));
        QCOMPARE(preview->picture().size(), QSize(10, 20));
        QCOMPARE(preview->offsets(), QPoint(6, 22));
        QCOMPARE(editor->undoStack()->count(), 1);

        PressInList(editor.get(), QLatin1String(kind.list), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ReadTestFile(file), original);
        QCOMPARE(EntryOffsets(editor.get(), 0), QPoint(10, 28));
        QCOMPARE(preview->picture().size(), QSize(20, 30));
        QVERIFY(!editor->isModified());
        PressInList(editor.get(), QLatin1String(kind.list), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(QImage(file).size(), QSize(10, 20));
        QCOMPARE(EntryOffsets(editor.get(), 0), QPoint(6, 22));

        // A repeat row has no file: said, nothing done.
        auto* list = Child<QListView>(editor.get(), QLatin1String(kind.list));
        person::ClickRow(list, list->model()->index(1, 0));
        f.messages().queueAnswer(MessageAnswer::Ok);
        person::ClickButton(crop);
        QCOMPARE(f.messages().shown().size(), 1);
        QVERIFY(f.messages().shown().last().text.contains(QStringLiteral("no picture file")));
        // A picture without a border is left as it is, and no step is made.
        person::ClickRow(list, list->model()->index(2, 0));
        person::ClickButton(crop);
        QCOMPARE(editor->undoStack()->count(), 1);
        QCOMPARE(QImage(f.work(QStringLiteral("TIGHT.BMP"))).size(), QSize(4, 4));
    }
};

QTEST_MAIN(TestEditorPictures)
#include "tst_EditorPictures.moc"
