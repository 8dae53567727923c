/*
 * Turns MUS bytes into a list of events with absolute times, and such a list back into bytes. On
 * the way in, the header is checked first and a parser then walks the score, summing delays into a
 * clock and remembering each channel's volume, so that events come out complete in themselves. On
 * the way out, the times are checked for order and turned back into delays, volumes that have not
 * changed are dropped, and the header is put together last because it needs the finished score's
 * size.
 */
#include "music/MusFormat.h"

#include "music/VariableLength.h"

#include <algorithm>
#include <array>
#include <set>

namespace winzarv {

namespace {

constexpr int kHeaderSize = 16;
// The header stores the score length in 16 bits, so a longer score could not be described.
constexpr int kMaxScoreLength = 0xFFFF;
// A note played without a volume byte before any volume on its channel.
constexpr quint8 kInitialVolume = 127;
constexpr int kFirstPercussionKey = 35;
constexpr int kLastPercussionKey = 81;
constexpr int kPercussionInstrumentBase = 100; // key 35 is instrument 135

// Little-endian. The caller must have checked that pos + 1 lies inside the data. The casts to
// quint8 matter: a plain char of 0x80 or more can be negative, and its sign bits would then
// overwrite the high byte.
quint16 ReadU16(const QByteArray& data, qsizetype pos)
{
    return quint16(quint8(data[pos]) | (quint8(data[pos + 1]) << 8));
}

// Low byte first. Bits above the sixteenth are dropped, so callers pass only values that fit.
void AppendU16(QByteArray* out, quint32 value)
{
    out->append(char(value & 0xFF));
    out->append(char((value >> 8) & 0xFF));
}

// Number of data bytes after the event byte, not counting the volume byte of
// a played note and the delay; -1 for an event the format does not define.
int DataBytes(int kind)
{
    switch (kind) {
    case 0: // release note
    case 1: // play note
    case 2: // pitch bend
    case 3: // system event
        return 1;
    case 4: // controller
        return 2;
    case 5: // end of measure
    case 6: // score end
        return 0;
    default:
        return -1;
    }
}

// Reads one score from front to back and is used for a single Parse call, since position, clock
// and volumes carry on from where they stand. It keeps a reference to the data, which must outlive
// it.
class ScoreParser
{
public:
    ScoreParser(const QByteArray& data, qsizetype start) : data_(data), pos_(start)
    {
        volume_.fill(kInitialVolume);
    }

    bool Parse(MusScore* score, QString* error)
    {
        for (;;) {
            if (pos_ >= data_.size())
                return Fail(error, QStringLiteral("The MUS score is truncated: it ends without "
                                                  "its score end event"));
            // The event byte packs three things: bit 7 says a delay follows, bits 4-6 are the
            // kind, bits 0-3 the channel. For example 0x93 is a played note (1) on channel 3 with
            // a delay after its data.
            const quint8 head = quint8(data_[pos_++]);
            const int kind = (head >> 4) & 7;
            const quint8 channel = head & 0x0F;
            const int size = DataBytes(kind);
            if (size < 0)
                return Fail(error, QStringLiteral("The MUS score holds an event of unknown type "
                                                  "%1 at byte %2")
                                       .arg(QString::number(kind), QString::number(pos_ - 1)));
            // This covers the fixed data bytes of the event, which is why ReadEvent takes them
            // without a check of its own. The optional volume byte is not included and is checked
            // there.
            if (pos_ + size > data_.size())
                return Fail(error, QStringLiteral("The MUS score is truncated inside an event"));
            // The score end returns at once, so a delay bit on it is ignored. The end time is the
            // sum of all delays before it.
            if (kind == 6) {
                score->endTime = quint32(time_);
                return true;
            }
            if (!ReadEvent(kind, channel, score, error))
                return false;
            // The delay comes after the event has been stored and so moves the clock for the next
            // event, not for this one.
            if ((head & 0x80) && !ReadDelay(error))
                return false;
        }
    }

private:
    bool ReadEvent(int kind, quint8 channel, MusScore* score, QString* error)
    {
        MusEvent event;
        // Nothing is lost in this cast, because ReadDelay stops the parse as soon as the clock
        // passes 32 bits.
        event.time = quint32(time_);
        // Only kinds 0 to 5 arrive here: Parse has already rejected 7 and returned on 6, so the
        // value is a defined MusEventKind.
        event.kind = MusEventKind(kind);
        event.channel = channel;
        if (kind == 4) {
            event.data1 = quint8(data_[pos_++]);
            event.data2 = quint8(data_[pos_++]);
        } else if (kind != 5) {
            event.data1 = quint8(data_[pos_++]);
        }
        if (kind == 0) {
            event.data1 &= 0x7F;
        } else if (kind == 1) {
            // Bit 7 of the note byte tells whether a volume byte follows. It has to be read before
            // the next line masks it off: 0xBC means note 60 with a volume, 0x3C the same note
            // with the volume last used.
            const bool hasVolume = event.data1 & 0x80;
            event.data1 &= 0x7F;
            if (hasVolume) {
                if (pos_ >= data_.size())
                    return Fail(error, QStringLiteral("The MUS score is truncated inside a note"));
                // Kept per channel, as later notes on the same channel may leave their volume out.
                volume_[channel] = quint8(data_[pos_++]) & 0x7F;
            }
            event.data2 = volume_[channel];
        }
        score->events.append(event);
        return true;
    }

