// Join, merge, completion and restore on real files: a copy of freedoom2.wad
// and small WADs made here. The fault test kills a merge in a child process
// after each of its writes.

#include "../common/TestFiles.h"
#include "../common/TestWads.h"
#include "inplace/InPlaceFile.h"
#include "inplace/InPlaceOperations.h"
#include "inplace/WadAppend.h"
#include "wad/TextureLump.h"
#include "wad/WadFile.h"
#include "wad/WadLayout.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace winzarv;
using namespace winzarv::test;

// An in-place operation that must succeed: its errors when it does not.
#define VERIFY_DONE(operation)                                                                     \
    do {                                                                                           \
        const InPlaceResult outcome = (operation);                                                 \
        QVERIFY2(outcome.ok(), qPrintable(outcome.errors.join('\n')));                             \
    } while (false)

namespace {

using Listing = QList<QPair<QString, QByteArray>>;

// The installed file is only read: the tests change copies of it, and its hash is the reference
// for a full restore. Where it is not installed, the tests that need it skip.
const QString kFreedoom2 = QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad");

// Takes in the whole file, so equal digests also cover bytes that no directory entry points to,
// which a listing would not show.
QByteArray Sha1(const QString& path)
{
    return QCryptographicHash::hash(ReadTestFile(path), QCryptographicHash::Sha1).toHex();
}

// A WAD that does not read is an empty one, the reason in the test's log.
WadFile WadAt(const QString& path)
{
    // An empty WAD has a count of 0, so a failed read shows up as a failed comparison in the
    // caller instead of a crash on an empty optional.
    return ReadWad(path).value_or(WadFile());
}

// Reduces a WAD to names and data in directory order. File offsets are left out, so two WADs laid
// out differently on disk compare equal when their entries agree. A list rather than a map, since
// names such as THINGS occur once per level.
Listing ListingOf(const WadFile& wad)
{
    Listing listing;
    for (int i = 0; i < wad.count(); ++i)
        listing.append({wad.entry(i).name.toUpper(), wad.data(i)});
    return listing;
}

// Compared before the full listing, so that a wrong order or a missing entry is reported by name
// before any data is looked at.
QStringList Names(const Listing& listing)
{
    QStringList names;
    for (const auto& entry : listing)
        names << entry.first;
    return names;
}

// A valid 1 x 1 Doom picture of one colour.
QByteArray Picture(quint8 colour)
{
    // fromHex skips the spaces. The result is 18 bytes of which only the colour byte varies, so a
    // test can tell by the colour which WAD a picture came from.
    return QByteArray::fromHex("0100 0100 0000 0000 0c000000 00 01 00") + char(colour) +
           QByteArray::fromHex("00 ff");
}

// A Doom flat is 64 x 64 pixels of one byte, hence 4096 bytes. As with the pictures, the colour
// marks where the flat came from.
QByteArray Flat(quint8 colour)
{
    return QByteArray(4096, char(colour));
}

// Keeps the order given and lets names repeat, which levels need. An entry with empty data serves
// as a marker.
QByteArray MakeWad(WadType type, const Listing& entries)
{
    WadWriter writer(type);
    for (const auto& [name, data] : entries)
        writer.add(name, data);
    return writer.toBytes();
}

// A patch is written as x, y, number: {8, 16, 1} puts patch 1 of the PNAMES that goes with the
// list at x 8, y 16.
TextureLumpEntry Texture(const QString& name, int width, int height,
                         const QList<TexturePatch>& patches)
{
    TextureLumpEntry texture;
    texture.name = name;
    texture.width = width;
    texture.height = height;
    texture.patches = patches;
    return texture;
}

// Every texture of TEXTURE1 and TEXTURE2 with its patches by name.
QStringList ResolvedTextures(const WadFile& wad)
{
    // Patch numbers mean something only together with their own PNAMES. Writing out the names lets
    // two WADs that number their patches differently be compared, with lines such as "TEXTURE1
    // TEXA 32x8: PA@1,2".
    QString error;
    // A missing or unreadable PNAMES becomes an empty list, so the trouble shows in the compared
    // text and not as a crash.
    const QStringList names =
        DecodePatchNames(wad.find("PNAMES").value_or(QByteArray()), &error).value_or(QStringList());
    QStringList out;
    for (const char* lump : {"TEXTURE1", "TEXTURE2"}) {
        const std::optional<QByteArray> data = wad.find(lump);
        // A WAD may have only one of the two lists, so an absent one adds no lines.
        if (!data)
            continue;
        // A list that does not decode adds no lines either, and the comparison with the expected
        // lines then fails.
        for (const TextureLumpEntry& t : DecodeTextureLump(*data, int(names.size()), &error)
                                             .value_or(QList<TextureLumpEntry>())) {
            QString text =
                QStringLiteral("%1 %2 %3x%4:").arg(lump, t.name).arg(t.width).arg(t.height);
            // value() gives an empty string for a number outside PNAMES, so a wrong patch number
            // reads as a nameless patch in the failure message.
            for (const TexturePatch& p : t.patches)
                text += QStringLiteral(" %1@%2,%3").arg(names.value(p.patch)).arg(p.x).arg(p.y);
            out << text;
        }
    }
    return out;
}

// Gives -1 for a name that is not there. Between() and the checks that an entry is gone both build
// on that.
int IndexOf(const WadFile& wad, const QString& name)
{
    return wad.indexOf(name);
}

// What the changes PWAD of a base WAD replaces and adds.
struct Changes
{
    QString level;   // its first level
    QString sprite;  // its first sprite
    // ChangesFor() splits it into its two views: TROOA2A8 becomes TROOA2 and TROOA8.
    QString paired;  // its first sprite lump of two views (TROOA2A8)
    QString flat;    // its first flat
    QString texture; // the second texture of TEXTURE1
    // Number 0 in the PNAMES of the base but number 1 in that of the PWAD, so a merge that copied
    // patch numbers unchanged would pick the wrong patch.
    QString oldPatch;
    // The bytes of the PWAD itself, for the test to write to a file.
    QByteArray pwad;
};

// Fewer entries than the ten that SmallMainWad() gives a level, so an old entry left behind by a
// merge would stand out after these five.
const QStringList kNewLevelLumps = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SECTORS"};

// A PWAD that replaces a level (by one of five entries), a sprite, a flat, a
// texture and DEMO1, gives the two views of a paired sprite lump as two
// lumps, and adds a lump, a flat, a patch and a texture. Its PNAMES lists the
// patches in another order than the base.
Changes ChangesFor(const WadFile& base)
{
    // The base must hold a readable PNAMES with at least one name and a TEXTURE1 with at least two
    // textures, as these are taken without a check. A kind of entry the base lacks leaves its
    // field empty.
    Changes changes;
    const WadLayout layout = ClassifyWad(base);
    for (int i = 0; i < base.count(); ++i) {
        const QString name = base.entry(i).name;
        // The test for an empty field keeps the first match of each kind and lets later ones pass.
        if (layout.kinds[i] == EntryKind::MapMarker && changes.level.isEmpty())
            changes.level = name;
        if (layout.kinds[i] == EntryKind::Sprite && changes.sprite.isEmpty())
            changes.sprite = name;
        // Eight characters are a four-letter sprite name and two pairs of frame and view, as in
        // TROO, A2, A8. A lump of one view has six.
        if (layout.kinds[i] == EntryKind::Sprite && name.size() == 8 && changes.paired.isEmpty())
            changes.paired = name;
        if (layout.kinds[i] == EntryKind::Flat && changes.flat.isEmpty())
            changes.flat = name;
    }
    QString error;
    const QStringList patches = *DecodePatchNames(*base.find("PNAMES"), &error);
    changes.oldPatch = patches.first();
    // Position 1 is the second texture. For SmallMainWad() that is WALL1, which follows AASHITTY.
    changes.texture = DecodeTextureLump(*base.find("TEXTURE1"), -1, &error)->at(1).name;

    // The marker comes first and its lumps directly after it, as a level is known by this order.
    // Their data, such as "new THINGS", cannot be mistaken for that of the base.
    Listing pwad{{changes.level, {}}};
    for (const QString& lump : kNewLevelLumps)
        pwad.append({lump, "new " + lump.toLatin1()});
    // For a paired lump TROOA2A8, left(6) gives TROOA2, and left(4) with mid(6) gives TROOA8. The
    // markers are the doubled ones of a PWAD, so the merge has to move the contents into the
    // single-letter ranges of the main WAD.
    pwad << Listing{{"DEMO1", "new demo"},
                    {"ZZLUMP", "added lump"},
                    {"SS_START", {}},
                    {changes.sprite, Picture(1)},
                    {changes.paired.left(6), Picture(5)},
                    {changes.paired.left(4) + changes.paired.mid(6), Picture(6)},
                    {"SS_END", {}},
                    {"FF_START", {}},
                    {changes.flat, Flat(2)},
                    {"ZZFLAT", Flat(3)},
                    {"FF_END", {}},
                    {"PP_START", {}},
                    {"ZZPATCH", Picture(4)},
                    {"PP_END", {}}};
    // The new patch is put first on purpose: the old one moves from number 0 in the base to number
    // 1 here, which forces the merge to renumber.
    pwad.append({"PNAMES", EncodePatchNames({"ZZPATCH", changes.oldPatch})});
    // With the PNAMES above, the replaced texture reads ZZPATCH at 0,0 and the old patch at 8,16,
    // and must still read so after the merge. ZZTEX exists in no base here and must be added.
    pwad.append(
        {"TEXTURE1", EncodeTextureLump({Texture(changes.texture, 64, 128, {{0, 0, 0}, {8, 16, 1}}),
                                        Texture("ZZTEX", 32, 32, {{0, 0, 0}})})});
    changes.pwad = MakeWad(WadType::Pwad, pwad);
    return changes;
}

// A small main WAD with what the freedoom IWADs have: levels, texture lists,
// and sprite, patch and flat ranges with nested ranges.
QByteArray SmallMainWad()
{
    // Made to meet the needs of ChangesFor(): a sprite lump of two views, PNAMES, and a TEXTURE1
    // of more than one texture. It lets the fault tests run where freedoom2.wad is not installed.
    Listing entries;
    for (const QString level : {"MAP01", "MAP02"}) {
        entries.append({level, {}});
        // The data names both level and lump, as in "MAP01 THINGS", so an entry that ended up in
        // the wrong level would be seen.
        for (const QString& lump : MapLumpNames().mid(0, 10))
            entries.append({lump, (level + " " + lump).toLatin1()});
    }
    // PNAMES starts with WALLPAT, so that is the old patch that ChangesFor() picks. Patches and
    // flats sit in a nested range, P1 and F1, inside the outer one, so new entries have a choice
    // of place that the tests can check.
    entries << Listing{{"DEMO1", "demo"},
                       {"PNAMES", EncodePatchNames({"WALLPAT", "DOORPAT"})},
                       {"TEXTURE1", EncodeTextureLump({Texture("AASHITTY", 8, 8, {{0, 0, 0}}),
                                                       Texture("WALL1", 64, 64, {{0, 0, 0}}),
                                                       Texture("DOOR1", 64, 64, {{0, 0, 1}})})},
                       {"S_START", {}},
                       {"TROOA1", Picture(10)},
                       {"TROOA2A8", Picture(9)},
                       {"TROOB1", Picture(11)},
                       {"S_END", {}},
                       {"P_START", {}},
                       {"P1_START", {}},
                       {"WALLPAT", Picture(12)},
                       {"DOORPAT", Picture(13)},
                       {"P1_END", {}},
                       {"P_END", {}},
                       {"F_START", {}},
                       {"F1_START", {}},
                       {"FLAT1", Flat(14)},
                       {"FLAT2", Flat(15)},
                       {"F1_END", {}},
                       {"F_END", {}}};
    return MakeWad(WadType::Iwad, entries);
}

// The listing without the entries a merge of ChangesFor() touches.
Listing Untouched(const WadFile& wad, const Changes& changes)
{
    // Holds what the merge replaces, adds or drops, under the names of both sides: the paired lump
    // exists only before the merge, its two halves only after. Leaving out the same names from
    // both WADs makes the rest comparable in order.
    const QSet<QString> changed{changes.sprite,
                                changes.paired,
                                changes.paired.left(6),
                                changes.paired.left(4) + changes.paired.mid(6),
                                changes.flat,
                                "DEMO1",
                                "TEXTURE1",
                                "PNAMES",
                                "ZZLUMP",
                                "ZZFLAT",
                                "ZZPATCH"};
    Listing listing;
    // The level has to be skipped by position, because its lumps bear the same names as those of
    // the other levels.
    const int level = IndexOf(wad, changes.level);
    for (int i = 0; i < wad.count(); ++i) {
        const QString name = wad.entry(i).name.toUpper();
        if (i == level) {
            // Stops on the last lump of the level, and the step of the outer loop then moves on to
            // the entry after it. This fits both a level of ten lumps before the merge and one of
            // five after it.
            while (i + 1 < wad.count() && IsMapLumpName(wad.entry(i + 1).name))
                ++i;
            continue;
        }
        if (!changed.contains(name))
            listing.append({name, wad.data(i)});
    }
    return listing;
}

// True only if all three names are found. A missing name or end marker gives -1 and fails the
// comparisons, but a missing start marker would let an entry at any position pass, which is why it
// is tested on its own.
bool Between(const WadFile& wad, const QString& name, const QString& after, const QString& before)
{
    const int at = IndexOf(wad, name);
    return at > IndexOf(wad, after) && at < IndexOf(wad, before) && IndexOf(wad, after) >= 0;
}

// An exit code of -1 means that the child did not start, ran out of time or crashed, so it differs
// from a refusal and from the planned stop.
struct Child
{
    int exitCode = -1;
    // What the child wrote to stderr, shown when a step that must succeed does not.
    QString errors;
};

// One operation in its own process: the zarvon tool.
Child RunChild(const QString& gameDir, const QStringList& operation, int faultAfterWrites = 0)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removes a value inherited from the shell that runs the tests. Without this, a run meant to
    // finish could be stopped as well.
    env.remove("ZARVON_FAULT_AFTER_WRITES");
    // A count of 1 stops the child after its first write. With 0 the variable stays unset and the
    // operation runs to its end.
    if (faultAfterWrites > 0)
        env.insert("ZARVON_FAULT_AFTER_WRITES", QString::number(faultAfterWrites));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(gameDir);
    // The child is told the game directory and not the path of the main WAD, so the tests have to
    // put the WAD there under a name it looks for, DOOM2.WAD.
    process.start(ZARVON_PATH, QStringList{"-doom", gameDir} + operation);
    Child child;
    // Waits up to two minutes. After a timeout the exit code stays -1, and QProcess kills the
    // child when it goes out of scope.
    if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
        child.exitCode = process.exitCode();
    child.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return child;
}

