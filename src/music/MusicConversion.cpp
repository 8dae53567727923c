/*
 * Converts music between MUS and MIDI in both directions, with an event list between reading and
 * writing. From MUS, each event becomes at most one MIDI message and its time is taken over
 * unchanged, because the tempo and division written make the two tick lengths equal. From MIDI,
 * channels are renumbered, times are worked out through the tempo changes, and a mapper with state
 * for each channel translates the messages. Messages without a counterpart are counted on the way
 * and end up as warnings instead of failing the conversion.
 */
#include "music/MusicConversion.h"

#include "music/MusFormat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <QHash>

namespace winzarv {

namespace {

// Tied to the tempo below: 70 ticks in half a second are 140 a second, so a MUS time serves
// directly as a MIDI tick. Changing one of the two alone would change the speed of the music.
constexpr quint16 kMusMidiDivision = 70;      // ticks a quarter note
constexpr quint32 kMusMidiTempo = 500000;     // us a quarter note: 140 ticks a second
constexpr quint32 kDefaultMidiTempo = 500000; // 120 quarter notes a minute, until a tempo event
constexpr int kMidiPercussionChannel = 9;
constexpr quint32 kMaxMidiDelta = 0x0FFFFFFF; // four bytes of seven bits
// A MUS release carries no velocity, so each note-off gets this fixed one.
constexpr quint8 kReleaseVelocity = 64;

// MUS controllers 1..9 as MIDI controllers; MUS controller 0 is the
// instrument, a MIDI program change.
constexpr std::array<quint8, 10> kMusControllerToMidi = {0, 0, 1, 7, 10, 11, 91, 93, 64, 67};
// MUS system events 10..14 (all sounds off, all notes off, mono, poly, reset
// all controllers) as MIDI controllers.
constexpr std::array<quint8, 5> kMusSystemToMidi = {120, 123, 126, 127, 121};
constexpr int kFirstSystemEvent = 10;

// Swaps the percussion channel into place and shifts the rest around it: 0..8 stay, 9..14 become
// 10..15, and 15 becomes 9. No two MUS channels share a MIDI channel.
int MidiChannelOf(int musChannel)
{
    if (musChannel == kMusPercussionChannel)
        return kMidiPercussionChannel;
    return musChannel < kMidiPercussionChannel ? musChannel : musChannel + 1;
}

QString Times(int count)
{
    return count == 1 ? QStringLiteral("once") : QStringLiteral("%1 times").arg(count);
}

// Counts what had to be left out, one warning line for each kind.
class LeftOut
{
public:
    // The text itself is the key, so equal messages are counted together. The separate list keeps
    // the order of first appearance, which a hash does not.
    void Add(const QString& what)
    {
        if (!counts_.contains(what))
            order_.append(what);
        ++counts_[what];
    }

