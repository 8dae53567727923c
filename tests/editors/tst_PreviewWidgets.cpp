// The offset preview on a real freedoom2 sprite, driven by the wheel, keys
// and the mouse; the level view on freedoom2's MAP01.

#include "../common/PersonInput.h"
#include "shared/ui/LevelView.h"
#include "shared/ui/OffsetPreview.h"
#include "wad/Palette.h"
#include "wad/PictureFile.h"
#include "wad/WadFile.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QWheelEvent>

using namespace winzarv;

namespace {

constexpr QRgb Cyan = 0xFF00FFFF;
constexpr QRgb Red = 0xFFFF0000;

std::optional<WadFile> Freedoom2(QString* error)
{
    return WadFile::fromFile(QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad"), error);
}

// Waits (without a time limit of its own beyond a generous watchdog) until
// the view has its picture.
bool WaitForPicture(const LevelView& view)
{
    return QTest::qWaitFor([&] { return !view.busy(); }, 120000);
}

// A UDMF level WAD of a grid of n x n squares: 2 n (n + 1) lines.
bool WriteGridMap(const QString& path, int n, QString* error)
{
    QByteArray text = "namespace = \"doom\";\n";
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            text += "vertex { x = " + QByteArray::number(x * 64) +
                    "; y = " + QByteArray::number(y * 64) + "; }\n";
    const auto at = [n](int x, int y) { return QByteArray::number(y * (n + 1) + x); };
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            if (x < n)
                text += "linedef { v1 = " + at(x, y) + "; v2 = " + at(x + 1, y) + "; }\n";
            if (y < n)
                text += "linedef { v1 = " + at(x, y) + "; v2 = " + at(x, y + 1) + "; }\n";
        }
    WadWriter level;
    level.addMarker(QStringLiteral("MAP01"));
    level.add(QStringLiteral("TEXTMAP"), text);
    level.addMarker(QStringLiteral("ENDMAP"));
    return level.writeFile(path, error);
}

// TROOA1 as the extraction writes it: true colour, transparent pixels cyan.
std::optional<std::pair<QImage, QPoint>> Imp(QString* error)
{
    const std::optional<WadFile> wad = Freedoom2(error);
    if (!wad)
        return std::nullopt;
    const std::optional<Palette> palette =
        Palette::fromPlaypal(wad->find(QStringLiteral("PLAYPAL")).value_or(QByteArray()), error);
    const std::optional<DoomPicture> picture =
        DecodePicture(wad->find(QStringLiteral("TROOA1")).value_or(QByteArray()), error);
    if (!palette || !picture)
        return std::nullopt;
    return std::make_pair(PictureToImage(*picture, *palette, Cyan),
                          QPoint(picture->leftOffset, picture->topOffset));
}

void Wheel(QWidget* widget, QPoint at, int delta, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent event(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestPreviewWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void crosshairOnTheSpriteAndZoom()
    {
        QString error;
        const auto imp = Imp(&error);
        if (!imp)
            QSKIP(qPrintable(error));
        OffsetPreview preview;
        preview.resize(400, 400);
        preview.setPicture(imp->first, Cyan);
        preview.setOffsets(imp->second);
        QVERIFY(person::Activate(&preview));
        QCOMPARE(preview.offsetXBox()->value(), imp->second.x());
        QCOMPARE(preview.offsetYBox()->value(), imp->second.y());

        QSignalSpy zooms(&preview, &OffsetPreview::zoomChanged);
        QWidget* canvas = preview.canvas();
        const int start = preview.zoom();
        Wheel(canvas, QPoint(5, 5), 120, Qt::ControlModifier);
        QCOMPARE(preview.zoom(), start + 1);
        Wheel(canvas, QPoint(5, 5), 120, Qt::NoModifier); // scrolls, does not zoom
        QCOMPARE(preview.zoom(), start + 1);
        Wheel(canvas, QPoint(5, 5), -120, Qt::ControlModifier);
        QCOMPARE(preview.zoom(), start);
        canvas->setFocus();
        for (int i = 0; i < 10; ++i)
            person::Press(Qt::Key_Plus);
        QCOMPARE(preview.zoom(), OffsetPreview::MaxZoom);
        for (int i = 0; i < 10; ++i)
            person::Press(Qt::Key_Minus);
        QCOMPARE(preview.zoom(), OffsetPreview::MinZoom);
        person::Press(Qt::Key_Plus);
        person::Press(Qt::Key_Plus);
        person::Press(Qt::Key_Plus);
        QCOMPARE(preview.zoom(), 4);
        QCOMPARE(zooms.last().first().toInt(), 4);
        QCOMPARE(preview.findChild<QLabel*>(QStringLiteral("Zoom"))->text(), QStringLiteral("4x"));

        // At 4x every picture pixel is 4 by 4 screen pixels, and the
        // crosshair runs through the middle of the offset pixel.
        const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), canvas->size());
        QVERIFY(shown.width() >= imp->first.width() * 4);
        const QPoint origin = preview.canvasPoint(imp->second) + QPoint(2, 2);
        for (int y = 0; y < shown.height(); y += 7)
            QCOMPARE(shown.pixel(origin.x(), y), Red);
        for (int x = 0; x < shown.width(); x += 7)
            QCOMPARE(shown.pixel(x, origin.y()), Red);
        // Beside the crosshair, the sprite's own pixels at 4x.
        int matched = 0, opaque = 0;
        for (int y = 0; y < imp->first.height(); ++y)
            for (int x = 0; x < imp->first.width(); ++x) {
                const QRgb pixel = imp->first.pixel(x, y) | 0xFF000000;
                if (pixel == Cyan || x == imp->second.x() || y == imp->second.y())
                    continue;
                ++opaque;
                const QPoint at = preview.canvasPoint(QPoint(x, y)) + QPoint(1, 1);
                matched += shown.pixel(at) == pixel;
            }
        QVERIFY(opaque > 500);
        QCOMPARE(matched, opaque);
    }

