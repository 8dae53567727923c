/*
 * Turns a DmxSound into a WAV, AU or VOC file and back through libsndfile, and PC speaker tones
 * into text and back. Writing goes through EncodeSoundFile, which lets libsndfile fill a
 * MemoryFile, and WriteSoundFile then hands the finished bytes to AtomicFile. Reading opens the
 * file by its path, takes the padding chunk if there is a usable one, and mixes the frames down to
 * one 8-bit channel. Libsndfile requires an order when writing: chunk first, then samples, then
 * close, and only after the close are the bytes complete.
 */
#include "wad/SoundFile.h"

#include "platform/AtomicFile.h"
#include "platform/WholeFile.h"
#include "wad/CutShort.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <sndfile.h>
#include <vector>

namespace winzarv {

namespace {

int SndFormat(SoundFormat format)
{
    switch (format) {
    case SoundFormat::Wav:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    case SoundFormat::Au:
        // AU has no unsigned 8-bit samples; signed 8-bit holds the same values.
        return SF_FORMAT_AU | SF_FORMAT_PCM_S8;
    case SoundFormat::Voc:
        // 8-bit VOC blocks keep the rate as a one-byte time constant (11025
        // reads back as 11111); 16-bit ones keep it exactly.
        return SF_FORMAT_VOC | SF_FORMAT_PCM_16;
    }
    // Reached only by a value outside the enumerators handled above.
    return 0;
}

// A sound file in memory, for libsndfile's virtual file interface.
struct MemoryFile
{
    // Grows as libsndfile writes; EncodeSoundFile returns it once the file is closed.
    QByteArray bytes;
    // The one offset shared by reading, writing and seeking. It may lie past the end but is never
    // negative.
    sf_count_t position = 0;