    void AppendWarnings(QStringList* warnings, const QString& format) const
    {
        for (const QString& what : order_)
            warnings->append(QStringLiteral("%1 (%2): %3 cannot hold it")
                                 .arg(what, Times(counts_.value(what)), format));
    }

private:
    QStringList order_;
    QHash<QString, int> counts_;
};

// Needs a status with its low four bits clear and a channel of 0..15. Data is cut to 127 because
// MIDI reserves bit 7 for status bytes; a MUS value of 200 would otherwise be an invalid data
// byte.
MidiEvent ChannelEvent(quint32 time, int status, int channel, int data1, int data2)
{
    MidiEvent event;
    event.tick = time;
    event.status = quint8(status | channel);
    event.data1 = quint8(std::min(data1, 127));
    event.data2 = quint8(std::min(data2, 127));
    return event;
}

void AppendMidiEvent(const MusEvent& e, MidiSequence* sequence, LeftOut* leftOut)
{
    const int channel = MidiChannelOf(e.channel);
    switch (e.kind) {
    case MusEventKind::ReleaseNote:
        sequence->events.append(ChannelEvent(e.time, 0x80, channel, e.data1, kReleaseVelocity));
        return;
    case MusEventKind::PlayNote:
        sequence->events.append(ChannelEvent(e.time, 0x90, channel, e.data1, e.data2));
        return;
    case MusEventKind::PitchBend: {
        // Widens the 8-bit bend to MIDI's 14 bits, sent low seven bits first. The centre 128
        // becomes 8192, sent as 0 and 64; the top value 255 becomes 16320, sent as 64 and 127.
        const int bend = e.data1 * 64;
        sequence->events.append(ChannelEvent(e.time, 0xE0, channel, bend & 0x7F, bend >> 7));
        return;
    }
    case MusEventKind::SystemEvent:
    case MusEventKind::Controller: {
        // Some scores give the system events as controllers 10..14.
        const int number = e.data1;
        const int value = e.kind == MusEventKind::Controller ? e.data2 : 0;
        // Number 0 is tested first because the controller table has only a placeholder at index 0.
        if (e.kind == MusEventKind::Controller && number == 0) {
            sequence->events.append(ChannelEvent(e.time, 0xC0, channel, value, 0));
        } else if (e.kind == MusEventKind::Controller &&
                   number < int(kMusControllerToMidi.size())) {
            // Numbers 1..9 reach this point, for example 3 becomes MIDI controller 7.
            sequence->events.append(
                ChannelEvent(e.time, 0xB0, channel, kMusControllerToMidi[number], value));
        } else if (number >= kFirstSystemEvent &&
                   number < kFirstSystemEvent + int(kMusSystemToMidi.size())) {
            sequence->events.append(ChannelEvent(e.time, 0xB0, channel,
                                                 kMusSystemToMidi[number - kFirstSystemEvent], 0));
        } else {
            // The number is part of the text, so each unknown controller or system event gets a
            // warning line of its own.
            leftOut->Add(e.kind == MusEventKind::Controller
                             ? QStringLiteral("MUS controller %1 left out").arg(number)
                             : QStringLiteral("MUS system event %1 left out").arg(number));
        }
        return;
    }
    // Dropped without a warning. No time is lost with it, since the other events carry absolute
    // times.
    case MusEventKind::MeasureEnd:
        return;
    }
}

// Converts MIDI ticks to MUS ticks through the tempo changes met so far.
class TimeConverter
{
public:
    explicit TimeConverter(quint16 division) : division_(division) {}

    // Must be called in tick order: the ticks since the last change are an unsigned difference.
    // The stretch up to this tick is added with the old tempo before the new one takes over.
    void SetTempo(quint64 tick, quint32 tempo)
    {
        elapsed_ += Unsigned128(tick - tick_) * tempo_;
        tick_ = tick;
        tempo_ = tempo;
    }

