#include "music/MusicFileConversion.h"

#include "music/MusicConversion.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

namespace winzarv {

MusicFileResult ConvertMusicFile(MusicDirection direction, const QString& source,
                                 const QString& target)
{
    MusicFileResult result;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot read %1: %2").arg(source, in.errorString());
        return result;
    }
    const QByteArray data = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("Cannot read %1: %2").arg(source, in.errorString());
        return result;
    }
    const MusicConversion conversion =
        direction == MusicDirection::MusToMidi ? MusToMidi(data) : MidiToMus(data);
    if (!conversion.ok()) {
        result.error = QStringLiteral("%1: %2").arg(source, conversion.error);
        return result;
    }
    result.warnings = conversion.warnings;
    AtomicFile::write(target, conversion.data, &result.error);
    return result;
}

QString DefaultMusName(const QString& midiPath)
{
    const QFileInfo info(midiPath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString dir = midiPath.left(midiPath.size() - name.size());
    return dir + stem + QStringLiteral(".mus");
}

} // namespace winzarv
