/*
 * Turns the map entries of a WAD into counts, points and lines, and paints them as a plan.
 * ReadLevel finds the run of entries, tells the text, Hexen and Doom layouts apart and fills a
 * LevelData; DrawLevel scales that into an image with the LevelFit from FitLevel. In between,
 * MarkLevelLines can flag lines by their number in the map, to be painted again on top. Reading
 * failures give an empty optional and a text in *error, which must not be null.
 */
#include "wad/LevelPicture.h"

#include "wad/ByteOrder.h"

#include <cctype>
#include <cmath>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <vector>

namespace winzarv {

namespace {

// Record sizes in bytes, as stored in the binary entries.
constexpr int VertexSize = 4;
constexpr int SectorSize = 26;
constexpr int DoomThingSize = 10;
constexpr int HexenThingSize = 20;
constexpr int DoomLineSize = 14;
constexpr int HexenLineSize = 16;
// The side number a linedef stores when it has no side there.
constexpr uint16_t NoSide = 0xFFFF;
// Pixels kept free along each edge of the picture.
constexpr int Margin = 4;

// Tells the entries that belong to a level from the marker that names it; the first name not
// listed here ends a level's run in ReadLevel.
bool IsMapEntry(const QString& name)
{
    static const QSet<QString> names{
        QStringLiteral("THINGS"),   QStringLiteral("LINEDEFS"), QStringLiteral("SIDEDEFS"),
        QStringLiteral("VERTEXES"), QStringLiteral("SEGS"),     QStringLiteral("SSECTORS"),
        QStringLiteral("NODES"),    QStringLiteral("SECTORS"),  QStringLiteral("REJECT"),
        QStringLiteral("BLOCKMAP"), QStringLiteral("BEHAVIOR"), QStringLiteral("SCRIPTS"),
        QStringLiteral("TEXTMAP"),  QStringLiteral("ZNODES"),   QStringLiteral("DIALOGUE"),
        QStringLiteral("ENDMAP")};
    return names.contains(name.toUpper());
}

// Empty data passes as zero records. The layout decides the size: 28 bytes of LINEDEFS are two
// Doom records but fail as Hexen ones, 28 % 16 being 12.
bool WholeRecords(const QByteArray& data, int size, const char* entry, QString* error)
{
    if (data.size() % size == 0)
        return true;
    *error = QStringLiteral("%1 holds %2 bytes, not a whole number of %3-byte records")
                 .arg(QLatin1String(entry))
                 .arg(data.size())
                 .arg(size);
    return false;
}

// The text map of a UDMF level: blocks "name { key = value; ... }" and
// global "key = value;" lines, with C and C++ comments. Read as it goes:
// each block hands its fields to the caller and keeps nothing, so that a
// map of a million lines costs little more than its text.
class TextMapReader
{
public:
    // Keeps a reference, not a copy: the text must outlive the reader and every value view handed
    // out.
    explicit TextMapReader(const QByteArray& text) : m_text(text) {}

    // Calls field(type, key, value) for every field of every block and
    // end(type) after each block, the type and key in lower case; false at
    // the first token that does not fit.
    template <typename Field, typename End> bool read(Field&& field, End&& end, QString* error)
    {
        // Both buffers are reused, so a callback that wants to keep a type or key has to copy it.
        QByteArray type;
        QByteArray key;
        for (;;) {
            const QByteArrayView name = token();
            // An empty token ends the reading with success here, between blocks. Inside a block it
            // fails the identifier test, which makes a block left open an error.
            if (name.isEmpty())
                return true;
            if (!isIdentifier(name))
                return fail(error, name);
            const QByteArrayView next = token();
            if (next == "=") {
                // Global settings are checked for form and passed over; no callback hears of them.
                // The first token() takes the value, the second the semicolon, so their order
                // matters.
                if (token().isEmpty() || token() != ";")
                    return fail(error, name);
                continue;
            }
            if (next != "{")
                return fail(error, next);
            Lower(&type, name);
            for (;;) {
                const QByteArrayView word = token();
                if (word == "}")
                    break;
                // The token after the name is fetched only if the name is good, so a failure
                // quotes the word where the trouble starts.
                if (!isIdentifier(word) || token() != "=")
                    return fail(error, word);
                const QByteArrayView value = token();
                if (value.isEmpty() || token() != ";")
                    return fail(error, word);
                Lower(&key, word);
                field(type, key, value);
            }
            end(type);
        }
    }

private:
    // The word in lower case, in a buffer used again for each word.
    static void Lower(QByteArray* into, QByteArrayView word)
    {
        into->resize(word.size());
        for (qsizetype i = 0; i < word.size(); ++i)
            (*into)[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
    }

    static bool isIdentifier(QByteArrayView word)
    {
        return !word.isEmpty() &&
               (std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_');
    }

    // Returns false so that callers can return it directly. Quotes at most 40 characters, as a
    // token can be a string of any length.
    bool fail(QString* error, QByteArrayView near) const
    {
        *error = QStringLiteral("TEXTMAP cannot be read near \"%1\"")
                     .arg(QString::fromLatin1(
                         near.first(qMin<qsizetype>(40, near.size())).toByteArray()));
        return false;
    }

    void skipSpace()
    {
        // Loops because blanks and comments may follow each other in any order.
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++m_pos;
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                    ++m_pos;
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*') {
                const qsizetype end = m_text.indexOf("*/", m_pos + 2);
                // A comment that is not closed takes the rest of the text.
                m_pos = end < 0 ? m_text.size() : end + 2;
            } else {
                return;
            }
        }
    }

