#pragma once
// Sound files the DMX sounds are extracted to and built from: WAV, AU and VOC
// through libsndfile. Written as 8-bit mono at the sound's rate; read from
// any sample format and channel count, mixed down to 8-bit unsigned mono.
//
// A WAV file keeps what the DMX entry holds beside its audible samples (the
// padding samples, and bytes after the counted ones) in a "zpad" chunk of the
// project's own, so that the entry is built back byte for byte; a file
// without it gets the padding EncodeDmxSound makes.

#include "wad/FileFormats.h"
#include "wad/Sound.h"

#include <optional>
#include <QString>

namespace winzarv {

bool WriteSoundFile(const QString& path, const DmxSound& sound, SoundFormat format, QString* error);
// The bytes of such a file; nullopt with *error when the sound does not
// encode.
std::optional<QByteArray> EncodeSoundFile(const DmxSound& sound, SoundFormat format,
                                          QString* error);
std::optional<DmxSound> ReadSoundFile(const QString& path, QString* error);

// PC speaker sounds as text: one tone value per line, "#" comments.
QByteArray FormatPcSpeakerText(const QByteArray& tones);
std::optional<QByteArray> ParsePcSpeakerText(const QByteArray& text, QString* error);

} // namespace winzarv
