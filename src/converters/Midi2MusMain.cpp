// midi2mus FILE.MID [FILE.MUS]: converts a standard MIDI file to a DMX MUS
// music, by default beside the MIDI file under the same name.

#include "converters/ConverterMain.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.size() > 2)
        return winzarv::ReportUsage("midi2mus", "FILE.MID [FILE.MUS]");
    const QString target = args.size() == 2 ? args[1] : winzarv::DefaultMusName(args[0]);
    return winzarv::ReportConversion(
        "midi2mus", winzarv::ConvertMusicFile(winzarv::MusicDirection::MidiToMus, args[0], target));
}