    // The next token: a word or number, a quoted string (with its quotes),
    // or one of "{};="; empty at the end. A view into the text.
    QByteArrayView token()
    {
        skipSpace();
        if (m_pos >= m_text.size())
            return {};
        const qsizetype start = m_pos;
        const char c = m_text[m_pos];
        if (c == '"') {
            ++m_pos;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string. That step can pass the end of the text, which the qMin after the loop
            // corrects.
            while (m_pos < m_text.size() && m_text[m_pos] != '"')
                m_pos += m_text[m_pos] == '\\' ? 2 : 1;
            m_pos = qMin(m_pos + 1, m_text.size());
        } else if (c == '{' || c == '}' || c == ';' || c == '=') {
            ++m_pos;
        } else {
            // A slash ends a word too, so that a comment may follow it without a blank.
            while (m_pos < m_text.size()) {
                const char d = m_text[m_pos];
                if (std::isspace(static_cast<unsigned char>(d)) || d == '{' || d == '}' ||
                    d == ';' || d == '=' || d == '"' || d == '/')
                    break;
                ++m_pos;
            }
        }
        return QByteArrayView(m_text).sliced(start, m_pos - start);
    }

    const QByteArray& m_text;
    qsizetype m_pos = 0;
};

// A coordinate of the text: a number that is no finite one, or lies past
// what any engine's map holds, counts as 0.
int UdmfCoordinate(QByteArrayView text)
{
    // 16777216, small enough for qRound to stay within an int.
    constexpr double Largest = 1 << 24;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) && std::fabs(value) <= Largest ? qRound(value) : 0;
}

// A vertex number of a linedef; -1 for none or one that is no number.
int UdmfVertex(QByteArrayView text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 0 ? value : -1;
}

// `level` arrives with its name and layout set and is returned with the counts, points and lines
// added. The reader's two callbacks share `point` and `line` as the block being read.
std::optional<LevelData> ReadTextMap(const QByteArray& text, LevelData level, QString* error)
{
    // The vertices may follow the lines that name them: the lines keep
    // their vertex numbers until the whole text is read.
    struct PendingLine
    {
        int v1;
        int v2;
        bool oneSided;
        int number;
    };
    QList<QPoint> vertices;
    std::vector<PendingLine> lines;
    QPoint point;
    // One-sided unless a sideback field of 0 or more says otherwise, so a linedef without that
    // field counts as one-sided.
    PendingLine line{-1, -1, true, 0};
    const auto field = [&](const QByteArray& type, const QByteArray& key, QByteArrayView value) {
        // Vertices and things can share one point because only one block is open at a time.
        if (type == "vertex" || type == "thing") {
            if (key == "x")
                point.setX(UdmfCoordinate(value));
            else if (key == "y")
                point.setY(UdmfCoordinate(value));
        } else if (type == "linedef") {
            if (key == "v1")
                line.v1 = UdmfVertex(value);
            else if (key == "v2")
                line.v2 = UdmfVertex(value);
            else if (key == "sideback")
                line.oneSided = value.toInt() < 0;
        }
    };
    const auto end = [&](const QByteArray& type) {
        if (type == "vertex") {
            vertices.append(point);
        } else if (type == "thing") {
            ++level.things;
            level.thingPoints.append(point);
        } else if (type == "sector") {
            ++level.sectors;
        } else if (type == "linedef") {
            // The number counts every linedef, even one left out of the drawing, so it stays the
            // line's position in the map.
            line.number = level.lines++;
            if (line.v1 >= 0 && line.v2 >= 0)
                lines.push_back(line);
        }
        // Cleared after every block, or a block that omits a field would inherit it from the one
        // before.
        point = QPoint();
        line = PendingLine{-1, -1, true, 0};
    };
    if (!TextMapReader(text).read(field, end, error))
        return std::nullopt;
    level.drawnLines.reserve(qsizetype(lines.size()));
    // All vertices are known by now. A number past the last one drops the line from the drawing,
    // but it stays in the count.
    for (const PendingLine& pending : lines)
        if (pending.v1 < vertices.size() && pending.v2 < vertices.size())
            level.drawnLines.append({vertices.at(pending.v1), vertices.at(pending.v2),
                                     pending.oneSided, pending.number});
    return level;
}

} // namespace

