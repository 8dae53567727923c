// Fuzz entries of the readers of the files entries are extracted to: BMP,
// GIF and PPM pictures (giflib and QImage) and WAV, AU and VOC sounds
// (libsndfile).

#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "wad/Palette.h"
#include "wad/PictureFile.h"
#include "wad/SoundFile.h"

#include <QSet>

namespace winzarv::fuzz {

namespace {

// Pictures larger than this are only read: the round trip through the three
// writers checks the same code as for a small one.
constexpr int RoundTripSide = 320;

int ColourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) & 0xFFFFFF);
    return static_cast<int>(colours.size());
}

} // namespace

// A picture file read as a build reads it, then the picture written as an
// extraction writes it in each format and read back: the same picture.
void FuzzPictureFile(const QByteArray& data)
{
    QString error;
    const QString path = WriteScratch(QStringLiteral("in.pic"), data);
    const std::optional<QImage> image = ReadPictureFile(path, &error);
    if (!image) {
        FuzzCheck(!error.isEmpty(), "picturefile", "an unreadable picture file gets a message");
        return;
    }
    FuzzCheck(!image->isNull() && image->width() > 0 && image->height() > 0, "picturefile",
              "a picture file read is a picture");
    if (image->width() > RoundTripSide || image->height() > RoundTripSide)
        return;
    const Palette palette = Palette::greyRamp();
    const QRgb transparent = qRgb(0, 255, 255);
    const DoomPicture picture = ImageToPicture(*image, palette, transparent, 0, 0);
    const QImage drawn = PictureToImage(picture, palette, transparent);
    for (PictureFormat format : {PictureFormat::Bmp, PictureFormat::Gif, PictureFormat::Ppm}) {
        const QString out = ScratchPath(QStringLiteral("out") + PictureExtension(format));
        // A GIF file holds 256 colours: all 256 of the palette and the
        // transparent one do not fit, which is said with the formats that
        // hold them.
        if (format == PictureFormat::Gif && ColourCount(drawn) > 256) {
            FuzzCheck(!WritePictureFile(out, drawn, format, &error) &&
                          error.contains(QLatin1String("BMP")),
                      "picturefile", "a picture of more than 256 colours is refused as GIF", error);
            continue;
        }
        FuzzCheck(WritePictureFile(out, drawn, format, &error), "picturefile",
                  "a picture of palette colours writes", error);
        const std::optional<QImage> back = ReadPictureFile(out, &error);
        FuzzCheck(back.has_value(), "picturefile", "a written picture file reads", error);
        FuzzCheck(ImageToPicture(*back, palette, transparent, 0, 0) == picture, "picturefile",
                  "a written picture file reads back the same picture", PictureExtension(format));
    }
}

// A sound file read as a build reads it, then written in each format and
// read back: the same samples at the same rate.
void FuzzSoundFile(const QByteArray& data)
{
    QString error;
    const QString path = WriteScratch(QStringLiteral("in.snd"), data);
    const std::optional<DmxSound> sound = ReadSoundFile(path, &error);
    if (!sound) {
        FuzzCheck(!error.isEmpty(), "soundfile", "an unreadable sound file gets a message");
        return;
    }
    for (SoundFormat format : {SoundFormat::Wav, SoundFormat::Au, SoundFormat::Voc}) {
        const QString out = ScratchPath(QStringLiteral("out") + SoundExtension(format));
        if (!WriteSoundFile(out, *sound, format, &error))
            continue; // a rate the format cannot hold
        const std::optional<DmxSound> back = ReadSoundFile(out, &error);
        FuzzCheck(back.has_value(), "soundfile", "a written sound file reads", error);
        FuzzCheck(*back == *sound, "soundfile", "a written sound file reads back the same",
                  SoundExtension(format));
    }
}

} // namespace winzarv::fuzz
