#pragma once
// Plays a wave file in the background through Qt Multimedia, as the program
// asks of its sound service: nothing when the file cannot be played, nothing
// while a sound still plays, no stop.

#include "platform/DesktopServices.h"

#include <QSoundEffect>

namespace winzarv {

class QtSoundPlayer : public SoundPlayer
{
public:
    QtSoundPlayer();

    void playWave(const QString& file) override;
    // True while a sound loads or plays.
    bool isBusy() const;

private:
    QSoundEffect m_effect;
};

} // namespace winzarv
