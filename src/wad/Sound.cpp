/*
 * Converts sound entries between raw bytes and their parts, and recognises music by its header.
 * The decoders test length, then header fields, then that the counted bytes fit, before they slice
 * anything. DecodeDmxSound splits the counted samples into padding, audible samples and trailing
 * bytes, which EncodeDmxSound joins in the same order. The PC speaker pair does the same for plain
 * tone bytes.
 */
#include "wad/Sound.h"

#include "wad/ByteOrder.h"

namespace winzarv {

std::optional<DmxSound> DecodeDmxSound(const QByteArray& data, QString* error)
{
    if (data.size() < 8) {
        *error = QStringLiteral("too short for a sound header (%1 bytes)").arg(data.size());
        return std::nullopt;
    }
    const int format = ReadU16(data, 0);
    if (format != 3) {
        *error = QStringLiteral("sound format %1, not 3").arg(format);
        return std::nullopt;
    }
    DmxSound sound;
    sound.rate = ReadU16(data, 2);
    const qint64 count = ReadU32(data, 4);
    if (sound.rate == 0) {
        *error = QStringLiteral("sound rate 0");
        return std::nullopt;
    }
    // This must come before the slicing: mid() quietly returns fewer bytes when the range runs
    // past the end, so a cut entry would pass as a shorter sound.
    if (!HasBytes(data, 8, count)) {
        *error = QStringLiteral("sound of %1 samples does not fit its %2 bytes")
                     .arg(QString::number(count), QString::number(data.size()));
        return std::nullopt;
    }
    // With a count of 100, bytes 8 to 23 are padding, 24 to 91 the 68 audible samples and 92 to
    // 107 padding. A count of exactly 32 leaves no audible samples.
    if (count >= 2 * DmxPadding) {
        sound.paddingBefore = data.mid(8, DmxPadding);
        sound.samples = data.mid(8 + DmxPadding, count - 2 * DmxPadding);
        sound.paddingAfter = data.mid(8 + count - DmxPadding, DmxPadding);
    } else {
        // Empty but present, unlike nullopt: EncodeDmxSound then adds no padding, and the short
        // entry keeps its count.
        sound.paddingBefore = QByteArray();
        sound.samples = data.mid(8, count);
        sound.paddingAfter = QByteArray();
    }
    sound.trailing = data.mid(8 + count);
    return sound;
}

QByteArray EncodeDmxSound(const DmxSound& sound)
{
    const char first = sound.samples.isEmpty() ? char(128) : sound.samples.front();
    const char last = sound.samples.isEmpty() ? char(128) : sound.samples.back();
    // value_or replaces only an unknown padding; a known one, even an empty one, is written as it
    // is.
    const QByteArray before = sound.paddingBefore.value_or(QByteArray(DmxPadding, first));
    const QByteArray after = sound.paddingAfter.value_or(QByteArray(DmxPadding, last));
    QByteArray out;
    AppendU16(out, 3);
    AppendU16(out, static_cast<unsigned>(sound.rate));
    // The count includes both paddings but not the trailing bytes, matching what DecodeDmxSound
    // subtracts.
    AppendU32(out, static_cast<uint32_t>(before.size() + sound.samples.size() + after.size()));
    out.append(before);
    out.append(sound.samples);
    out.append(after);
    out.append(sound.trailing);
    return out;
}

std::optional<QByteArray> DecodePcSpeaker(const QByteArray& data, QString* error)
{
    if (data.size() < 4) {
        *error = QStringLiteral("too short for a PC speaker header (%1 bytes)").arg(data.size());
        return std::nullopt;
    }
    const int format = ReadU16(data, 0);
    const int count = ReadU16(data, 2);
    if (format != 0) {
        *error = QStringLiteral("PC speaker format %1, not 0").arg(format);
        return std::nullopt;
    }
    if (!HasBytes(data, 4, count)) {
        *error = QStringLiteral("PC speaker sound of %1 tones does not fit its %2 bytes")
                     .arg(QString::number(count), QString::number(data.size()));
        return std::nullopt;
    }
    return data.mid(4, count);
}

QByteArray EncodePcSpeaker(const QByteArray& tones)
{
    QByteArray out;
    AppendU16(out, 0);
    AppendU16(out, static_cast<unsigned>(tones.size()));
    out.append(tones);
    return out;
}

MusicFormat DetectMusic(const QByteArray& data, QString* error)
{
    if (data.startsWith("MThd"))
        return MusicFormat::Midi;
    // Data with neither signature gives None and leaves *error untouched; only a damaged MUS entry
    // sets it.
    if (!data.startsWith(QByteArray("MUS\x1a", 4)))
        return MusicFormat::None;
    if (data.size() < 16) {
        if (error)
            *error = QStringLiteral("MUS header cut short");
        return MusicFormat::None;
    }
    const qint64 length = ReadU16(data, 4);
    const qint64 offset = ReadU16(data, 6);
    if (!HasBytes(data, offset, length)) {
        if (error)
            *error = QStringLiteral("MUS score (%1 bytes at %2) lies outside the entry")
                         .arg(QString::number(length), QString::number(offset));
        return MusicFormat::None;
    }
    return MusicFormat::Mus;
}

} // namespace winzarv
