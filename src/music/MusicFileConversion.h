#pragma once
// The file side of the music converters: read one file, convert it, and write
// the result in one step (a temporary file renamed over the target), so that
// a failed conversion leaves no output file and an older one as it was.

#include <QString>
#include <QStringList>

namespace winzarv {

enum class MusicDirection
{
    MusToMidi,
    MidiToMus
};

struct MusicFileResult
{
    QString error;
    QStringList warnings;
    bool ok() const { return error.isEmpty(); }
};

MusicFileResult ConvertMusicFile(MusicDirection direction, const QString& source,
                                 const QString& target);

// The MUS name midi2mus writes when given none: the MIDI name with its
// extension replaced by "mus" ("SONG.mid" gives "SONG.mus").
QString DefaultMusName(const QString& midiPath);

} // namespace winzarv
