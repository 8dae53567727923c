// The wave picture of a sound: a real freedoom2 sound from its entry and
// from the wave file it is extracted to, and a silent sound's flat wave.

#include "../common/TestFiles.h"
#include "wad/SoundFile.h"
#include "wad/SoundWave.h"
#include "wad/WadFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace winzarv;
using winzarv::test::WriteTestFile;

namespace {

// The rows of the picture with a wave pixel.
QList<int> LitRows(const QImage& image, QRgb wave)
{
    // The break after the first hit puts a row in the list at most once, and rows are scanned from
    // the top, so first() is the highest lit row and last() the lowest.
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == wave) {
                rows.append(y);
                break;
            }
    return rows;
}

} // namespace

class TestSoundWave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freedoomSoundFromEntryAndFile()
    {
        QString error;
        const std::optional<WadFile> wad =
            WadFile::fromFile(QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad"), &error);
        if (!wad)
            QSKIP(qPrintable(error));
        const QByteArray entry = wad->find(QStringLiteral("DSPISTOL")).value_or(QByteArray());
        QTemporaryDir dir;
        const QString lump = dir.filePath(QStringLiteral("DSPISTOL.LMP"));
        // The entry's bytes are written out unchanged, so that the entry and the wave file below
        // are read through the same function.
        QVERIFY(WriteTestFile(lump, entry));
        const std::optional<DmxSound> sound = ReadSoundForWave(lump, &error);
        QVERIFY2(sound, qPrintable(error));
        QVERIFY(sound->samples.size() > 1000);

        const QSize size(200, 41);
        const WaveColours colours;
        const QImage picture = DrawSoundWave(sound->samples, size, colours);
        QCOMPARE(picture.size(), size);
        const QList<int> rows = LitRows(picture, colours.wave.rgb());
        // 128 is silence in unsigned 8-bit samples. Row numbers grow downwards, so a row above the
        // silent line is smaller than middle.
        const int middle = WaveRow(128, size.height());
        // A shot: loud, far above and below the silent line.
        QVERIFY(rows.first() < middle - 10);
        QVERIFY(rows.last() > middle + 10);
        // Every column has its stroke.
        for (int x = 0; x < size.width(); ++x) {
            bool lit = false;
            for (int y = 0; y < size.height() && !lit; ++y)
                lit = picture.pixel(x, y) == colours.wave.rgb();
            QVERIFY2(lit, qPrintable(QString::number(x)));
        }

        // The wave file the sound is extracted to gives the same picture.
        const QString wave = dir.filePath(QStringLiteral("DSPISTOL.WAV"));
        QVERIFY2(WriteSoundFile(wave, *sound, SoundFormat::Wav, &error), qPrintable(error));
        const std::optional<DmxSound> fromFile = ReadSoundForWave(wave, &error);
        QVERIFY2(fromFile, qPrintable(error));
        // The images are compared pixel by pixel, which also needs the samples to come through the
        // wave file without a visible change.
        QCOMPARE(DrawSoundWave(fromFile->samples, size, colours), picture);
    }

    void silentSoundIsFlat_data()
    {
        QTest::addColumn<QByteArray>("samples");
        QTest::newRow("silence") << QByteArray(5000, char(128));
        QTest::newRow("one sample") << QByteArray(1, char(128));
        // With no samples at all the picture must still show the silent line, not an empty
        // background.
        QTest::newRow("empty") << QByteArray();
    }

    void silentSoundIsFlat()
    {
        QFETCH(QByteArray, samples);
        const QSize size(120, 31);
        const WaveColours colours;
        const QImage picture = DrawSoundWave(samples, size, colours);
        const int middle = WaveRow(128, size.height());
        // Exactly one lit row means that nothing strays above or below the silent line; the loop
        // after it checks that the line runs the whole width, even when one sample or none has to
        // fill 120 columns.
        QCOMPARE(LitRows(picture, colours.wave.rgb()), QList<int>{middle});
        for (int x = 0; x < size.width(); ++x)
            QCOMPARE(picture.pixel(x, middle), colours.wave.rgb());
    }

    void extremesReachTheEdges()
    {
        QByteArray samples;
        // The samples alternate between the lowest and the highest value. With 400 of them over 50
        // columns, about 8 fall to each column, so both extremes meet in every one and its stroke
        // must run from row 0 to row 19.
        for (int i = 0; i < 400; ++i)
            samples.append(i % 2 ? char(255) : char(0));
        const WaveColours colours;
        const QImage picture = DrawSoundWave(samples, QSize(50, 20), colours);
        for (int y = 0; y < 20; ++y)
            QCOMPARE(picture.pixel(25, y), colours.wave.rgb());
    }

    void notASound()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("NOTE.TXT"));
        QVERIFY(WriteTestFile(path, "just words, no sound"));
        QString error;
        // The message has to name the file, since that is what tells the user which one was
        // refused.
        QVERIFY(!ReadSoundForWave(path, &error));
        QVERIFY2(error.contains(QStringLiteral("NOTE.TXT")), qPrintable(error));
        const QString cut = dir.filePath(QStringLiteral("CUT.LMP"));
        // A sound header for format 3 at 11025 samples a second (0x2B11, low byte first) that
        // promises 255 samples, followed by just one. The length 9 is given because the zero bytes
        // would otherwise end the string early.
        QVERIFY(WriteTestFile(cut, QByteArray("\x03\x00\x11\x2b\xff\x00\x00\x00\x80", 9)));
        QVERIFY(!ReadSoundForWave(cut, &error));
        QVERIFY2(error.contains(QStringLiteral("CUT.LMP")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestSoundWave)
#include "tst_SoundWave.moc"
