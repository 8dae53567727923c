// Draws the program's pictures into PNG files: the game-state icons, the
// author icon, the author box pictures, the waste bin of the editors and the
// application icon. The PNG files are kept in resources/; run this again
// (target winzarv_draw_icons, then `winzarv_draw_icons resources/`) after
// changing a drawing.

#include <cstdio>
#include <functional>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

using Drawing = std::function<void(QPainter&)>;

// Paints one square picture of the given side length and writes it into the directory as a PNG. A
// failure is reported on stderr and as false, which main turns into its exit code.
bool save(const QString& dir, const QString& name, int size, const Drawing& draw)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; without the fill, whatever the drawing leaves
    // uncovered would show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every drawing is made on a 32 x 32 grid.
    painter.scale(size / 32.0, size / 32.0);
    // The scale applies to pen widths too: at size 16 a line of 1.2 becomes 0.6 pixels wide, at
    // 256 it becomes 9.6.
    draw(painter);
    // Ended by hand so that the painter is no longer active on the image when it is saved.
    painter.end();
    const QString path = QDir(dir).filePath(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Leaves its own pen and brush set in the painter, so a caller has to choose its pen before
// drawing on top.
void disc(QPainter& p, const QColor& light, const QColor& dark)
{
    // The centre of the gradient lies up and left of the disc's centre at (16, 16), which makes
    // the disc look lit from there. The far edge is about 20.4 units away, beyond the radius of
    // 18, and so gets the plain dark colour.
    QRadialGradient gradient(QPointF(12, 11), 18);
    gradient.setColorAt(0, light);
    gradient.setColorAt(1, dark);
    p.setPen(QPen(dark.darker(160), 1.2));
    p.setBrush(gradient);
    p.drawEllipse(QRectF(2, 2, 28, 28));
}

void drawDoomOk(QPainter& p)
{
    disc(p, QColor(140, 235, 120), QColor(20, 120, 30));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A polyline is not filled, so the gradient brush left by disc does not show inside the tick.
    p.drawPolyline(QPolygonF({QPointF(9, 16.5), QPointF(14, 22), QPointF(23, 10)}));
}

void drawDoomBad(QPainter& p)
{
    disc(p, QColor(255, 130, 110), QColor(150, 10, 10));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
    p.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
}

// The author asleep at the keyboard: a moon and three z.
void drawSleep(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 30, 90));
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    QPainterPath moon;
    moon.addEllipse(QRectF(4, 8, 18, 18));
    QPainterPath bite;
    bite.addEllipse(QRectF(10, 5, 18, 18));
    p.setBrush(QColor(250, 220, 90));
    // The crescent is what remains of an 18-unit circle after cutting out the same circle moved 6
    // to the right and 3 up. As the piece is cut away and not painted over, the blue ground shows
    // through.
    p.drawPath(moon.subtracted(bite));
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Draws a z in a square of side s whose upper left corner is (x, y): along the top, down the
    // diagonal, along the bottom.
    const auto zed = [&p](qreal x, qreal y, qreal s) {
        p.drawPolyline(QPolygonF(
            {QPointF(x, y), QPointF(x + s, y), QPointF(x, y + s), QPointF(x + s, y + s)}));
    };
    zed(17, 14, 4);
    zed(22, 8, 5);
    zed(25, 2.5, 3.5);
}

void drawEnvelope(QPainter& p)
{
    p.setPen(QPen(QColor(90, 70, 30), 1.2));
    p.setBrush(QColor(245, 235, 200));
    p.drawRect(QRectF(3, 8, 26, 17));
    // The flap is an open line over the body, from both upper corners down to a point in the
    // middle at (16, 18).
    p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(16, 18), QPointF(29, 8)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(QRectF(23, 10, 4, 4));
}

void drawTelephone(QPainter& p)
{
    p.setPen(QPen(QColor(20, 20, 20), 1.2));
    p.setBrush(QColor(40, 40, 40));
    QPainterPath body;
    body.moveTo(6, 28);
    body.lineTo(9, 17);
    body.lineTo(23, 17);
    body.lineTo(26, 28);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(220, 40, 40));
    // The pen set for the body is still in use and outlines the handset as well.
    p.drawRoundedRect(QRectF(3, 8, 26, 6), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 230, 230));
    p.drawEllipse(QRectF(12.5, 19.5, 7, 7));
}

