#include "wad/LevelPicture.h"

#include "wad/ByteOrder.h"

#include <cctype>
#include <cmath>
#include <QHash>
#include <QPainter>
#include <QSet>

namespace winzarv {

namespace {

constexpr int VertexSize = 4;
constexpr int SectorSize = 26;
constexpr int DoomThingSize = 10;
constexpr int HexenThingSize = 20;
constexpr int DoomLineSize = 14;
constexpr int HexenLineSize = 16;
constexpr uint16_t NoSide = 0xFFFF;
constexpr int Margin = 4;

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
// global "key = value;" lines, with C and C++ comments.
class TextMapReader
{
public:
    explicit TextMapReader(const QByteArray& text) : m_text(text) {}

    struct Block
    {
        QByteArray type;
        QHash<QByteArray, QByteArray> values;
    };

    // Every block in order; false at the first token that does not fit.
    bool read(QList<Block>* blocks, QString* error)
    {
        for (;;) {
            QByteArray name = token();
            if (name.isEmpty())
                return true;
            if (!isIdentifier(name))
                return fail(error, name);
            QByteArray next = token();
            if (next == "=") {
                if (token().isEmpty() || token() != ";")
                    return fail(error, name);
                continue;
            }
            if (next != "{")
                return fail(error, next);
            Block block{name.toLower(), {}};
            for (;;) {
                QByteArray key = token();
                if (key == "}")
                    break;
                if (!isIdentifier(key) || token() != "=")
                    return fail(error, key);
                QByteArray value = token();
                if (value.isEmpty() || token() != ";")
                    return fail(error, key);
                block.values.insert(key.toLower(), value);
            }
            blocks->append(block);
        }
    }

private:
    static bool isIdentifier(const QByteArray& word)
    {
        return !word.isEmpty() &&
               (std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_');
    }

    bool fail(QString* error, const QByteArray& near) const
    {
        *error = QStringLiteral("TEXTMAP cannot be read near \"%1\"")
                     .arg(QString::fromLatin1(near.left(40)));
        return false;
    }

    void skipSpace()
    {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++m_pos;
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
                while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                    ++m_pos;
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '*') {
                const qsizetype end = m_text.indexOf("*/", m_pos + 2);
                m_pos = end < 0 ? m_text.size() : end + 2;
            } else {
                return;
            }
        }
    }

    // The next token: a word or number, a quoted string (with its quotes),
    // or one of "{};="; empty at the end.
    QByteArray token()
    {
        skipSpace();
        if (m_pos >= m_text.size())
            return {};
        const qsizetype start = m_pos;
        const char c = m_text[m_pos];
        if (c == '"') {
            ++m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] != '"')
                m_pos += m_text[m_pos] == '\\' ? 2 : 1;
            m_pos = qMin(m_pos + 1, m_text.size());
        } else if (c == '{' || c == '}' || c == ';' || c == '=') {
            ++m_pos;
        } else {
            while (m_pos < m_text.size()) {
                const char d = m_text[m_pos];
                if (std::isspace(static_cast<unsigned char>(d)) || d == '{' || d == '}' ||
                    d == ';' || d == '=' || d == '"' || d == '/')
                    break;
                ++m_pos;
            }
        }
        return m_text.mid(start, m_pos - start);
    }

    const QByteArray& m_text;
    qsizetype m_pos = 0;
};

// A coordinate of the text: a number that is no finite one, or lies past
// what any engine's map holds, counts as 0.
int UdmfCoordinate(const QByteArray& text)
{
    constexpr double Largest = 1 << 24;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) && std::fabs(value) <= Largest ? qRound(value) : 0;
}

QPoint UdmfPoint(const TextMapReader::Block& block)
{
    return QPoint(UdmfCoordinate(block.values.value("x")), UdmfCoordinate(block.values.value("y")));
}

std::optional<LevelData> ReadTextMap(const QByteArray& text, LevelData level, QString* error)
{
    QList<TextMapReader::Block> blocks;
    if (!TextMapReader(text).read(&blocks, error))
        return std::nullopt;
    QList<QPoint> vertices;
    for (const TextMapReader::Block& block : blocks)
        if (block.type == "vertex")
            vertices.append(UdmfPoint(block));
    for (const TextMapReader::Block& block : blocks) {
        if (block.type == "thing") {
            ++level.things;
            level.thingPoints.append(UdmfPoint(block));
        } else if (block.type == "sector") {
            ++level.sectors;
        } else if (block.type == "linedef") {
            ++level.lines;
            bool ok1 = false;
            bool ok2 = false;
            const int v1 = block.values.value("v1").toInt(&ok1);
            const int v2 = block.values.value("v2").toInt(&ok2);
            if (ok1 && ok2 && v1 >= 0 && v2 >= 0 && v1 < vertices.size() && v2 < vertices.size())
                level.drawnLines.append({vertices.at(v1), vertices.at(v2),
                                         block.values.value("sideback", "-1").toInt() < 0});
        }
    }
    return level;
}

} // namespace

