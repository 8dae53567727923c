// The Freedoom IWADs (freedoom1, freedoom2 and freedm, a second game)
// taken apart into a data directory and built again as IWADs: every entry
// comes back in its place, byte for byte but for the pictures, whose column
// layout may differ and which are compared decoded.

#include "shared/directive/SectionDocument.h"
#include "wad/Palette.h"
#include "wad/Picture.h"
#include "wad/Sound.h"
#include "wad/TextureLump.h"
#include "wad/WadFile.h"
#include "wad/WadLayout.h"
#include "zarvon/Checker.h"
#include "ZarvonTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace winzarv;

namespace {

// Returns an empty string when the two pictures match, otherwise the reason, which roundTrip()
// adds to its list of differences. Both are decoded first, since the same picture can be stored in
// columns cut in different ways.
QString ComparePictures(const QByteArray& a, const QByteArray& b, const Palette& palette)
{
    QString error;
    const std::optional<DoomPicture> p = DecodePicture(a, &error);
    const std::optional<DoomPicture> q = DecodePicture(b, &error);
    if (!p || !q)
        return QStringLiteral("does not decode: ") + error;
    // The size has to match before the flags and pixels are compared place by place: a 2 by 4 and
    // a 4 by 2 picture hold eight pixels each and could otherwise pass as equal.
    if (p->width != q->width || p->height != q->height || p->leftOffset != q->leftOffset ||
        p->topOffset != q->topOffset)
        return QStringLiteral("size or offsets differ");
    // Once the two masks are known to be equal, the loop below needs to look at the mask of p
    // only.
    if (p->opaque != q->opaque)
        return QStringLiteral("transparent pixels differ");
    // The file holds colours: palette indices of the same colour (PLAYPAL
    // holds a few twice) are the same pixel.
    for (qsizetype i = 0; i < p->pixels.size(); ++i) {
        // What is stored under a transparent pixel is not compared, as it is never seen. The cast
        // gives the palette an index from 0 to 255.
        if (p->opaque[i] &&
            palette.colour(uint8_t(p->pixels[i])) != palette.colour(uint8_t(q->pixels[i])))
            return QStringLiteral("pixel %1 differs").arg(i);
    }
    return QString();
}

// The audible part of two sounds: what a sound file that cannot keep the
// padding (AU) brings back.
QString CompareAudible(const QByteArray& a, const QByteArray& b)
{
    // Only the rate and the samples that the decoder returns count here, so two lumps with
    // different bytes can still match. As in ComparePictures(), an empty result means no
    // difference.
    QString error;
    const std::optional<DmxSound> p = DecodeDmxSound(a, &error);
    const std::optional<DmxSound> q = DecodeDmxSound(b, &error);
    if (!p || !q)
        return QStringLiteral("does not decode: ") + error;
    return p->rate == q->rate && p->samples == q->samples ? QString()
                                                          : QStringLiteral("rate or samples differ");
}

// Texture definitions as text: name, size and each patch by name and place.
QStringList TextureText(const WadFile& wad, const QString& list)
{
    // A WAD without the list gives an empty result, so two WADs that both lack TEXTURE2 compare as
    // equal. A list that does not decode gives a single "broken" line instead.
    QString error;
    const std::optional<QByteArray> lump = wad.find(list);
    if (!lump)
        return {};
    const QStringList pnames =
        DecodePatchNames(wad.find(QStringLiteral("PNAMES")).value_or(QByteArray()), &error)
            .value_or(QStringList());
    // A patch refers to its name by its number in PNAMES, so the decoder is told how many names
    // there are, and pnames.at() below needs that number to be in range.
    const auto textures = DecodeTextureLump(*lump, int(pnames.size()), &error);
    if (!textures)
        return {QStringLiteral("broken: ") + error};
    QStringList text;
    for (const TextureLumpEntry& t : *textures) {
        // A 4 by 4 texture GAMETEX with the patch GAMEPAT at its corner becomes "GAMETEX 4 4
        // GAMEPAT@0,0". Patches stay in their order in the list, because a later one is drawn over
        // an earlier one.
        QString line = QStringLiteral("%1 %2 %3").arg(t.name).arg(t.width).arg(t.height);
        for (const TexturePatch& p : t.patches)
            line += QStringLiteral(" %1@%2,%3").arg(pnames.at(p.patch)).arg(p.x).arg(p.y);
        text << line;
    }
    return text;
}

// Gives -1 when the section cannot be read, which no expected count equals, so a failed read is
// not mistaken for an empty section with 0 rows.
int RowCount(const QString& wadinfo, const QString& section)
{
    SectionDocument document;
    if (!document.read(wadinfo, section, nullptr))
        return -1;
    return int(document.entries().size());
}

} // namespace

