/*
 * Turns the sound and music files of a row into entry bytes: each reader loads job->path, parses
 * or checks it, and on success sets job->data. A failure goes into job->error and leaves the data
 * as it was, so that it can be reported in the row's turn.
 */
#include "wad/Sound.h"
#include "wad/SoundFile.h"
#include "zarvon/RowJob.h"

namespace winzarv {

void ReadPcSpeakerSound(RowJob* job)
{
    const std::optional<QByteArray> text = ReadWhole(job->path, &job->error);
    if (!text)
        return;
    QString error;
    const std::optional<QByteArray> tones = ParsePcSpeakerText(*text, &error);
    if (!tones) {
        job->error =
            QStringLiteral("PC speaker sound %1: %2: %3").arg(job->entry.name, job->path, error);
        return;
    }
    job->data = EncodePcSpeaker(*tones);
}

void ReadMusic(RowJob* job)
{
    const std::optional<QByteArray> music = ReadWhole(job->path, &job->error);
    if (!music)
        return;
    QString error;
    // Music of an unknown kind costs a warning, not an error: its bytes still become the entry,
    // unchanged.
    if (DetectMusic(*music, &error) == MusicFormat::None)
        job->warnings << QStringLiteral("music %1: %2 is neither MUS nor MIDI%3")
                             .arg(job->entry.name, job->path,
                                  error.isEmpty() ? QString() : QStringLiteral(" (") + error + ")");
    job->data = *music;
}

void ReadWaveSound(RowJob* job)
{
    QString error;
    const std::optional<DmxSound> sound = ReadSoundFile(job->path, &error);
    if (!sound) {
        job->error = QStringLiteral("sound %1: %2").arg(job->entry.name, error);
        return;
    }
    job->data = EncodeDmxSound(*sound);
}

} // namespace winzarv