bool CopyFile(const QString& from, const QString& to)
{
    // QFile::copy refuses to overwrite, so the file of an earlier round must go first. The result
    // is not checked, as there may be no such file yet.
    QFile::remove(to);
    // The copy takes over the permissions of its source, and an installed WAD may be read-only, so
    // the owner's write permission is set here.
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

// Keyed by name, so comparing two of these maps shows changed contents as well as a file that was
// added or removed. Symbolic links are listed too, with the hash of the file they lead to.
QMap<QString, QByteArray> DirectoryHashes(const QString& dir)
{
    QMap<QString, QByteArray> hashes;
    for (const QString& name : QDir(dir).entryList(QDir::Files))
        hashes.insert(name, Sha1(dir + "/" + name));
    return hashes;
}

} // namespace

// The slots share no state: each one works in a temporary directory of its own, so they can run
// alone and in any order. A slot whose name ends in _data supplies the rows for the slot named
// before it, which runs once per row.
class TestInPlace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mergeIntoFreedoomAndRestore();
    void joinTwoPwadsAndRestore();
    void appCompletesSpritesAndFlatsAndRestore();
    void twoChangesUndoneByTwoRestores();
    void mergeReadsOnlyWhatItTakes();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void theWriteDecidesOnTheFileItOpened();
    void mergeKilledAtEveryWrite_data();
    void mergeKilledAtEveryWrite();
    void restoreKilledAfterEachWrite();
};

