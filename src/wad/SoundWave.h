#pragma once
// A small picture of a sound's wave: for each column of the picture the
// lowest and highest sample of the samples it covers, as a vertical stroke
// around the middle line (the silent level, 128 for unsigned 8-bit
// samples). A silent sound gives the middle line alone: a flat wave.
//
// Widget-free: the picture is a QImage drawn row by row.

#include "wad/Sound.h"

#include <optional>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace winzarv {

struct WaveColours
{
    QColor background{0, 0, 0};
    QColor wave{0, 220, 0};
};

// The picture of unsigned 8-bit mono samples (a DMX sound's audible ones).
QImage DrawSoundWave(const QByteArray& samples, QSize size, const WaveColours& colours = {});

// The sound of a file: a DMX sound entry (format 3) as the WAD holds it, or
// a sound file (WAV, AU, VOC). nullopt with *error when it is neither.
std::optional<DmxSound> ReadSoundForWave(const QString& path, QString* error);

// The row of the picture where a sample value lies (0 at the top for 255).
int WaveRow(int sample, int height);

} // namespace winzarv
