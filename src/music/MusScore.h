#pragma once
// The events of a music in the MUS form, with absolute times: the common
// ground of the MUS and MIDI readers and writers.

#include <QList>
#include <QtGlobal>

namespace winzarv {

// MUS ticks are 1/140 second (DMX's timer rate).
inline constexpr int kMusTicksPerSecond = 140;
// MUS channel 15 is the percussion channel (MIDI channel 10, index 9).
inline constexpr int kMusPercussionChannel = 15;

// The MUS event types (bits 4-6 of an event byte).
enum class MusEventKind : quint8
{
    ReleaseNote = 0,
    PlayNote = 1,
    PitchBend = 2,
    SystemEvent = 3,
    Controller = 4,
    MeasureEnd = 5,
};

// ReleaseNote: data1 = note. PlayNote: data1 = note, data2 = volume (always
// the volume the note plays with, also when the file left it out).
// PitchBend: data1 = bend (128 = centre). SystemEvent: data1 = number (10..14).
// Controller: data1 = number (0 = instrument), data2 = value.
struct MusEvent
{
    quint32 time = 0;
    MusEventKind kind = MusEventKind::MeasureEnd;
    quint8 channel = 0;
    quint8 data1 = 0;
    quint8 data2 = 0;

    friend bool operator==(const MusEvent&, const MusEvent&) = default;
};

struct MusScore
{
    QList<MusEvent> events; // in playing order, times never decreasing
    quint32 endTime = 0;    // time of the score end, not before the last event
};

} // namespace winzarv