// Merges the PWAD of ChangesFor() into a copy of the real IWAD, checks each kind of change in the
// result, and then restores the copy. Expectations are built from the base as it was read before
// the merge.
void TestInPlace::mergeIntoFreedoomAndRestore()
{
    if (!QFile::exists(kFreedoom2))
        QSKIP("freedoom2.wad is not installed");
    QTemporaryDir dir;
    const QString main = dir.filePath("DOOM2.WAD");
    QVERIFY(CopyFile(kFreedoom2, main));
    // Read before the merge, since main is changed in place and would no longer show the old
    // state.
    const WadFile base = WadAt(main);
    const Changes changes = ChangesFor(base);
    QVERIFY(WriteTestFile(dir.filePath("new.wad"), changes.pwad));

    // The result is kept instead of using VERIFY_DONE, because the report is checked as well.
    const InPlaceResult result = MergeIntoMainWad(main, dir.filePath("new.wad"));
    QVERIFY2(result.ok(), qPrintable(result.errors.join('\n')));
    QVERIFY(result.output.contains("Levels replaced: " + changes.level));
    const WadFile merged = WadAt(main);
    // Entries from a PWAD must not turn the main WAD into one.
    QCOMPARE(merged.type(), WadType::Iwad);
    // Its directory is sound: it reads at all.
    QVERIFY(merged.count() > 0);
    // Every other entry is there as it was, in its order.
    QCOMPARE(Untouched(merged, changes), Untouched(base, changes));

    // The level is replaced whole: its marker, the five new entries, then the
    // next level.
    const int level = IndexOf(merged, changes.level);
    // The marker is at level, so the new lumps are expected from level + 1 in the order of the
    // PWAD.
    for (int i = 0; i < kNewLevelLumps.size(); ++i) {
        QCOMPARE(merged.entry(level + 1 + i).name, kNewLevelLumps[i]);
        QCOMPARE(merged.data(level + 1 + i), "new " + kNewLevelLumps[i].toLatin1());
    }
    // The entry after the fifth lump must already be the next level marker. A leftover of the old
    // level, which had more lumps, would stand here.
    QVERIFY(IsMapName(merged.entry(level + 1 + int(kNewLevelLumps.size())).name));
    // One range each, the nested ones kept whole.
    QVERIFY(Between(merged, changes.sprite, "S_START", "S_END"));
    QCOMPARE(merged.data(IndexOf(merged, changes.sprite)), Picture(1));
    // The lump of two views gives way to the two lumps that show them.
    QVERIFY(!changes.paired.isEmpty());
    // If the old lump stayed beside the two new ones, the same two views would be there twice.
    QCOMPARE(IndexOf(merged, changes.paired), -1);
    QVERIFY(Between(merged, changes.paired.left(6), "S_START", "S_END"));
    QVERIFY(Between(merged, changes.paired.left(4) + changes.paired.mid(6), "S_START", "S_END"));
    // The range markers of the PWAD are not carried over, as its sprites now stand between the
    // markers of the main WAD.
    QCOMPARE(IndexOf(merged, "SS_START"), -1);
    // A replaced flat keeps its place inside the nested range, while a new one goes behind the
    // last nested range and before the outer end marker.
    QVERIFY(Between(merged, changes.flat, "F1_START", "F1_END"));
    QCOMPARE(merged.data(IndexOf(merged, changes.flat)), Flat(2));
    QVERIFY(Between(merged, "ZZFLAT", "F3_END", "F_END"));
    QVERIFY(Between(merged, "ZZPATCH", "P3_END", "P_END"));
    QCOMPARE(*merged.find("DEMO1"), QByteArray("new demo"));
    QCOMPARE(*merged.find("ZZLUMP"), QByteArray("added lump"));
    // Compared with the base rather than with an empty list: what the base already reports is
    // allowed, but the merge must not add to it.
    QCOMPARE(ClassifyWad(merged).problems, ClassifyWad(base).problems);
    // Textures by name: the new definition in the old one's place, patches
    // found by their names in the rebuilt PNAMES.
    QStringList textures = ResolvedTextures(base);
    // The expression has to match the whole line, and the space after the name keeps a texture
    // from being taken for a longer one that starts with the same letters.
    const int replaced =
        int(textures.indexOf(QRegularExpression("TEXTURE1 " + changes.texture + " .*")));
    // The replaced texture is the second in its list, so its index must be above 0. This also
    // catches the -1 of a line that was not found.
    QVERIFY(replaced > 0);
    textures[replaced] = QStringLiteral("TEXTURE1 %1 64x128: ZZPATCH@0,0 %2@8,16")
                             .arg(changes.texture, changes.oldPatch);
    // The added texture is expected at the end of TEXTURE1, which in this list is just before the
    // first line of TEXTURE2, if there is one.
    textures.insert(int(textures.lastIndexOf(QRegularExpression("TEXTURE1 .*"))) + 1,
                    "TEXTURE1 ZZTEX 32x32: ZZPATCH@0,0");
    QCOMPARE(ResolvedTextures(merged), textures);
    QString error;
    // The old names keep their numbers, so untouched textures stay valid. Only ZZPATCH is
    // appended, and the old patch that the PWAD also names is not listed a second time.
    QCOMPARE(*DecodePatchNames(*merged.find("PNAMES"), &error),
             *DecodePatchNames(*base.find("PNAMES"), &error) + QStringList{"ZZPATCH"});

    const InPlaceResult restored = RestoreWad(main);
    QVERIFY2(restored.ok(), qPrintable(restored.errors.join('\n')));
    // Size first: appended bytes that a restore failed to cut off are then reported as a length,
    // which says more than two unequal hashes.
    QCOMPARE(QFileInfo(main).size(), QFileInfo(kFreedoom2).size());
    QCOMPARE(Sha1(main), Sha1(kFreedoom2));
}

