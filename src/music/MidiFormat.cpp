/*
 * Reads a standard MIDI file into one list of events ordered by tick, and writes such a list back
 * as a file with a single track. ReadMidi strips a RIFF wrapper, checks the header, runs a
 * TrackParser over each track chunk and merges the results. Channel messages and tempo changes are
 * kept, system exclusive messages are only counted, and other meta events are dropped. WriteMidi
 * relies on the tick order that ReadMidi sets up, since it stores the differences between
 * neighbours.
 */
#include "music/MidiFormat.h"

#include "music/VariableLength.h"

#include <algorithm>

namespace winzarv {

namespace {

constexpr quint8 kMetaEvent = 0xFF;
constexpr quint8 kMetaEndOfTrack = 0x2F;
constexpr quint8 kMetaTempo = 0x51;

// The caller makes sure that four bytes follow `pos`. Each goes through quint8 first, as a signed
// char of 0x80 or more would spread its sign over the higher bits.
quint32 ReadU32Big(const QByteArray& data, qsizetype pos)
{
    return (quint32(quint8(data[pos])) << 24) | (quint32(quint8(data[pos + 1])) << 16) |
           (quint32(quint8(data[pos + 2])) << 8) | quint32(quint8(data[pos + 3]));
}

quint16 ReadU16Big(const QByteArray& data, qsizetype pos)
{
    return quint16((quint8(data[pos]) << 8) | quint8(data[pos + 1]));
}

void AppendU32Big(QByteArray* out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out->append(char((value >> shift) & 0xFF));
}

// Data bytes of a channel message by its status.
int ChannelDataBytes(quint8 status)
{
    // Program change (0xC) and channel pressure (0xD) carry one byte: 0xC3 gives 1, 0x93 gives 2.
    const int type = status >> 4;
    return (type == 0xC || type == 0xD) ? 1 : 2;
}

// Walks the bytes of one track chunk once, from `begin` up to `end`. It holds a reference to the
// data, which must outlive it, and pos_ and tick_ move on with each event, so a parser serves for
// one Parse call.
class TrackParser
{
public:
    TrackParser(const QByteArray& data, qsizetype begin, qsizetype end, int track)
        : data_(data), pos_(begin), end_(end), track_(track)
    {
    }

    bool Parse(MidiSequence* sequence, QString* error)
    {
        // 0 stands for no channel status so far; a real one has its high bit set.
        quint8 running = 0;
        while (pos_ < end_) {
            quint32 delta = 0;
            if (!ReadVariable(&delta, error))
                return false;
            tick_ += delta;
            if (pos_ >= end_)
                return Truncated(error);
            quint8 status = quint8(data_[pos_]);
            // A byte below 0x80 is not consumed: it is the first data byte of a message that
            // repeats the last channel status. After 90 3C 40, the bytes 00 3E 40 are a delta of 0
            // and another 90 message.
            if (status & 0x80) {
                ++pos_;
            } else if (running == 0) {
                return Fail(error, QStringLiteral("a data byte without a status"));
            } else {
                status = running;
            }
            // Tested before the range from 0xF0 up, which would otherwise refuse 0xFF as well.
            if (status == kMetaEvent) {
                bool ended = false;
                if (!ReadMeta(sequence, &ended, error))
                    return false;
                // Bytes after the end-of-track event are ignored. A track without that event ends
                // with its chunk.
                if (ended)
                    break;
            } else if (status == 0xF0 || status == 0xF7) {
                quint32 length = 0;
                if (!ReadVariable(&length, error) || !Skip(length, error))
                    return false;
                ++sequence->systemExclusiveCount;
            } else if (status >= 0xF0) {
                return Fail(error, QStringLiteral("the status byte %1h, which a MIDI file cannot "
                                                  "hold")
                                       .arg(status, 2, 16, QLatin1Char('0')));
            } else {
                // Only channel statuses get here, so a meta or system exclusive event never
                // becomes the running status.
                running = status;
                if (!ReadChannelMessage(status, sequence, error))
                    return false;
            }
        }
        // Counts the pause before the end-of-track event too, so silence after the last note is
        // kept.
        sequence->endTick = std::max(sequence->endTick, tick_);
        return true;
    }

private:
    bool ReadChannelMessage(quint8 status, MidiSequence* sequence, QString* error)
    {
        const int count = ChannelDataBytes(status);
        if (pos_ + count > end_)
            return Truncated(error);
        MidiEvent event;
        event.tick = tick_;
        event.status = status;
        event.data1 = quint8(data_[pos_]);
        event.data2 = count == 2 ? quint8(data_[pos_ + 1]) : 0;
        if ((event.data1 | event.data2) & 0x80)
            return Fail(error, QStringLiteral("a status byte where a data byte belongs"));
        pos_ += count;
        sequence->events.append(event);
        return true;
    }

