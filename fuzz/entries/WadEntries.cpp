// Fuzz entries of the WAD library's readers of entry data: the WAD directory,
// pictures, flats, DMX and PC speaker sounds, PNAMES and TEXTUREx.

#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "wad/Palette.h"
#include "wad/Picture.h"
#include "wad/PictureFile.h"
#include "wad/Sound.h"
#include "wad/SoundFile.h"
#include "wad/TextureLump.h"
#include "wad/WadFile.h"
#include "wad/WadLayout.h"

#include <QtGlobal>

namespace winzarv::fuzz {

namespace {

// Pictures larger than this skip the image round trip: it checks the same
// code as a small one and would only slow the fuzzer down.
constexpr qsizetype ImageRoundTripArea = 256 * 256;

// A small WAD whose thousands of records all point at its whole data would
// make hundreds of megabytes of copies; beyond this total of entry data the
// entries are not decoded again here nor written out, only listed.
constexpr qint64 DataVolumeChecked = 4 * 1024 * 1024;

// Adds up the sizes the directory states without fetching any data, so the test against the limit
// costs far less than the copies it prevents. A negative size counts as 0; otherwise a record of
// -5 MB would hide 5 MB of real data from the limit.
qint64 DataVolume(const WadFile& wad)
{
    qint64 total = 0;
    for (const WadEntry& entry : wad.entries())
        total += qMax<qint64>(entry.size, 0);
    return total;
}

void CheckPictureShape(const char* target, const DoomPicture& picture)
{
    // The width is widened before the product, which is then made in qsizetype and not in the type
    // of the fields. It matters for flats, which come here before their height is compared with
    // MaxPictureSide.
    const qsizetype area = qsizetype(picture.width) * picture.height;
    FuzzCheck(picture.pixels.size() == area && picture.opaque.size() == area, target,
              "a picture holds width x height pixels and opacity bytes");
}

// Encoding a decoded picture and decoding it again gives the same picture;
// so does drawing it into an image and reading the image back.
void CheckPictureRoundTrip(const char* target, const DoomPicture& picture)
{
    QString error;
    const QByteArray encoded = EncodePicture(picture);
    const std::optional<DoomPicture> again = DecodePicture(encoded, &error);
    // This check has to stop the run when it fails, since the next one dereferences the result.
    FuzzCheck(again.has_value(), target, "an encoded picture decodes", error);
    FuzzCheck(*again == picture, target, "an encoded picture decodes to the same picture");
    // A picture with an offset beyond twice MaxPictureSide must still survive the round trip
    // above, but is not required to pass the look test.
    if (qAbs(picture.leftOffset) <= 2 * MaxPictureSide &&
        qAbs(picture.topOffset) <= 2 * MaxPictureSide)
        FuzzCheck(LooksLikePicture(encoded), target, "an encoded picture looks like a picture");

    // A 320 x 200 picture has 64000 pixels and goes on to the image test; one of 257 x 256 has
    // 65792, just over the limit of 65536, and stops here.
    if (qsizetype(picture.width) * picture.height > ImageRoundTripArea)
        return;
    const Palette palette = Palette::greyRamp();
    // Holes are told from pixels by this colour when the image is read back. Cyan has no red but
    // full green and blue, so no shade of grey from the palette can be mistaken for a hole.
    const QRgb transparent = qRgb(0, 255, 255);
    const QImage image = PictureToImage(picture, palette, transparent);
    // The offsets are handed over from the source picture and not taken from the image, so this
    // comparison tests pixels and opacity and says nothing about how offsets are kept.
    const DoomPicture back =
        ImageToPicture(image, palette, transparent, picture.leftOffset, picture.topOffset);
    FuzzCheck(back == picture, target, "a picture drawn into an image reads back the same");
}

// Every entry of a WAD, decoded as what the layout says it is; nothing here
// may crash, whatever the entry holds.
void DecodeByKind(const WadFile& wad, const WadLayout& layout, int patchCount)
{
    for (int i = 0; i < wad.count(); ++i) {
        const QByteArray data = wad.data(i);
        QString error;
        // FuzzWad has already checked that the layout holds one kind per entry, so the index is in
        // range.
        switch (layout.kinds.at(i)) {
        case EntryKind::Graphic:
        case EntryKind::Sprite:
        case EntryKind::Patch:
            // Results and messages are dropped here and below: for arbitrary bytes a refusal is as
            // good an outcome as a decoded entry.
            DecodePicture(data, &error);
            break;
        case EntryKind::Flat:
            FlatToPicture(data);
            break;
        case EntryKind::Sound:
            DecodeDmxSound(data, &error);
            break;
        case EntryKind::PcSound:
            DecodePcSpeaker(data, &error);
            break;
        case EntryKind::TextureList:
            // The patch count is the number of names FuzzWad read from PNAMES, or -1 when it could
            // read none.
            DecodeTextureLump(data, patchCount, &error);
            break;
        case EntryKind::PatchNames:
            DecodePatchNames(data, &error);
            break;
        case EntryKind::Music:
            DetectMusic(data, &error);
            break;
        default:
            break;
        }
    }
}

// The entries written into a new WAD read back with their names and data.
void CheckWadRoundTrip(const WadFile& wad)
{
    WadWriter writer(wad.type());
    for (int i = 0; i < wad.count(); ++i)
        writer.add(wad.entry(i).name, wad.data(i));
    QString error;
    const std::optional<WadFile> again = WadFile::fromBytes(writer.toBytes(), &error);
    FuzzCheck(again.has_value(), "wad", "a written WAD reads back", error);
    FuzzCheck(again->type() == wad.type(), "wad", "a written WAD keeps its type");
    // The count must match before the loop below, which reads both WADs at the same index.
    FuzzCheck(again->count() == wad.count(), "wad", "a written WAD keeps every entry");
    // Entries are compared by index and not by name, because a WAD may hold the same name many
    // times, as with the THINGS of each map. The writer was fed in the same order, duplicates
    // included.
    for (int i = 0; i < wad.count(); ++i) {
        FuzzCheck(again->entry(i).name == wad.entry(i).name, "wad",
                  "a written WAD keeps the entry names", wad.entry(i).name);
        FuzzCheck(again->data(i) == wad.data(i), "wad", "a written WAD keeps the entry data",
                  wad.entry(i).name);
    }
}

} // namespace

// Goes from cheap checks to costly ones: the directory, the lookups by name, the layout, and then,
// for a moderate volume of data only, decoding and rewriting every entry. The later stages rely on
// the earlier ones, above all on the layout having one kind per entry.
void FuzzWad(const QByteArray& data)
{
    QString error;
    const std::optional<WadFile> wad = WadFile::fromBytes(data, &error);
    if (!wad) {
        FuzzCheck(!error.isEmpty(), "wad", "an unreadable WAD gets a message");
        return;
    }
    for (int i = 0; i < wad->count(); ++i) {
        const WadEntry& entry = wad->entry(i);
        FuzzCheck(entry.name.size() <= 8, "wad", "entry names have at most 8 characters");
        // An entry without data may carry any offset, so it is let off. In a file of 1000 bytes an
        // entry at 900 with 100 bytes ends exactly at the end and passes; with 101 bytes it would
        // not.
        FuzzCheck(entry.size <= 0 || (entry.offset >= WadHeaderSize &&
                                      entry.offset + entry.size <= data.size()),
                  "wad", "a WAD read has every entry inside the file, past the header",
                  entry.name);
        // This runs before the volume limit further down, and each record may cover the whole
        // file, so only the first 64 entries have their data fetched.
        if (i < 64)
            FuzzCheck(wad->data(i).size() == qMax<qint64>(entry.size, 0), "wad",
                      "an entry's data has its size", entry.name);
    }
    // These are the nearest indices outside the range on either side. In an empty WAD the second
    // one is index 0.
    FuzzCheck(wad->data(-1).isEmpty() && wad->data(wad->count()).isEmpty(), "wad",
              "data out of range is empty");
    if (wad->count() > 0) {
        const QString last = wad->entry(wad->count() - 1).name;
        const int at = wad->lastIndexOf(last);
        // Names may repeat, so the first index can be lower than the last but not higher: for A,
        // B, A they are 0 and 2.
        FuzzCheck(at >= 0 && wad->indexOf(last) <= at, "wad", "a name present is found", last);
        // The result is not looked at; the call is made only to see that it gets through.
        wad->find(last);
    }

    const WadLayout layout = ClassifyWad(*wad);
    // Both sizes are checked first, because the loop below and DecodeByKind index these lists by
    // entry number.
    FuzzCheck(layout.kinds.size() == wad->count() && layout.mapOf.size() == wad->count(), "wad",
              "the layout has one kind and one map index per entry");
    for (int i = 0; i < wad->count(); ++i) {
        const int map = layout.mapOf.at(i);
        // A value of -1 marks an entry that belongs to no map; anything from 0 up is used as an
        // index into the kinds just below.
        FuzzCheck(map >= -1 && map < wad->count(), "wad", "map indices lie inside the WAD");
        if (map >= 0)
            FuzzCheck(layout.kinds.at(map) == EntryKind::MapMarker, "wad",
                      "a map entry points at its map marker");
    }
    // Stays -1 when PNAMES is absent or does not decode. FuzzTextureLump passes the same value
    // when it has no names to count.
    int patchCount = -1;
    if (const std::optional<QByteArray> pnames = wad->find(QStringLiteral("PNAMES"))) {
        QString why;
        if (const std::optional<QStringList> names = DecodePatchNames(*pnames, &why))
            patchCount = static_cast<int>(names->size());
    }
    if (DataVolume(*wad) > DataVolumeChecked)
        return;
    DecodeByKind(*wad, layout, patchCount);
    CheckWadRoundTrip(*wad);
}

// The look test and the decoder are held against each other in one direction: what looks like a
// picture must decode, while a decoded picture with huge offsets need not look like one.
void FuzzPicture(const QByteArray& data)
{
    QString error;
    const std::optional<DoomPicture> picture = DecodePicture(data, &error);
    // Asked before the result of decoding is examined, because the answer is needed for input that
    // was refused.
    const bool looks = LooksLikePicture(data);
    if (!picture) {
        FuzzCheck(!error.isEmpty(), "picture", "a picture that does not decode gets a message");
        FuzzCheck(!looks, "picture", "what does not decode does not look like a picture");
        return;
    }
    FuzzCheck(picture->width >= 1 && picture->width <= MaxPictureSide && picture->height >= 1 &&
                  picture->height <= MaxPictureSide,
              "picture", "decoded sizes lie in 1..MaxPictureSide");
    CheckPictureShape("picture", *picture);
    CheckPictureRoundTrip("picture", *picture);
}

void FuzzFlat(const QByteArray& data)
{
    const std::optional<DoomPicture> flat = FlatToPicture(data);
    // Any positive multiple of 64 bytes counts: 4096 bytes give 64 rows and 8192 give 128, while 0
    // or 4097 bytes give no flat.
    const bool whole = !data.isEmpty() && data.size() % FlatSide == 0;
    FuzzCheck(flat.has_value() == whole, "flat", "a flat is a whole number of 64-pixel rows");
    if (!flat)
        return;
    FuzzCheck(flat->width == FlatSide && qsizetype(flat->height) * FlatSide == data.size(), "flat",
              "a flat is 64 pixels wide");
    CheckPictureShape("flat", *flat);
    FuzzCheck(PictureToFlat(*flat) == data, "flat", "a flat's picture gives its bytes back");
    // The height of a flat grows with the input and may exceed what a picture can have; such a
    // flat is only checked for giving its bytes back.
    if (flat->height <= MaxPictureSide)
        CheckPictureRoundTrip("flat", *flat);
}

// Offers the same bytes to four readers in turn. They are independent, so a refusal by one does
// not keep the next from being tried.
void FuzzSound(const QByteArray& data)
{
    QString error;
    if (const std::optional<DmxSound> sound = DecodeDmxSound(data, &error)) {
        const std::optional<DmxSound> again = DecodeDmxSound(EncodeDmxSound(*sound), &error);
        FuzzCheck(again.has_value(), "sound", "an encoded DMX sound decodes", error);
        FuzzCheck(*again == *sound, "sound", "an encoded DMX sound decodes the same");
    } else {
        FuzzCheck(!error.isEmpty(), "sound", "a bad DMX sound gets a message");
    }
    // Without clearing, a message left by the reader before would satisfy the check that this
    // reader explains its refusal.
    error.clear();
    if (const std::optional<QByteArray> tones = DecodePcSpeaker(data, &error)) {
        const std::optional<QByteArray> again = DecodePcSpeaker(EncodePcSpeaker(*tones), &error);
        FuzzCheck(again.has_value() && *again == *tones, "sound",
                  "an encoded PC speaker sound decodes the same", error);
    } else {
        FuzzCheck(!error.isEmpty(), "sound", "a bad PC speaker sound gets a message");
    }
    error.clear();
    // The same bytes as the text form of a PC speaker sound.
    if (const std::optional<QByteArray> tones = ParsePcSpeakerText(data, &error)) {
        const std::optional<QByteArray> again =
            ParsePcSpeakerText(FormatPcSpeakerText(*tones), &error);
        FuzzCheck(again.has_value() && *again == *tones, "sound",
                  "PC speaker text reads back the same tones", error);
    } else {
        FuzzCheck(!error.isEmpty(), "sound", "bad PC speaker text gets a message");
    }
    error.clear();
    const MusicFormat music = DetectMusic(data, &error);
    // Only input that begins with the MUS signature must come with a message when no format is
    // found; other bytes may be turned down silently.
    FuzzCheck(music != MusicFormat::None || !data.startsWith("MUS\x1a") || !error.isEmpty(),
              "sound", "a MUS header that is not recognised gets a message");
}

// Reads the same bytes first as patch names and then as a texture list; a refusal of the first
// reading does not end the test, one of the second does.
void FuzzTextureLump(const QByteArray& data)
{
    QString error;
    if (const std::optional<QStringList> names = DecodePatchNames(data, &error)) {
        for (const QString& name : *names)
            FuzzCheck(name.size() <= 8, "texturelump", "patch names have at most 8 characters");
        const std::optional<QStringList> again = DecodePatchNames(EncodePatchNames(*names), &error);
        FuzzCheck(again.has_value() && *again == *names, "texturelump",
                  "encoded patch names decode the same", error);
    } else {
        FuzzCheck(!error.isEmpty(), "texturelump", "bad patch names get a message");
    }
    error.clear();
    const std::optional<QList<TextureLumpEntry>> textures = DecodeTextureLump(data, -1, &error);
    if (!textures) {
        FuzzCheck(!error.isEmpty(), "texturelump", "a bad texture list gets a message");
        return;
    }
    const std::optional<QList<TextureLumpEntry>> again =
        DecodeTextureLump(EncodeTextureLump(*textures), -1, &error);
    // Equal sizes are required here because the loop reads both lists at the same index.
    FuzzCheck(again.has_value() && again->size() == textures->size(), "texturelump",
              "an encoded texture list decodes", error);
    for (qsizetype i = 0; i < textures->size(); ++i) {
        const TextureLumpEntry& a = textures->at(i);
        const TextureLumpEntry& b = again->at(i);
        bool same = a.name == b.name && a.flags == b.flags && a.width == b.width &&
                    a.height == b.height && a.patches.size() == b.patches.size();
        // The loop is entered only while everything matched so far. That includes the number of
        // patches, so the index is valid in both lists.
        for (qsizetype p = 0; same && p < a.patches.size(); ++p)
            same = a.patches[p].x == b.patches[p].x && a.patches[p].y == b.patches[p].y &&
                   a.patches[p].patch == b.patches[p].patch;
        FuzzCheck(same, "texturelump", "an encoded texture decodes the same", a.name);
    }
    // A patch index past the names is an error, never a crash.
    DecodeTextureLump(data, 1, &error);
}

} // namespace winzarv::fuzz