    // A 40 x 56 sprite opens whole in the view, zoomed as far as it fits,
    // framed, on a plain margin; zoomed in by keys, its offset point (the
    // feet) stays in view.
    void fitsTheSpriteAndKeepsThePointInView()
    {
        QImage sprite(40, 56, QImage::Format_ARGB32);
        sprite.fill(Cyan);
        for (int y = 4; y < 56; ++y)
            for (int x = 10; x < 30; ++x)
                sprite.setPixel(x, y, 0xFF204080);
        OffsetPreview preview;
        preview.resize(320, 300);
        QVERIFY(person::Activate(&preview));
        preview.setPicture(sprite, Cyan);
        const QPoint feet(20, 54);
        preview.setOffsets(feet);
        auto* scroll = preview.findChild<QWidget*>(QStringLiteral("OffsetScroll"));
        QWidget* viewport = preview.canvas()->parentWidget();
        QVERIFY(preview.zoom() >= 3);
        QVERIFY(viewport->width() >= preview.canvas()->width());
        QVERIFY(viewport->height() >= preview.canvas()->height());
        QVERIFY(scroll);
        // No room for a zoom more.
        QVERIFY(preview.canvas()->width() / preview.zoom() * (preview.zoom() + 1) >
                    viewport->width() ||
                preview.canvas()->height() / preview.zoom() * (preview.zoom() + 1) >
                    viewport->height());

        const QImage shown =
            preview.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint corner = preview.canvasPoint(QPoint(0, 0));
        QCOMPARE(shown.pixel(corner - QPoint(1, 1)), 0xFFFFFF00u); // the frame
        QCOMPARE(shown.pixel(corner + QPoint(preview.zoom() * 20, -1)), 0xFFFFFF00u);
        QCOMPARE(shown.pixel(QPoint(1, 1)), qRgb(48, 48, 48));           // the margin, plain
        QVERIFY(shown.pixel(corner + QPoint(1, 1)) != qRgb(48, 48, 48)); // checked inside

        preview.canvas()->setFocus();
        for (int i = 0; i < 8; ++i)
            person::Press(Qt::Key_Plus);
        QCOMPARE(preview.zoom(), OffsetPreview::MaxZoom);
        const QPoint point = preview.canvas()->mapTo(viewport, preview.canvasPoint(feet));
        QVERIFY2(viewport->rect().contains(point),
                 qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
        // The user's zoom stays for a picture of the same size.
        preview.setPicture(sprite, Cyan);
        QCOMPARE(preview.zoom(), OffsetPreview::MaxZoom);
    }

    void offsetsByMouseAndTyped()
    {
        QString error;
        const auto imp = Imp(&error);
        if (!imp)
            QSKIP(qPrintable(error));
        OffsetPreview preview;
        preview.resize(400, 400);
        preview.setPicture(imp->first, Cyan);
        preview.setOffsets(imp->second);
        preview.setZoom(3);
        QVERIFY(person::Activate(&preview));
        QSignalSpy changes(&preview, &OffsetPreview::offsetsChanged);
        QWidget* canvas = preview.canvas();

        // Pressed on one pixel and dragged to another (outside the
        // picture: a weapon's origin lies outside it).
        const QPoint first(10, 12);
        QTest::mousePress(canvas, Qt::LeftButton, {}, preview.canvasPoint(first) + QPoint(1, 1));
        QCOMPARE(preview.offsets(), first);
        const QPoint second(-3, imp->first.height() + 2);
        QTest::mouseMove(canvas, preview.canvasPoint(QPoint(5, 20)) + QPoint(1, 1));
        QTest::mouseMove(canvas, preview.canvasPoint(second) + QPoint(2, 2));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, preview.canvasPoint(second) + QPoint(2, 2));
        QCOMPARE(preview.offsets(), second);
        QCOMPARE(changes.last().first().toPoint(), second);
        QCOMPARE(changes.size(), 3);
        QCOMPARE(preview.offsetXBox()->value(), second.x());
        QCOMPARE(preview.offsetYBox()->value(), second.y());
        // The area now holds the new point: it is drawn on the canvas.
        QVERIFY(preview.canvasPoint(second).x() >= 0 && preview.canvasPoint(second).y() >= 0);

        // Typed into the boxes.
        QSpinBox* x = preview.offsetXBox();
        x->setFocus();
        x->selectAll();
        person::Type(QStringLiteral("-64"));
        person::Press(Qt::Key_Return);
        QCOMPARE(preview.offsets(), QPoint(-64, second.y()));
        QSpinBox* y = preview.offsetYBox();
        y->setFocus();
        y->selectAll();
        person::Type(QStringLiteral("100"));
        person::Press(Qt::Key_Tab);
        QCOMPARE(preview.offsets(), QPoint(-64, 100));
        QCOMPARE(changes.last().first().toPoint(), QPoint(-64, 100));
        // A slip of the keys far off: the offset is taken, the area shown
        // stays in reach of the picture.
        x->setFocus();
        x->selectAll();
        person::Type(QStringLiteral("30000"));
        person::Press(Qt::Key_Return);
        QCOMPARE(preview.offsets().x(), 30000);
        QVERIFY(canvas->width() < (imp->first.width() + 2 * 512 + 20) * preview.zoom());
        // Set by the program: shown, not announced.
        const int announced = changes.size();
        preview.setOffsets(QPoint(1, 2));
        QCOMPARE(x->value(), 1);
        QCOMPARE(changes.size(), announced);
    }