    bool ReadMeta(MidiSequence* sequence, bool* ended, QString* error)
    {
        if (pos_ >= end_)
            return Truncated(error);
        const quint8 type = quint8(data_[pos_++]);
        quint32 length = 0;
        if (!ReadVariable(&length, error))
            return false;
        // pos_ never passes end_, so the difference is not negative and the cast keeps its value.
        if (length > quint64(end_ - pos_))
            return Truncated(error);
        // A tempo becomes an event with a status of its own, so that it is sorted among the
        // channel messages. The bytes 07 A1 20 give 500000 microseconds per quarter note.
        if (type == kMetaTempo && length == 3) {
            MidiEvent event;
            event.tick = tick_;
            event.status = kMidiTempoStatus;
            event.tempo = (quint32(quint8(data_[pos_])) << 16) |
                          (quint32(quint8(data_[pos_ + 1])) << 8) | quint8(data_[pos_ + 2]);
            if (event.tempo == 0)
                return Fail(error, QStringLiteral("a tempo of 0"));
            sequence->events.append(event);
        }
        *ended = type == kMetaEndOfTrack;
        // Goes past the whole payload, whether or not the event was used.
        pos_ += length;
        return true;
    }

    // A variable-length quantity of at most four bytes (28 bits).
    bool ReadVariable(quint32* value, QString* error)
    {
        *value = 0;
        // Seven bits per byte, the highest group first, the high bit meaning that more follow: 81
        // 48 gives (1 << 7) | 0x48 = 200.
        for (int count = 0; count < 4; ++count) {
            if (pos_ >= end_)
                return Truncated(error);
            const quint8 byte = quint8(data_[pos_++]);
            *value = (*value << 7) | (byte & 0x7F);
            if (!(byte & 0x80))
                return true;
        }
        return Fail(error, QStringLiteral("a number of more than four bytes"));
    }

    bool Skip(quint32 length, QString* error)
    {
        if (length > quint64(end_ - pos_))
            return Truncated(error);
        pos_ += length;
        return true;
    }

    bool Truncated(QString* error)
    {
        *error = QStringLiteral("The MIDI file is truncated: track %1 ends inside an event")
                     .arg(track_ + 1);
        return false;
    }

    bool Fail(QString* error, const QString& what)
    {
        *error = QStringLiteral("The MIDI file is broken: track %1 holds %2 at byte %3")
                     .arg(QString::number(track_ + 1), what, QString::number(pos_));
        return false;
    }