    // False when the time does not fit 32 bits of MUS ticks.
    bool MusTime(quint64 tick, quint32* time) const
    {
        Unsigned128 numerator = 0;
        Unsigned128 denominator = 0;
        if (division_ & 0x8000) {
            // SMPTE: -frames per second in the high byte (-29 is 29.97 drop
            // frame), ticks per frame in the low byte; tempo changes do not
            // matter.
            const int frames = -int(qint8(division_ >> 8));
            const int ticksPerFrame = division_ & 0xFF;
            // The tick rate is frames times ticks per frame. With division 0xE728, 25 frames of 40
            // ticks make 1000 ticks a second, so tick 500 is 500 * 140 / 1000 = 70 MUS ticks.
            numerator = Unsigned128(tick) * kMusTicksPerSecond;
            denominator = Unsigned128(std::max(frames, 1)) * ticksPerFrame;
            // 29.97 frames a second is exactly 30000/1001, so both sides of the fraction are
            // adjusted and no rounding error builds up over a long piece.
            if (frames == 29) {
                numerator *= 1001;
                denominator = Unsigned128(30000) * ticksPerFrame;
            }
        } else {
            // Elapsed time in units of 1/(1000000 * division) s.
            numerator = (elapsed_ + Unsigned128(tick - tick_) * tempo_) * kMusTicksPerSecond;
            // Example: at division 480 and the default tempo, tick 480 gives 480 * 500000 * 140
            // over 1000000 * 480, which is 70 MUS ticks or half a second. The tick must not lie
            // before the last tempo change.
            denominator = Unsigned128(1000000) * division_;
        }
        // Rounds to the nearest tick, halves upwards. Each time is computed from the running total
        // and not from the event before, so rounding errors do not add up.
        const Unsigned128 rounded = (2 * numerator + denominator) / (2 * denominator);
        if (rounded > 0xFFFFFFFFu)
            return false;
        *time = quint32(rounded);
        return true;
    }

private:
    using Unsigned128 = unsigned __int128;
    quint16 division_;
    quint64 tick_ = 0;
    quint32 tempo_ = kDefaultMidiTempo;
    Unsigned128 elapsed_ = 0;
};

// MUS controller number of a MIDI controller, -1 for none; system events
// come back as 10..14 with `system` set.
int MusControllerOf(int midiController, bool* system)
{
    *system = false;
    // Starts at 1 because index 0 stands for the instrument, which MIDI sends as a program change
    // and not as a controller.
    for (int i = 1; i < int(kMusControllerToMidi.size()); ++i)
        if (kMusControllerToMidi[i] == midiController)
            return i;
    for (int i = 0; i < int(kMusSystemToMidi.size()); ++i)
        if (kMusSystemToMidi[i] == midiController) {
            *system = true;
            return kFirstSystemEvent + i;
        }
    return -1;
}

// The MUS channel of each MIDI channel in use.
std::array<int, 16> MusChannels(const MidiSequence& sequence)
{
    // Tempo events belong to no channel and must be skipped, as the low bits of their status would
    // mark channel 15 as used.
    std::array<bool, 16> used{};
    for (const MidiEvent& event : sequence.events)
        if (event.status != kMidiTempoStatus)
            used[event.status & 0x0F] = true;
    std::array<int, 16> channels;
    channels.fill(-1);
    // Melodic channels are packed together in ascending order: MIDI channels 0, 3 and 9 become 0,
    // 1 and 15. There are at most 15 melodic channels, so they take 0..14 and never reach the
    // percussion channel.
    int next = 0;
    for (int c = 0; c < 16; ++c)
        if (used[c])
            channels[c] = c == kMidiPercussionChannel ? kMusPercussionChannel : next++;
    return channels;
}

// MIDI controllers that choose a parameter and set its value.
constexpr int kDataEntry = 6;
constexpr int kDataEntryFine = 38;
constexpr int kNonRegisteredFine = 98;
constexpr int kNonRegistered = 99;
constexpr int kRegisteredFine = 100;
constexpr int kRegistered = 101;
// The number MIDI uses to deselect a parameter; it also marks a channel on which none was chosen
// yet.
constexpr int kNoParameter = 127;
// MUS bends span two half-tones each way (0 is two down, 255 two up), the
// MIDI default range.
constexpr double kMusBendRange = 2.0;

// The MUS form of MIDI channel messages. The pitch bend range that a file
// sets (registered parameter 0) is honoured: bends are scaled to the MUS
// range and cut where they go past it.
class MusEventMapper
{
public:
    // One mapper has to see the whole sequence in order, because the bend range set by earlier
    // messages shapes later bends. The pointer must stay valid as long as the mapper.
    explicit MusEventMapper(LeftOut* leftOut) : leftOut_(leftOut) {}

