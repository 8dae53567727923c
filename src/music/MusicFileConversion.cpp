/*
 * Carries one music file through memory to the other format, stopping at the first step that
 * fails. The failure's text goes into the result's error, which ok() tests.
 */
#include "music/MusicFileConversion.h"

#include "music/MusicConversion.h"
#include "platform/AtomicFile.h"
#include "platform/WholeFile.h"

#include <QFileInfo>

namespace winzarv {

MusicFileResult ConvertMusicFile(MusicDirection direction, const QString& source,
                                 const QString& target)
{
    MusicFileResult result;
    QByteArray data;
    if (!ReadWholeFile(source, &data, &result.error))
        return result;
    const MusicConversion conversion =
        direction == MusicDirection::MusToMidi ? MusToMidi(data) : MidiToMus(data);
    if (!conversion.ok()) {
        result.error = QStringLiteral("%1: %2").arg(source, conversion.error);
        return result;
    }
    result.warnings = conversion.warnings;
    // The returned bool can be dropped because a failed write fills result.error; the warnings
    // stay either way.
    AtomicFile::write(target, conversion.data, &result.error);
    return result;
}

QString DefaultMusName(const QString& midiPath)
{
    const QFileInfo info(midiPath);
    const QString name = info.fileName();
    // Only the last dot counts, and not a leading one: "a.b.mid" gives "a.b.mus", ".mid" gives
    // ".mid.mus".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString dir = midiPath.left(midiPath.size() - name.size());
    return dir + stem + QStringLiteral(".mus");
}

} // namespace winzarv