QRectF LevelData::bounds() const
{
    // QRectF::united drops rectangles of no size: the extent is kept by hand.
    bool any = false;
    double left = 0, right = 0, bottom = 0, top = 0;
    auto add = [&](QPoint p) {
        // The first point sets all four edges; starting from the zeros would pull the map's origin
        // into the extent.
        left = any ? qMin(left, double(p.x())) : p.x();
        right = any ? qMax(right, double(p.x())) : p.x();
        // QRectF wants its top to be the smaller y, so on a map whose y grows to the north, top is
        // the southern edge.
        top = any ? qMin(top, double(p.y())) : p.y();
        bottom = any ? qMax(bottom, double(p.y())) : p.y();
        any = true;
    };
    for (const LevelLine& line : drawnLines) {
        add(line.from);
        add(line.to);
    }
    for (const QPoint& thing : thingPoints)
        add(thing);
    // A single point gives a rectangle of no size at that point, and no points give a null one.
    return any ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QRectF();
}

// An empty map name accepts the first level in the WAD.
std::optional<LevelData> ReadLevel(const WadFile& wad, QString* error)
{
    return ReadLevel(wad, QString(), error);
}

// Sets or clears the mark of every drawn line, so marks from an earlier call do not remain. The
// result can be lower than the count of numbers: duplicates count once, and numbers of lines that
// are not drawn do not count.
int MarkLevelLines(LevelData& level, const QList<int>& numbers)
{
    const QSet<int> wanted(numbers.cbegin(), numbers.cend());
    int marked = 0;
    for (LevelLine& line : level.drawnLines) {
        line.marked = wanted.contains(line.number);
        marked += line.marked;
    }
    return marked;
}

