/*
 * Brings MUS or MIDI data to a MusScore and filters that into a list of note starts and stops,
 * kept in the score's event order, so that files of either format can be compared.
 */
#include "music/NoteEvents.h"

#include "music/MidiFormat.h"
#include "music/MusFormat.h"
#include "music/MusicConversion.h"

namespace winzarv {

QList<NoteEvent> NoteEventsOf(const MusScore& score)
{
    QList<NoteEvent> notes;
    for (const MusEvent& event : score.events) {
        if (event.kind != MusEventKind::PlayNote && event.kind != MusEventKind::ReleaseNote)
            continue;
        NoteEvent note;
        note.time = event.time;
        note.channel = event.channel;
        note.note = event.data1;
        note.on = event.kind == MusEventKind::PlayNote && event.data2 > 0;
        // A release's own data2 is dropped, so a PlayNote with data2 0 and a ReleaseNote of the
        // same time, channel and note compare equal.
        note.volume = note.on ? event.data2 : 0;
        notes.append(note);
    }
    return notes;
}

bool ReadNoteEvents(const QByteArray& data, QList<NoteEvent>* notes, QString* error)
{
    MusScore score;
    if (IsMidiData(data)) {
        MidiSequence sequence;
        QStringList warnings;
        // A failure returns before the assignment below, leaving the caller's list as it was.
        if (!ReadMidi(data, &sequence, error) || !MidiToScore(sequence, &score, &warnings, error))
            return false;
    } else if (!ReadMus(data, &score, error)) {
        return false;
    }
    *notes = NoteEventsOf(score);
    return true;
}

QString DescribeNoteEvent(const NoteEvent& event)
{
    // Gives, for example, "140 on channel 15 note 38 volume 100".
    return QStringLiteral("%1 %2 channel %3 note %4 volume %5")
        .arg(QString::number(event.time), event.on ? QStringLiteral("on") : QStringLiteral("off"),
             QString::number(event.channel), QString::number(event.note),
             QString::number(event.volume));
}

} // namespace winzarv