    // False when MUS cannot hold the message (or it only set a parameter).
    bool Map(const MidiEvent& event, MusEvent* e)
    {
        Channel& channel = channels_[event.status & 0x0F];
        switch (event.status >> 4) {
        case 0x8:
            e->kind = MusEventKind::ReleaseNote;
            e->data1 = event.data1;
            return true;
        case 0x9:
            // A note-on of velocity 0 is a note-off (running status files use it).
            e->kind = event.data2 == 0 ? MusEventKind::ReleaseNote : MusEventKind::PlayNote;
            e->data1 = event.data1;
            e->data2 = event.data2;
            return true;
        case 0xB:
            // SetParameter goes first and consumes the parameter controllers, so these are not
            // also reported as unknown controllers. A message that only changed a range makes Map
            // return false with nothing counted as left out.
            return !SetParameter(channel, event.data1, event.data2) && Controller(event, e);
        case 0xC:
            e->kind = MusEventKind::Controller;
            e->data1 = 0;
            e->data2 = event.data1;
            return true;
        case 0xE:
            e->kind = MusEventKind::PitchBend;
            // The second data byte holds the high seven bits: 0 and 64 give 8192, the centre.
            e->data1 = Bend(channel, (event.data2 << 7) | event.data1);
            return true;
        case 0xA:
            leftOut_->Add(QStringLiteral("Key pressure (polyphonic aftertouch) left out"));
            return false;
        // Channel pressure, 0xD, ends up here. The caller must keep tempo events away, as their
        // status 0xFF would land here too and be counted wrongly.
        default:
            leftOut_->Add(QStringLiteral("Channel pressure (aftertouch) left out"));
            return false;
        }
    }

private:
    // The parameter state of one MIDI channel. The two halves of the parameter number arrive in
    // separate messages and in either order, so each is stored by itself. The range starts at
    // MIDI's default of two half-tones.
    struct Channel
    {
        int parameter = kNoParameter;
        int parameterFine = kNoParameter;
        bool registered = true;
        int rangeHalfTones = 2;
        int rangeCents = 0;
    };

    // True when the controller chose or set a parameter.
    bool SetParameter(Channel& c, int controller, int value)
    {
        switch (controller) {
        case kRegistered:
        case kNonRegistered:
            c.parameter = value;
            c.registered = controller == kRegistered;
            return true;
        case kRegisteredFine:
        case kNonRegisteredFine:
            c.parameterFine = value;
            c.registered = controller == kRegisteredFine;
            return true;
        case kDataEntry:
        case kDataEntryFine:
            // Registered parameter 0/0 is the bend range: the coarse value sets half-tones, the
            // fine one hundredths. Data for another parameter is counted as left out; data with no
            // parameter chosen is ignored silently.
            if (c.registered && c.parameter == 0 && c.parameterFine == 0)
                (controller == kDataEntry ? c.rangeHalfTones : c.rangeCents) = value;
            else if (c.parameter != kNoParameter || c.parameterFine != kNoParameter)
                leftOut_->Add(QStringLiteral("MIDI %1 parameter %2/%3 left out")
                                  .arg(c.registered ? QStringLiteral("registered")
                                                    : QStringLiteral("non-registered"),
                                       QString::number(c.parameter),
                                       QString::number(c.parameterFine)));
            return true;
        default:
            return false;
        }
    }

    bool Controller(const MidiEvent& event, MusEvent* e)
    {
        bool system = false;
        const int number = MusControllerOf(event.data1, &system);
        if (number < 0) {
            leftOut_->Add(QStringLiteral("MIDI controller %1 left out").arg(event.data1));
            return false;
        }
        e->kind = system ? MusEventKind::SystemEvent : MusEventKind::Controller;
        e->data1 = quint8(number);
        // MUS system events have no value, so whatever the MIDI controller carried is dropped.
        e->data2 = system ? 0 : event.data2;
        return true;
    }

    quint8 Bend(const Channel& c, int value)
    {
        const double range = c.rangeHalfTones + c.rangeCents / 100.0;
        // Scales the distance from the centre 8192 by the channel's range. With a range of 12, the
        // value 9216 gives 128 + 1024 / 64 * 12 / 2 = 224, one and a half half-tones up; with a
        // range of 2 it gives 144.
        const double bend = 128.0 + (value - 8192) / 64.0 * range / kMusBendRange;
        const int rounded = int(std::floor(bend + 0.5));
        if (rounded < 0 || rounded > 255)
            leftOut_->Add(QStringLiteral("Pitch bend past two half-tones cut to two"));
        // The clamp comes before the cast, which would otherwise wrap a large bend round to the
        // opposite side.
        return quint8(std::clamp(rounded, 0, 255));
    }

