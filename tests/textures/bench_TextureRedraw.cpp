// Times the full redraw of the composed texture in the real window,
// offscreen: a 256 x 128 texture of 8 patches, and the largest texture of
// freedoom2.wad. The time reported is drawing work; the pauses in which the
// redraw lets pending events run are left out. Goal: under 5 ms a redraw.

#include "editors/texture/TextureDrawing.h"
#include "FreedoomReference.h"
#include "shared/textures/TextureSet.h"
#include "TextureFixture.h"

#include <algorithm>
#include <cstdio>
#include <QElapsedTimer>
#include <QPushButton>

using namespace winzarv;
using namespace winzarv::testing;

namespace {

// Times repeated redraws of one open texture and prints a line for each case. Each case writes a
// definition file and patch files into a temporary data directory, opens the composer on it, opens
// the first texture and hands the window to TimeRedraws, whose result goes to Print. The synthetic
// case needs no outside data; the freedoom cases run only when the WAD exists. A SLOW verdict is
// only printed: the exit status stays 0.
constexpr int Rounds = 200;

struct Times
{
    double medianMs = 0;
    double minMs = 0;
    double wallMs = 0; // with the pauses for events
};

// Needs a texture open in the window. The drawing time is read straight after each redraw, because
// it holds the last one only.
Times TimeRedraws(EdtTextu& window)
{
    ComposedTexture* texture = window.composed();
    QList<qint64> drawing;
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < Rounds; ++i) {
        texture->RedrawTexture();
        drawing.append(texture->LastRedrawDrawingNs());
    }
    // A mean, unlike the median and minimum: 1.2e9 ns over 200 rounds gives 1200 ms, so 6 ms a
    // redraw.
    const double wallMs = wall.nsecsElapsed() / 1e6 / Rounds;
    std::sort(drawing.begin(), drawing.end());
    // The list must be sorted by here. With 200 rounds the median is element 100, the upper of the
    // two middle values.
    return {drawing.at(drawing.size() / 2) / 1e6, drawing.first() / 1e6, wallMs};
}

void Print(const char* what, const Times& t)
{
    // The verdict goes by the median, so a few rounds slowed by other work do not change it;
    // exactly 5 ms counts as SLOW.
    std::printf("%-52s median %7.3f ms  min %7.3f ms  (with event pauses %7.3f ms)  %s\n", what,
                t.medianMs, t.minMs, t.wallMs, t.medianMs < 5.0 ? "ok" : "SLOW");
}

void OpenFirstNewTexture(EdtTextu& window)
{
    DoubleClickRow(Child<QListWidget>(&window, "TexuNew"), 0);
}