std::optional<LevelData> ReadLevel(const WadFile& wad, const QString& map, QString* error)
{
    int first = -1;
    // A level is recognised by its THINGS or TEXTMAP entry, and a wanted name is compared with the
    // entry just before it. Without a wanted name that entry may even be the WAD's first, with no
    // marker at all.
    for (int i = 0; i < wad.count() && first < 0; ++i) {
        const QString name = wad.entry(i).name.toUpper();
        if ((name == QLatin1String("THINGS") || name == QLatin1String("TEXTMAP")) &&
            (map.isEmpty() ||
             (i > 0 && wad.entry(i - 1).name.compare(map, Qt::CaseInsensitive) == 0)))
            first = i;
    }
    if (first < 0) {
        *error = map.isEmpty() ? QStringLiteral("the WAD holds no level")
                               : QStringLiteral("the WAD holds no level %1").arg(map);
        return std::nullopt;
    }
    LevelData level;
    // The name stays empty when nothing precedes the level or when what precedes it is itself a
    // map entry.
    if (first > 0 && !IsMapEntry(wad.entry(first - 1).name))
        level.name = wad.entry(first - 1).name.toUpper();
    QHash<QString, int> index;
    // Takes the unbroken run of map entries from there and keeps the first of each name. With
    // E1M1, THINGS, LINEDEFS, E1M2, THINGS the run stops at E1M2, so the second THINGS is not
    // seen.
    for (int i = first; i < wad.count() && IsMapEntry(wad.entry(i).name); ++i)
        if (!index.contains(wad.entry(i).name.toUpper()))
            index.insert(wad.entry(i).name.toUpper(), i);
    // An absent entry reads as empty and later counts as zero records, not as a failure.
    auto data = [&](const char* name) {
        const int at = index.value(QLatin1String(name), -1);
        return at < 0 ? QByteArray() : wad.data(at);
    };
    auto readFailed = [&] {
        if (wad.readError().isEmpty())
            return false;
        *error = wad.readError();
        return true;
    };

    // Tested before BEHAVIOR, because a text map can carry that entry as well.
    if (index.contains(QStringLiteral("TEXTMAP"))) {
        level.layout = LevelLayout::Udmf;
        const QByteArray text = data("TEXTMAP");
        if (readFailed())
            return std::nullopt;
        return ReadTextMap(text, level, error);
    }

    level.layout =
        index.contains(QStringLiteral("BEHAVIOR")) ? LevelLayout::Hexen : LevelLayout::Doom;
    const bool hexen = level.layout == LevelLayout::Hexen;
    const int thingSize = hexen ? HexenThingSize : DoomThingSize;
    const int lineSize = hexen ? HexenLineSize : DoomLineSize;
    const QByteArray things = data("THINGS");
    const QByteArray lines = data("LINEDEFS");
    const QByteArray vertexes = data("VERTEXES");
    const QByteArray sectors = data("SECTORS");
    // The read error is asked for first: a failed read that left the data empty would pass as a
    // whole number of records.
    if (readFailed() || !WholeRecords(things, thingSize, "THINGS", error) ||
        !WholeRecords(lines, lineSize, "LINEDEFS", error) ||
        !WholeRecords(vertexes, VertexSize, "VERTEXES", error) ||
        !WholeRecords(sectors, SectorSize, "SECTORS", error))
        return std::nullopt;

    level.things = static_cast<int>(things.size() / thingSize);
    level.lines = static_cast<int>(lines.size() / lineSize);
    level.sectors = static_cast<int>(sectors.size() / SectorSize);
    const qsizetype vertexCount = vertexes.size() / VertexSize;
    // Does not check the number; the loop below compares both with vertexCount before calling.
    auto vertex = [&](uint16_t number) {
        return QPoint(ReadS16(vertexes, qsizetype(number) * VertexSize),
                      ReadS16(vertexes, qsizetype(number) * VertexSize + 2));
    };
    level.drawnLines.reserve(level.lines);
    level.thingPoints.reserve(level.things);
    for (int i = 0; i < level.lines; ++i) {
        const qsizetype at = qsizetype(i) * lineSize;
        const uint16_t v1 = ReadU16(lines, at);
        const uint16_t v2 = ReadU16(lines, at + 2);
        // A Doom line has its left side at byte 12. A Hexen line replaces the 16-bit special and
        // tag by a one-byte special and five arguments, which moves the side to 14.
        const uint16_t left = ReadU16(lines, at + (hexen ? 14 : 12));
        // A line to a vertex the map does not have is counted, not drawn.
        if (v1 < vertexCount && v2 < vertexCount)
            level.drawnLines.append({vertex(v1), vertex(v2), left == NoSide, i});
    }
    for (int i = 0; i < level.things; ++i) {
        // A Hexen thing begins with a 16-bit identifier, so its position starts two bytes in.
        const qsizetype at = qsizetype(i) * thingSize + (hexen ? 2 : 0);
        level.thingPoints.append(QPoint(ReadS16(things, at), ReadS16(things, at + 2)));
    }
    return level;
}

std::optional<LevelData> ReadLevelFile(const QString& path, QString* error)
{
    const std::optional<WadFile> wad = WadFile::fromFile(path, error);
    if (!wad)
        return std::nullopt;
    // ReadLevel does not know the path, so its text is gathered here and put behind the path; an
    // error from fromFile is passed on as it is.
    QString why;
    std::optional<LevelData> level = ReadLevel(*wad, &why);
    if (!level)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return level;
}

LevelFit FitLevel(const QRectF& bounds, QSize size)
{
    LevelFit fit;
    fit.box = bounds;
    // One more pixel goes because the last coordinate is size - 1: a width of 200 leaves 200 - 8 -
    // 1 = 191. At least 1 remains, so the scale stays positive in a tiny picture.
    const double width = qMax(1, size.width() - 2 * Margin - 1);
    const double height = qMax(1, size.height() - 2 * Margin - 1);
    // The smaller ratio keeps the proportions and makes both sides fit. For a 1000x1000 map in a
    // 200x100 picture that is min(0.191, 0.091) = 0.091, which makes left 54.5 and top 4.5. Taking
    // the extent as at least 1 avoids dividing by zero for a map that is one point or one straight
    // line.
    fit.scale = qMin(width / qMax(1.0, bounds.width()), height / qMax(1.0, bounds.height()));
    // Centred in the picture; the map's y grows to the north, the picture's down.
    fit.left = (size.width() - bounds.width() * fit.scale) / 2.0;
    fit.top = (size.height() - bounds.height() * fit.scale) / 2.0;
    return fit;
}

