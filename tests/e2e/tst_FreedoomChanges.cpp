// The PWAD of the changes on the whole of freedoom2.wad: taken apart by the
// real zarvon, one sprite, one texture, one sound and one level changed,
// built whole and built with -changes. The PWAD holds those four (with their
// markers and the texture lists), the game resolved over it is the game
// resolved over the whole build, and a real engine plays the demo of the
// changed level on it to the end.

#include "E2ESupport.h"
#include "wad/Picture.h"
#include "wad/SoundFile.h"
#include "wad/WadFile.h"
#include "wad/WadLayout.h"

#include <QHash>
#include <QImage>
#include <QMap>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::e2e;

namespace {

constexpr int SidedefSize = 30; // x, y, upper, lower, middle, sector
constexpr int SidedefMiddle = 20;

// The game as an engine that merges the sprite and flat ranges sees it:
// each name in its space, the last WAD's entry of it winning, levels
// replaced whole.
struct Game
{
    QMap<QString, QByteArray> lumps; // every entry outside the sprite and flat ranges
    QMap<QString, QByteArray> sprites;
    QMap<QString, QByteArray> flats;
    QMap<QString, QList<std::pair<QString, QByteArray>>> levels;

    void loadOver(const WadFile& wad)
    {
        static const QRegularExpression mapName(QStringLiteral("^(MAP\\d\\d|E\\dM\\d)$"));
        QMap<QString, QByteArray>* range = nullptr;
        for (int i = 0; i < wad.count(); ++i) {
            const QString name = wad.entry(i).name.toUpper();
            if (wad.entry(i).size == 0 &&
                (name.endsWith(QLatin1String("_START")) || name.endsWith(QLatin1String("_END")))) {
                if (name == QLatin1String("S_START") || name == QLatin1String("SS_START"))
                    range = &sprites;
                else if (name == QLatin1String("F_START") || name == QLatin1String("FF_START"))
                    range = &flats;
                else if (name == QLatin1String("S_END") || name == QLatin1String("SS_END") ||
                         name == QLatin1String("F_END") || name == QLatin1String("FF_END"))
                    range = nullptr;
                continue;
            }
            if (range) {
                range->insert(name, wad.data(i));
                continue;
            }
            if (mapName.match(name).hasMatch()) {
                QList<std::pair<QString, QByteArray>> level{{name, wad.data(i)}};
                while (i + 1 < wad.count() &&
                       MapLumpNames().contains(wad.entry(i + 1).name.toUpper())) {
                    ++i;
                    level.append({wad.entry(i).name.toUpper(), wad.data(i)});
                }
                levels.insert(name, level);
                continue;
            }
            lumps.insert(name, wad.data(i));
        }
    }
};

// Byte for byte, or the same picture: size, offsets, and pixels.
bool SameEntry(const QByteArray& a, const QByteArray& b)
{
    if (a == b)
        return true;
    QString error;
    const std::optional<DoomPicture> first = DecodePicture(a, &error);
    const std::optional<DoomPicture> second = DecodePicture(b, &error);
    if (!first || !second || first->width != second->width || first->height != second->height ||
        first->leftOffset != second->leftOffset || first->topOffset != second->topOffset)
        return false;
    for (int y = 0; y < first->height; ++y) {
        for (int x = 0; x < first->width; ++x) {
            if (first->isOpaque(x, y) != second->isOpaque(x, y) ||
                (first->isOpaque(x, y) && first->pixel(x, y) != second->pixel(x, y)))
                return false;
        }
    }
    return true;
}

// The names whose entries differ between the two, "space/NAME".
QStringList Differences(const QString& space, const QMap<QString, QByteArray>& a,
                        const QMap<QString, QByteArray>& b)
{
    QStringList names;
    QStringList keys = a.keys() + b.keys();
    keys.removeDuplicates();
    for (const QString& key : keys) {
        if (!a.contains(key) || !b.contains(key) || !SameEntry(a.value(key), b.value(key)))
            names << space + QLatin1Char('/') + key;
    }
    return names;
}

std::optional<WadFile> Open(const QString& path)
{
    QString error;
    std::optional<WadFile> wad = WadFile::fromFile(path, &error);
    if (!wad)
        qWarning("%s", qPrintable(error));
    return wad;
}

} // namespace

class TestFreedoomChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void holdsOnlyTheChanges();
    void resolvesToTheWholeBuild();
    void engineDemoOnTheChangedLevel();

