/*
 * Draws a sound's samples as one vertical stroke per picture column, and loads the sound to draw
 * from either a raw DMX entry or a sound file. WaveRow maps sample values to rows for both ends of
 * a stroke.
 */
#include "wad/SoundWave.h"

#include "platform/WholeFile.h"
#include "wad/SoundFile.h"

#include <cstring>

namespace winzarv {

// The height must be at least 1. With 101 rows, sample 255 lies in row 0, 128 in row 49 and 0 in
// row 100.
int WaveRow(int sample, int height)
{
    // 255 at the top row, 0 at the bottom one; 128 at the middle.
    return qBound(0, (255 - sample) * (height - 1) / 255, height - 1);
}

QImage DrawSoundWave(const QByteArray& samples, QSize size, const WaveColours& colours)
{
    // An empty size becomes 1 x 1, which keeps the divisions by width valid.
    const QSize picture = size.expandedTo(QSize(1, 1));
    QImage image(picture, QImage::Format_RGB32);
    image.fill(colours.background);
    const QRgb wave = colours.wave.rgb();
    const int width = picture.width();
    const int height = picture.height();
    const qsizetype count = samples.size();
    for (int x = 0; x < width; ++x) {
        int low = 128;
        int high = 128;
        if (count > 0) {
            // The samples this column covers; at least one, so that a short
            // sound is drawn across the whole width.
            const qsizetype first = count * x / width;
            // The end is the next column's start: 100 samples over 30 columns give column 0 the
            // samples 0 to 2.
            const qsizetype last = qMax(first + 1, count * (x + 1) / width);
            low = high = static_cast<uint8_t>(samples[first]);
            for (qsizetype i = first; i < last && i < count; ++i) {
                const int value = static_cast<uint8_t>(samples[i]);
                low = qMin(low, value);
                high = qMax(high, value);
            }
        }
        // Rows grow downwards, so the highest sample gives the starting row.
        for (int y = WaveRow(high, height); y <= WaveRow(low, height); ++y)
            image.setPixel(x, y, wave);
    }
    return image;
}

std::optional<DmxSound> ReadSoundForWave(const QString& path, QString* error)
{
    QByteArray bytes;
    if (const int code = ReadFileBytes(path, &bytes)) {
        *error = QStringLiteral("cannot open %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(code)));
        return std::nullopt;
    }
    // The bytes 3, 0 are the DMX format number. An entry that then fails to decode is an error and
    // is not tried as a sound file.
    if (bytes.size() >= 2 && bytes[0] == 3 && bytes[1] == 0) {
        QString why;
        std::optional<DmxSound> sound = DecodeDmxSound(bytes, &why);
        if (!sound)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return sound;
    }
    return ReadSoundFile(path, error);
}

} // namespace winzarv
