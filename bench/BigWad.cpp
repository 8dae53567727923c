// Writes a big WAD of the shape of an IWAD, for the memory benchmark of
// zarvon: levels, lumps, sounds, musics, TEXTURE1 with PNAMES, graphics,
// sprites, patches and flats, in the IWADs' order, until the file holds
// about the size asked for. Not a test: bench/zarvon-bench.sh runs it.
//
//   bench_big_wad OUT.WAD [MEGABYTES] [SOURCE.WAD]
//
// With SOURCE.WAD (an IWAD), its own lumps fill the file: its palette, its
// maps, and its sounds, musics, pictures, sprites, patches and flats over
// and over under new names; else the data is generated.

#include "wad/ByteOrder.h"
#include "wad/Picture.h"
#include "wad/Sound.h"
#include "wad/TextureLump.h"
#include "wad/WadFile.h"
#include "wad/WadLayout.h"

#include <array>

#include <cstdio>
#include <QCoreApplication>
#include <QStringList>

using namespace winzarv;

namespace {

QByteArray Playpal()
{
    QByteArray playpal;
    for (int i = 0; i < 256; ++i) {
        playpal.append(static_cast<char>(i));
        playpal.append(static_cast<char>((i * 5) & 0xFF));
        playpal.append(static_cast<char>((i * 11) & 0xFF));
    }
    return playpal.repeated(14);
}

QByteArray Bytes(int count, int seed)
{
    QByteArray bytes(count, Qt::Uninitialized);
    uint32_t state = 2166136261u ^ static_cast<uint32_t>(seed);
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(state >> 24);
    }
    return bytes;
}

QByteArray Picture(int width, int height, int seed)
{
    DoomPicture picture;
    picture.width = width;
    picture.height = height;
    picture.leftOffset = width / 2;
    picture.topOffset = height - 4;
    picture.pixels = Bytes(width * height, seed);
    picture.opaque = QByteArray(width * height, '\1');
    // A transparent hole, as sprites have.
    for (int y = height / 3; y < height / 2; ++y)
        for (int x = width / 3; x < width / 2; ++x)
            picture.opaque[y * width + x] = '\0';
    return EncodePicture(picture);
}

QString Name(const char* prefix, int n)
{
    return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n, 8 - int(qstrlen(prefix)), 36,
                                                                   QLatin1Char('0')).toUpper();
}

// The source's entries of each kind, to take in turn.
class RealLumps
{
public:
    explicit RealLumps(const QString& path)
    {
        if (path.isEmpty())
            return;
        QString error;
        std::optional<WadFile> wad = WadFile::fromFile(path, &error);
        if (!wad) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return;
        }
        const WadLayout layout = ClassifyWad(*wad);
        for (int i = 0; i < wad->count(); ++i) {
            if (wad->entry(i).size == 0)
                continue;
            if (wad->entry(i).name.compare(QLatin1String("PLAYPAL"), Qt::CaseInsensitive) == 0)
                playpal_ = wad->data(i);
            else if (layout.kinds[i] == EntryKind::MapMarker)
                maps_.append(i);
            else
                byKind_[int(layout.kinds[i])].append(wad->data(i));
        }
        for (int marker : maps_) {
            QList<QPair<QString, QByteArray>> map;
            for (int i = marker + 1; i < wad->count() && layout.mapOf[i] == marker; ++i)
                map.append({wad->entry(i).name, wad->data(i)});
            levels_.append(map);
        }
    }

    bool has(EntryKind kind) const { return !byKind_[int(kind)].isEmpty(); }
    // The n-th entry of that kind, the first again after the last.
    const QByteArray& take(EntryKind kind, int n) const
    {
        const QList<QByteArray>& all = byKind_[int(kind)];
        return all.at(n % all.size());
    }
    const QByteArray& playpal() const { return playpal_; }
    const QList<QList<QPair<QString, QByteArray>>>& levels() const { return levels_; }