// Two PWADs joined: the whole directory that results, entry by entry.
void TestInPlace::joinTwoPwadsAndRestore()
{
    // The WADs are small enough to write out the whole expected result, so a misplaced, doubled or
    // lost entry anywhere in the directory is found.
    QTemporaryDir dir;
    const QString target = dir.filePath("target.wad");
    const QString source = dir.filePath("source.wad");
    const QByteArray oldTexture = EncodeTextureLump({Texture("TEXA", 16, 16, {{0, 0, 0}})});
    QVERIFY(WriteTestFile(target, MakeWad(WadType::Pwad, {{"MAP01", {}},
                                                          {"THINGS", "t1"},
                                                          {"LINEDEFS", "l1"},
                                                          {"SIDEDEFS", "s1"},
                                                          {"VERTEXES", "v1"},
                                                          {"SECTORS", "c1"},
                                                          {"LUMPA", "old a"},
                                                          {"SS_START", {}},
                                                          {"SPRTA1", Picture(1)},
                                                          {"SS_END", {}},
                                                          {"PNAMES", EncodePatchNames({"PA"})},
                                                          {"TEXTURE1", oldTexture}})));
    // MAP01 has three lumps here against five in the target, MAP02 and the flat range are new to
    // the target, and PNAMES has PA in second place.
    QVERIFY(WriteTestFile(
        source, MakeWad(WadType::Pwad,
                        {{"MAP01", {}},
                         {"THINGS", "t2"},
                         {"LINEDEFS", "l2"},
                         {"SIDEDEFS", "s2"},
                         {"MAP02", {}},
                         {"THINGS", "t3"},
                         {"LUMPA", "new a"},
                         {"LUMPB", "new b"},
                         {"SS_START", {}},
                         {"SPRTA1", Picture(2)},
                         {"SPRTB1", Picture(3)},
                         {"SS_END", {}},
                         {"FF_START", {}},
                         {"FLATX", Flat(4)},
                         {"FF_END", {}},
                         {"PNAMES", EncodePatchNames({"PB", "PA"})},
                         {"TEXTURE1", EncodeTextureLump({Texture("TEXA", 32, 8, {{1, 2, 0}}),
                                                         Texture("TEXB", 8, 8, {{0, 0, 1}})})}})));
    // Both files are hashed before the join: the target for the restore, the source to show that
    // it is only read.
    const QByteArray before = Sha1(target);
    const QByteArray sourceBefore = Sha1(source);

    const InPlaceResult result = JoinWads(target, source);
    QVERIFY2(result.ok(), qPrintable(result.errors.join('\n')));
    const WadFile joined = WadAt(target);
    QCOMPARE(joined.type(), WadType::Pwad);
    // MAP01 is replaced whole, so the old VERTEXES and SECTORS are gone, and MAP02 follows it. PA
    // keeps number 0 and PB is appended as 1, which swaps the numbers of the source: the patch of
    // TEXA goes from 0 to 1, that of TEXB from 1 to 0. LUMPB and the flat range, which have no
    // counterpart in the target, come last.
    const Listing expected{{"MAP01", {}},
                           {"THINGS", "t2"},
                           {"LINEDEFS", "l2"},
                           {"SIDEDEFS", "s2"},
                           {"MAP02", {}},
                           {"THINGS", "t3"},
                           {"LUMPA", "new a"},
                           {"SS_START", {}},
                           {"SPRTA1", Picture(2)},
                           {"SPRTB1", Picture(3)},
                           {"SS_END", {}},
                           {"PNAMES", EncodePatchNames({"PA", "PB"})},
                           {"TEXTURE1", EncodeTextureLump({Texture("TEXA", 32, 8, {{1, 2, 1}}),
                                                           Texture("TEXB", 8, 8, {{0, 0, 0}})})},
                           {"LUMPB", "new b"},
                           {"FF_START", {}},
                           {"FLATX", Flat(4)},
                           {"FF_END", {}}};
    QCOMPARE(Names(ListingOf(joined)), Names(expected));
    QCOMPARE(ListingOf(joined), expected);
    QCOMPARE(Sha1(source), sourceBefore);

    VERIFY_DONE(RestoreWad(target));
    QCOMPARE(Sha1(target), before);
}