// Matches the drawing only if that was made for the same size and with level.bounds(), as the
// short form of DrawLevel does.
QPointF LevelToPicture(const LevelData& level, QSize size, QPointF mapPoint)
{
    return FitLevel(level.bounds(), size).map(mapPoint);
}

QImage DrawLevel(const LevelData& level, QSize size, const LevelColours& colours)
{
    return DrawLevel(level, level.bounds(), size, colours, {});
}

// Paints from back to front: two-sided lines, one-sided lines, things, marked lines. The bounds
// come from the caller, so they can stay fixed while the level changes. A drawing that `stop` ends
// returns a null image, which callers must tell from a finished one.
QImage DrawLevel(const LevelData& level, const QRectF& bounds, QSize size,
                 const LevelColours& colours, const std::function<bool()>& stop)
{
    // At least one pixel each way, as QPainter cannot paint on an image of no size.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(colours.background);
    if (level.drawnLines.isEmpty() && level.thingPoints.isEmpty())
        return image;
    const LevelFit fit = FitLevel(bounds, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The lines and dots go to the painter a batch at a time; between
    // batches the drawing may be stopped (a newer picture is wanted).
    constexpr qsizetype Batch = 4096;
    std::vector<QLineF> lines;
    lines.reserve(Batch);
    // An empty function is tested for first, since calling one throws.
    const auto stopped = [&] { return stop && stop(); };
    // Two passes, so that one-sided lines lie over two-sided ones where they cross, and the pen
    // changes once per pass.
    for (const bool oneSided : {false, true}) {
        painter.setPen(QPen(oneSided ? colours.oneSided : colours.twoSided, 1));
        for (qsizetype i = 0; i < level.drawnLines.size(); ++i) {
            const LevelLine& line = level.drawnLines.at(i);
            if (line.oneSided == oneSided)
                lines.emplace_back(fit.map(QPointF(line.from)), fit.map(QPointF(line.to)));
            // The last line flushes the batch even if it belongs to the other pass. So `lines` is
            // empty at the start of the next pass and again when the marked lines are collected.
            if (qsizetype(lines.size()) == Batch || i + 1 == level.drawnLines.size()) {
                painter.drawLines(lines.data(), int(lines.size()));
                lines.clear();
                if (stopped())
                    return {};
            }
        }
    }
    // Without a pen the dots are exactly their three pixels wide; an outline would enlarge them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.thing);
    std::vector<QRectF> dots;
    dots.reserve(Batch);
    for (qsizetype i = 0; i < level.thingPoints.size(); ++i) {
        const QPointF p = fit.map(QPointF(level.thingPoints.at(i)));
        // Whole-pixel corners give every thing the same 3x3 square around its pixel: x = 10.7
        // floors to 10 and covers 9 to 11.
        dots.emplace_back(std::floor(p.x()) - 1, std::floor(p.y()) - 1, 3, 3);
        if (qsizetype(dots.size()) == Batch || i + 1 == level.thingPoints.size()) {
            painter.drawRects(dots.data(), int(dots.size()));
            dots.clear();
            if (stopped())
                return {};
        }
    }
    // Marked lines come last and wider, over their first drawing and over the dots. They go out as
    // one batch without asking `stop`.
    painter.setPen(QPen(colours.marked, 3, Qt::SolidLine, Qt::SquareCap));
    for (const LevelLine& line : level.drawnLines)
        if (line.marked)
            lines.emplace_back(fit.map(QPointF(line.from)), fit.map(QPointF(line.to)));
    if (!lines.empty())
        painter.drawLines(lines.data(), int(lines.size()));
    return image;
}

// Gives the counts of the map's records, so lines that could not be drawn are included.
QString LevelCountsText(const LevelData& level)
{
    return QStringLiteral("Things: %1  Lines: %2  Sectors: %3")
        .arg(level.things)
        .arg(level.lines)
        .arg(level.sectors);
}

} // namespace winzarv