// Qt Test runs roundTrip() once for each row of roundTrip_data(). A run writes only to a temporary
// directory of its own, so the rows do not depend on each other.
class TestRoundTrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The column names and types must agree with the QFETCH lines in roundTrip(). "link" is the
    // file name under which the IWAD is put into the game directory.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("iwad");
        QTest::addColumn<QString>("link");
        // Read by position in roundTrip(), so the order matters. An empty list leaves the row
        // counts unchecked.
        QTest::addColumn<QList<int>>("counts"); // sprites, patches, graphics, flats
        // The picture switch comes first and the sound switch second; the second also decides how
        // strictly sounds are compared.
        QTest::addColumn<QStringList>("formats");
        QTest::newRow("freedoom1")
            << QStringLiteral("freedoom1.wad") << QStringLiteral("DOOM.WAD") << QList<int>()
            << QStringList{QStringLiteral("-bmp"), QStringLiteral("-wav")};
        // AU files hold no padding chunk: the sounds keep their audible part.
        QTest::newRow("freedoom1 as GIF and AU")
            << QStringLiteral("freedoom1.wad") << QStringLiteral("DOOM.WAD") << QList<int>()
            << QStringList{QStringLiteral("-gif"), QStringLiteral("-au")};
        // Graphics: the 329 entries from TITLEPIC to CWILV31 are all pictures.
        // Patches and flats: their sub-markers are rows too.
        QTest::newRow("freedoom2") << QStringLiteral("freedoom2.wad") << QStringLiteral("DOOM2.WAD")
                                   << QList<int>{1461, 999, 329, 239}
                                   << QStringList{QStringLiteral("-bmp"), QStringLiteral("-wav")};
        // The counts are those of the row before: the picture format changes the files written,
        // not the rows of the directive file.
        QTest::newRow("freedoom2 as PNG")
            << QStringLiteral("freedoom2.wad") << QStringLiteral("DOOM2.WAD")
            << QList<int>{1461, 999, 329, 239}
            << QStringList{QStringLiteral("-png"), QStringLiteral("-wav")};
        QTest::newRow("freedm") << QStringLiteral("freedm.wad") << QStringLiteral("DOOM2.WAD")
                                << QList<int>()
                                << QStringList{QStringLiteral("-bmp"), QStringLiteral("-wav")};
    }

    // Extracts the IWAD, builds a new one from the result and compares the two entry by entry. The
    // QVERIFY and QCOMPARE macros return on failure, so each step can rely on the ones before it.
    void roundTrip()
    {
        QFETCH(QString, iwad);
        QFETCH(QString, link);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, formats);
        const QString source = QDir(QStringLiteral(FREEDOOM_DIR)).filePath(iwad);
        if (!QFile::exists(source))
            QSKIP("Freedoom (freedoom, freedm) is not installed");
        QTemporaryDir work;
        QDir dir(work.path());
        QVERIFY(dir.mkpath(QStringLiteral("game")) && dir.mkpath(QStringLiteral("data")));
        QVERIFY(QFile::link(source, dir.filePath(QStringLiteral("game/") + link)));
        // Both runs get the same format switches, so that -make is set to the kinds of files that
        // -extract wrote.
        const QStringList global =
            ToolGlobals(dir.filePath(QStringLiteral("data")), dir.filePath(QStringLiteral("game")),
                        formats.at(0), formats.at(1));
        const ZarvonRun extract = RunZarvon(
            work.path(), global + QStringList{QStringLiteral("-extract"),
                                              dir.filePath(QStringLiteral("game/") + link)});
        QVERIFY2(extract.exitCode == 0, qPrintable(extract.errorText()));
        const QString wadinfo = dir.filePath(QStringLiteral("data/wadinfo.txt"));
        QVERIFY(QFile::exists(wadinfo));
        if (!counts.isEmpty()) {
            QCOMPARE(RowCount(wadinfo, QStringLiteral("SPRITES")), counts[0]);
            QCOMPARE(RowCount(wadinfo, QStringLiteral("PATCHES")), counts[1]);
            QCOMPARE(RowCount(wadinfo, QStringLiteral("GRAPHICS")), counts[2]);
            QCOMPARE(RowCount(wadinfo, QStringLiteral("FLATS")), counts[3]);
        }
        // The window names the directive file in upper case.
        const QString rebuilt = dir.filePath(QStringLiteral("NEW.WAD"));
        // The file was just found as wadinfo.txt but is passed as WADINFO.TXT, so on a
        // case-sensitive file system this succeeds only if the tool looks names up without regard
        // to case.
        const ZarvonRun make = RunZarvon(
            work.path(),
            global + QStringList{QStringLiteral("-iwad"), QStringLiteral("-make"),
                                 dir.filePath(QStringLiteral("data/WADINFO.TXT")), rebuilt});
        QVERIFY2(make.exitCode == 0, qPrintable(make.errorText()));

        QString error;
        const std::optional<WadFile> original = WadFile::fromFile(source, &error);
        const std::optional<WadFile> built = WadFile::fromFile(rebuilt, &error);
        QVERIFY2(original && built, qPrintable(error));
        QCOMPARE(built->type(), WadType::Iwad);
        // The original's palette serves for both sides, so a changed index shows up as a changed
        // colour.
        const Palette palette =
            *Palette::fromPlaypal(*original->find(QStringLiteral("PLAYPAL")), &error);
        // The kinds come from the original and are used for the rebuilt entry at the same index,
        // which holds because the names are compared first.
        const WadLayout layout = ClassifyWad(*original);
        const bool soundsExact = formats.at(1) == QLatin1String("-wav");
        QStringList differences;
        for (int i = 0; i < original->count(); ++i) {
            const QString name = original->entry(i).name;
            // One lost or added entry shifts all that follow: if entry 5 were dropped, the old
            // entry 6 would stand in its place. The loop therefore ends at the first mismatch
            // instead of reporting the whole tail.
            if (i >= built->count() || built->entry(i).name != name) {
                differences << QStringLiteral("%1 (%2): in its place is %3")
                                   .arg(name)
                                   .arg(i)
                                   .arg(i < built->count() ? built->entry(i).name
                                                           : QStringLiteral("nothing"));
                break;
            }
            const QByteArray a = original->data(i);
            const QByteArray b = built->data(i);
            QString why;
            switch (layout.kinds[i]) {
            case EntryKind::Graphic:
            case EntryKind::Sprite:
            case EntryKind::Patch:
                why = ComparePictures(a, b, palette);
                break;
            case EntryKind::Sound:
                // With AU only the audible part can be compared. With WAV the case falls through
                // to the byte comparison, so there the padding has to come back as well.
                if (!soundsExact) {
                    why = CompareAudible(a, b);
                    break;
                }
                [[fallthrough]];
            default:
                if (a != b)
                    why = QStringLiteral("bytes differ");
                break;
            }
            if (!why.isEmpty())
                differences << QStringLiteral("%1 (%2): %3").arg(name).arg(i).arg(why);
        }
        // Differences are collected over the whole WAD, so one run shows them together, but at
        // most 20 are printed.
        QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 20).join(QLatin1Char('\n'))));
        // The loop walks the original's entries only; surplus entries at the end of the rebuilt
        // WAD are caught here.
        QCOMPARE(built->count(), original->count());
        // The texture lumps read as the same definitions (and, above, are the
        // same bytes).
        for (const QString& list : {QStringLiteral("TEXTURE1"), QStringLiteral("TEXTURE2")})
            QCOMPARE(TextureText(*built, list), TextureText(*original, list));
        // The rebuilt IWAD holds everything its maps and textures name.
        QCOMPARE(CheckWad(*built, nullptr).faults, QStringList());
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
QTEST_GUILESS_MAIN(TestRoundTrip)
#include "tst_RoundTrip.moc"
