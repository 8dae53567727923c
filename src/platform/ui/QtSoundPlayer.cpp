/*
 * Plays wave files one at a time through a single QSoundEffect and turns failures into messages
 * for the user. playWave returns what it can tell at once; loading may go on after it returns, so
 * a later failure reaches reportFailure through statusChanged. m_playing links the two by holding
 * the path until the effect is ready or has failed.
 */
#include "platform/ui/QtSoundPlayer.h"

#include <QFileInfo>
#include <QMediaDevices>
#include <QUrl>

namespace winzarv {

QString NoAudioDeviceMessage(const QString& file)
{
    return QStringLiteral("No audio device answers: %1 cannot be played. Check that a sound "
                          "card is connected and that the desktop's sound server runs.")
        .arg(QFileInfo(file).fileName());
}

QtSoundPlayer::QtSoundPlayer(DeviceSource devices) : m_devices(std::move(devices))
{
    // Calling an empty std::function would throw. The default output is looked up at each
    // playWave, so a change of device is picked up by the next sound.
    if (!m_devices)
        m_devices = [] { return QMediaDevices::defaultAudioOutput(); };
    QObject::connect(&m_effect, &QSoundEffect::statusChanged, &m_effect,
                     [this] { statusChanged(); });
}

bool QtSoundPlayer::isBusy() const
{
    // Loading counts too, as a sound asked for may not have started yet.
    return m_effect.isPlaying() || m_effect.status() == QSoundEffect::Loading;
}

QString QtSoundPlayer::playWave(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return QStringLiteral("The sound file %1 cannot be found.").arg(file);
    if (isBusy())
        return QStringLiteral("A sound is still playing: try again when it has ended.");
    const QAudioDevice device = m_devices();
    if (device.isNull())
        return NoAudioDeviceMessage(file);
    m_effect.setAudioDevice(device);
    const QUrl source = QUrl::fromLocalFile(info.absoluteFilePath());
    // Set before the source, since statusChanged reports an error only while a file is named here.
    m_playing = info.absoluteFilePath();
    if (m_effect.source() != source)
        m_effect.setSource(source);
    // A file that cannot be decoded ends in the Error status: statusChanged
    // reports it (a file loaded before is known at once).
    if (m_effect.status() == QSoundEffect::Error) {
        m_playing.clear();
        return QStringLiteral("%1 cannot be played: the sound system cannot read it.")
            .arg(info.fileName());
    }
    m_effect.play();
    return {};
}

void QtSoundPlayer::statusChanged()
{
    if (m_effect.status() == QSoundEffect::Error && !m_playing.isEmpty()) {
        const QString file = m_playing;
        m_playing.clear();
        reportFailure(QStringLiteral("%1 cannot be played: the sound system cannot read it.")
                          .arg(QFileInfo(file).fileName()));
    } else if (m_effect.status() == QSoundEffect::Ready) {
        m_playing.clear();
    }
}

} // namespace winzarv
