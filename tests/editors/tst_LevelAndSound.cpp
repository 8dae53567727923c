// The levels editor's picture of the selected level and the sounds editor's
// Play, Delete and wave picture, the user's way, on Freedoom's own levels and
// sounds.

#include "../common/PersonInput.h"
#include "EditorFixture.h"
#include "editors/section/EdtLevel.h"
#include "editors/section/EdtSound.h"
#include "shared/ui/LevelView.h"
#include "wad/Sound.h"
#include "wad/SoundFile.h"
#include "wad/SoundWave.h"
#include "wad/WadFile.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>

using namespace winzarv;
using namespace winzarv::testing;

namespace {

std::optional<WadFile> Freedoom2(QString* error)
{
    return WadFile::fromFile(QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad"), error);
}

// The map's entries as a level WAD, as an extraction writes it.
bool WriteLevelWad(const WadFile& iwad, const QString& map, const QString& path)
{
    WadWriter level;
    const int at = iwad.indexOf(map);
    if (at < 0)
        return false;
    level.addMarker(map);
    for (int i = at + 1; i <= at + 10; ++i)
        level.add(iwad.entry(i).name, iwad.data(i));
    QString error;
    return level.writeFile(path, &error);
}

bool WaitForPicture(const LevelView* view)
{
    return QTest::qWaitFor([view] { return !view->busy(); }, 120000);
}

// The share of the level's one-sided lines whose middle is drawn as a wall
// in the view's picture (a pixel of wall colour at or next to it).
double WallsDrawn(const LevelView* view)
{
    const QImage& picture = view->picture();
    const LevelData& level = *view->level();
    const QRgb wall = LevelColours().oneSided.rgb();
    int lines = 0;
    int drawn = 0;
    for (const LevelLine& line : level.drawnLines) {
        if (!line.oneSided)
            continue;
        ++lines;
        const QPointF middle =
            LevelToPicture(level, picture.size(), QPointF(line.from + line.to) / 2.0);
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx) {
                const QPoint p = middle.toPoint() + QPoint(dx, dy);
                found = picture.rect().contains(p) && picture.pixel(p) == wall;
            }
        drawn += found;
    }
    return lines ? double(drawn) / lines : 0.0;
}

} // namespace