    // A delay: 7 bits a byte, most significant first, bit 7 set on all but
    // the last byte; in ticks of 1/140 s.
    bool ReadDelay(QString* error)
    {
        // Example: the bytes 0x81 0x0C give 1, then (1 << 7) | 12 = 140 ticks, which is one
        // second. Five bytes carry at most 35 bits, so the 64-bit value cannot overflow before the
        // range check below.
        quint64 delay = 0;
        for (int count = 0;; ++count) {
            if (pos_ >= data_.size())
                return Fail(error, QStringLiteral("The MUS score is truncated inside a delay"));
            if (count == 5)
                return Fail(error, QStringLiteral("The MUS score holds a delay of more than "
                                                  "five bytes"));
            const quint8 byte = quint8(data_[pos_++]);
            delay = (delay << 7) | (byte & 0x7F);
            if (!(byte & 0x80))
                break;
        }
        time_ += delay;
        if (time_ > 0xFFFFFFFFull)
            return Fail(error, QStringLiteral("The MUS score lasts too long"));
        return true;
    }

    static bool Fail(QString* error, const QString& message)
    {
        *error = message;
        return false;
    }

    const QByteArray& data_;
    qsizetype pos_;
    quint64 time_ = 0;
    std::array<quint8, 16> volume_{};
};

// Builds the score bytes event by event, the counterpart of ScoreParser. It remembers the last
// volume written on each channel, so events must be appended in playing order.
class ScoreWriter
{
public:
    // -1 equals no volume from 0 to 127, so the first note on each channel writes its volume and
    // does not depend on a player's starting value.
    ScoreWriter() { lastVolume_.fill(-1); }

    // The delay is the time from this event to the next; with 0 the delay bit stays clear and no
    // delay bytes are written. CheckEvents must have passed first: a channel above 15 would spill
    // into the kind bits and index past the volume table.
    void Append(const MusEvent& event, quint32 delay)
    {
        const quint8 head = quint8((int(event.kind) << 4) | event.channel | (delay ? 0x80 : 0));
        out_.append(char(head));
        switch (event.kind) {
        case MusEventKind::ReleaseNote:
            out_.append(char(event.data1 & 0x7F));
            break;
        case MusEventKind::PlayNote: {
            const int volume = event.data2 & 0x7F;
            if (volume == lastVolume_[event.channel]) {
                out_.append(char(event.data1 & 0x7F));
            } else {
                out_.append(char((event.data1 & 0x7F) | 0x80));
                out_.append(char(volume));
                lastVolume_[event.channel] = volume;
            }
            break;
        }
        case MusEventKind::PitchBend:
        case MusEventKind::SystemEvent:
            out_.append(char(event.data1));
            break;
        case MusEventKind::Controller:
            out_.append(char(event.data1));
            out_.append(char(event.data2));
            break;
        case MusEventKind::MeasureEnd:
            break;
        }
        if (delay)
            AppendVariableLength(&out_, delay);
    }