QRectF LevelData::bounds() const
{
    // QRectF::united drops rectangles of no size: the extent is kept by hand.
    bool any = false;
    double left = 0, right = 0, bottom = 0, top = 0;
    auto add = [&](QPoint p) {
        left = any ? qMin(left, double(p.x())) : p.x();
        right = any ? qMax(right, double(p.x())) : p.x();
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
    return any ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QRectF();
}

std::optional<LevelData> ReadLevel(const WadFile& wad, QString* error)
{
    int first = -1;
    for (int i = 0; i < wad.count() && first < 0; ++i) {
        const QString name = wad.entry(i).name.toUpper();
        if (name == QLatin1String("THINGS") || name == QLatin1String("TEXTMAP"))
            first = i;
    }
    if (first < 0) {
        *error = QStringLiteral("the WAD holds no level");
        return std::nullopt;
    }
    LevelData level;
    if (first > 0 && !IsMapEntry(wad.entry(first - 1).name))
        level.name = wad.entry(first - 1).name.toUpper();
    QHash<QString, int> index;
    for (int i = first; i < wad.count() && IsMapEntry(wad.entry(i).name); ++i)
        if (!index.contains(wad.entry(i).name.toUpper()))
            index.insert(wad.entry(i).name.toUpper(), i);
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
    if (readFailed() || !WholeRecords(things, thingSize, "THINGS", error) ||
        !WholeRecords(lines, lineSize, "LINEDEFS", error) ||
        !WholeRecords(vertexes, VertexSize, "VERTEXES", error) ||
        !WholeRecords(sectors, SectorSize, "SECTORS", error))
        return std::nullopt;

    level.things = static_cast<int>(things.size() / thingSize);
    level.lines = static_cast<int>(lines.size() / lineSize);
    level.sectors = static_cast<int>(sectors.size() / SectorSize);
    const qsizetype vertexCount = vertexes.size() / VertexSize;
    auto vertex = [&](uint16_t number) {
        return QPoint(ReadS16(vertexes, qsizetype(number) * VertexSize),
                      ReadS16(vertexes, qsizetype(number) * VertexSize + 2));
    };
    for (int i = 0; i < level.lines; ++i) {
        const qsizetype at = qsizetype(i) * lineSize;
        const uint16_t v1 = ReadU16(lines, at);
        const uint16_t v2 = ReadU16(lines, at + 2);
        const uint16_t left = ReadU16(lines, at + (hexen ? 14 : 12));
        // A line to a vertex the map does not have is counted, not drawn.
        if (v1 < vertexCount && v2 < vertexCount)
            level.drawnLines.append({vertex(v1), vertex(v2), left == NoSide});
    }
    for (int i = 0; i < level.things; ++i) {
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
    QString why;
    std::optional<LevelData> level = ReadLevel(*wad, &why);
    if (!level)
        *error = QStringLiteral("%1: %2").arg(path, why);
    return level;
}

QPointF LevelToPicture(const LevelData& level, QSize size, QPointF mapPoint)
{
    const QRectF box = level.bounds();
    const double width = qMax(1, size.width() - 2 * Margin - 1);
    const double height = qMax(1, size.height() - 2 * Margin - 1);
    const double scale = qMin(width / qMax(1.0, box.width()), height / qMax(1.0, box.height()));
    // Centred in the picture; the map's y grows to the north, the picture's down.
    const double left = (size.width() - box.width() * scale) / 2.0;
    const double top = (size.height() - box.height() * scale) / 2.0;
    return QPointF(left + (mapPoint.x() - box.left()) * scale,
                   top + (box.bottom() - mapPoint.y()) * scale);
}

QImage DrawLevel(const LevelData& level, QSize size, const LevelColours& colours)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(colours.background);
    if (level.drawnLines.isEmpty() && level.thingPoints.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    auto at = [&](QPoint p) { return LevelToPicture(level, size, QPointF(p)); };
    for (const bool oneSided : {false, true}) {
        painter.setPen(QPen(oneSided ? colours.oneSided : colours.twoSided, 1));
        for (const LevelLine& line : level.drawnLines)
            if (line.oneSided == oneSided)
                painter.drawLine(at(line.from), at(line.to));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.thing);
    for (const QPoint& thing : level.thingPoints) {
        const QPointF p = at(thing);
        painter.drawRect(QRectF(std::floor(p.x()) - 1, std::floor(p.y()) - 1, 3, 3));
    }
    return image;
}

QString LevelCountsText(const LevelData& level)
{
    return QStringLiteral("Things: %1  Lines: %2  Sectors: %3")
        .arg(level.things)
        .arg(level.lines)
        .arg(level.sectors);
}

} // namespace winzarv