private:
    void changeSprite();
    void changeSound();
    void changeLevelAndTexture();

    QTemporaryDir m_root;
    Tool m_tool;
    QString m_iwad;
    QString m_full;
    QString m_changes;
    QString m_texture; // the texture changed
};

void TestFreedoomChanges::initTestCase()
{
    QVERIFY(m_root.isValid());
    const QString game = m_root.filePath(QStringLiteral("game"));
    QVERIFY(MakeGameDirectory(game));
    m_iwad = game + QStringLiteral("/DOOM2.WAD");
    m_tool.gameDir = game;
    m_tool.dataDir = m_root.filePath(QStringLiteral("data"));
    m_tool.workDir = m_root.filePath(QStringLiteral("run"));
    QDir().mkpath(m_tool.dataDir);
    QDir().mkpath(m_tool.workDir);
    ProcessResult r = m_tool.run(255, {QStringLiteral("-extract"), m_iwad});
    QVERIFY2(r.exitCode == 0, qPrintable(m_tool.errors()));

    changeSprite();
    changeSound();
    changeLevelAndTexture();

    const QString wadinfo = m_tool.dataDir + QStringLiteral("/wadinfo.txt");
    m_full = m_root.filePath(QStringLiteral("FULL.WAD"));
    m_changes = m_root.filePath(QStringLiteral("CHANGES.WAD"));
    r = m_tool.run(255, {QStringLiteral("-make"), wadinfo, m_full});
    QVERIFY2(r.exitCode == 0, qPrintable(m_tool.errors()));
    // For the ports and -merge: a vanilla -file build would carry the
    // game's whole sprite range beside the changed sprite.
    r = m_tool.run(255, {QStringLiteral("-engine"), QStringLiteral("port"), QStringLiteral("-changes"),
                         QStringLiteral("-make"), wadinfo, m_changes});
    QVERIFY2(r.exitCode == 0, qPrintable(m_tool.errors()));
    QCOMPARE(m_tool.errors(), QString());
}

// The pistol, on screen in every frame of the demo.
void TestFreedoomChanges::changeSprite()
{
    const QString path = m_tool.dataDir + QStringLiteral("/sprites/PISGA0.BMP");
    QImage sprite(path);
    QVERIFY(!sprite.isNull());
    sprite = sprite.convertToFormat(QImage::Format_RGB32);
    for (int x = 0; x < sprite.width(); ++x) {
        if (sprite.pixel(x, 10) != qRgb(0, 255, 255))
            sprite.setPixel(x, 10, qRgb(200, 0, 0));
    }
    QVERIFY(sprite.save(path, "BMP"));
}

void TestFreedoomChanges::changeSound()
{
    const QString path = m_tool.dataDir + QStringLiteral("/sounds/DSPISTOL.WAV");
    QString error;
    std::optional<DmxSound> sound = ReadSoundFile(path, &error);
    QVERIFY2(sound, qPrintable(error));
    for (char& sample : sound->samples)
        sample = static_cast<char>(255 - static_cast<uint8_t>(sample));
    QVERIFY2(WriteSoundFile(path, *sound, SoundFormat::Wav, &error), qPrintable(error));
}

// MAP15, the level DEMO1 plays: every wall's texture moved one pixel along
// (looks only, so the demo stays in step), and its most used wall texture
// drawn with its first patch moved.
void TestFreedoomChanges::changeLevelAndTexture()
{
    const QString path = m_tool.dataDir + QStringLiteral("/levels/MAP15.WAD");
    const std::optional<WadFile> level = Open(path);
    QVERIFY(level);
    WadWriter writer;
    QHash<QString, int> uses;
    for (int i = 0; i < level->count(); ++i) {
        QByteArray data = level->data(i);
        if (level->entry(i).name == QLatin1String("SIDEDEFS")) {
            for (qsizetype at = 0; at + SidedefSize <= data.size(); at += SidedefSize) {
                data[at] = static_cast<char>(data.at(at) + 1);
                const QString middle = NameAt(data, at + SidedefMiddle);
                if (middle != QLatin1String("-") && !middle.startsWith(QLatin1String("SW")))
                    ++uses[middle];
            }
        }
        writer.add(level->entry(i).name, data);
    }
    QString error;
    QVERIFY2(writer.writeFile(path, &error), qPrintable(error));
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        if (m_texture.isEmpty() || it.value() > uses.value(m_texture))
            m_texture = it.key();
    }
    QVERIFY(!m_texture.isEmpty());

    const QString definitions = m_tool.dataDir + QStringLiteral("/textures/TEXTURE1.TXT");
    QList<QByteArray> lines = ReadTestFile(definitions).split('\n');
    bool changed = false;
    for (qsizetype i = 0; i + 1 < lines.size() && !changed; ++i) {
        if (!lines.at(i).startsWith(m_texture.toLatin1() + '\t'))
            continue;
        // "*\tPATCH\tX\tY\r": Y moved by 8 (a move along X would leave
        // columns that no patch covers, which the build warns of).
        QList<QByteArray> fields = lines.at(i + 1).split('\t');
        QVERIFY2(fields.size() == 4, lines.at(i + 1).constData());
        fields[3] = QByteArray::number(fields.at(3).trimmed().toInt() + 8) + '\r';
        lines[i + 1] = fields.join('\t');
        changed = true;
    }
    QVERIFY2(changed, qPrintable(m_texture));
    QVERIFY(WriteTestFile(definitions, lines.join('\n')));
    qInfo("MAP15: walls moved one pixel, %s drawn with its first patch moved",
          qPrintable(m_texture));
}

