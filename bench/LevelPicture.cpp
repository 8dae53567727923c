// Times the levels editor's picture: reading a level and drawing it, on
// freedoom2's MAP12 and on grid maps of 20k and 40k lines (Doom layout) and
// of a million lines (UDMF), with the peak memory of reading that one. Not
// a test: it prints, nothing more.
//
//   bench_level_picture [RUNS] [MOST_LINES]
//
// RUNS (default 7) runs of each, the median with the least and the most;
// maps of more than MOST_LINES lines (default all) are left out.

#include "wad/LevelPicture.h"

#include "wad/ByteOrder.h"
#include "wad/WadFile.h"

#include <algorithm>
#include <cstdio>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

using namespace winzarv;

namespace {

// Each map is drawn at this one size, so the drawing times compare maps and not picture sizes.
const QSize PictureSize(640, 400);

// Peak and current resident size of this process, in kB.
qint64 StatusKb(const char* field)
{
    // The field is matched as a prefix, so pass it with its colon. From "VmRSS:    5120 kB" the
    // name is cut off, the rest trimmed, and the first word gives 5120. The result is 0 if the
    // file does not open or has no such field.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Copies the map's marker and up to ten entries after it into a WAD of its own, so that the timing
// covers that level and not a search through the whole IWAD.
QByteArray LevelWadOf(const WadFile& iwad, const QString& map)
{
    WadWriter level;
    const int at = iwad.indexOf(map);
    level.addMarker(map);
    for (int i = at + 1; i <= at + 10 && i < iwad.count(); ++i)
        level.add(iwad.entry(i).name, iwad.data(i));
    return level.toBytes();
}

// A Doom-layout map of n x n squares: 2 n (n + 1) one-sided lines.
QByteArray DoomGrid(int n)
{
    QByteArray vertexes, lines;
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            // Vertexes go in row by row, so the one at (x, y) has index y * (n + 1) + x, which the
            // lines below count on. Indexes are stored in 16 bits, which holds for n up to 255; n
            // = 141 ends at 20163.
            AppendU16(vertexes, unsigned(x * 16));
            AppendU16(vertexes, unsigned(y * 16));
        }
    auto line = [&](int v1, int v2) {
        // A linedef record is seven 16-bit fields, 14 bytes. The closing 0xFFFF means no second
        // side, which makes the line one-sided.
        for (int field : {v1, v2, 1, 0, 0, 0, 0xFFFF})
            AppendU16(lines, unsigned(field));
    };
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            const int at = y * (n + 1) + x;
            // The last column has no neighbour to the right and the last row none below, hence the
            // two tests. For n = 2 that makes 9 vertexes and 6 + 6 = 12 lines.
            if (x < n)
                line(at, at + 1);
            if (y < n)
                line(at, at + n + 1);
        }
    WadWriter level;
    level.addMarker(QStringLiteral("MAP01"));
    level.add(QStringLiteral("THINGS"), QByteArray(10 * 100, '\0'));
    level.add(QStringLiteral("LINEDEFS"), lines);
    level.add(QStringLiteral("SIDEDEFS"), QByteArray());
    level.add(QStringLiteral("VERTEXES"), vertexes);
    return level.toBytes();
}

// The same as a UDMF text map, as short as the format allows.
QByteArray UdmfGrid(int n)
{
    QByteArray text = "namespace=\"doom\";\n";
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x)
            text += "vertex{x=" + QByteArray::number(x * 16) + ";y=" + QByteArray::number(y * 16) +
                    ";}\n";
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            // Linedefs name vertexes by their order in the text, so this must follow the row by
            // row order of the loop above.
            const QByteArray at = QByteArray::number(y * (n + 1) + x);
            if (x < n)
                text +=
                    "linedef{v1=" + at + ";v2=" + QByteArray::number(y * (n + 1) + x + 1) + ";}\n";
            if (y < n)
                text += "linedef{v1=" + at + ";v2=" + QByteArray::number((y + 1) * (n + 1) + x) +
                        ";}\n";
        }
    WadWriter level;
    level.addMarker(QStringLiteral("MAP01"));
    level.add(QStringLiteral("TEXTMAP"), text);
    level.addMarker(QStringLiteral("ENDMAP"));
    return level.toBytes();
}

// Times in milliseconds.
struct Spread
{
    double median, least, most;
};

