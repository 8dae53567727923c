#pragma once
// A picture of a level, as a map overview: its lines from VERTEXES and
// LINEDEFS (one-sided lines, the walls, stronger than two-sided ones) and its
// things as dots, fitted to a size; with the level's counts of things, lines
// and sectors.
//
// Doom layout: THINGS of 10 bytes (int16 x, y, angle, type, flags), LINEDEFS
// of 14 bytes (uint16 start and end vertex, flags, special, tag, right and
// left side; a left side of 0xFFFF: one-sided). Hexen layout (the map has a
// BEHAVIOR entry): THINGS of 20 bytes (int16 tid, x, y, z, angle, type,
// flags; special and 5 argument bytes), LINEDEFS of 16 bytes (uint16 start,
// end, flags; special and 5 argument bytes; uint16 right and left side).
// VERTEXES: int16 x, y, 4 bytes each. SECTORS: 26 bytes each. UDMF maps
// (TEXTMAP): the vertex, linedef (v1, v2; one-sided without sideback), thing
// (x, y) and sector blocks of the text.
//
// Widget-free: the picture is a QImage drawn with QPainter.

#include "wad/WadFile.h"

#include <functional>
#include <optional>
#include <QColor>
#include <QImage>
#include <QLine>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QString>

namespace winzarv {

enum class LevelLayout
{
    Doom,
    Hexen,
    Udmf
};

struct LevelLine
{
    QPoint from;
    QPoint to;
    bool oneSided = false;
    int number = -1; // the linedef's number in the map
    // Drawn over the rest in the marked colour (the lines that show a
    // texture).
    bool marked = false;
};

struct LevelData
{
    LevelLayout layout = LevelLayout::Doom;
    QString name; // the map's marker (MAP01, E1M1), empty when the WAD has none
    // Counts of records, as the entries' sizes give them.
    int things = 0;
    int lines = 0;
    int sectors = 0;
    QList<LevelLine> drawnLines; // lines whose two vertices exist
    QList<QPoint> thingPoints;
    // The map's extent in map units (vertices and things); empty for none.
    QRectF bounds() const;
};

// The first map of the WAD: the entries from its THINGS (or TEXTMAP) on, up
// to the first entry that is no map entry. nullopt with *error when the WAD
// holds no map, or a map entry's size is not a whole number of records.
std::optional<LevelData> ReadLevel(const WadFile& wad, QString* error);
// The map of that marker (MAP07, E1M3; without regard to case) of a WAD that
// holds several, the game's own.
std::optional<LevelData> ReadLevel(const WadFile& wad, const QString& map, QString* error);
// Marks the lines of those linedef numbers; returns how many it marked.
int MarkLevelLines(LevelData& level, const QList<int>& numbers);
// The same from a level WAD file.
std::optional<LevelData> ReadLevelFile(const QString& path, QString* error);

struct LevelColours
{
    QColor background{0, 0, 0};
    QColor oneSided{255, 255, 255};
    QColor twoSided{128, 128, 128};
    QColor thing{0, 200, 0};
    QColor marked{255, 96, 0};
};

// A level's extent fitted into a picture: the level fills it with a margin of
// 4 pixels, north up, aspect kept. Computed once for a whole picture.
struct LevelFit
{
    QRectF box;
    double scale = 1.0;
    double left = 0.0;
    double top = 0.0;
    QPointF map(QPointF p) const
    {
        return QPointF(left + (p.x() - box.left()) * scale, top + (box.bottom() - p.y()) * scale);
    }
};
LevelFit FitLevel(const QRectF& bounds, QSize size);

// Where a map point lands in a picture of that size (FitLevel of the level's
// bounds).
QPointF LevelToPicture(const LevelData& level, QSize size, QPointF mapPoint);

// The picture: two-sided lines first, then one-sided lines, then things as
// dots of 3 pixels, then the marked lines 3 pixels wide; not antialiased. A
// level with no lines and no things gives the background alone.
QImage DrawLevel(const LevelData& level, QSize size, const LevelColours& colours = {});
// The same with the level's bounds computed before (a level drawn again at
// another size); a null picture when stop() said so between two batches.
QImage DrawLevel(const LevelData& level, const QRectF& bounds, QSize size,
                 const LevelColours& colours, const std::function<bool()>& stop);

// "Things: 10  Lines: 20  Sectors: 3".
QString LevelCountsText(const LevelData& level);

} // namespace winzarv