class TestLevelAndSound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void levelPictureOfTheSelectedLevel()
    {
        QString error;
        const auto iwad = Freedoom2(&error);
        if (!iwad)
            QSKIP(qPrintable(error));
        EditorFixture f("levels", "[LEVELS]\nMAP01\nMAP02\nMAP03 = NOFILE\n");
        QVERIFY(WriteLevelWad(*iwad, QStringLiteral("MAP01"), f.work(QStringLiteral("MAP01.WAD"))));
        QVERIFY(WriteLevelWad(*iwad, QStringLiteral("MAP02"), f.work(QStringLiteral("MAP02.WAD"))));
        auto editor = f.open<EdtLevel>();
        QVERIFY(person::Activate(editor.get()));
        auto* view = Child<LevelView>(editor.get(), QStringLiteral("LevelPic"));
        auto* list = Child<QListView>(editor.get(), QStringLiteral("LevelLst"));

        // The editor opens on the first level: MAP01 drawn with its counts.
        QVERIFY(WaitForPicture(view));
        QVERIFY(view->level().has_value());
        QCOMPARE(view->level()->name, QStringLiteral("MAP01"));
        const int map01 = iwad->indexOf(QStringLiteral("MAP01"));
        const auto size = [&](const char* name, int from) {
            return iwad->entry(iwad->indexOf(QLatin1String(name), from)).size;
        };
        QCOMPARE(view->countsText(), QStringLiteral("Things: %1  Lines: %2  Sectors: %3")
                                         .arg(size("THINGS", map01) / 10)
                                         .arg(size("LINEDEFS", map01) / 14)
                                         .arg(size("SECTORS", map01) / 26));
        QVERIFY2(WallsDrawn(view) > 0.9, qPrintable(QString::number(WallsDrawn(view))));
        const QImage first = view->picture();

        person::ClickRow(list, list->model()->index(1, 0));
        QVERIFY(WaitForPicture(view));
        QCOMPARE(view->level()->name, QStringLiteral("MAP02"));
        QVERIFY(view->picture() != first);
        QVERIFY(WallsDrawn(view) > 0.9);
        // A row whose file is missing shows no picture.
        person::ClickRow(list, list->model()->index(2, 0));
        QVERIFY(WaitForPicture(view));
        QVERIFY(!view->level().has_value());

        // MAP01 removed (its file kept) and brought back by undo: drawn again.
        person::ClickRow(list, list->model()->index(0, 0));
        f.messages().queueAnswer(MessageAnswer::Cancel);
        list->setFocus();
        person::Press(Qt::Key_Delete);
        QVERIFY(WaitForPicture(view));
        QCOMPARE(view->level()->name, QStringLiteral("MAP02"));
        person::Press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(WaitForPicture(view));
        QCOMPARE(view->level()->name, QStringLiteral("MAP01"));
        QCOMPARE(view->picture(), first);
    }

    void playDeleteAndWave()
    {
        QString error;
        const auto iwad = Freedoom2(&error);
        if (!iwad)
            QSKIP(qPrintable(error));
        EditorFixture f("sounds", "[SOUNDS]\nDSPISTOL\nDSQUIET\nDSGONE\nD_RUNNIN\n");
        const auto pistol = DecodeDmxSound(iwad->data(iwad->indexOf(QStringLiteral("DSPISTOL"))),
                                           &error);
        QVERIFY2(pistol, qPrintable(error));
        QVERIFY(WriteSoundFile(f.work(QStringLiteral("DSPISTOL.WAV")), *pistol, SoundFormat::Wav,
                               &error));
        // The pistol's length and rate, every sample at the silent level.
        const DmxSound quiet(pistol->rate, QByteArray(pistol->samples.size(), char(128)));
        QVERIFY(WriteSoundFile(f.work(QStringLiteral("DSQUIET.WAV")), quiet, SoundFormat::Wav,
                               &error));
        auto editor = f.open<EdtSound>();
        QVERIFY(person::Activate(editor.get()));
        auto* list = Child<QListView>(editor.get(), QStringLiteral("SoundLst"));
        auto* wave = Child<QLabel>(editor.get(), QStringLiteral("WavePic"));
        const QRgb green = WaveColours().wave.rgb();
        const auto rowsWithWave = [&] {
            const QImage image = wave->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
            QList<int> rows;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) == green) {
                        rows.append(y);
                        break;
                    }
            return rows;
        };

        // The pistol's wave spans most of the picture's height.
        person::ClickRow(list, list->model()->index(0, 0));
        QVERIFY(!wave->pixmap().isNull());
        QVERIFY(rowsWithWave().size() > wave->height() / 2);
        // A silent sound is the middle line alone.
        person::ClickRow(list, list->model()->index(1, 0));
        const int middle = WaveRow(128, wave->pixmap().height());
        QCOMPARE(rowsWithWave(), QList<int>{middle});
        const QImage flat = wave->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        for (int x = 0; x < flat.width(); ++x)
            QCOMPARE(flat.pixel(x, middle), green);
        // No file: no wave, and the tooltip says why.
        person::ClickRow(list, list->model()->index(2, 0));
        QVERIFY(wave->pixmap().isNull());

        // Play: the sound service gets the file; when it answers that
        // nothing can be heard, the answer is said.
        auto* play = Child<QPushButton>(editor.get(), QStringLiteral("CmdPlay"));
        auto* info = Child<QLabel>(editor.get(), QStringLiteral("PlayInfo"));
        person::ClickRow(list, list->model()->index(0, 0));
        person::ClickButton(play);
        QCOMPARE(f.sound().played.size(), 1);
        QVERIFY(f.sound().played.first().endsWith(QStringLiteral("DSPISTOL.WAV")));
        QCOMPARE(info->text(), QStringLiteral("Playing DSPISTOL"));
        QVERIFY(f.messages().shown().isEmpty());
        f.sound().answer = QStringLiteral("No audio device answers: DSPISTOL.WAV cannot be played.");
        f.messages().queueAnswer(MessageAnswer::Ok);
        person::ClickButton(play);
        QCOMPARE(info->text(), f.sound().answer);
        QCOMPARE(f.messages().shown().size(), 1);
        QVERIFY(f.messages().shown().last().text.contains(QStringLiteral("No audio device")));
        // A double click on a row plays as Play does, and says the answer.
        info->clear();
        f.messages().queueAnswer(MessageAnswer::Ok);
        person::DoubleClickRow(list, list->model()->index(0, 0));
        QCOMPARE(f.sound().played.size(), 3);
        QCOMPARE(info->text(), f.sound().answer);
        QCOMPARE(f.messages().shown().size(), 2);
        // A missing file is said without asking the sound service.
        person::ClickRow(list, list->model()->index(2, 0));
        f.messages().queueAnswer(MessageAnswer::Ok);
        person::ClickButton(play);
        QCOMPARE(f.sound().played.size(), 3);
        QVERIFY(info->text().contains(QStringLiteral("cannot be found")));

        // Delete removes the selected entry of the list chosen in, its file
        // kept when the user says Cancel; undone by keys.
        person::ClickRow(list, list->model()->index(1, 0));
        f.messages().queueAnswer(MessageAnswer::Cancel);
        person::ClickButton(Child<QPushButton>(editor.get(), QStringLiteral("CmdDelete")));
        QCOMPARE(editor->model()->rowCount(), 3);
        QVERIFY(QFile::exists(f.work(QStringLiteral("DSQUIET.WAV"))));
        list->setFocus();
        person::Press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->model()->rowCount(), 4);
        QCOMPARE(editor->model()->entry(1).name, QStringLiteral("DSQUIET"));
        // The music list chosen in: Delete takes its entry.
        auto* musics = Child<QListView>(editor.get(), QStringLiteral("MusLst"));
        person::ClickRow(musics, musics->model()->index(0, 0));
        person::ClickButton(Child<QPushButton>(editor.get(), QStringLiteral("CmdDelete")));
        QCOMPARE(editor->model()->rowCount(), 3);
        QCOMPARE(editor->model()->entry(2).name, QStringLiteral("DSGONE"));
    }
};

QTEST_MAIN(TestLevelAndSound)
#include "tst_LevelAndSound.moc"