    // Libsndfile passes back the user pointer given to sf_open_virtual, so that pointer must be
    // the address of a MemoryFile that lives until sf_close.
    static MemoryFile& of(void* data) { return *static_cast<MemoryFile*>(data); }
    static SF_VIRTUAL_IO io()
    {
        SF_VIRTUAL_IO io{};
        io.get_filelen = [](void* data) -> sf_count_t { return of(data).bytes.size(); };
        io.seek = [](sf_count_t offset, int whence, void* data) -> sf_count_t {
            MemoryFile& file = of(data);
            const sf_count_t base = whence == SEEK_CUR   ? file.position
                                    : whence == SEEK_END ? sf_count_t(file.bytes.size())
                                                         : 0;
            // A seek before the start stops at 0. One past the end is kept: a read there gives 0
            // bytes, and a write fills the gap with zeros.
            file.position = std::max<sf_count_t>(0, base + offset);
            return file.position;
        };
        io.read = [](void* out, sf_count_t count, void* data) -> sf_count_t {
            MemoryFile& file = of(data);
            // The difference is negative when the position is past the end; the clamp makes that
            // 0, so that nothing is copied and the position stays.
            const sf_count_t available =
                std::clamp<sf_count_t>(sf_count_t(file.bytes.size()) - file.position, 0, count);
            if (available > 0)
                std::memcpy(out, file.bytes.constData() + file.position, size_t(available));
            file.position += available;
            return available;
        };
        io.write = [](const void* in, sf_count_t count, void* data) -> sf_count_t {
            MemoryFile& file = of(data);
            const sf_count_t end = file.position + count;
            // The buffer grows only when the write passes its end. Libsndfile goes back to rewrite
            // the header with the final sizes, and that must overwrite bytes in place without
            // cutting off the samples behind them.
            if (end > file.bytes.size())
                file.bytes.resize(qsizetype(end), '\0');
            std::memcpy(file.bytes.data() + file.position, in, size_t(count));
            file.position = end;
            return count;
        };
        io.tell = [](void* data) -> sf_count_t { return of(data).position; };
        return io;
    }
};

// The padding chunk: the project's own RIFF chunk of a wave file, holding
// what the DMX entry has beside its audible samples, so that the entry is
// built back byte for byte. uint32 count of padding samples before, uint32
// count after, uint32 count of bytes after the counted samples, then those
// bytes in that order. Programs that play the file skip a chunk they do not
// know.
constexpr char PaddingChunkId[] = "zpad";
// Three uint32 counts of 4 bytes each.
constexpr int PaddingChunkHeader = 12;

// Lowest byte first, whatever the machine's byte order: a count of 16 becomes the bytes 16, 0, 0,
// 0. CountAt reads the same order.
void AppendCount(QByteArray& out, qsizetype count)
{
    const auto value = static_cast<uint32_t>(count);
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

// The caller must make sure that 4 bytes exist at pos. The result is 64 bits wide so that sums of
// several counts cannot overflow.
qint64 CountAt(const QByteArray& data, int pos)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(data[pos + i]);
    return value;
}

// Both paddings must be known, since the optionals are dereferenced unchecked; EncodeSoundFile
// tests them first.
QByteArray PaddingChunk(const DmxSound& sound)
{
    QByteArray chunk;
    AppendCount(chunk, sound.paddingBefore->size());
    AppendCount(chunk, sound.paddingAfter->size());
    AppendCount(chunk, sound.trailing.size());
    chunk += *sound.paddingBefore + *sound.paddingAfter + sound.trailing;
    // RIFF chunks are padded to an even size; the counts say what is meant.
    if (chunk.size() % 2 != 0)
        chunk.append('\0');
    return chunk;
}

// Takes the padding from the file's padding chunk, when it has a sound one.
void ReadPaddingChunk(SNDFILE* file, DmxSound* sound)
{
    SF_CHUNK_INFO wanted{};
    std::memcpy(wanted.id, PaddingChunkId, 4);
    wanted.id_size = 4;
    SF_CHUNK_ITERATOR* it = sf_get_chunk_iterator(file, &wanted);
    if (!it)
        return;
    SF_CHUNK_INFO info{};
    // The size comes from the file, so it is bounded before memory is reserved: at least the three
    // counts, at most 1 MiB.
    if (sf_get_chunk_size(it, &info) != SF_ERR_NO_ERROR || info.datalen < PaddingChunkHeader ||
        info.datalen > 1 << 20)
        return;
    QByteArray data(static_cast<qsizetype>(info.datalen), '\0');
    // sf_get_chunk_data copies into the caller's buffer, which is why the size is asked for first.
    info.data = data.data();
    if (sf_get_chunk_data(it, &info) != SF_ERR_NO_ERROR)
        return;
    const qint64 before = CountAt(data, 0);
    const qint64 after = CountAt(data, 4);
    const qint64 trailing = CountAt(data, 8);
    // The counts may add up to less than the chunk holds, because of the byte that makes its size
    // even: 16 + 16 + 1 = 33 bytes are stored as 34. A larger sum would reach past the data.
    if (before + after + trailing > data.size() - PaddingChunkHeader)
        return;
    // The sound is changed only after every check has passed, so a rejected chunk leaves both
    // paddings unknown and EncodeDmxSound makes new ones.
    sound->paddingBefore = data.mid(PaddingChunkHeader, before);
    sound->paddingAfter = data.mid(PaddingChunkHeader + before, after);
    sound->trailing = data.mid(PaddingChunkHeader + before + after, trailing);
}

} // namespace

bool WriteSoundFile(const QString& path, const DmxSound& sound, SoundFormat format, QString* error)
{
    const std::optional<QByteArray> bytes = EncodeSoundFile(sound, format, error);
    // EncodeSoundFile sets *error whenever it returns nullopt, and that reason is built into the
    // longer message here.
    if (!bytes) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, *error);
        return false;
    }
    return AtomicFile::write(path, *bytes, error);
}

std::optional<QByteArray> EncodeSoundFile(const DmxSound& sound, SoundFormat format,
                                          QString* error)
{
    // libsndfile writes into memory.
    MemoryFile memory;
    SF_VIRTUAL_IO io = MemoryFile::io();
    SF_INFO info{};
    info.samplerate = sound.rate;
    info.channels = 1;
    info.format = SndFormat(format);
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
    if (!file) {
        *error = QString::fromUtf8(sf_strerror(nullptr));
        return std::nullopt;
    }
    // The chunk must be set before the samples; its bytes live until sf_close.
    QByteArray chunkBytes;
    SF_CHUNK_INFO chunk{};
    // Only a WAV file gets the chunk, and only when both paddings are known; a missing chunk is
    // how ReadSoundFile knows to leave them unset.
    if (format == SoundFormat::Wav && sound.paddingBefore && sound.paddingAfter) {
        chunkBytes = PaddingChunk(sound);
        std::memcpy(chunk.id, PaddingChunkId, 4);
        chunk.id_size = 4;
        chunk.datalen = static_cast<unsigned>(chunkBytes.size());
        chunk.data = chunkBytes.data();
        if (sf_set_chunk(file, &chunk) != SF_ERR_NO_ERROR) {
            *error = QString::fromUtf8(sf_strerror(file));
            sf_close(file);
            return std::nullopt;
        }
    }
    // Each sample goes into the high byte of a 16-bit one: 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512. The low byte is zero, so the 8-bit formats lose nothing.
    std::vector<short> samples(size_t(sound.samples.size()));
    for (qsizetype i = 0; i < sound.samples.size(); ++i)
        samples[size_t(i)] =
            static_cast<short>((static_cast<uint8_t>(sound.samples[i]) - 128) * 256);
    const sf_count_t written = sf_write_short(file, samples.data(), sf_count_t(samples.size()));
    // Closing finishes the header, so its result counts as much as the number of samples written,
    // and memory.bytes must not be taken before it.
    const int closed = sf_close(file);
    if (written != sf_count_t(samples.size()) || closed != 0) {
        *error = QStringLiteral("the sound does not encode");
        return std::nullopt;
    }
    return memory.bytes;
}