void drawModem(QPainter& p)
{
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(QColor(200, 200, 205));
    p.drawRoundedRect(QRectF(2, 13, 28, 11), 2, 2);
    p.setPen(Qt::NoPen);
    const QColor lamps[] = {QColor(0, 220, 0), QColor(0, 220, 0), QColor(250, 180, 0),
                            QColor(230, 0, 0)};
    // The lamps start at x = 5, 9, 13 and 17. The bound has to follow the length of the array.
    for (int i = 0; i < 4; ++i) {
        p.setBrush(lamps[i]);
        p.drawEllipse(QRectF(5 + i * 4, 17, 2.5, 2.5));
    }
    p.setPen(QPen(QColor(60, 60, 60), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(26, 13), QPointF(26, 5));
    p.setPen(QPen(QColor(40, 120, 220), 1.2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc runs from 30 to 150 degrees, centred above the antenna's tip at (26, 5).
    p.drawArc(QRectF(22, 1, 8, 8), 30 * 16, 120 * 16);
}

void drawWasteBin(QPainter& p)
{
    // The gradient runs from left to right only, with its bright stop at 0.4, which makes the can
    // look round. The lid reaches one unit further on each side and continues the end colours
    // there.
    QLinearGradient metal(QPointF(6, 0), QPointF(26, 0));
    metal.setColorAt(0, QColor(120, 125, 130));
    metal.setColorAt(0.4, QColor(225, 228, 232));
    metal.setColorAt(1, QColor(110, 115, 120));
    p.setPen(QPen(QColor(60, 60, 65), 1.1));
    p.setBrush(metal);
    QPainterPath can;
    can.moveTo(7, 9);
    can.lineTo(25, 9);
    can.lineTo(23, 30);
    can.lineTo(9, 30);
    can.closeSubpath();
    p.drawPath(can);
    p.setPen(QPen(QColor(80, 85, 90), 1.1));
    // The foot of each rib moves towards the middle to follow the tapering can: 12 goes to 12.48,
    // 16 stays and 20 goes to 19.52.
    for (qreal x : {12.0, 16.0, 20.0})
        p.drawLine(QPointF(x, 12), QPointF(x - (x - 16) * 0.12, 27));
    p.setPen(QPen(QColor(60, 60, 65), 1.1));
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(5, 5, 22, 4), 1.5, 1.5);
    p.drawRoundedRect(QRectF(13, 2, 6, 3), 1, 1);
}

// A WAD file being put together: a dark red crate with a golden Z (also
// drawn in winzarv.svg: keep the two alike).
void drawApplication(QPainter& p)
{
    QLinearGradient wood(QPointF(0, 2), QPointF(0, 30));
    wood.setColorAt(0, QColor(170, 40, 30));
    wood.setColorAt(1, QColor(90, 10, 10));
    p.setPen(QPen(QColor(40, 0, 0), 1));
    p.setBrush(wood);
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 4, 4);
    p.setPen(QPen(QColor(60, 10, 10), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5, 5, 22, 22));
    // Square caps lengthen both ends of the line by half the pen width, here 2 units, so the Z
    // spans x from 7 to 25 and keeps clear of the inner frame at 5 and 27.
    p.setPen(QPen(QColor(255, 205, 60), 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolyline(
        QPolygonF({QPointF(9, 9.5), QPointF(23, 9.5), QPointF(9, 22.5), QPointF(23, 22.5)}));
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is made, since that is when Qt chooses its
    // platform plugin. It lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // The chain stops at the first file that cannot be written, and the loop below then saves
    // nothing more. Files written before that stay in place, and the exit code becomes 1.
    bool ok = save(dir, QStringLiteral("doom-ok.png"), 32, drawDoomOk) &&
              save(dir, QStringLiteral("doom-bad.png"), 32, drawDoomBad) &&
              save(dir, QStringLiteral("sleep.png"), 32, drawSleep) &&
              save(dir, QStringLiteral("author-mail.png"), 32, drawEnvelope) &&
              save(dir, QStringLiteral("author-phone.png"), 32, drawTelephone) &&
              save(dir, QStringLiteral("author-modem.png"), 32, drawModem) &&
              save(dir, QStringLiteral("waste-bin.png"), 32, drawWasteBin);
    // The application icon in the sizes of the hicolor theme; winzarv.svg
    // beside them is the same drawing for every other size.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        ok = ok && save(dir, QStringLiteral("winzarv-%1.png").arg(size), size, drawApplication);
    return ok ? 0 : 1;
}