    void levelViewOnFreedoomMap()
    {
        QString error;
        const std::optional<WadFile> iwad = Freedoom2(&error);
        if (!iwad)
            QSKIP(qPrintable(error));
        // MAP01's entries as a level WAD of the data directory.
        WadWriter level;
        const int map = iwad->indexOf(QStringLiteral("MAP01"));
        level.addMarker(QStringLiteral("MAP01"));
        for (int i = map + 1; i <= map + 10; ++i)
            level.add(iwad->entry(i).name, iwad->data(i));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("MAP01.WAD"));
        QVERIFY(level.writeFile(path, &error));

        LevelView view;
        view.resize(360, 300);
        view.show();
        QSignalSpy shown(&view, &LevelView::levelShown);
        view.showLevelFile(path);
        // Read and drawn on the pool: the call returns before the picture.
        QVERIFY(view.busy());
        QVERIFY(view.picture().isNull());
        QVERIFY(WaitForPicture(view));
        QCOMPARE(shown.size(), 1);
        auto size = [&](const char* name) {
            return iwad->entry(iwad->indexOf(QLatin1String(name), map)).size;
        };
        QCOMPARE(view.countsText(), QStringLiteral("Things: %1  Lines: %2  Sectors: %3")
                                        .arg(size("THINGS") / 10)
                                        .arg(size("LINEDEFS") / 14)
                                        .arg(size("SECTORS") / 26));
        QCOMPARE(view.picture().size(), view.pictureRect().size());
        QCOMPARE(view.picture(), DrawLevel(*view.level(), view.pictureRect().size()));
        const LevelColours colours;
        int walls = 0;
        for (int y = 0; y < view.picture().height(); ++y)
            for (int x = 0; x < view.picture().width(); ++x)
                walls += view.picture().pixel(x, y) == colours.oneSided.rgb();
        QVERIFY(walls > 500);
        // Drawn again at the new size from the level as read: the file is
        // not needed again.
        QVERIFY(QFile::remove(path));
        view.resize(500, 420);
        QVERIFY(view.busy());
        QVERIFY(WaitForPicture(view));
        QCOMPARE(view.pictureRect().width(), 500);
        QCOMPARE(view.picture(), DrawLevel(*view.level(), view.pictureRect().size()));

