// The level picture: freedoom2's MAP01 drawn from the IWAD's own entries,
// the Hexen and UDMF layouts from small maps, and the faults of a map.

#include "wad/ByteOrder.h"
#include "wad/LevelPicture.h"
#include "wad/MapTextures.h"

#include <QFile>
#include <QTest>

using namespace winzarv;

namespace {

// The directory comes from the build as a string literal and is joined to the file name at compile
// time. The file itself may be absent, so tests that use it skip.
const QString Freedoom2 = QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad");

QByteArray Vertexes(const QList<QPoint>& points)
{
    QByteArray bytes;
    for (const QPoint& p : points) {
        // The cast keeps the low 16 bits, so a negative coordinate is stored in two's complement
        // as the map format expects.
        AppendU16(bytes, static_cast<uint16_t>(p.x()));
        AppendU16(bytes, static_cast<uint16_t>(p.y()));
    }
    return bytes;
}

// A square room from (0,0) to (256,256) with a two-sided line across it, in
// the Hexen layout: 16-byte lines, 20-byte things.
WadFile HexenSquare(const QByteArray& sidedefs = QByteArray(30 * 2, '\0'))
{
    WadWriter wad;
    wad.addMarker(QStringLiteral("MAP01"));
    QByteArray things;
    AppendU16(things, 7);   // tid
    AppendU16(things, 64);  // x
    AppendU16(things, 192); // y
    // The fields above take 6 bytes, so 14 more complete the 20 of a thing.
    things.append(QByteArray(14, '\0'));
    wad.add(QStringLiteral("THINGS"), things);
    QByteArray lines;
    const int ends[5][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}};
    for (int i = 0; i < 5; ++i) {
        AppendU16(lines, ends[i][0]);
        AppendU16(lines, ends[i][1]);
        lines.append(QByteArray(8, '\0')); // flags, special, arguments
        AppendU16(lines, 0);
        // 0xFFFF means no left side, so the four walls are one-sided and only the line across has
        // sides on both hands.
        AppendU16(lines, i == 4 ? 1 : 0xFFFF);
    }
    wad.add(QStringLiteral("LINEDEFS"), lines);
    wad.add(QStringLiteral("SIDEDEFS"), sidedefs);
    wad.add(QStringLiteral("VERTEXES"),
            Vertexes({{0, 0}, {256, 0}, {256, 256}, {0, 256}, {128, 0}, {128, 256}}));
    wad.add(QStringLiteral("SECTORS"), QByteArray(26 * 2, '\0'));
    // This entry is what tells a Hexen map from a Doom one. The 80 bytes of lines would not even
    // divide into Doom's records of 14.
    wad.add(QStringLiteral("BEHAVIOR"), QByteArray("ACS\0", 4));
    QString error;
    return *WadFile::fromBytes(wad.toBytes(), &error);
}

// A triangle with one two-sided side, a line to a vertex it lacks.
const char* const UdmfTriangle = R"(namespace = "zdoom";
// a triangle with one two-sided side; a line may come before its vertices
linedef { v1 = 0; v2 = 1; sidefront = 0; }
vertex { x = 0.0; y = 0.0; }
vertex { X = 128; y = 0; }  /* second */
vertex { x = 64; y = 96.5; }
linedef { v1 = 1; v2 = 2; sidefront = 0; sideback = 1; }
linedef { v1 = 2; v2 = 0; sidefront = 0; comment = "a } in a string"; }
linedef { v1 = 2; v2 = 9; sidefront = 0; }
sidedef { sector = 0; }
sector { texturefloor = "FLOOR0_1"; }
thing { x = 64; y = 32; type = 1; }
thing { x = 60; y = 40; type = 3004; }
)";

QRgb PixelAt(const QImage& image, QPointF p)
{
    // A point on the right or bottom edge falls just outside the image, where pixel() is not
    // defined. Clamping takes the last pixel instead: 100.0 in a width of 100 reads column 99.
    return image.pixel(qBound(0, int(std::floor(p.x())), image.width() - 1),
                       qBound(0, int(std::floor(p.y())), image.height() - 1));
}

} // namespace

class TestLevelPicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freedoomMapDrawsItsLines()
    {
        QString error;
        const std::optional<WadFile> wad = WadFile::fromFile(Freedoom2, &error);
        if (!wad)
            QSKIP(qPrintable(error));
        const std::optional<LevelData> level = ReadLevel(*wad, &error);
        QVERIFY2(level, qPrintable(error));
        QCOMPARE(level->name, QStringLiteral("MAP01"));
        QCOMPARE(level->layout, LevelLayout::Doom);
        const int map = wad->indexOf(QStringLiteral("MAP01"));
        auto sizeOf = [&](const char* name) {
            // The search starts at the map's marker, because every map in the file has entries of
            // the same names.
            return wad->entry(wad->indexOf(QLatin1String(name), map)).size;
        };
        // The expected counts come from the entry sizes divided by the record sizes of the Doom
        // layout: 10, 14 and 26 bytes.
        QCOMPARE(level->things, sizeOf("THINGS") / 10);
        QCOMPARE(level->lines, sizeOf("LINEDEFS") / 14);
        QCOMPARE(level->sectors, sizeOf("SECTORS") / 26);
        // No line may be dropped, so each one must refer to vertexes the map has.
        QCOMPARE(level->drawnLines.size(), level->lines);
        QCOMPARE(LevelCountsText(*level), QStringLiteral("Things: %1  Lines: %2  Sectors: %3")
                                              .arg(level->things)
                                              .arg(level->lines)
                                              .arg(level->sectors));

        const QSize size(480, 360);
        const LevelColours colours;
        const QImage picture = DrawLevel(*level, size, colours);
        QCOMPARE(picture.size(), size);
        // The middle of every line is drawn: in its own colour for nearly
        // all of them (a thing or a wall may lie over a few).
        int oneSided = 0, oneSidedShown = 0, blank = 0;
        for (const LevelLine& line : level->drawnLines) {
            // The division is done on floating-point points, so a middle between two map units is
            // not rounded before it is scaled.
            const QPointF mid =
                LevelToPicture(*level, size, (QPointF(line.from) + QPointF(line.to)) / 2);
            const QRgb pixel = PixelAt(picture, mid);
            // Lines shorter than a pixel and the rounding of the raster may
            // set the pixel beside the exact middle.
            bool near = false;
            // Looks at the 3 by 3 pixels around the middle and asks only for something other than
            // background. The strict test for the line's own colour below uses the exact pixel and
            // may fail for a few lines.
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    near =
                        near || PixelAt(picture, mid + QPointF(dx, dy)) != colours.background.rgb();
            blank += !near;
            if (line.oneSided) {
                ++oneSided;
                oneSidedShown += pixel == colours.oneSided.rgb();
            }
        }
        QVERIFY(oneSided > 100);
        // At least nine tenths, in whole numbers: 200 one-sided lines would need 180 shown.
        QVERIFY2(oneSidedShown * 10 >= oneSided * 9,
                 qPrintable(QStringLiteral("%1 of %2").arg(oneSidedShown).arg(oneSided)));
        QCOMPARE(blank, 0);
        // The map fills the picture inside its margin, and the margin is empty.
        const QRectF box = level->bounds();
        // QRectF calls its greatest y the bottom, but map y grows to the north. The upper left
        // corner of the picture is therefore the box's left and bottom.
        const QPointF topLeft = LevelToPicture(*level, size, QPointF(box.left(), box.bottom()));
        const QPointF bottomRight = LevelToPicture(*level, size, QPointF(box.right(), box.top()));
        // The map keeps its proportions, so it reaches the margin of 4 pixels in one direction and
        // may be centred in the other. One of the two distances being small is enough.
        QVERIFY(qAbs(topLeft.x() - 4) < 1.5 || qAbs(topLeft.y() - 4) < 1.5);
        QVERIFY(bottomRight.x() < size.width() - 3 && bottomRight.y() < size.height() - 3);
        for (int x = 0; x < size.width(); ++x)
            QCOMPARE(picture.pixel(x, 0), colours.background.rgb());
    }

    void hexenLayoutAndLineKinds()
    {
        QString error;
        const std::optional<LevelData> level = ReadLevel(HexenSquare(), &error);
        QVERIFY2(level, qPrintable(error));
        QCOMPARE(level->layout, LevelLayout::Hexen);
        QCOMPARE(level->things, 1);
        QCOMPARE(level->lines, 5);
        QCOMPARE(level->sectors, 2);
        // The thing's x and y stand behind the tid in this layout. Read as a Doom thing, the point
        // would be (7, 64).
        QCOMPARE(level->thingPoints, QList<QPoint>{QPoint(64, 192)});
        const LevelColours colours;
        const QSize size(100, 100);
        const QImage picture = DrawLevel(*level, size, colours);
        // Samples are given in map units and go through the same conversion as the drawing, so the
        // expected positions need no knowledge of scale or margin.
        auto at = [&](int x, int y) {
            return PixelAt(picture, LevelToPicture(*level, size, QPointF(x, y)));
        };
        QCOMPARE(at(0, 100), colours.oneSided.rgb());   // the west wall
        QCOMPARE(at(200, 256), colours.oneSided.rgb()); // the north wall
        QCOMPARE(at(128, 60), colours.twoSided.rgb());  // the line across
        QCOMPARE(at(64, 192), colours.thing.rgb());
        // This point is well away from each line and from the thing, so it shows that the room is
        // not filled.
        QCOMPARE(at(200, 100), colours.background.rgb());
        // North is up: the north wall lies above the south one.
        QVERIFY(LevelToPicture(*level, size, QPointF(0, 256)).y() <
                LevelToPicture(*level, size, QPointF(0, 0)).y());
    }

    void udmfTextMap()
    {
        WadWriter wad;
        wad.addMarker(QStringLiteral("MAP07"));
        // The text map stands directly behind the marker, and ENDMAP closes it.
        wad.add(QStringLiteral("TEXTMAP"), QByteArray(UdmfTriangle));
        wad.addMarker(QStringLiteral("ENDMAP"));
        QString error;
        const std::optional<LevelData> level =
            ReadLevel(*WadFile::fromBytes(wad.toBytes(), &error), &error);
        QVERIFY2(level, qPrintable(error));
        QCOMPARE(level->layout, LevelLayout::Udmf);
        QCOMPARE(level->name, QStringLiteral("MAP07"));
        QCOMPARE(level->things, 2);
        // All four lines are counted, even the one that cannot be drawn, so the count and the size
        // of drawnLines differ here.
        QCOMPARE(level->lines, 4);
        QCOMPARE(level->sectors, 1);
        QCOMPARE(level->drawnLines.size(), 3); // the line to vertex 9 is not drawn
        QCOMPARE(level->drawnLines.at(0).oneSided, true);
        QCOMPARE(level->drawnLines.at(1).oneSided, false);
        // The third drawn line is the one whose comment holds a closing brace. That it is complete
        // shows that a brace inside a string does not end the block.
        QCOMPARE(level->drawnLines.at(2).to, QPoint(0, 0));
        // Height 96.5 is rounded to 97, as the drawn points are whole numbers. The width of 128
        // comes from a vertex whose key is a capital X.
        QCOMPARE(level->bounds(), QRectF(0, 0, 128, 97));
    }

    // The textures each map's lines show, and those lines marked in the
    // picture of that map: the Hexen layout's sides, and freedoom2's maps,
    // read by the two readers alike.
    void texturesShownAndMarked()
    {
        auto name8 = [](const char* name) {
            QByteArray bytes(name);
            bytes.resize(8, '\0');
            return bytes;
        };
        // Side 0: middle "walla" (lower case, as some editors write); side 1:
        // upper WALLB. Lines 0 to 3 have side 0 on their right, line 4 both.
        const QByteArray sides = QByteArray(4, '\0') + name8("-") + name8("-") + name8("walla") +
                                 QByteArray(2, '\0') + QByteArray(4, '\0') + name8("WALLB") +
                                 name8("-") + name8("-") + QByteArray(2, '\0');
        const QList<MapTextureUse> hexen = ReadMapTextures(HexenSquare(sides));
        QCOMPARE(hexen.size(), 1);
        QCOMPARE(hexen.at(0).map, QStringLiteral("MAP01"));
        QCOMPARE(hexen.at(0).lines.value("WALLA"), (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(hexen.at(0).lines.value("WALLB"), QList<int>{4});
        QVERIFY(!hexen.at(0).lines.contains("-"));

        // The skip comes after the checks on the small map, so those run even where the big file
        // is missing.
        if (!QFile::exists(Freedoom2))
            QSKIP("freedoom2.wad is not installed");
        QString error;
        const std::optional<WadFile> wad = WadFile::fromFile(Freedoom2, &error);
        QVERIFY2(wad, qPrintable(error));
        const QList<MapTextureUse> maps = ReadMapTextures(*wad);
        QCOMPARE(maps.size(), 32);
        QCOMPARE(maps.at(6).map, QStringLiteral("MAP07"));
        // The texture most lines of MAP07 show.
        QString most;
        for (auto it = maps.at(6).lines.cbegin(); it != maps.at(6).lines.cend(); ++it)
            if (most.isEmpty() || it->size() > maps.at(6).lines.value(most).size())
                most = it.key();
        const QList<int> lines = maps.at(6).lines.value(most);
        QVERIFY(lines.size() > 10);
        // The name is given in lower case to show that the lookup ignores case.
        std::optional<LevelData> level = ReadLevel(*wad, QStringLiteral("map07"), &error);
        QVERIFY2(level, qPrintable(error));
        QCOMPARE(level->name, QStringLiteral("MAP07"));
        // The return value counts the lines found and marked. Equality means that the line numbers
        // of the texture reader fit those of the level reader and that none of these lines was
        // left out of the drawing.
        QCOMPARE(MarkLevelLines(*level, lines), int(lines.size()));
        const LevelColours colours;
        const QSize size(400, 400);
        const QImage picture = DrawLevel(*level, size, colours);
        for (const LevelLine& line : level->drawnLines)
            if (line.marked) {
                const QPointF middle = (QPointF(line.from) + QPointF(line.to)) / 2;
                // The exact middle pixel is required here, with no tolerance, so marked lines must
                // lie above the other lines and the things that cross them.
                QCOMPARE(PixelAt(picture, LevelToPicture(*level, size, middle)),
                         colours.marked.rgb());
            }
        QVERIFY(!ReadLevel(*wad, QStringLiteral("MAP99"), &error));
        QVERIFY2(error.contains("MAP99"), qPrintable(error));
    }

    void faultsAreReported_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        // A marker followed by an entry that belongs to no map does not make a level.
        QTest::newRow("no map") << QStringLiteral("PLAYPAL") << QByteArray(768, '\0')
                                << QStringLiteral("no level");
        // Fifteen bytes are one Doom line and one byte over. The vertexes below fail the same way,
        // with 6 bytes for records of 4.
        QTest::newRow("cut lines") << QStringLiteral("LINEDEFS") << QByteArray(15, '\0')
                                   << QStringLiteral("LINEDEFS holds 15 bytes");
        QTest::newRow("cut vertexes") << QStringLiteral("VERTEXES") << QByteArray(6, '\0')
                                      << QStringLiteral("VERTEXES holds 6 bytes");
        // The semicolon after the value is missing, so the parser fails inside the block.
        QTest::newRow("bad text map") << QStringLiteral("TEXTMAP") << QByteArray("vertex { x = 1 }")
                                      << QStringLiteral("TEXTMAP");
    }

    void faultsAreReported()
    {
        QFETCH(QString, entry);
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        WadWriter wad;
        wad.addMarker(QStringLiteral("E1M1"));
        // The binary maps get one valid thing first, so that the marker is taken for a level and
        // the fault lies in the entry under test. A text map has to follow its marker directly,
        // and the case without a map must stay without one.
        if (entry != QLatin1String("TEXTMAP") && entry != QLatin1String("PLAYPAL"))
            wad.add(QStringLiteral("THINGS"), QByteArray(10, '\0'));
        wad.add(entry, data);
        QString error;
        const std::optional<WadFile> file = WadFile::fromBytes(wad.toBytes(), &error);
        // The file as such is well formed; only reading the level from it may fail.
        QVERIFY(file);
        QVERIFY(!ReadLevel(*file, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }
};

// Lines and things are painted on a QImage, which needs no GUI application.
QTEST_GUILESS_MAIN(TestLevelPicture)
#include "tst_LevelPicture.moc"
