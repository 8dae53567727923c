// Playing a sound says what keeps it silent: no audio device, a missing
// file, a file the sound system cannot read. On a machine with a sound
// device the real freedoom2 sound plays.

#include "platform/ui/QtSoundPlayer.h"

#include <QFile>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace winzarv;

namespace {

// A short wave file: 8-bit mono at 11025 Hz, a quiet square.
QByteArray Wave()
{
    QByteArray samples;
    for (int i = 0; i < 2205; ++i)
        samples.append(char((i / 20) % 2 ? 140 : 116));
    auto u32 = [](QByteArray& out, quint32 v) {
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [](QByteArray& out, quint16 v) {
        out.append(char(v & 0xFF));
        out.append(char(v >> 8));
    };
    QByteArray wav("RIFF");
    u32(wav, 36 + samples.size());
    wav.append("WAVEfmt ");
    u32(wav, 16);
    u16(wav, 1);
    u16(wav, 1);
    u32(wav, 11025);
    u32(wav, 11025);
    u16(wav, 1);
    u16(wav, 8);
    wav.append("data");
    u32(wav, samples.size());
    return wav + samples;
}

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

} // namespace

class TestSoundPlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingFileIsSaid()
    {
        QTemporaryDir dir;
        QtSoundPlayer player;
        const QString message = player.playWave(dir.filePath(QStringLiteral("none.wav")));
        QVERIFY2(message.contains(QStringLiteral("cannot be found")), qPrintable(message));
        QVERIFY(!player.isBusy());
    }

    void noDeviceIsSaid()
    {
        QTemporaryDir dir;
        const QString wave = Write(dir, QStringLiteral("DSPISTOL.WAV"), Wave());
        // A desktop without a sound card or sound server: the system has no
        // device to offer.
        QtSoundPlayer player([] { return QAudioDevice(); });
        QCOMPARE(player.playWave(wave), NoAudioDeviceMessage(wave));
        QVERIFY(NoAudioDeviceMessage(wave).startsWith(
            QStringLiteral("No audio device answers: DSPISTOL.WAV cannot be played.")));
        QVERIFY(!player.isBusy());
    }

    void thisMachinesDevice()
    {
        // The player as the program makes it: on a machine without audio the
        // message, never silence; with a device the sound plays, and a file
        // that is no wave is reported once the sound system has tried.
        QTemporaryDir dir;
        const QString wave = Write(dir, QStringLiteral("DSPISTOL.WAV"), Wave());
        const QString bad = Write(dir, QStringLiteral("BAD.WAV"), "RIFF no wave at all");
        QtSoundPlayer player;
        QStringList failures;
        player.setFailureHandler([&](const QString& message) { failures.append(message); });
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            QCOMPARE(player.playWave(wave), NoAudioDeviceMessage(wave));
            QCOMPARE(player.playWave(bad), NoAudioDeviceMessage(bad));
            return;
        }
        QCOMPARE(player.playWave(wave), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!player.isBusy(), 10000);
        QVERIFY(failures.isEmpty());
        const QString message = player.playWave(bad);
        if (message.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(failures.size(), 1, 10000);
        const QString said = message.isEmpty() ? failures.first() : message;
        QVERIFY2(said.contains(QStringLiteral("BAD.WAV cannot be played")), qPrintable(said));
    }
};

QTEST_MAIN(TestSoundPlayer)
#include "tst_SoundPlayer.moc"