std::optional<DmxSound> ReadSoundFile(const QString& path, QString* error)
{
    // libsndfile reads a file cut inside its samples as a shorter sound.
    if (QByteArray whole; ReadWholeFile(path, &whole, nullptr)) {
        if (const QString cut = SoundFileCutShort(whole); !cut.isEmpty()) {
            *error = QStringLiteral("%1: %2").arg(path, cut);
            return std::nullopt;
        }
    }
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) {
        *error = QStringLiteral("%1 is not a readable sound file: %2")
                     .arg(path, QString::fromUtf8(sf_strerror(nullptr)));
        return std::nullopt;
    }
    // The DMX header holds the rate as a uint16, and DecodeDmxSound refuses rate 0.
    if (info.samplerate < 1 || info.samplerate > 65535 || info.channels < 1) {
        sf_close(file);
        *error = QStringLiteral("%1: sample rate %2 does not fit a DMX sound")
                     .arg(path, QString::number(info.samplerate));
        return std::nullopt;
    }
    DmxSound sound;
    sound.rate = info.samplerate;
    ReadPaddingChunk(file, &sound);
    std::vector<char> samples;
    // The frame count is only a hint to save reallocations; an implausible one is ignored, and the
    // loop below reads until no frames come.
    if (info.frames > 0 && info.frames < (sf_count_t(1) << 30))
        samples.reserve(static_cast<size_t>(info.frames));
    std::vector<int> frame(size_t(info.channels) * 4096);
    while (true) {
        // Libsndfile scales integer samples of any width to the full 32-bit range, with the
        // channels of a frame side by side. The sum is long long because several such values
        // overflow an int.
        const sf_count_t frames = sf_readf_int(file, frame.data(), 4096);
        if (frames <= 0)
            break;
        for (sf_count_t f = 0; f < frames; ++f) {
            long long sum = 0;
            for (int c = 0; c < info.channels; ++c)
                sum += frame[size_t(f) * info.channels + c];
            // 32-bit full scale down to 8 bits, rounded; 8-bit sources come
            // back exactly.
            const long long mixed = sum / info.channels;
            // Adding half a step before the shift rounds to the nearest: 25165824, which is 1.5
            // steps, gives 2. The largest input, 2147483647, would round to 128, so it is held at
            // 127 and stored as 255.
            const long long value = qBound(-128LL, (mixed + (1LL << 23)) >> 24, 127LL);
            samples.push_back(static_cast<char>(value + 128));
        }
    }
    sf_close(file);
    sound.samples = QByteArray(samples.data(), static_cast<qsizetype>(samples.size()));
    return sound;
}

QByteArray FormatPcSpeakerText(const QByteArray& tones)
{
    // The heading starts with "#", so ParsePcSpeakerText skips it and the text reads back to the
    // same tones.
    QByteArray out("# PC speaker sound: one tone per 1/140 second, 0 is silence\r\n");
    for (const char tone : tones)
        out += QByteArray::number(static_cast<uint8_t>(tone)) + "\r\n";
    return out;
}

// Blank lines and comments give no tone, so "12 # beep" gives 12, and a text without values gives
// an empty sound, not an error. One bad line rejects the whole text.
std::optional<QByteArray> ParsePcSpeakerText(const QByteArray& text, QString* error)
{
    QByteArray tones;
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        const qsizetype hash = line.indexOf('#');
        if (hash >= 0)
            line.truncate(hash);
        // Also removes the carriage return left by splitting at the line feed alone.
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        bool ok = false;
        const int value = line.toInt(&ok);
        if (!ok || value < 0 || value > 255) {
            *error = QStringLiteral("line %1: \"%2\" is not a tone value 0 to 255")
                         .arg(QString::number(i + 1), QString::fromLatin1(line));
            return std::nullopt;
        }
        tones.append(static_cast<char>(value));
    }
    // EncodePcSpeaker stores the number of tones as a uint16.
    if (tones.size() > 65535) {
        *error = QStringLiteral("more than 65535 tones");
        return std::nullopt;
    }
    return tones;
}

} // namespace winzarv
