// mus2midi FILE.MUS FILE.MID: converts a DMX MUS music to a standard MIDI file.

#include "converters/ConverterMain.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 2)
        return winzarv::ReportUsage("mus2midi", "FILE.MUS FILE.MID");
    return winzarv::ReportConversion(
        "mus2midi",
        winzarv::ConvertMusicFile(winzarv::MusicDirection::MusToMidi, args[0], args[1]));
}