// -app: the main WAD's sprites and flats the PWAD lacks, inside its own
// ranges; no view of a frame twice (TROOA2 and TROOA8 stand for TROOA2A8,
// POSSA0 for every view of POSS frame A); the flats in the main WAD's order,
// for the animated ones.
void TestInPlace::appCompletesSpritesAndFlatsAndRestore()
{
    if (!QFile::exists(kFreedoom2))
        QSKIP("freedoom2.wad is not installed");
    QTemporaryDir dir;
    const QString pwad = dir.filePath("mine.wad");
    QVERIFY(WriteTestFile(pwad, MakeWad(WadType::Pwad, {{"MYLUMP", "mine"},
                                                        {"SS_START", {}},
                                                        {"TROOA2", Picture(1)},
                                                        {"TROOA8", Picture(1)},
                                                        {"POSSA0", Picture(1)},
                                                        {"MYSPA0", Picture(2)},
                                                        {"SS_END", {}},
                                                        {"FF_START", {}},
                                                        {"MYFLAT", Flat(3)},
                                                        {"NUKAGE2", Flat(4)},
                                                        {"FF_END", {}}})));
    // Taken before the completion, which changes the PWAD itself. The main WAD is passed as the
    // installed file, since it is only read.
    const QByteArray before = Sha1(pwad);
    const InPlaceResult result = CompleteSpritesAndFlats(pwad, kFreedoom2);
    QVERIFY2(result.ok(), qPrintable(result.errors.join('\n')));

    const WadFile main = WadAt(kFreedoom2);
    const WadLayout mainLayout = ClassifyWad(main);
    // Begins with the sprites of the PWAD in their own order, and the loop below appends those of
    // the main WAD that are still wanted.
    QStringList sprites{"TROOA2", "TROOA8", "POSSA0", "MYSPA0"};
    // Starts empty, unlike the sprites: the flats follow the order of the main WAD, and MYFLAT,
    // unknown there, comes after them.
    QStringList flats;
    for (int i = 0; i < main.count(); ++i) {
        const QString name = main.entry(i).name;
        // Frame letters are at index 4 and, in a lump of two views, at index 6. POSSA1 and
        // POSSA2A8 are thus both covered by POSSA0, while POSSB1 is not. The length is tested
        // before index 6 is read.
        const bool shown =
            name == "TROOA2A8" ||
            (name.startsWith("POSS") && (name[4] == 'A' || (name.size() == 8 && name[6] == 'A')));
        if (mainLayout.kinds[i] == EntryKind::Sprite && !shown)
            sprites << name;
        if (mainLayout.kinds[i] == EntryKind::Flat)
            flats << name;
    }
    // Guards the test itself: if the main WAD had no NUKAGE2, the check that the version of the
    // PWAD stands in its place would prove nothing.
    QVERIFY(flats.contains("NUKAGE2"));
    const WadFile completed = WadAt(pwad);
    const QStringList names = Names(ListingOf(completed));
    const int ss = int(names.indexOf("SS_START"));
    const int ff = int(names.indexOf("FF_START"));
    // Nothing may be put before the sprite range, and no second start marker may appear.
    QCOMPARE(names.mid(0, ss + 1), QStringList({"MYLUMP", "SS_START"}));
    QCOMPARE(names.mid(ss + 1, sprites.size()), sprites);
    QCOMPARE(names[ss + 1 + int(sprites.size())], QString("SS_END"));
    // Runs to the end of the directory, so this also shows that nothing follows FF_END.
    QCOMPARE(names.mid(ff + 1), flats + QStringList({"MYFLAT", "FF_END"}));
    // The name stands where the main WAD has it, but the data is still that of the PWAD.
    QCOMPARE(*completed.find("NUKAGE2"), Flat(4));
    // Checks the expected list built above. A filter that dropped too much or too little could
    // otherwise agree with an equally wrong result.
    QVERIFY(sprites.contains("TROOA1") && sprites.contains("POSSB1"));
    QVERIFY(!sprites.contains("TROOA2A8") && !sprites.contains("POSSA1"));
    QCOMPARE(*completed.find("TROOB1"), *main.find("TROOB1"));
    QCOMPARE(*completed.find("NUKAGE1"), *main.find("NUKAGE1"));

    VERIFY_DONE(RestoreWad(pwad));
    QCOMPARE(Sha1(pwad), before);
}

// Records stack: each restore undoes the latest change.
void TestInPlace::twoChangesUndoneByTwoRestores()
{
    if (!QFile::exists(kFreedoom2))
        QSKIP("freedoom2.wad is not installed");
    QTemporaryDir dir;
    const QString main = dir.filePath("DOOM2.WAD");
    QVERIFY(CopyFile(kFreedoom2, main));
    // Made from the WAD before its first change, as ChangesFor() picks the names to replace from
    // what it finds there.
    QVERIFY(WriteTestFile(dir.filePath("one.wad"), ChangesFor(WadAt(main)).pwad));
    // Replaces DEMO1 a second time, so that the first restore has to bring back the version of
    // one.wad and not the original.
    QVERIFY(WriteTestFile(
        dir.filePath("two.wad"),
        MakeWad(WadType::Pwad,
                {{"DEMO1", "second demo"}, {"MAP02", {}}, {"THINGS", "second things"}})));
    VERIFY_DONE(MergeIntoMainWad(main, dir.filePath("one.wad")));
    // The state between the two merges, as bytes and as entries. The first restore must return to
    // exactly this, or the second would have nothing sound to work from.
    const QByteArray afterOne = Sha1(main);
    const Listing listingOne = ListingOf(WadAt(main));
    VERIFY_DONE(MergeIntoMainWad(main, dir.filePath("two.wad")));
    QCOMPARE(*WadAt(main).find("DEMO1"), QByteArray("second demo"));

    VERIFY_DONE(RestoreWad(main));
    QCOMPARE(Sha1(main), afterOne);
    QCOMPARE(ListingOf(WadAt(main)), listingOne);
    VERIFY_DONE(RestoreWad(main));
    QCOMPARE(Sha1(main), Sha1(kFreedoom2));
    // With both changes undone there is nothing left to restore. The third call must be refused
    // and leave the original bytes alone.
    const InPlaceResult third = RestoreWad(main);
    QVERIFY2(!third.ok(), qPrintable(third.output.join('\n')));
    QCOMPARE(Sha1(main), Sha1(kFreedoom2));
}