    // The byte is 0x60: kind 6, channel 0, no delay bit. The time up to the end is already in the
    // delay of the event before it.
    void AppendScoreEnd() { out_.append(char(6 << 4)); }
    const QByteArray& Bytes() const { return out_; }

private:
    QByteArray out_;
    std::array<int, 16> lastVolume_{};
};

// Guards what WriteMus relies on: channel and kind fit their bit fields, and times never fall.
// Equal times are fine and give a delay of 0; a falling time would wrap the unsigned subtraction
// into a huge delay.
bool CheckEvents(const MusScore& score, QString* error)
{
    quint32 previous = 0;
    for (const MusEvent& event : score.events) {
        if (event.channel > 15 || int(event.kind) > 5) {
            *error = QStringLiteral("The music holds an event that MUS cannot store");
            return false;
        }
        if (event.time < previous) {
            *error = QStringLiteral("The music's events are out of time order");
            return false;
        }
        previous = event.time;
    }
    return true;
}

} // namespace

// Looks at the four signature bytes only, so a true result does not promise a whole header.
bool IsMusData(const QByteArray& data)
{
    return data.startsWith(QByteArrayLiteral("MUS\x1A"));
}

// The score is emptied first. When the parser fails midway, the events read before that point stay
// in it, so callers should use the score only on success.
bool ReadMus(const QByteArray& data, MusScore* score, QString* error)
{
    *score = MusScore();
    if (!IsMusData(data)) {
        *error = QStringLiteral("Not a MUS music: it does not begin with \"MUS\" and byte 1Ah");
        return false;
    }
    if (data.size() < kHeaderSize) {
        *error = QStringLiteral("The MUS header is truncated");
        return false;
    }
    const qsizetype scoreStart = ReadU16(data, 6);
    const qsizetype instrumentCount = ReadU16(data, 12);
    // The earliest place a score can begin: with 3 instruments it is 16 + 2 * 3 = 22. A later
    // start is accepted, and the bytes between are skipped. The instrument numbers themselves are
    // not read.
    const qsizetype instrumentsEnd = kHeaderSize + 2 * instrumentCount;
    if (instrumentsEnd > data.size()) {
        *error = QStringLiteral("The MUS file is truncated inside its instrument list");
        return false;
    }
    if (scoreStart < instrumentsEnd) {
        *error = QStringLiteral("The MUS header is broken: its score begins inside the "
                                "instrument list");
        return false;
    }
    if (scoreStart >= data.size()) {
        *error = QStringLiteral("The MUS file is truncated: its score is missing");
        return false;
    }
    ScoreParser parser(data, scoreStart);
    return parser.Parse(score, error);
}

// The set keeps the numbers free of duplicates and in ascending order. A program of -1 marks a
// channel that has neither chosen an instrument nor played yet.
QList<quint16> MusInstruments(const MusScore& score)
{
    std::set<quint16> used;
    std::array<int, 16> program;
    program.fill(-1);
    for (const MusEvent& event : score.events) {
        const bool percussion = event.channel == kMusPercussionChannel;
        if (event.kind == MusEventKind::Controller && event.data1 == 0 && !percussion) {
            // Values above 127 count as 127, so the list stays within the melodic programs. An
            // instrument is listed when it is chosen, even if no note follows.
            program[event.channel] = std::min<int>(event.data2, 127);
            used.insert(quint16(program[event.channel]));
        } else if (event.kind == MusEventKind::PlayNote) {
            if (percussion) {
                // Percussion keys outside this range have no instrument number and are passed
                // over. Key 38, for example, gives 138.
                if (event.data1 >= kFirstPercussionKey && event.data1 <= kLastPercussionKey)
                    used.insert(quint16(kPercussionInstrumentBase + event.data1));
            } else if (program[event.channel] < 0) {
                program[event.channel] = 0;
                used.insert(0);
            }
        }
    }
    return QList<quint16>(used.begin(), used.end());
}

// The output is touched only after every check has passed, so on failure the caller's data is left
// as it was.
bool WriteMus(const MusScore& score, QByteArray* data, QString* error)
{
    if (!CheckEvents(score, error))
        return false;
    QList<MusEvent> events = score.events;
    // An end time before the last event is raised to that event's time; otherwise the last delay
    // below would wrap around.
    const quint32 endTime = std::max(score.endTime, events.isEmpty() ? 0 : events.last().time);
    // The score begins with an event, so a music that starts later than time
    // 0 begins with an end of measure that carries the first delay.
    if ((events.isEmpty() && endTime > 0) || (!events.isEmpty() && events.first().time > 0))
        events.prepend(MusEvent{});

    ScoreWriter writer;
    // One more than the highest channel used, not the number of channels in use: events on
    // channels 0 and 3 give 4. Percussion and ends of measure do not count.
    int primaryChannels = 0;
    for (qsizetype i = 0; i < events.size(); ++i) {
        // The last event carries the delay up to the score end. Events at 0 and 70 with an end at
        // 100 get the delays 70 and 30.
        const quint32 next = i + 1 < events.size() ? events[i + 1].time : endTime;
        writer.Append(events[i], next - events[i].time);
        if (events[i].channel != kMusPercussionChannel &&
            events[i].kind != MusEventKind::MeasureEnd)
            primaryChannels = std::max(primaryChannels, events[i].channel + 1);
    }
    writer.AppendScoreEnd();
    if (writer.Bytes().size() > kMaxScoreLength) {
        *error = QStringLiteral("The music is too long for the MUS format: its score takes %1 "
                                "bytes, at most %2 fit")
                     .arg(QString::number(writer.Bytes().size()), QString::number(kMaxScoreLength));
        return false;
    }

    const QList<quint16> instruments = MusInstruments(score);
    data->clear();
    data->append(QByteArrayLiteral("MUS\x1A"));
    AppendU16(data, quint32(writer.Bytes().size()));
    // The score offset: the score follows the instrument list with no gap.
    AppendU16(data, quint32(kHeaderSize + 2 * instruments.size()));
    AppendU16(data, quint32(primaryChannels));
    AppendU16(data, 0); // secondary channels
    AppendU16(data, quint32(instruments.size()));
    AppendU16(data, 0);
    for (quint16 instrument : instruments)
        AppendU16(data, instrument);
    data->append(writer.Bytes());
    return true;
}

} // namespace winzarv
