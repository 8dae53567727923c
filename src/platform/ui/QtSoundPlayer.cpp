#include "platform/ui/QtSoundPlayer.h"

#include <QFileInfo>
#include <QUrl>

namespace winzarv {

QtSoundPlayer::QtSoundPlayer() = default;

bool QtSoundPlayer::isBusy() const
{
    return m_effect.isPlaying() || m_effect.status() == QSoundEffect::Loading;
}

void QtSoundPlayer::playWave(const QString& file)
{
    if (isBusy() || !QFileInfo(file).isFile())
        return;
    const QUrl source = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    if (m_effect.source() != source)
        m_effect.setSource(source);
    // A file that cannot be decoded ends in the Error status and plays nothing.
    m_effect.play();
}

} // namespace winzarv
