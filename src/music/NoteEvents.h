#pragma once
// A music reduced to what a listener hears of its notes: when each note
// starts and stops, on which channel, at which volume. Two files that give
// the same list play the same notes.

#include "music/MusScore.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace winzarv {

struct NoteEvent
{
    quint32 time = 0; // MUS ticks (1/140 s) from the start
    bool on = false;
    quint8 channel = 0; // MUS channel (15 percussion)
    quint8 note = 0;
    quint8 volume = 0; // 0 for a release

    friend bool operator==(const NoteEvent&, const NoteEvent&) = default;
};

// The note starts and stops of a score; a note played at volume 0 counts as
// a release, as a MIDI player reads it.
QList<NoteEvent> NoteEventsOf(const MusScore& score);

// The same of a MUS or MIDI file (MIDI converted as midi2mus does); false
// with a message when it is neither or broken.
bool ReadNoteEvents(const QByteArray& data, QList<NoteEvent>* notes, QString* error);

QString DescribeNoteEvent(const NoteEvent& event);

} // namespace winzarv