    std::array<Channel, 16> channels_{};
    LeftOut* leftOut_;
};

} // namespace

// The tempo event goes first, at tick 0, so that it governs the whole piece.
MidiSequence ScoreToMidi(const MusScore& score, QStringList* warnings)
{
    MidiSequence sequence;
    sequence.division = kMusMidiDivision;
    MidiEvent tempo;
    tempo.status = kMidiTempoStatus;
    tempo.tempo = kMusMidiTempo;
    sequence.events.append(tempo);
    LeftOut leftOut;
    for (const MusEvent& event : score.events)
        AppendMidiEvent(event, &sequence, &leftOut);
    sequence.endTick = score.endTime;
    leftOut.AppendWarnings(warnings, QStringLiteral("MIDI"));
    return sequence;
}

bool MidiToScore(const MidiSequence& sequence, MusScore* score, QStringList* warnings,
                 QString* error)
{
    *score = MusScore();
    // Needs the whole sequence before the first event is mapped, since a channel's number depends
    // on which lower channels are used anywhere in the piece.
    const std::array<int, 16> channels = MusChannels(sequence);
    TimeConverter converter(sequence.division);
    LeftOut leftOut;
    MusEventMapper mapper(&leftOut);
    const QString tooLong = QStringLiteral("The music lasts too long for the MUS format");
    for (const MidiEvent& event : sequence.events) {
        if (event.status == kMidiTempoStatus) {
            // Applied where it stands in the list, so the events after it are timed with the new
            // tempo and those before it keep the old one.
            converter.SetTempo(event.tick, event.tempo);
            continue;
        }
        MusEvent e;
        if (!mapper.Map(event, &e))
            continue;
        // Never -1 here: MusChannels went over the same list and gave a number to the channel of
        // each event that is not a tempo.
        e.channel = quint8(channels[event.status & 0x0F]);
        if (!converter.MusTime(event.tick, &e.time)) {
            *error = tooLong;
            return false;
        }
        score->events.append(e);
    }
    if (!converter.MusTime(sequence.endTick, &score->endTime)) {
        *error = tooLong;
        return false;
    }
    // Reached only when all times fit, so a failed conversion adds no warnings.
    leftOut.AppendWarnings(warnings, QStringLiteral("MUS"));
    if (sequence.systemExclusiveCount > 0)
        warnings->append(QStringLiteral("System-exclusive messages left out (%1): MUS "
                                        "cannot hold them")
                             .arg(Times(sequence.systemExclusiveCount)));
    return true;
}

MusicConversion MusToMidi(const QByteArray& mus)
{
    MusicConversion result;
    MusScore score;
    if (!ReadMus(mus, &score, &result.error))
        return result;
    // The largest MIDI delta is 268435455 ticks, about 22 days at 140 ticks a second. The
    // differences cannot wrap because ReadMus delivers times that never fall.
    quint32 previous = 0;
    for (const MusEvent& event : score.events) {
        if (event.time - previous > kMaxMidiDelta) {
            result.error = QStringLiteral("The music holds a pause too long for a MIDI file");
            return result;
        }
        previous = event.time;
    }
    // The loop ends at the last event, so the pause from there to the end of the score is tested
    // separately.
    if (score.endTime - previous > kMaxMidiDelta) {
        result.error = QStringLiteral("The music holds a pause too long for a MIDI file");
        return result;
    }
    result.data = WriteMidi(ScoreToMidi(score, &result.warnings));
    return result;
}

// Each stage works on the output of the one before, and the chain stops at the first that fails.
// The result is then reduced to its error message, so warnings gathered by an earlier stage are
// not shown for music that was not written.
MusicConversion MidiToMus(const QByteArray& midi)
{
    MusicConversion result;
    MidiSequence sequence;
    MusScore score;
    if (!ReadMidi(midi, &sequence, &result.error) ||
        !MidiToScore(sequence, &score, &result.warnings, &result.error) ||
        !WriteMus(score, &result.data, &result.error)) {
        result.data.clear();
        result.warnings.clear();
    }
    return result;
}

} // namespace winzarv