// A row gives the operation, its one or two files by name, and a piece of the error text. The
// piece matters: it shows that the refusal came for the expected reason and not for some other
// one.
void TestInPlace::refusalsChangeNothing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    // main.wad is an IWAD, pwad.wad a PWAD; link.wad a symbolic link to
    // pwad.wad, mainlink.wad a link to main.wad; twin.wad another PWAD and
    // hard.wad a hard link to it. For root a file of root's with two names
    // on the file system of /usr may be the system's, and is refused as such.
    QTest::newRow("merge of an IWAD") << "merge"
                                      << "main.wad"
                                      << "iwad.wad"
                                      << "is not a PWAD";
    QTest::newRow("join into an IWAD") << "join"
                                       << "iwad.wad"
                                       << "pwad.wad"
                                       << "is not a PWAD";
    QTest::newRow("join of an IWAD") << "join"
                                     << "pwad.wad"
                                     << "iwad.wad"
                                     << "is not a PWAD";
    QTest::newRow("join to itself") << "join"
                                    << "pwad.wad"
                                    << "pwad.wad"
                                    << "itself";
    // The two paths differ as text, so the sameness has to be found from the files they lead to.
    QTest::newRow("join through a link") << "join"
                                         << "pwad.wad"
                                         << "link.wad"
                                         << "itself";
    // Neither path is a symbolic link here, so resolving links would not reveal the one file
    // behind both names. The expected reason depends on whether the test runs as root.
    QTest::newRow("join through a hard link")
        << "join"
        << "hard.wad"
        << "twin.wad" << (::geteuid() == 0 ? "may be a file of the system's" : "itself");
    // The source is an IWAD too, but the message must say that both paths are the same file.
    QTest::newRow("merge of the main WAD") << "merge"
                                           << "main.wad"
                                           << "mainlink.wad"
                                           << "itself";
    QTest::newRow("app of the main WAD") << "app"
                                         << "mainlink.wad"
                                         << "main.wad"
                                         << "itself";
    QTest::newRow("app of an IWAD") << "app"
                                    << "iwad.wad"
                                    << "main.wad"
                                    << "is not a PWAD";
    QTest::newRow("source not a WAD") << "merge"
                                      << "main.wad"
                                      << "text.wad"
                                      << "not a WAD";
    QTest::newRow("source broken") << "merge"
                                   << "main.wad"
                                   << "broken.wad"
                                   << "runs past the end of the file";
    // The TEXTURE1 of this PWAD lists no textures at all, and still it is refused without a PNAMES
    // of its own.
    QTest::newRow("textures without PNAMES") << "merge"
                                             << "main.wad"
                                             << "nopnames.wad"
                                             << "has no PNAMES";
    // No file of this name is created, so opening it has to fail.
    QTest::newRow("missing source") << "join"
                                    << "pwad.wad"
                                    << "none.wad"
                                    << "Cannot open";
    // Restore takes one file, so the second name stays empty. This main.wad has not been changed
    // by any operation.
    QTest::newRow("restore without record") << "restore"
                                            << "main.wad"
                                            << ""
                                            << "no restore record";
    QTest::newRow("restore after the header changed") << "restore"
                                                      << "changed.wad"
                                                      << ""
                                                      << "no longer matches";
}