// Runs must be at least 1, since the least, median and most are taken from the sorted times
// without a test for an empty list.
template <typename Work> Spread Time(int runs, Work&& work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // With an even number of runs this is the upper of the two middle times: of 4 runs, the third.
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

void Print(const char* what, qsizetype lines, Spread s)
{
    std::printf("  %-34s %8lld lines  %9.1f ms  (%.1f-%.1f)\n", what, static_cast<long long>(lines),
                s.median, s.least, s.most);
}

// Reads the level once untimed, both to have one to draw and to find a bad WAD early. Such a WAD
// gets its message printed and the benchmark goes on with the next map. Parsing the WAD's
// directory is outside both timings.
void Bench(const char* what, const QByteArray& wad, int runs)
{
    QString error;
    const std::optional<WadFile> file = WadFile::fromBytes(wad, &error);
    const std::optional<LevelData> level = file ? ReadLevel(*file, &error) : std::nullopt;
    if (!level) {
        std::printf("  %s: %s\n", what, qPrintable(error));
        return;
    }
    const Spread read = Time(runs, [&] { (void)ReadLevel(*file, &error); });
    const Spread draw = Time(runs, [&] { (void)DrawLevel(*level, PictureSize); });
    Print(qPrintable(QStringLiteral("%1, read").arg(QLatin1String(what))), level->lines, read);
    Print(qPrintable(QStringLiteral("%1, drawn").arg(QLatin1String(what))), level->lines, draw);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application object, which picks its platform when it is built. A
    // value the user has set is kept; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The child that reads one level file: its peak memory over its base.
    if (args.size() == 3 && args.at(1) == QLatin1String("--read")) {
        // Taken before the level is read, so that the memory of the started program itself can be
        // subtracted from the peak.
        const qint64 base = StatusKb("VmRSS:");
        QString error;
        const std::optional<LevelData> level = ReadLevelFile(args.at(2), &error);
        std::printf("%lld %lld\n", static_cast<long long>(StatusKb("VmHWM:") - base),
                    static_cast<long long>(level ? level->lines : 0));
        return level ? 0 : 1;
    }
    // Text that is not a number converts to 0 and so becomes one run, which keeps Time from
    // getting none.
    const int runs = args.size() > 1 ? qMax(1, args.at(1).toInt()) : 7;
    const qint64 most = args.size() > 2 ? args.at(2).toLongLong() : 1 << 30;

    std::printf("Level pictures of %dx%d, median of %d (least-most):\n", PictureSize.width(),
                PictureSize.height(), runs);
    QString error;
    const std::optional<WadFile> iwad =
        WadFile::fromFile(QStringLiteral("/usr/share/games/doom/freedoom2.wad"), &error);
    if (iwad)
        Bench("freedoom2 MAP12", LevelWadOf(*iwad, QStringLiteral("MAP12")), runs);
    // By 2 n (n + 1) these have 20200 and 40044 lines.
    for (const int n : {100, 141})
        if (2 * n * (n + 1) <= most)
            Bench(qPrintable(QStringLiteral("Doom grid %1x%1").arg(n)), DoomGrid(n), runs);
    // Gives 2 * 707 * 708 = 1001112 lines, too many vertexes for the 16-bit indexes of the Doom
    // layout.
    const int n = 707;
    if (2 * n * (n + 1) <= most) {
        const QByteArray wad = UdmfGrid(n);
        Bench("UDMF grid 707x707", wad, qMin(runs, 3));
        // The peak is measured in a fresh process because VmHWM covers a process's whole life:
        // here it would include the grid's text and the timed runs.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("UDMF.WAD"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(wad) == wad.size()) {
            // Closing flushes the buffered bytes, so the child finds the whole file.
            file.close();
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), path});
            // No time limit, as the default of 30 seconds could end the wait before the read is
            // done.
            child.waitForFinished(-1);
            // The child prints the kilobytes, then the lines. Missing words count as 0, and 0
            // lines print 0.0 instead of dividing by zero; 100000 kB would print as 102 bytes a
            // linedef.
            const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
            const qint64 kb = words.value(0).toLongLong();
            const qint64 lines = words.value(1).toLongLong();
            std::printf("  UDMF read of %lld bytes: peak %lld kB over the base, %.0f bytes a "
                        "linedef\n",
                        static_cast<long long>(wad.size()), static_cast<long long>(kb),
                        lines ? kb * 1024.0 / lines : 0.0);
        }
    }
    return 0;
}