        // A WAD without a level says so in place of the counts.
        WadWriter empty;
        empty.add(QStringLiteral("DEMO1"), QByteArray(10, '\0'));
        const QString none = dir.filePath(QStringLiteral("NONE.WAD"));
        QVERIFY(empty.writeFile(none, &error));
        view.showLevelFile(none);
        QVERIFY(WaitForPicture(view));
        QVERIFY2(view.countsText().contains(QStringLiteral("no level")),
                 qPrintable(view.countsText()));
        QVERIFY(view.picture().isNull());
        QVERIFY(!view.level());
    }

    // A big map is read and drawn while the window answers: with the pool's
    // one thread held, the view waits for its picture and the window takes
    // keys and timers all the same; a newer level supersedes the big one,
    // whose picture never shows.
    void levelViewAnswersWhileDrawing()
    {
        QTemporaryDir dir;
        QString error;
        const QString big = dir.filePath(QStringLiteral("BIG.WAD"));
        const QString small = dir.filePath(QStringLiteral("SMALL.WAD"));
        QVERIFY(WriteGridMap(big, 200, &error));
        QVERIFY(WriteGridMap(small, 4, &error));

        QWidget window;
        auto* box = new QLineEdit(&window);
        auto* view = new LevelView(&window);
        view->setGeometry(0, 30, 400, 300);
        window.resize(400, 330);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy shown(view, &LevelView::levelShown);

        QThreadPool* pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        pool->setMaxThreadCount(1);
        QSemaphore gate;
        pool->start([&gate] { gate.acquire(); });
        view->showLevelFile(big);
        bool timed = false;
        QTimer::singleShot(0, &window, [&timed] { timed = true; });
        QTRY_VERIFY(timed);
        box->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
        QCOMPARE(box->text(), QStringLiteral("abc"));
        QVERIFY(view->busy());
        view->showLevelFile(small);
        gate.release();
        QVERIFY(WaitForPicture(*view));
        pool->setMaxThreadCount(threads);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(view->level()->lines, 2 * 4 * 5);
        QCOMPARE(view->picture(), DrawLevel(*view->level(), view->pictureRect().size()));

        // The big one, drawn whole.
        view->showLevelFile(big);
        QVERIFY(WaitForPicture(*view));
        QCOMPARE(view->level()->lines, 2 * 200 * 201);
        QCOMPARE(view->level()->drawnLines.size(), 2 * 200 * 201);
        QCOMPARE(view->picture(), DrawLevel(*view->level(), view->pictureRect().size()));
    }
};

QTEST_MAIN(TestPreviewWidgets)
#include "tst_PreviewWidgets.moc"
