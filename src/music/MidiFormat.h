#pragma once
// Reading and writing standard MIDI files (SMF format 0 and 1).
//
// "MThd" chunk: uint32 length (6); uint16 format; uint16 track count; uint16
// division (ticks per quarter note, or with bit 15 set, -frames per second
// and ticks per frame). "MTrk" chunks: events, each after a variable-length
// delta time. Fields are big-endian. Source: the Standard MIDI Files 1.0
// description of the MIDI Manufacturers Association. A RIFF "RMID" file holds
// such a file in its "data" chunk (Microsoft's RIFF description).

#include <QByteArray>
#include <QList>
#include <QString>

namespace winzarv {

inline constexpr quint8 kMidiTempoStatus = 0xFF; // a MidiEvent that holds a tempo

// A channel message (status 0x80..0xEF with its data bytes) or a tempo
// change (status kMidiTempoStatus, tempo in microseconds per quarter note).
struct MidiEvent
{
    quint64 tick = 0;
    quint8 status = 0;
    quint8 data1 = 0;
    quint8 data2 = 0;
    quint32 tempo = 0;
};

struct MidiSequence
{
    quint16 division = 0;
    QList<MidiEvent> events; // the tracks merged, in time order
    quint64 endTick = 0;     // the latest end of track
    int systemExclusiveCount = 0;
};

// A standard MIDI file, or one inside a RIFF "RMID" file.
bool IsMidiData(const QByteArray& data);

// Reads a format 0 or 1 file, merging its tracks (events at the same tick keep
// the order of their tracks). Other meta events and system-exclusive messages
// are left out; running status and note-on with velocity 0 stay as they are.
bool ReadMidi(const QByteArray& data, MidiSequence* sequence, QString* error);

// Writes a format 0 file of one track.
QByteArray WriteMidi(const MidiSequence& sequence);

} // namespace winzarv
