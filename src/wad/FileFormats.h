#pragma once
// The kinds of picture and sound file entries are extracted to and built
// from, apart from the readers and writers of them (PictureFile, PngFile,
// SoundFile), so that the tool's command line names a format on Qt Core
// alone.

#include <QString>

namespace winzarv {

enum class PictureFormat
{
    Bmp,
    Gif,
    Ppm,
    Png // read and written by PngFile
};

// ".BMP", ".GIF", ".PPM" or ".PNG".
QString PictureExtension(PictureFormat format);
// The chooser's pattern of the picture files the build reads, in every form
// an extraction writes ("*.png;*.bmp;*.gif;*.ppm": a file list matches it
// whatever the case of the names).
QString PictureFilePattern();

enum class SoundFormat
{
    Wav,
    Au,
    Voc
};

// ".WAV", ".AU" or ".VOC".
QString SoundExtension(SoundFormat format);
// The chooser's pattern of the sound files the build reads: "*.wav;*.au;*.voc".
QString SoundFilePattern();

} // namespace winzarv
