/*
 * Maps the picture and sound formats to upper-case extensions with their dot, and gives the
 * wildcard patterns for choosing such files.
 */
#include "wad/FileFormats.h"

namespace winzarv {

QString PictureExtension(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Bmp:
        return QStringLiteral(".BMP");
    case PictureFormat::Gif:
        return QStringLiteral(".GIF");
    case PictureFormat::Ppm:
        return QStringLiteral(".PPM");
    case PictureFormat::Png:
        return QStringLiteral(".PNG");
    }
    // Reached only by a value outside the enumeration. With no default label, a compiler can warn
    // when a new format lacks its case.
    return QString();
}

QString PictureFilePattern()
{
    return QStringLiteral("*.png;*.bmp;*.gif;*.ppm");
}

QString SoundFilePattern()
{
    return QStringLiteral("*.wav;*.au;*.voc");
}

QString SoundExtension(SoundFormat format)
{
    switch (format) {
    case SoundFormat::Wav:
        return QStringLiteral(".WAV");
    case SoundFormat::Au:
        return QStringLiteral(".AU");
    case SoundFormat::Voc:
        return QStringLiteral(".VOC");
    }
    return QString();
}

} // namespace winzarv
