// Fuzz entries of the music readers: MUS and MIDI, read, written back and
// converted both ways.

#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "music/MidiFormat.h"
#include "music/MusFormat.h"
#include "music/MusicConversion.h"
#include "music/NoteEvents.h"

#include <QHash>

namespace winzarv::fuzz {

namespace {

// Gives an empty string when both scores match, otherwise a text naming the first difference.
// Counts are compared first, which keeps b.events[i] in range in the loop.
QString ScoreDifference(const MusScore& a, const MusScore& b)
{
    if (a.events.size() != b.events.size())
        return QStringLiteral("%1 events, then %2").arg(a.events.size()).arg(b.events.size());
    for (qsizetype i = 0; i < a.events.size(); ++i) {
        const MusEvent& x = a.events[i];
        const MusEvent& y = b.events[i];
        if (!(x == y))
            return QStringLiteral("event %1: time %2 kind %3 channel %4 data %5 %6, then time %7 "
                                  "kind %8 channel %9 data %10 %11")
                .arg(i)
                .arg(x.time)
                .arg(int(x.kind))
                .arg(x.channel)
                .arg(x.data1)
                .arg(x.data2)
                .arg(y.time)
                .arg(int(y.kind))
                .arg(y.channel)
                .arg(y.data1)
                .arg(y.data2);
    }
    if (a.endTime != b.endTime)
        return QStringLiteral("end %1, then %2").arg(a.endTime).arg(b.endTime);
    return {};
}

// The same notes at the same times, the channels renamed one to one
// (midi2mus numbers the melodic channels in the order they are used).
QString NoteDifference(const QList<NoteEvent>& a, const QList<NoteEvent>& b)
{
    if (a.size() != b.size())
        return QStringLiteral("%1 notes, then %2").arg(a.size()).arg(b.size());
    // Two maps keep the renaming one to one; -1 stands for a channel not met yet. After 0 is
    // paired with 3, a later 0 with 4 fails on the forward map and a later 1 with 3 fails on the
    // backward map.
    QHash<int, int> forward;
    QHash<int, int> backward;
    for (qsizetype i = 0; i < a.size(); ++i) {
        NoteEvent x = a[i];
        const NoteEvent& y = b[i];
        const int mapped = forward.value(x.channel, -1);
        const int origin = backward.value(y.channel, -1);
        // Channel 15, percussion in MUS, may pair only with itself, so a drum note cannot pass as
        // a melodic one.
        if ((mapped >= 0 && mapped != y.channel) || (origin >= 0 && origin != x.channel) ||
            ((x.channel == 15) != (y.channel == 15)))
            return QStringLiteral("note %1: %2, then %3")
                .arg(i)
                .arg(DescribeNoteEvent(x), DescribeNoteEvent(y));
        forward.insert(x.channel, y.channel);
        backward.insert(y.channel, x.channel);
        // x is a copy, so its channel can be overwritten to let the comparison judge the remaining
        // fields; the message below uses a[i] to show the channel as it was.
        x.channel = y.channel;
        if (!(x == y))
            return QStringLiteral("note %1: %2, then %3")
                .arg(i)
                .arg(DescribeNoteEvent(a[i]), DescribeNoteEvent(y));
    }
    return {};
}

// A gap between events (or before the end of track) longer than a MIDI
// delta time holds (28 bits).
bool HasLongDelta(const MidiSequence& sequence)
{
    quint64 tick = 0;
    for (const MidiEvent& event : sequence.events) {
        // The subtraction is unsigned and needs events in tick order: a tick that went back would
        // wrap to a huge gap. A gap of 268435455 still fits, 268435456 does not.
        if (event.tick - tick > 0x0FFFFFFFu)
            return true;
        tick = event.tick;
    }
    // Comparing endTick with the last tick first avoids the same wrap when the end does not lie
    // after the last event.
    return sequence.endTick > tick && sequence.endTick - tick > 0x0FFFFFFFu;
}

// Takes MUS or MIDI bytes, which lets both formats be compared as one kind of note list; a failed
// read aborts under the caller's rule.
QList<NoteEvent> NotesOf(const char* target, const QByteArray& data, const char* rule)
{
    QList<NoteEvent> notes;
    QString error;
    FuzzCheck(ReadNoteEvents(data, &notes, &error), target, rule, error);
    return notes;
}

} // namespace

void FuzzMus(const QByteArray& data)
{
    MusScore score;
    QString error;
    if (!ReadMus(data, &score, &error)) {
        FuzzCheck(!error.isEmpty(), "mus", "a MUS that does not read gets a message");
        // The converter gets the rejected bytes too, because it must refuse whatever ReadMus
        // refuses and hand back no partial data.
        const MusicConversion midi = MusToMidi(data);
        FuzzCheck(!midi.ok() && midi.data.isEmpty(), "mus",
                  "a MUS that does not read does not convert");
        return;
    }
    for (qsizetype i = 1; i < score.events.size(); ++i)
        FuzzCheck(score.events[i - 1].time <= score.events[i].time, "mus",
                  "event times never decrease");
    if (!score.events.isEmpty())
        FuzzCheck(score.endTime >= score.events.last().time, "mus",
                  "the score ends after its last event");

    QByteArray written;
    // A score that WriteMus declines is passed over without a failure; only bytes it did write
    // must read back equal.
    if (WriteMus(score, &written, &error)) {
        MusScore again;
        FuzzCheck(ReadMus(written, &again, &error), "mus", "a written MUS reads back", error);
        const QString difference = ScoreDifference(score, again);
        FuzzCheck(difference.isEmpty(), "mus", "a written MUS reads back the same", difference);
    }

    const MusicConversion midi = MusToMidi(data);
    // mus2midi refuses, with a message, a score whose pause between two
    // events outlasts a MIDI delta time (2^28 ticks, 22 days).
    quint32 previous = 0;
    bool longPause = false;
    for (const MusEvent& event : score.events) {
        // Relies on the time order checked above, as the unsigned difference would wrap otherwise.
        // With previous starting at 0, silence before the first event counts as a pause too.
        longPause = longPause || event.time - previous > 0x0FFFFFFFu;
        previous = event.time;
    }
    longPause = longPause || score.endTime - previous > 0x0FFFFFFFu;
    // A long pause permits a refusal but does not demand one: if the conversion succeeds, its
    // result goes through the full checks below.
    if (longPause && !midi.ok()) {
        FuzzCheck(midi.data.isEmpty(), "mus", "a refused conversion gives no data");
        return;
    }
    FuzzCheck(midi.ok() && !midi.data.isEmpty(), "mus", "a readable MUS converts to MIDI",
              midi.error);
    MidiSequence sequence;
    FuzzCheck(ReadMidi(midi.data, &sequence, &error), "mus", "the converted MIDI reads", error);
    // Notes are compared, not raw events, since the two formats store the same music differently.
    const QString difference =
        NoteDifference(NotesOf("mus", data, "a readable MUS gives its notes"),
                       NotesOf("mus", midi.data, "the converted MIDI gives its notes"));
    FuzzCheck(difference.isEmpty(), "mus", "the converted MIDI plays the same notes", difference);
}

// Checks the reader, then a write and read of the sequence, then the conversion to MUS and from
// there back to MIDI. Each stage uses the result of an earlier one, so the order matters.
void FuzzMidi(const QByteArray& data)
{
    MidiSequence sequence;
    QString error;
    if (!ReadMidi(data, &sequence, &error)) {
        FuzzCheck(!error.isEmpty(), "midi", "a MIDI that does not read gets a message");
        const MusicConversion mus = MidiToMus(data);
        FuzzCheck(!mus.ok() && mus.data.isEmpty(), "midi",
                  "a MIDI that does not read does not convert");
        return;
    }
    for (qsizetype i = 1; i < sequence.events.size(); ++i)
        FuzzCheck(sequence.events[i - 1].tick <= sequence.events[i].tick, "midi",
                  "merged events are in time order");

    MidiSequence again;
    FuzzCheck(ReadMidi(WriteMidi(sequence), &again, &error), "midi", "a written MIDI reads back",
              error);
    bool same =
        again.division == sequence.division && again.events.size() == sequence.events.size();
    // The count comparison above guards again.events[i], and same in the loop condition stops at
    // the first mismatch.
    for (qsizetype i = 0; same && i < sequence.events.size(); ++i) {
        const MidiEvent& a = sequence.events[i];
        const MidiEvent& b = again.events[i];
        same = a.tick == b.tick && a.status == b.status && a.data1 == b.data1 &&
               a.data2 == b.data2 && a.tempo == b.tempo;
    }
    FuzzCheck(same, "midi", "a written MIDI reads back the same events");

    const MusicConversion mus = MidiToMus(data);
    // Unlike the MUS direction, a readable MIDI may be refused for any reason, provided no data
    // comes with the refusal.
    if (!mus.ok()) {
        FuzzCheck(mus.data.isEmpty(), "midi", "a failed conversion gives no data");
        return;
    }
    MusScore score;
    FuzzCheck(ReadMus(mus.data, &score, &error), "midi", "the converted MUS reads", error);
    const QString difference =
        NoteDifference(NotesOf("midi", data, "a convertible MIDI gives its notes"),
                       NotesOf("midi", mus.data, "the converted MUS gives its notes"));
    FuzzCheck(difference.isEmpty(), "midi", "the converted MUS plays the same notes", difference);
    // MUS ticks are shorter than the ticks of a slow MIDI file: a pause that
    // fits a MIDI delta time may not fit it at the MUS rate, and mus2midi
    // then refuses the MUS with a message.
    const MusicConversion back = MusToMidi(mus.data);
    QStringList warnings;
    // The MUS score is turned into a sequence at its own rate to see whether a long gap explains
    // the refusal. This runs only when the conversion back failed, and the warnings it collects
    // are not checked.
    FuzzCheck(back.ok() || HasLongDelta(ScoreToMidi(score, &warnings)), "midi",
              "the converted MUS converts back to MIDI", back.error);
}

} // namespace winzarv::fuzz