// The bytes this process has read from files so far (read and pread alike).
static qint64 BytesRead()
{
    // A file of the Linux kernel, whose rchar line counts bytes handed over by read calls even
    // when they come from the cache. Where it cannot be read the result is -1, which the caller
    // takes as a reason to skip.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// A merge reads the main WAD's directory and what the change takes, not the
// entries it keeps: 8 MB of sounds, musics and pictures outside the ranges
// and a broken TEXTURE1 are left unread when the PWAD brings lumps alone.
void TestInPlace::mergeReadsOnlyWhatItTakes()
{
    QTemporaryDir dir;
    Listing entries;
    // A sound is 65536 bytes, so 64 of them make 4 MB. The limit checked below is also 65536, and
    // reading a single sound whole would already break it.
    QByteArray sound(64 * 1024, char(128));
    sound[0] = 3; // a DMX sound header
    for (int i = 0; i < 64; ++i)
        entries.append({QStringLiteral("DSSND%1").arg(i), sound});
    // Pictures of 18 x 300 = 5400 bytes, named so that they stand outside the sprite, patch and
    // flat ranges.
    for (int i = 0; i < 64; ++i)
        entries.append({QStringLiteral("GRAPH%1").arg(i), Picture(quint8(i)).repeated(300)});
    // A merge that tried to decode this list would stumble over it. The PWAD brings no textures,
    // so the lump has to pass through as plain bytes.
    entries.append({QStringLiteral("TEXTURE1"), QByteArray("not a texture list")});
    entries.append({QStringLiteral("DEMO1"), QByteArray("old demo")});
    const QString main = dir.filePath("DOOM2.WAD");
    QVERIFY(WriteTestFile(main, MakeWad(WadType::Iwad, entries)));
    QVERIFY(WriteTestFile(dir.filePath("new.wad"),
                          MakeWad(WadType::Pwad, {{"DEMO1", "new demo"}, {"ZZLUMP", "added"}})));
    // Tries the counter once before measuring, so that the -1 of a system without it does not
    // enter the subtraction.
    if (BytesRead() < 0)
        QSKIP("no /proc/self/io");
    const qint64 before = BytesRead();
    const InPlaceResult result = MergeIntoMainWad(main, dir.filePath("new.wad"));
    // Taken before the result is checked, because ReadWad() below reads main again and would add
    // to the count.
    const qint64 read = BytesRead() - before;
    QVERIFY2(result.ok(), qPrintable(result.errors.join('\n')));
    QVERIFY2(read < 64 * 1024, qPrintable(QString::number(read)));
    const std::optional<WadFile> merged = ReadWad(main);
    QVERIFY(merged);
    QCOMPARE(*merged->find("DEMO1"), QByteArray("new demo"));
    QCOMPARE(*merged->find("ZZLUMP"), QByteArray("added"));
    QCOMPARE(*merged->find("TEXTURE1"), QByteArray("not a texture list"));
}

// A refused operation reports why and leaves every file as it was.
void TestInPlace::refusalsChangeNothing()
{
    QFETCH(QString, operation);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    QTemporaryDir dir;
    auto path = [&](const QString& name) { return dir.filePath(name); };
    const QByteArray pwad = MakeWad(WadType::Pwad, {{"DEMO1", "x"}});
    // The full set of files is made for each row, including those it does not name, so the
    // comparison at the end also shows that a refusal left its neighbours alone.
    QVERIFY(WriteTestFile(path("main.wad"), SmallMainWad()));
    QVERIFY(WriteTestFile(path("pwad.wad"), pwad));
    QVERIFY(WriteTestFile(path("iwad.wad"), MakeWad(WadType::Iwad, {{"DEMO1", "x"}})));
    QVERIFY(WriteTestFile(path("text.wad"), "just some text, no WAD"));
    // Byte 16 lies past the 12-byte header, so the file still begins like a valid WAD and must be
    // refused for its directory.
    QByteArray broken = pwad;
    broken[16] = char(0x70); // the entry's data offset points past the end
    QVERIFY(WriteTestFile(path("broken.wad"), broken));
    QVERIFY(WriteTestFile(path("nopnames.wad"),
                          MakeWad(WadType::Pwad, {{"TEXTURE1", EncodeTextureLump({})}})));
    QVERIFY(QFile::link(path("pwad.wad"), path("link.wad")));
    QVERIFY(QFile::link(path("main.wad"), path("mainlink.wad")));
    // Equal in content to pwad.wad but a separate file. The hard link is made to this one, so that
    // pwad.wad keeps a single name for the other rows.
    QVERIFY(WriteTestFile(path("twin.wad"), pwad));
    QCOMPARE(::link(QFile::encodeName(path("twin.wad")).constData(),
                    QFile::encodeName(path("hard.wad")).constData()),
             0);
    // A changed WAD whose header another program then rewrote (one entry
    // fewer): its restore record no longer fits.
    QVERIFY(WriteTestFile(path("changed.wad"), SmallMainWad()));
    // A real change first, so that there is a restore record that the altered header can
    // contradict.
    VERIFY_DONE(MergeIntoMainWad(path("changed.wad"), path("pwad.wad")));
    QByteArray changed = ReadTestFile(path("changed.wad"));
    // Offset 4 holds the low byte of the entry count, which a WAD stores in little-endian order.
    changed[4] = char(quint8(changed[4]) - 1);
    QVERIFY(WriteTestFile(path("changed.wad"), changed));

    // Taken after the last file is prepared, so that only the operation under test can cause a
    // difference.
    const QMap<QString, QByteArray> before = DirectoryHashes(dir.path());
    InPlaceResult result;
    if (operation == "merge")
        result = MergeIntoMainWad(path(first), path(second));
    else if (operation == "join")
        result = JoinWads(path(first), path(second));
    else if (operation == "app")
        result = CompleteSpritesAndFlats(path(first), path(second));
    else
        result = RestoreWad(path(first));
    // If the operation went through against expectation, its report is shown, as there are no
    // errors to print.
    QVERIFY2(!result.ok(), qPrintable(result.output.join('\n')));
    QVERIFY2(result.errors.join('\n').contains(message), qPrintable(result.errors.join('\n')));
    // Covers the directory as a whole, so a temporary file left behind fails the row just like a
    // changed WAD.
    QCOMPARE(DirectoryHashes(dir.path()), before);
}

// Whatever was asked of the path before, the descriptor every change in
// place writes through is refused when it is not the user's file: a link
// into /usr, another user's file, a FIFO; or when it is not the file the
// change was planned from.
void TestInPlace::theWriteDecidesOnTheFileItOpened()
{
    QTemporaryDir dir;
    SystemTestDirectory system;
    // Needs the right to create a directory there, so for an ordinary user this test may be
    // skipped.
    if (!system.isValid())
        QSKIP("no directory of the test's own can be made under /usr/local/share");
    const QString systemWad = system.filePath(QStringLiteral("SYSTEM.WAD"));
    QVERIFY(WriteTestFile(systemWad, "PWAD the system's"));
    // The link itself belongs to the user and lies in the user's directory. Only the opened file
    // shows that the target is elsewhere.
    const QString link = dir.filePath(QStringLiteral("LINK.WAD"));
    QVERIFY(QFile::link(systemWad, link));
    const QString fifo = dir.filePath(QStringLiteral("FIFO.WAD"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QStringList refused{link, fifo};
    const QString theirs = dir.filePath(QStringLiteral("THEIRS.WAD"));
    // Giving a file to another user takes root, so this case is added only then.
    if (::geteuid() == 0) {
        QVERIFY(WriteTestFile(theirs, "PWAD another user's"));
        QCOMPARE(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
        refused << theirs;
    }
    for (const QString& path : refused) {
        InPlaceFile file;
        QString error;
        QVERIFY2(!file.open(path, &error), qPrintable(path));
        QVERIFY2(error.contains(QLatin1String("it is not changed in place")), qPrintable(error));
        // A refused open must not leave a usable descriptor behind: a cut to length 0 through it
        // would empty the file.
        QVERIFY(!file.truncate(0, &error));
    }
    // Read after the loop, to show that neither the open nor the attempted cut touched the file.
    QCOMPARE(ReadTestFile(systemWad), QByteArray("PWAD the system's"));
    if (::geteuid() == 0)
        QCOMPARE(ReadTestFile(theirs), QByteArray("PWAD another user's"));

    // A file of the user's own that the path names now, but not the one the
    // change was planned from, is not written either.
    const QString planned = dir.filePath(QStringLiteral("PLANNED.WAD"));
    // Both files exist at the same time, so they are certain to be two different files.
    const QString now = dir.filePath(QStringLiteral("NOW.WAD"));
    QVERIFY(WriteTestFile(planned, "PWAD planned from"));
    QVERIFY(WriteTestFile(now, "PWAD the user's other"));
    QString error;
    // Asks for a cut of NOW.WAD with the identity of PLANNED.WAD, as if the path had come to name
    // another file between planning and writing.
    QVERIFY(!CutBack(now, 4, &error, IdentityOf(planned)));
    QVERIFY2(error.contains(QLatin1String("was replaced by another file")), qPrintable(error));
    QCOMPARE(ReadTestFile(now), QByteArray("PWAD the user's other"));
    // The same call with the right identity succeeds and leaves the first four bytes. So it was
    // the identity that caused the refusal above, and nothing else about the file.
    QVERIFY2(CutBack(now, 4, &error, IdentityOf(now)), qPrintable(error));
    QCOMPARE(ReadTestFile(now), QByteArray("PWAD"));
}

// The small WAD gives the test a row on each machine, and the real one is added where it is
// installed.
void TestInPlace::mergeKilledAtEveryWrite_data()
{
    QTest::addColumn<bool>("freedoom");
    QTest::newRow("small main WAD") << false;
    if (QFile::exists(kFreedoom2))
        QTest::newRow("freedoom2") << true;
}

// A merge stopped right after each of its writes leaves a WAD that reads as
// the old one or as the new one; restore then gives the original bytes back.
// After the last write the merge runs to its end.
void TestInPlace::mergeKilledAtEveryWrite()
{
    QFETCH(bool, freedoom);
    QTemporaryDir dir;
    const QString original = dir.filePath("original.wad");
    if (freedoom)
        QVERIFY(CopyFile(kFreedoom2, original));
    else
        QVERIFY(WriteTestFile(original, SmallMainWad()));
    const QString source = dir.filePath("new.wad");
    QVERIFY(WriteTestFile(source, ChangesFor(WadAt(original)).pwad));
    const QByteArray originalHash = Sha1(original);
    const Listing oldListing = ListingOf(WadAt(original));
    QVERIFY(QDir(dir.path()).mkdir("game"));
    // A directory of its own for the child, so that the original and the source PWAD are not among
    // the files of the game.
    const QString game = dir.filePath("game");
    const QString main = game + "/DOOM2.WAD";
    QVERIFY(CopyFile(original, main));
    // One complete merge in this process shows what the finished result looks like, for comparison
    // with the interrupted ones.
    VERIFY_DONE(MergeIntoMainWad(main, source));
    const Listing newListing = ListingOf(WadAt(main));
    // If both listings were equal, the check for old or new in the loop could not tell the two
    // states apart.
    QVERIFY(newListing != oldListing);

    bool finished = false;
    bool killedAfterHeader = false;
    // The count n moves the stop one write further per round, until the merge ends before reaching
    // it. The limit of 500 keeps a merge that does not finish from looping forever.
    for (int n = 1; n < 500 && !finished; ++n) {
        // A fresh copy, so that a round does not build on what the previous one left.
        QVERIFY(CopyFile(original, main));
        const Child merge = RunChild(game, {"-merge", source}, n);
        finished = merge.exitCode == 0;
        // The planned stop has its own exit status, so a merge that failed for another reason is
        // not taken for one.
        if (!finished)
            QCOMPARE(merge.exitCode, kFaultExitStatus);
        const Listing now = ListingOf(WadAt(main));
        // A WAD that cannot be read comes back empty from WadAt(), equals neither listing, and so
        // fails here as well.
        QVERIFY2(now == oldListing || now == newListing, qPrintable(QString::number(n)));
        QVERIFY2(!finished || now == newListing, qPrintable(QString::number(n)));
        // Remembers whether a stop fell after the new directory took effect but before the merge
        // had ended.
        killedAfterHeader = killedAfterHeader || (!finished && now == newListing);
        if (n == 3) {
            // A merge run again after one was cut off removes what was left.
            const Child again = RunChild(game, {"-merge", source});
            QCOMPARE(again.exitCode, 0);
            QCOMPARE(ListingOf(WadAt(main)), newListing);
        }
        // Must succeed in both states: when only leftovers of an unfinished merge are there, and
        // when the new directory is already in force. In the third round it also has to undo the
        // repeated merge in one step.
        const Child restore = RunChild(game, {"-restore"});
        QVERIFY2(restore.exitCode == 0, qPrintable(restore.errors));
        QVERIFY2(Sha1(main) == originalHash, qPrintable(QString::number(n)));
    }
    QVERIFY(finished);
    // Without such a round the loop would have tested stops in the old state only.
    QVERIFY(killedAfterHeader);
}

// A restore stopped after its header write leaves the old WAD, whose extra
// bytes the next restore removes; stopped after its cut, it is done.
void TestInPlace::restoreKilledAfterEachWrite()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("game"));
    const QString game = dir.filePath("game");
    const QString main = game + "/DOOM2.WAD";
    const QByteArray original = SmallMainWad();
    // Hex text like that from Sha1(), so that the two can be compared directly.
    const QByteArray originalHash =
        QCryptographicHash::hash(original, QCryptographicHash::Sha1).toHex();
    // The bytes were built here and must parse. No error text is asked for, and the result is used
    // without a check.
    const Listing oldListing = ListingOf(*WadFile::fromBytes(original, nullptr));
    const QString source = dir.filePath("new.wad");
    QVERIFY(WriteTestFile(source, ChangesFor(*WadFile::fromBytes(original, nullptr)).pwad));
    // A count of 1 stops after the header write, and 2 after the cut.
    for (int n : {1, 2}) {
        QVERIFY(WriteTestFile(main, original));
        // Merged in this process without a fault, so that only the restore is interrupted.
        VERIFY_DONE(MergeIntoMainWad(main, source));
        QCOMPARE(RunChild(game, {"-restore"}, n).exitCode, kFaultExitStatus);
        // Holds for both stops: from the header write on, the WAD reads as the old one, whether or
        // not the extra bytes are gone.
        QCOMPARE(ListingOf(WadAt(main)), oldListing);
        // After the second stop the file is already the original, and another restore would be
        // refused for want of a record, so it is run only after the first.
        if (n == 1)
            QCOMPARE(RunChild(game, {"-restore"}).exitCode, 0);
        QCOMPARE(Sha1(main), originalHash);
    }
}

// Runs the slots under a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestInPlace)
#include "tst_InPlace.moc"