private:
    std::array<QList<QByteArray>, 16> byKind_;
    QByteArray playpal_;
    QList<int> maps_;
    QList<QList<QPair<QString, QByteArray>>> levels_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_big_wad OUT.WAD [MEGABYTES]\n");
        return 2;
    }
    const qint64 target = (args.size() > 2 ? args.at(2).toLongLong() : 200) * 1024 * 1024;
    const RealLumps real(args.size() > 3 ? args.at(3) : QString());
    // A real entry of the kind, else the generated one.
    const auto pick = [&real](EntryKind kind, int n, const auto& generated) {
        return real.has(kind) ? real.take(kind, n) : generated();
    };
    // The share of each kind of entry in the file, roughly as in an IWAD.
    const qint64 levels = target / 10, lumps = target / 10, sounds = target / 5,
                 musics = target / 20, graphics = target / 10, sprites = target / 5,
                 patches = target / 8;
    WadWriter writer(WadType::Iwad);
    QString error;
    if (!writer.open(args.at(1), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    qint64 written = 0;
    auto add = [&](const QString& name, const QByteArray& data) {
        writer.add(name, data);
        written += data.size();
    };
    int n = 0;
    // Maps of sound records: every sidedef names a texture of TEXTURE1 and
    // every sector a flat of the WAD, so that -check has a map's real work
    // and little to report.
    const int lumpBytes = int(qMin<qint64>(levels / 32 / 10, 512 * 1024));
    QByteArray sidedef(4, '\0');
    sidedef += EncodeWadName(QStringLiteral("-")) + EncodeWadName(QStringLiteral("-")) +
               EncodeWadName(Name("TEX", 1)) + QByteArray(2, '\0');
    QByteArray sector(4, '\0');
    sector += EncodeWadName(Name("FLAT", 0)) + EncodeWadName(Name("FLAT", 1)) +
              QByteArray(6, '\0');
    for (int map = 1; written < levels && map <= 32; ++map) {
        writer.addMarker(QStringLiteral("MAP%1").arg(map, 2, 10, QLatin1Char('0')));
        if (!real.levels().isEmpty()) {
            for (const auto& [name, data] : real.levels().at((map - 1) % real.levels().size()))
                add(name, data);
            continue;
        }
        for (const QString& lump : MapLumpNames().mid(0, 10)) {
            if (lump == QLatin1String("SIDEDEFS"))
                add(lump, sidedef.repeated(lumpBytes / sidedef.size()));
            else if (lump == QLatin1String("SECTORS"))
                add(lump, sector.repeated(lumpBytes / sector.size()));
            else
                add(lump, QByteArray(lumpBytes / 140 * 140, '\0'));
        }
    }
    add(QStringLiteral("PLAYPAL"), real.playpal().isEmpty() ? Playpal() : real.playpal());
    add(QStringLiteral("COLORMAP"), Bytes(34 * 256, ++n));
    for (int i = 0; written < levels + lumps; ++i)
        add(Name("LUMP", i), pick(EntryKind::Lump, i, [&] { return Bytes(64 * 1024, ++n); }));
    QStringList pnames;
    for (int i = 0; i < 2000; ++i)
        pnames << Name("WALL", i);
    QList<TextureLumpEntry> textures;
    for (int i = 0; i < 1000; ++i)
        textures.append({Name("TEX", i), 0, 128, 128, {{0, 0, 2 * i}, {64, 0, 2 * i + 1}}});
    add(QStringLiteral("TEXTURE1"), EncodeTextureLump(textures));
    add(QStringLiteral("PNAMES"), EncodePatchNames(pnames));
    const qint64 soundsEnd = written + sounds;
    for (int i = 0; written < soundsEnd; ++i)
        add(Name("DS", i), pick(EntryKind::Sound, i, [&] {
                return EncodeDmxSound(DmxSound(11025, Bytes(16000 + (i % 7) * 1000, ++n)));
            }));
    const qint64 musicsEnd = written + musics;
    for (int i = 0; written < musicsEnd; ++i) {
        if (real.has(EntryKind::Music)) {
            add(Name("D_", i), real.take(EntryKind::Music, i));
            continue;
        }
        QByteArray mus("MUS\x1a", 4);
        const QByteArray score = Bytes(60000, ++n);
        AppendU16(mus, static_cast<unsigned>(score.size()));
        AppendU16(mus, 16);
        AppendU16(mus, 1);
        AppendU16(mus, 0);
        AppendU16(mus, 0);
        AppendU16(mus, 0);
        add(Name("D_", i), mus + score);
    }
    const qint64 graphicsEnd = written + graphics;
    for (int i = 0; written < graphicsEnd; ++i)
        add(Name("GFX", i), pick(EntryKind::Graphic, i, [&] { return Picture(320, 200, ++n); }));
    writer.addMarker(QStringLiteral("S_START"));
    const qint64 spritesEnd = written + sprites;
    for (int i = 0; written < spritesEnd; ++i)
        add(QStringLiteral("%1A%2").arg(Name("S", i).right(4)).arg(i % 8 + 1),
            pick(EntryKind::Sprite, i, [&] { return Picture(48 + i % 32, 64 + i % 24, ++n); }));
    writer.addMarker(QStringLiteral("S_END"));
    writer.addMarker(QStringLiteral("P_START"));
    const qint64 patchesEnd = written + patches;
    // Every patch TEXTURE1 names, however big the patches are.
    for (int i = 0; written < patchesEnd || i < pnames.size(); ++i)
        add(i < pnames.size() ? pnames.at(i) : Name("PATCH", i),
            pick(EntryKind::Patch, i, [&] { return Picture(64, 128, ++n); }));
    writer.addMarker(QStringLiteral("P_END"));
    writer.addMarker(QStringLiteral("F_START"));
    for (int i = 0; written < target; ++i)
        add(Name("FLAT", i), pick(EntryKind::Flat, i, [&] { return Bytes(4096, ++n); }));
    writer.addMarker(QStringLiteral("F_END"));
    if (!writer.commit(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s: %d entries, %lld MB\n", qPrintable(args.at(1)), writer.count(),
                written / (1024 * 1024));
    return 0;
}
