// Writes the seed inputs of fuzz/corpus/<target>/ from entries of a Freedoom
// IWAD: fuzz_make_seeds IWAD CORPUS-DIR. Seeds stay small (a few kilobytes):
// the fuzzer grows them, a seed only has to reach each reader's main paths.

#include "music/MusFormat.h"
#include "music/MusicConversion.h"
#include "wad/Palette.h"
#include "wad/Picture.h"
#include "wad/PictureFile.h"
#include "wad/Sound.h"
#include "wad/SoundFile.h"
#include "wad/TextureLump.h"
#include "wad/WadFile.h"

#include <cstdio>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace winzarv;

namespace {

// Never returning is what lets the callers use an optional's value straight after their test.
// Seeds written before the failure stay on disk.
[[noreturn]] void Die(const QString& why)
{
    std::fprintf(stderr, "fuzz_make_seeds: %s\n", qPrintable(why));
    std::exit(1);
}

// Maps a target and a seed name to a file under the corpus root, with one subdirectory for each
// target.
class Seeds
{
public:
    explicit Seeds(QString root) : root_(std::move(root)) {}

    // Makes the target's directory as well, because the picture and sound writers get this path
    // and open the file themselves. A directory that cannot be made shows up later as a file that
    // cannot be written.
    QString path(const QString& target, const QString& name) const
    {
        QDir().mkpath(root_ + QLatin1Char('/') + target);
        return root_ + QLatin1Char('/') + target + QLatin1Char('/') + name;
    }
    void write(const QString& target, const QString& name, const QByteArray& bytes) const
    {
        // An older seed of the same name is overwritten. A short write ends the program too, so
        // that no cut seed passes for a whole one.
        QFile file(path(target, name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            Die(QStringLiteral("cannot write %1").arg(file.fileName()));
    }

private:
    QString root_;
};

// Each entry asked for is required: a missing one ends the program with its name.
QByteArray Entry(const WadFile& wad, const char* name)
{
    const std::optional<QByteArray> data = wad.find(QString::fromLatin1(name));
    if (!data)
        Die(QStringLiteral("the IWAD has no %1").arg(QString::fromLatin1(name)));
    return *data;
}

// A picture taller than 254 rows with a gap, so that its posts need the
// tall-patch convention.
DoomPicture TallPicture()
{
    DoomPicture picture;
    picture.width = 2;
    picture.height = 300;
    // Both planes hold 2 * 300 bytes, row by row, so pixel (x, y) is at y * 2 + x. All rows start
    // out transparent.
    picture.pixels = QByteArray(600, '\0');
    picture.opaque = QByteArray(600, '\0');
    for (int y = 0; y < picture.height; ++y) {
        // Column 0 gets runs of two opaque rows with one clear row between them: 22 and 23, 25 and
        // 26, up to 277 and 278. That makes many short posts, some of them starting below row 254.
        if (y > 20 && y < 280 && y % 3 != 0) {
            picture.pixels[y * 2] = static_cast<char>(y & 0xFF);
            picture.opaque[y * 2] = 1;
        }
    }
    // The bottom pixel of column 1, the last byte of the plane (599), is that column's only opaque
    // one, so its single post starts at row 299 after a long gap.
    picture.opaque[2 * 299 + 1] = 1;
    return picture;
}

// A few bars of every MUS event kind, on a melodic and the percussion channel.
MusScore SmallScore()
{
    MusScore score;
    auto add = [&](quint32 time, MusEventKind kind, int channel, int a, int b) {
        // The casts are needed because brace initialisation refuses to narrow an int to a byte.
        // Times count from the start of the score, not from the event before, so events are added
        // in rising order.
        score.events.append(MusEvent{time, kind, quint8(channel), quint8(a), quint8(b)});
    };
    add(0, MusEventKind::Controller, 0, 0, 30);
    add(0, MusEventKind::Controller, 0, 3, 100);
    add(0, MusEventKind::PlayNote, 0, 60, 100);
    add(0, MusEventKind::PlayNote, 15, 36, 90);
    add(35, MusEventKind::PitchBend, 0, 160, 0);
    add(70, MusEventKind::ReleaseNote, 0, 60, 0);
    add(70, MusEventKind::ReleaseNote, 15, 36, 0);
    add(70, MusEventKind::PlayNote, 1, 64, 0);
    add(140, MusEventKind::SystemEvent, 1, 11, 0);
    add(140, MusEventKind::MeasureEnd, 0, 0, 0);
    add(300, MusEventKind::ReleaseNote, 1, 64, 0);
    // The score ends with its last event, when the last sounding note has been released.
    score.endTime = 300;
    return score;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        Die(QStringLiteral("usage: fuzz_make_seeds IWAD CORPUS-DIR"));
    QString error;
    const std::optional<WadFile> iwad = WadFile::fromFile(QString::fromLocal8Bit(argv[1]), &error);
    if (!iwad)
        Die(error);
    const Seeds seeds(QString::fromLocal8Bit(argv[2]));

    // These entries are fetched before the first seed is written, so an IWAD lacking one of them
    // leaves the corpus as it was.
    const QByteArray keys = Entry(*iwad, "STKEYS0");
    const QByteArray digit = Entry(*iwad, "STTNUM0");
    const QByteArray flat = Entry(*iwad, "FLOOR0_1");
    const QByteArray sound = Entry(*iwad, "DSITEMUP");
    const QByteArray speaker = Entry(*iwad, "DPITEMUP");
    const QByteArray midi = Entry(*iwad, "D_DM2TTL");

    seeds.write("picture", "stkeys0.lmp", keys);
    seeds.write("picture", "sttnum0.lmp", digit);
    seeds.write("picture", "tall.lmp", EncodePicture(TallPicture()));
    seeds.write("flat", "floor0_1.lmp", flat);
    // Three more rows of 64 bytes after the 64 x 64 flat, 4096 + 192 = 4288 bytes, make a flat
    // that is not square.
    seeds.write("flat", "tall.lmp", flat + flat.left(64 * 3));
    seeds.write("sound", "dsitemup.lmp", sound);
    seeds.write("sound", "dpitemup.lmp", speaker);

    // PNAMES and TEXTURE1 cut to their first few names and textures.
    const std::optional<QStringList> names = DecodePatchNames(Entry(*iwad, "PNAMES"), &error);
    std::optional<QList<TextureLumpEntry>> textures =
        DecodeTextureLump(Entry(*iwad, "TEXTURE1"), -1, &error);
    if (!names || !textures)
        Die(error);
    const QStringList someNames = names->mid(0, 6);
    QList<TextureLumpEntry> someTextures = textures->mid(0, 3);
    // The textures still number their patches by the full PNAMES. The remainder brings each number
    // into the shortened list: with six names, patch 7 becomes 1.
    for (TextureLumpEntry& texture : someTextures)
        for (TexturePatch& patch : texture.patches)
            patch.patch %= someNames.size();
    seeds.write("texturelump", "pnames.lmp", EncodePatchNames(someNames));
    seeds.write("texturelump", "texture1.lmp", EncodeTextureLump(someTextures));

    // The converted piece serves twice, as a seed of the MUS reader here and, cut short, as the
    // music of the small PWAD below.
    const MusicConversion mus = MidiToMus(midi);
    if (!mus.ok())
        Die(mus.error);
    seeds.write("midi", "d_dm2ttl.mid", midi);
    seeds.write("mus", "d_dm2ttl.mus", mus.data);
    // The made-up score goes the other way round, from MUS to MIDI, so both readers get a real
    // piece and one with known events.
    QByteArray small;
    if (!WriteMus(SmallScore(), &small, &error))
        Die(error);
    seeds.write("mus", "small.mus", small);
    const MusicConversion smallMidi = MusToMidi(small);
    if (!smallMidi.ok())
        Die(smallMidi.error);
    seeds.write("midi", "small.mid", smallMidi.data);

    const std::optional<Palette> palette = Palette::fromPlaypal(Entry(*iwad, "PLAYPAL"), &error);
    if (!palette)
        Die(error);
    const std::optional<DoomPicture> picture = DecodePicture(keys, &error);
    if (!picture)
        Die(error);
    // Transparent pixels become cyan, the same colour the picture file entry uses as transparent
    // when it reads a seed back.
    const QImage image = PictureToImage(*picture, *palette, qRgb(0, 255, 255));
    // The file writers take a path and not bytes, hence path() here in place of write().
    for (PictureFormat format : {PictureFormat::Bmp, PictureFormat::Gif, PictureFormat::Ppm})
        if (!WritePictureFile(seeds.path("picturefile", QStringLiteral("stkeys0") +
                                                            PictureExtension(format).toLower()),
                              image, format, &error))
            Die(error);

    std::optional<DmxSound> dmx = DecodeDmxSound(sound, &error);
    if (!dmx)
        Die(error);
    // Cut after decoding, so the samples are fewer but each file written from them is whole and
    // consistent. A shorter sound is left as it is.
    dmx->samples.truncate(400);
    for (SoundFormat format : {SoundFormat::Wav, SoundFormat::Au, SoundFormat::Voc})
        if (!WriteSoundFile(seeds.path("soundfile", QStringLiteral("dsitemup") +
                                                        SoundExtension(format).toLower()),
                            *dmx, format, &error))
            Die(error);

    // A small PWAD of every kind of entry the layout tells apart.
    WadWriter wad(WadType::Pwad);
    wad.addMarker(QStringLiteral("MAP01"));
    // The map's entries carry their real names and order but only 20 filler bytes each, so this
    // map is of use for telling entries apart and not for its contents.
    for (const char* lump : {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS", "SSECTORS",
                             "NODES", "SECTORS", "REJECT", "BLOCKMAP"})
        wad.add(QString::fromLatin1(lump), QByteArray(20, '\1'));
    wad.addMarker(QStringLiteral("S_START"));
    wad.add(QStringLiteral("TROOA1"), digit);
    wad.addRepeat(QStringLiteral("TROOA2A8"));
    wad.addMarker(QStringLiteral("S_END"));
    wad.addMarker(QStringLiteral("P_START"));
    // The same bytes as STKEYS0 further down: between the P_ markers they stand as a patch,
    // outside them as an ordinary picture.
    wad.add(QStringLiteral("WALL00_1"), keys);
    wad.addMarker(QStringLiteral("P_END"));
    wad.addMarker(QStringLiteral("F_START"));
    wad.add(QStringLiteral("FLOOR0_1"), flat);
    wad.addMarker(QStringLiteral("F_END"));
    wad.add(QStringLiteral("PNAMES"), EncodePatchNames(someNames));
    wad.add(QStringLiteral("TEXTURE1"), EncodeTextureLump(someTextures));
    // A sound longer than 600 bytes ends here before the sample count in its header is reached, so
    // readers also meet an entry that is too short.
    wad.add(QStringLiteral("DSITEMUP"), sound.left(600));
    wad.add(QStringLiteral("DPITEMUP"), speaker);
    wad.add(QStringLiteral("D_RUNNIN"), mus.data.left(200));
    wad.add(QStringLiteral("STKEYS0"), keys);
    // The name is that of a picture, but the contents are plain text.
    wad.add(QStringLiteral("CREDIT"), QByteArray("plain lump"));
    // Each target has its own corpus directory, so the same WAD is written once for each of the
    // three that take one.
    seeds.write("wad", "small.wad", wad.toBytes());
    seeds.write("wadcheck", "small.wad", wad.toBytes());
    seeds.write("extractbuild", "small.wad", wad.toBytes());

    // A PWAD whose one texture uses its own patch, so that it builds again
    // without the main WAD's patches.
    TextureLumpEntry texture;
    texture.name = QStringLiteral("OWNWALL");
    texture.width = 64;
    texture.height = 16;
    // Both use patch 0, the only name in the PNAMES below. The second starts 3 pixels left of the
    // texture's edge and 8 rows down, so it is clipped and overlaps the first.
    texture.patches = {TexturePatch{0, 0, 0}, TexturePatch{-3, 8, 0}};
    WadWriter own(WadType::Pwad);
    own.add(QStringLiteral("TEXTURE1"), EncodeTextureLump({texture}));
    // The name has to match the entry between the P_ markers below, as that is how the texture
    // finds its patch.
    own.add(QStringLiteral("PNAMES"), EncodePatchNames({QStringLiteral("WALL00_1")}));
    own.add(QStringLiteral("DSITEMUP"), sound.left(300));
    own.add(QStringLiteral("TITLEPIC"), digit);
    own.addMarker(QStringLiteral("P_START"));
    own.add(QStringLiteral("WALL00_1"), keys);
    own.addMarker(QStringLiteral("P_END"));
    seeds.write("extractbuild", "ownpatch.wad", own.toBytes());

    // MAP01 cut to its first lines, things and sectors (its vertexes whole),
    // in the Doom layout and, with a BEHAVIOR entry, as if in the Hexen one;
    // and a small UDMF text map.
    const int map = iwad->indexOf(QStringLiteral("MAP01"));
    if (map < 0)
        Die(QStringLiteral("no MAP01"));
    auto mapEntry = [&](const char* name) {
        // The search starts at the MAP01 marker because the maps share their entry names; from the
        // start of the WAD it could hit another entry of that name.
        return iwad->data(iwad->indexOf(QLatin1String(name), map));
    };
    WadWriter doomMap(WadType::Pwad);
    doomMap.addMarker(QStringLiteral("MAP01"));
    // The cuts fall on whole records: 20 things of 10 bytes, 40 linedefs of 14 and 5 sectors of
    // 26. The vertexes stay whole since the kept lines may refer to any of them.
    doomMap.add(QStringLiteral("THINGS"), mapEntry("THINGS").left(10 * 20));
    doomMap.add(QStringLiteral("LINEDEFS"), mapEntry("LINEDEFS").left(14 * 40));
    doomMap.add(QStringLiteral("VERTEXES"), mapEntry("VERTEXES"));
    doomMap.add(QStringLiteral("SECTORS"), mapEntry("SECTORS").left(26 * 5));
    seeds.write("level", "map01.wad", doomMap.toBytes());
    WadWriter hexenMap(WadType::Pwad);
    hexenMap.addMarker(QStringLiteral("MAP01"));
    // The same 200 and 560 bytes as in the Doom map, now counted as 10 things of 20 bytes and 35
    // linedefs of 16. The values are therefore jumbled, but the record sizes come out even.
    hexenMap.add(QStringLiteral("THINGS"), mapEntry("THINGS").left(20 * 10));
    hexenMap.add(QStringLiteral("LINEDEFS"), mapEntry("LINEDEFS").left(16 * 35));
    hexenMap.add(QStringLiteral("VERTEXES"), mapEntry("VERTEXES"));
    hexenMap.add(QStringLiteral("SECTORS"), mapEntry("SECTORS").left(26 * 5));
    // The length is given because the text ends in a zero byte that belongs to the data.
    hexenMap.add(QStringLiteral("BEHAVIOR"), QByteArray("ACS\0", 4));
    seeds.write("level", "hexen.wad", hexenMap.toBytes());
    // Bare text, not a WAD like the two seeds before it. It holds a fraction, negative numbers,
    // both comment styles and a closing brace inside a quoted string, which must not end the
    // block.
    seeds.write("level", "textmap.txt",
                "namespace = \"doom\";\n"
                "vertex { x = 0; y = 0; }\nvertex { x = 64.5; y = 0; }\n"
                "vertex { x = 0; y = -32; }\n"
                "linedef { v1 = 0; v2 = 1; sidefront = 0; }\n"
                "linedef { v1 = 1; v2 = 2; sidefront = 0; sideback = 1; } // two-sided\n"
                "/* a comment */ sector { heightceiling = 128; }\n"
                "thing { x = 16; y = -8; type = 1; comment = \"a } here\"; }\n");
    return 0;
}