// The directive file and TEXTURE1.TXT of a composer on one definition file.
bool WriteFiles(const DataDir& dir, const QByteArray& definitions)
{
    const QString file = dir.textures() + "/TEXTURE1.TXT";
    for (const auto& [path, bytes] :
         {std::pair{dir.wadinfo(), QByteArray("[TEXTURE1]\r\nTEXTURE1.TXT\r\n")},
          std::pair{file, definitions}}) {
        if (!WriteTestFile(path, bytes)) {
            std::printf("cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

void SyntheticTexture()
{
    DataDir dir;
    QByteArray definition = "SYNTH 256 128\r\n";
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("P%1").arg(i);
        // 64 x 64 patches with a cyan hole, overlapping their neighbours.
        WriteBitmap(dir.patches() + "/" + name + ".bmp", 64, 64, [i](int x, int y) {
            // The hole is a disc around (32, 32) of radius about 14, since 14 * 14 = 196 is under
            // 200. The colour factors stay in a byte: 63 * 4 = 252 and 7 * 30 = 210.
            return (x - 32) * (x - 32) + (y - 32) * (y - 32) < 200 ? TransparentCyan
                                                                   : qRgb(i * 30, x * 4, y * 4);
        });
        // Steps of 28 make 64 wide patches overlap, and y alternates between -8 and 56. Patch 0
        // loses its top 8 rows; patch 7 starts at x 196 and would end at 260, so 4 columns are
        // clipped at the right edge.
        definition +=
            QStringLiteral("* %1 %2 %3\r\n").arg(name).arg(i * 28).arg((i % 2) * 64 - 8).toLatin1();
    }
    if (!WriteFiles(dir, definition))
        return;
    TestServices services(dir.root.path());
    auto window = OpenComposer(services, dir);
    OpenFirstNewTexture(*window);
    Print("256 x 128, 8 patches of 64 x 64", TimeRedraws(*window));
    // Queued for the closing question, should one come when the window goes: Cancel drops the
    // edits.
    services.messages.queueAnswer(MessageAnswer::Cancel);
}

// Both pointers are dereferenced unchecked and must not be null. Each patch number of the texture
// must have an entry in patchNames; the caller passes only textures that allPatchesKnown accepts.
void FreedoomTexture(const FreedoomTextures* wad, const TextureLumpEntry* largest)
{

    DataDir dir;
    if (!wad->writePatchFiles(dir.oldpatch(), TransparentCyan)) {
        std::printf("cannot write the patch files\n");
        return;
    }
    TextureSet set;
    SetTexture texture;
    texture.name = largest->name;
    texture.width = largest->width;
    texture.height = largest->height;
    // The WAD's texture refers to patches by number, the definition file by name.
    for (const TexturePatch& p : largest->patches)
        texture.patches.append({wad->patchNames.at(p.patch), p.x, p.y, {}, {}});
    set.textures.append(texture);
    if (!WriteFiles(dir, set.format()))
        return;

    TestServices services(dir.root.path());
    auto window = OpenComposer(services, dir);
    OpenFirstNewTexture(*window);
    const QByteArray what = QStringLiteral("freedoom2 %1, %2 x %3, %4 patches (shown %5 x %6)")
                                .arg(largest->name)
                                .arg(largest->width)
                                .arg(largest->height)
                                .arg(largest->patches.size())
                                .arg(window->composed()->TextureWidth())
                                .arg(window->composed()->TextureHeight())
                                .toLatin1();
    Print(what.constData(), TimeRedraws(*window));
    services.messages.queueAnswer(MessageAnswer::Cancel);

    // The same patches drawn at the texture's own size, outside the window.
    QList<QImage> bitmaps;
    // Decoded and converted before the timed loop, so that the figure holds filling and drawing
    // only.
    for (const TexturePatch& p : largest->patches)
        bitmaps.append(ToTextureImage(PictureToImage(
            wad->pictures.value(wad->patchNames.at(p.patch)), wad->palette, TransparentCyan)));
    QImage full(largest->width, largest->height, QImage::Format_RGB32);
    QList<qint64> drawing;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        full.fill(TransparentCyan);
        // In the texture's own order, as a later patch covers an earlier one.
        for (int i = 0; i < bitmaps.size(); ++i)
            DrawTransparent(full, bitmaps.at(i), largest->patches.at(i).x, largest->patches.at(i).y,
                            TransparentCyan);
        drawing.append(timer.nsecsElapsed());
    }
    std::sort(drawing.begin(), drawing.end());
    const double median = drawing.at(drawing.size() / 2) / 1e6;
    std::printf("%-52s median %7.3f ms  min %7.3f ms  %s\n",
                "  the same at full size, drawing only", median, drawing.first() / 1e6,
                median < 5.0 ? "ok" : "SLOW");
}

// The largest texture of the WAD by area, and the one of most patches.
void LargestFreedoomTextures(const QString& iwad)
{
    QString error;
    std::optional<FreedoomTextures> wad = FreedoomTextures::load(iwad, &error);
    if (!wad) {
        std::printf("freedoom2.wad: %s\n", qPrintable(error));
        return;
    }
    // Both point into wad->textures, so they hold only while wad lives and its list is unchanged.
    const TextureLumpEntry* largest = nullptr;
    const TextureLumpEntry* most = nullptr;
    for (const TextureLumpEntry& t : wad->textures) {
        if (!wad->allPatchesKnown(t))
            continue;
        // On a tie the first stays: 128 x 256 does not replace 256 x 128, both being 32768 pixels.
        if (!largest || t.width * t.height > largest->width * largest->height)
            largest = &t;
        if (!most || t.patches.size() > most->patches.size())
            most = &t;
    }
    if (largest)
        FreedoomTexture(&*wad, largest);
    // One texture may win on both counts; it is then timed once.
    if (most && most != largest)
        FreedoomTexture(&*wad, most);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, which picks the platform plugin. A
    // platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("Full redraw of the composed texture, %d rounds each\n", Rounds);
    SyntheticTexture();
    const QString iwad = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad");
    if (QFile::exists(iwad))
        LargestFreedoomTextures(iwad);
    else
        std::printf("%s not found: the freedoom texture is skipped\n", qPrintable(iwad));
    return 0;
}
