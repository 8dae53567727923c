#pragma once
// Plays a wave file in the background through Qt Multimedia, as the program
// asks of its sound service: one sound at a time, no stop. What cannot be
// played is said, never passed over in silence: playWave answers with the
// message when no audio device answers, the file is missing or a sound still
// plays, and the failure handler hears of a file the sound system cannot
// read once it has tried.

#include "platform/DesktopServices.h"

#include <functional>
#include <QAudioDevice>
#include <QSoundEffect>

namespace winzarv {

class QtSoundPlayer : public SoundPlayer
{
public:
    // The device to play on: the desktop's default output unless told.
    using DeviceSource = std::function<QAudioDevice()>;
    explicit QtSoundPlayer(DeviceSource devices = {});

    QString playWave(const QString& file) override;
    // True while a sound loads or plays.
    bool isBusy() const;

private:
    void statusChanged();

    DeviceSource m_devices;
    QSoundEffect m_effect;
    QString m_playing; // the file asked for, until it plays or fails
};

// "No audio device answers: NAME cannot be played. ..."
QString NoAudioDeviceMessage(const QString& file);

} // namespace winzarv
