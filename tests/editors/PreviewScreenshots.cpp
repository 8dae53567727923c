// Saves pictures of the offset preview and the level view on freedoom2 (not
// a test): preview_screenshots FREEDOOM2.WAD OUTDIR
// Writes sprite-offsets.png (TROOA1 at 4x with its crosshair) and
// level-picture.png (MAP01).

#include "shared/ui/LevelView.h"
#include "shared/ui/OffsetPreview.h"
#include "wad/Palette.h"
#include "wad/PictureFile.h"
#include "wad/WadFile.h"

#include <cstdio>
#include <QApplication>
#include <QDir>

using namespace winzarv;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: preview_screenshots FREEDOOM2.WAD OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QString error;
    const std::optional<WadFile> wad = WadFile::fromFile(QString::fromLocal8Bit(argv[1]), &error);
    const std::optional<Palette> palette =
        wad ? Palette::fromPlaypal(wad->find(QStringLiteral("PLAYPAL")).value_or(QByteArray()),
                                   &error)
            : std::nullopt;
    const std::optional<DoomPicture> sprite =
        palette ? DecodePicture(wad->find(QStringLiteral("TROOA1")).value_or(QByteArray()), &error)
                : std::nullopt;
    if (!sprite) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    constexpr QRgb Cyan = 0xFF00FFFF;
    OffsetPreview preview;
    preview.setPicture(PictureToImage(*sprite, *palette, Cyan), Cyan);
    preview.setOffsets(QPoint(sprite->leftOffset, sprite->topOffset));
    preview.setZoom(4);
    preview.resize(preview.canvas()->width() + 24, preview.canvas()->height() + 56);
    preview.show();
    QApplication::processEvents();
    preview.grab().save(out.filePath(QStringLiteral("sprite-offsets.png")));

    // MAP01 as a level WAD of its own, as the levels editor's files are.
    WadWriter level;
    const int map = wad->indexOf(QStringLiteral("MAP01"));
    level.addMarker(QStringLiteral("MAP01"));
    for (int i = map + 1; i <= map + 10 && i < wad->count(); ++i)
        level.add(wad->entry(i).name, wad->data(i));
    LevelView view;
    view.resize(480, 400);
    view.showLevel(*ReadLevel(*WadFile::fromBytes(level.toBytes(), &error), &error));
    view.show();
    // The picture is drawn on the pool.
    while (view.busy())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    view.grab().save(out.filePath(QStringLiteral("level-picture.png")));
    return 0;
}