void TestFreedoomChanges::holdsOnlyTheChanges()
{
    const QStringList names = EntryNames(m_changes);
    const QStringList expected =
        QStringList{QStringLiteral("MAP15")} + MapLumpNames().mid(0, 10) +
        QStringList{"TEXTURE1", "PNAMES", "DSPISTOL", "S_START", "PISGA0", "S_END"};
    QCOMPARE(names, expected);
    const ProcessResult check = m_tool.run(
        255, {QStringLiteral("-engine"), QStringLiteral("port"), QStringLiteral("-check"), m_changes});
    QVERIFY2(check.exitCode == 0, qPrintable(m_tool.errors()));
    QVERIFY(QFileInfo(m_changes).size() * 20 < QFileInfo(m_full).size());
}

void TestFreedoomChanges::resolvesToTheWholeBuild()
{
    const std::optional<WadFile> main = Open(m_iwad);
    const std::optional<WadFile> full = Open(m_full);
    const std::optional<WadFile> changes = Open(m_changes);
    QVERIFY(main && full && changes);
    Game overFull;
    overFull.loadOver(*main);
    overFull.loadOver(*full);
    Game overChanges;
    overChanges.loadOver(*main);
    overChanges.loadOver(*changes);

    QStringList differences =
        Differences(QStringLiteral("lumps"), overFull.lumps, overChanges.lumps) +
        Differences(QStringLiteral("sprites"), overFull.sprites, overChanges.sprites) +
        Differences(QStringLiteral("flats"), overFull.flats, overChanges.flats);
    QStringList levels = overFull.levels.keys() + overChanges.levels.keys();
    levels.removeDuplicates();
    for (const QString& level : levels) {
        if (overFull.levels.value(level) != overChanges.levels.value(level))
            differences << QStringLiteral("levels/") + level;
    }
    QCOMPARE(differences, QStringList());
    QVERIFY(overFull.lumps.size() > 1000 && overFull.sprites.size() > 1000 &&
            overFull.levels.size() == 32);

    // And the changes are there: the game over the PWAD is not the game.
    Game alone;
    alone.loadOver(*main);
    QCOMPARE(Differences(QStringLiteral("sprites"), alone.sprites, overChanges.sprites),
             QStringList{QStringLiteral("sprites/PISGA0")});
    QVERIFY(alone.levels.value(QStringLiteral("MAP15")) !=
            overChanges.levels.value(QStringLiteral("MAP15")));
}

void TestFreedoomChanges::engineDemoOnTheChangedLevel()
{
    if (EngineProgram().isEmpty())
        QSKIP("chocolate-doom is not installed (Debian package chocolate-doom)");
    const EngineRun baseline = PlayDemo(m_iwad, {}, m_root.filePath(QStringLiteral("engine-base")));
    QVERIFY2(baseline.gametics > 0 && !baseline.process.crashed,
             baseline.process.output.left(2000).constData());
    // The PWAD holds a sprite of its own: the engine merges the ranges.
    const EngineRun run = PlayDemo(m_iwad, {QStringLiteral("-merge"), m_changes},
                                   m_root.filePath(QStringLiteral("engine-changes")));
    QVERIFY2(run.playedThrough(baseline.process.exitCode),
             run.process.output.left(3000).constData());
    QCOMPARE(run.gametics, baseline.gametics);
    QVERIFY2(run.process.output.contains("merging " + m_changes.toLocal8Bit()),
             run.process.output.left(3000).constData());
}

QTEST_GUILESS_MAIN(TestFreedoomChanges)
#include "tst_FreedoomChanges.moc"
