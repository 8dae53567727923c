// The outside level editor of the modder's afternoon: started by the levels
// editor's "Custom Editor" on a level WAD, it moves the level's first thing
// 64 units east and saves the WAD, as a person would in a real editor.
//
// move-thing WAD

#include "wad/WadFile.h"

#include <cstdio>
#include <QCoreApplication>

using namespace winzarv;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: move-thing WAD\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QString error;
    const std::optional<WadFile> wad = WadFile::fromFile(path, &error);
    if (!wad) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    WadWriter writer(WadType::Pwad);
    for (int i = 0; i < wad->count(); ++i) {
        QByteArray data = wad->data(i);
        // THINGS: 10 bytes a thing, x first (int16, little-endian).
        if (wad->entry(i).name == QLatin1String("THINGS") && data.size() >= 10) {
            const int x = qint16(quint8(data[0]) | quint8(data[1]) << 8) + 64;
            data[0] = char(x & 0xFF);
            data[1] = char((x >> 8) & 0xFF);
        }
        writer.add(wad->entry(i).name, data);
    }
    if (!writer.writeFile(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