    const QByteArray& data_;
    qsizetype pos_;
    qsizetype end_;
    int track_;
    // 64 bits wide, as a sum of many 28-bit deltas can outgrow 32.
    quint64 tick_ = 0;
};

// Writes the status byte each time, without running status, so an event does not depend on the one
// before it.
void AppendEvent(QByteArray* track, const MidiEvent& event)
{
    if (event.status == kMidiTempoStatus) {
        track->append(char(kMetaEvent));
        track->append(char(kMetaTempo));
        track->append(char(3));
        track->append(char((event.tempo >> 16) & 0xFF));
        track->append(char((event.tempo >> 8) & 0xFF));
        track->append(char(event.tempo & 0xFF));
        return;
    }
    track->append(char(event.status));
    track->append(char(event.data1 & 0x7F));
    if (ChannelDataBytes(event.status) == 2)
        track->append(char(event.data2 & 0x7F));
}

quint32 ReadU32Little(const QByteArray& data, qsizetype pos)
{
    return quint32(quint8(data[pos])) | (quint32(quint8(data[pos + 1])) << 8) |
           (quint32(quint8(data[pos + 2])) << 16) | (quint32(quint8(data[pos + 3])) << 24);
}

// The standard MIDI file inside a RIFF "RMID" file (its "data" chunk), or
// the data as it is. RIFF chunks: 4-character type, uint32 little-endian
// size, data padded to an even size.
QByteArray UnwrapRiff(const QByteArray& data)
{
    if (!data.startsWith("RIFF") || data.size() < 12 || data.mid(8, 4) != "RMID")
        return data;
    for (qsizetype pos = 12; data.size() - pos >= 8;) {
        const quint32 size = ReadU32Little(data, pos + 4);
        // A chunk that claims more than the file holds is cut to what is there; ReadMidi then
        // judges the contents.
        if (data.mid(pos, 4) == "data")
            return data.mid(pos + 8, qsizetype(std::min<quint64>(size, data.size() - pos - 8)));
        // A chunk of 5 bytes moves on by 8 + 5 + 1 = 14, the last one being the padding.
        pos += 8 + qsizetype(size) + (size & 1);
        if (size > quint64(data.size()))
            break;
    }
    return data;
}

} // namespace

bool IsMidiData(const QByteArray& data)
{
    // Looks at the signature only, so ReadMidi can still refuse the data. On short data mid()
    // returns fewer bytes and the comparison fails.
    return data.startsWith(QByteArrayLiteral("MThd")) ||
           (data.startsWith(QByteArrayLiteral("RIFF")) && data.mid(8, 4) == "RMID");
}

// The sequence is emptied first; after a failure it may be partly filled and is not to be used.
bool ReadMidi(const QByteArray& file, MidiSequence* sequence, QString* error)
{
    *sequence = MidiSequence();
    const QByteArray data = UnwrapRiff(file);
    if (!data.startsWith(QByteArrayLiteral("MThd"))) {
        *error = QStringLiteral("Not a MIDI file: it does not begin with \"MThd\"");
        return false;
    }
    // 14 bytes are the chunk's type and size (8) and the three 16-bit fields (6) read below.
    if (data.size() < 14 || ReadU32Big(data, 4) < 6 ||
        ReadU32Big(data, 4) > quint64(data.size() - 8)) {
        *error = QStringLiteral("The MIDI file is truncated inside its header");
        return false;
    }
    const int format = ReadU16Big(data, 8);
    const int trackCount = ReadU16Big(data, 10);
    sequence->division = ReadU16Big(data, 12);
    if (format > 1) {
        *error = QStringLiteral("The MIDI file is of format %1; only formats 0 and 1 (one "
                                "song) can be converted")
                     .arg(format);
        return false;
    }
    // With the high bit set, the low byte holds the ticks per frame: E728h has 40 and passes,
    // E700h has none and is refused.
    if (sequence->division == 0 ||
        (sequence->division & 0x8000 && (sequence->division & 0xFF) == 0)) {
        *error = QStringLiteral("The MIDI file is broken: its time division is 0");
        return false;
    }
    QList<QList<MidiEvent>> tracks;
    // Uses the stored length, as a header may be longer than the 6 bytes read here.
    qsizetype pos = 8 + qsizetype(ReadU32Big(data, 4));
    // Only MTrk chunks add to `tracks`, so a chunk of another type is passed over without counting
    // as one of the promised tracks.
    while (tracks.size() < trackCount) {
        if (data.size() - pos < 8) {
            *error = QStringLiteral("The MIDI file is truncated: it holds %1 of its %2 tracks")
                         .arg(QString::number(tracks.size()), QString::number(trackCount));
            return false;
        }
        const quint32 length = ReadU32Big(data, pos + 4);
        const qsizetype begin = pos + 8;
        if (length > quint64(data.size() - begin)) {
            *error =
                QStringLiteral("The MIDI file is truncated inside track %1").arg(tracks.size() + 1);
            return false;
        }
        // Chunks of other types are to be skipped, says the file description.
        if (data.mid(pos, 4) == "MTrk") {
            MidiSequence track;
            // The parser gets the chunk's own end, so a broken event cannot run into the next
            // track.
            TrackParser parser(data, begin, begin + length, int(tracks.size()));
            if (!parser.Parse(&track, error))
                return false;
            sequence->endTick = std::max(sequence->endTick, track.endTick);
            sequence->systemExclusiveCount += track.systemExclusiveCount;
            tracks.append(track.events);
        }
        pos = begin + length;
    }
    for (const QList<MidiEvent>& track : tracks)
        sequence->events.append(track);
    // The sort must be stable: events of one tick keep their order within a track, and earlier
    // tracks come first, so a tempo in the first track precedes the notes of later ones at that
    // tick.
    std::stable_sort(sequence->events.begin(), sequence->events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    return true;
}

// A delta time holds at most 28 bits (four bytes of seven): a longer pause is
// carried in steps by empty text events, which every reader skips.
void AppendDelta(QByteArray* track, quint64 delta)
{
    constexpr quint64 kMaxDelta = 0x0FFFFFFF;
    // A delta of 0x10000000 is written as 0x0FFFFFFF, an empty text event and then a delta of 1.
    while (delta > kMaxDelta) {
        AppendVariableLength(track, quint32(kMaxDelta));
        track->append(char(kMetaEvent));
        track->append(char(0x01)); // text
        track->append(char(0));
        delta -= kMaxDelta;
    }
    AppendVariableLength(track, quint32(delta));
}

QByteArray WriteMidi(const MidiSequence& sequence)
{
    QByteArray track;
    quint64 tick = 0;
    for (const MidiEvent& event : sequence.events) {
        // The events must be in tick order: the subtraction is unsigned, and a step back would
        // wrap to a huge delta.
        AppendDelta(&track, event.tick - tick);
        tick = event.tick;
        AppendEvent(&track, event);
    }
    // The larger of the two ticks is taken, so an endTick before the last event gives a delta of 0
    // instead of wrapping.
    AppendDelta(&track, std::max(sequence.endTick, tick) - tick);
    track.append(char(kMetaEvent));
    track.append(char(kMetaEndOfTrack));
    track.append(char(0));

    QByteArray out("MThd");
    AppendU32Big(&out, 6);
    out.append(char(0)); // format 0
    out.append(char(0));
    out.append(char(0)); // one track
    out.append(char(1));
    out.append(char(sequence.division >> 8));
    out.append(char(sequence.division & 0xFF));
    out.append("MTrk");
    // The chunk's size precedes its data, which is why the track is built in a buffer of its own
    // first.
    AppendU32Big(&out, quint32(track.size()));
    out.append(track);
    return out;
}

} // namespace winzarv
