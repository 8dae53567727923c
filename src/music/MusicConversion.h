#pragma once
// Conversion of musics between MUS and standard MIDI files.
//
// Channels: MUS 0..8 are MIDI 1..9 (indices 0..8), MUS 9..14 are MIDI 11..16
// and MUS 15, the percussion channel, is MIDI 10 (index 9). Going to MUS the
// melodic MIDI channels in use are numbered from 0 in their order, so that the
// MUS header's channel count covers them.
//
// Time: a MIDI file of division 70 with a tempo of 500000 us a quarter note
// runs 140 ticks a second, one tick a MUS tick, so MUS to MIDI keeps every
// time exactly. MIDI to MUS follows the file's tempo changes and rounds each
// event's time to the nearest 1/140 s.
//
// Pitch bends: MUS bends span two half-tones each way, as MIDI's by default;
// going to MUS, a range that the file sets (registered parameter 0) scales
// the bends, and bends past two half-tones are cut to two.

#include "music/MidiFormat.h"
#include "music/MusScore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace winzarv {

struct MusicConversion
{
    QByteArray data;      // the converted file; empty after an error
    QString error;        // why nothing could be converted
    QStringList warnings; // what the other format cannot hold and was left out
    bool ok() const { return error.isEmpty(); }
};

MusicConversion MusToMidi(const QByteArray& mus);
MusicConversion MidiToMus(const QByteArray& midi);

// The steps of the conversions, for those who compare what they give.
bool MidiToScore(const MidiSequence& sequence, MusScore* score, QStringList* warnings,
                 QString* error);
MidiSequence ScoreToMidi(const MusScore& score, QStringList* warnings);

} // namespace winzarv
