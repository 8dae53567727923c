/*
 * Works out what an engine would make of a WAD laid over the game's main WAD, and words each
 * trouble as a fault or a warning. EngineChecks builds one Engine and calls run, which first does
 * the checks that can do without a main WAD and stops there if there is none or if the WAD is an
 * IWAD. The later checks compare the two WADs: sprite and flat ranges, sprite frames, texture
 * lists and patch numbers. They rest on the rule that a texture list or PNAMES in the WAD hides
 * the main WAD's whole one; for a vanilla engine the same holds for sprite and flat ranges.
 */
#include "zarvon/EngineChecks.h"

#include "shared/textures/TextureSet.h"
#include "wad/TextureComposition.h"
#include "wad/TextureLump.h"
#include "zarvon/MapReferences.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace winzarv {

namespace {

// Names may repeat in a WAD, so the entry number tells which one is meant.
QString Label(const WadFile& wad, int index)
{
    return QStringLiteral("%1 (entry %2)").arg(wad.entry(index).name, QString::number(index));
}

// A few names of a list, for a message: "A, B, C and 12 more".
QString Some(QStringList names)
{
    constexpr int Shown = 5;
    // Sorted first, so that a message does not depend on the hash order in which callers gather
    // the names. Seven names give the first five and "and 2 more".
    names.sort();
    QString text = names.mid(0, Shown).join(QLatin1String(", "));
    if (names.size() > Shown)
        text += QStringLiteral(" and %1 more").arg(names.size() - Shown);
    return text;
}

// The names of the entries of the WAD and of the main WAD, case-blind as
// WadFile::lastIndexOf finds them: a patch is looked up in them once per
// name of PNAMES and per use.
class PatchLookup
{
public:
    PatchLookup(const WadFile& wad, const WadFile* main)
    {
        // The main WAD may be null and is then passed over, so has() answers for the WAD alone.
        for (const WadFile* source : {&wad, main}) {
            if (!source)
                continue;
            for (const WadEntry& entry : source->entries())
                names_.insert(Folded(entry.name));
        }
    }
    bool has(const QString& name) const { return names_.contains(Folded(name)); }

private:
    // Each character folded on its own, as QString::compare folds them.
    static QString Folded(QString name)
    {
        for (QChar& c : name)
            c = c.toCaseFolded();
        return name;
    }

    // Names go in folded and has() folds the name it is asked for, so the two sides must keep
    // using the same folding.
    QSet<QString> names_;
};

// Checks PNAMES and the texture lists that the WAD itself holds. The lists are read with the WAD's
// PNAMES, or with the main WAD's when the WAD has none. A PNAMES of the WAD that does not decode
// is not replaced by the main WAD's, since an engine would still take the WAD's.
void CheckTextures(const WadFile& wad, const WadFile* main, CheckFindings& findings)
{
    const PatchLookup patches(wad, main);
    std::optional<QStringList> pnames;
    QString error;
    const int pnamesIndex = wad.lastIndexOf(QStringLiteral("PNAMES"));
    if (pnamesIndex >= 0) {
        pnames = DecodePatchNames(wad.data(pnamesIndex), &error);
        if (!pnames)
            findings.faults << QStringLiteral("%1: %2").arg(Label(wad, pnamesIndex), error);
    } else if (main && main->find(QStringLiteral("PNAMES"))) {
        // A failure here adds no finding by itself: pnames stays empty, and each texture list of
        // the WAD then reports that it has no PNAMES to be read with.
        pnames = DecodePatchNames(*main->find(QStringLiteral("PNAMES")), &error);
    }
    // Patch numbers already reported as missing, shared by the loops below, so that one number
    // gives one fault however many textures use it.
    QSet<int> missingReported;
    // Just a PNAMES of the WAD's own is tested name by name. With the main WAD's, a missing patch
    // matters when a texture of the WAD uses it, and the texture loop finds that.
    if (pnames && pnamesIndex >= 0) {
        for (int p = 0; p < pnames->size(); ++p) {
            if (!patches.has(pnames->at(p))) {
                findings.faults << QStringLiteral("PNAMES: patch %1 is in neither the WAD nor the "
                                                  "main WAD; a texture that uses it stops the "
                                                  "engines (\"R_InitTextures: Missing patch in "
                                                  "texture\")")
                                       .arg(pnames->at(p));
                missingReported.insert(p);
            }
        }
    }
    // One set serves both lists, so a texture in TEXTURE1 and again in TEXTURE2 is reported as
    // defined twice.
    QSet<QString> seen;
    static const QRegularExpression goodName(QStringLiteral("^[A-Z0-9_\\-\\[\\]\\\\]{1,8}$"));
    for (const char* listName : {"TEXTURE1", "TEXTURE2"}) {
        const int index = wad.lastIndexOf(QLatin1String(listName));
        if (index < 0)
            continue;
        if (!pnames) {
            findings.faults
                << QStringLiteral("%1: no PNAMES to read it with").arg(Label(wad, index));
            continue;
        }
        // The decoder is given the size of PNAMES; the at() calls below rely on it to let no patch
        // number outside that list through.
        const std::optional<QList<TextureLumpEntry>> textures =
            DecodeTextureLump(wad.data(index), static_cast<int>(pnames->size()), &error);
        if (!textures) {
            findings.faults << QStringLiteral("%1: %2").arg(Label(wad, index), error);
            continue;
        }
        for (const TextureLumpEntry& texture : *textures) {
            if (!goodName.match(texture.name).hasMatch())
                findings.faults
                    << QStringLiteral("%1: bad texture name \"%2\"").arg(listName, texture.name);
            if (seen.contains(texture.name))
                findings.warnings << QStringLiteral("%1: texture %2 is defined twice")
                                         .arg(listName, texture.name);
            seen.insert(texture.name);
            for (const QString& fault : TextureSizeFaults(texture.name, texture.width,
                                                          texture.height, texture.patches.size()))
                findings.faults << QStringLiteral("%1: %2").arg(QLatin1String(listName), fault);
            for (const TexturePatch& patch : texture.patches) {
                // With the WAD's own PNAMES the loop further up has already entered the missing
                // patches in the set, so this finds new ones just when the main WAD's PNAMES is in
                // use.
                if (!missingReported.contains(patch.patch) &&
                    !patches.has(pnames->at(patch.patch))) {
                    findings.faults << QStringLiteral("%1: texture %2 uses patch %3, which is in "
                                                      "neither the WAD nor the main WAD: the "
                                                      "engines stop (\"R_InitTextures: Missing "
                                                      "patch in texture %2\")")
                                           .arg(QLatin1String(listName), texture.name,
                                                pnames->at(patch.patch));
                    missingReported.insert(patch.patch);
                }
            }
        }
    }
}

// The texture the engines stop at first: they look up the switches before
// the skies.
QString FirstStopping(QStringList names)
{
    // SKY1 sorts before SW1COMP, so the first sorted name would be the sky; the scan looks for a
    // name in SW before falling back on it. SKY1, SW1COMP and SW2COMP give SW1COMP. An empty list
    // gives an empty string.
    names.sort();
    for (const QString& name : std::as_const(names))
        if (name.startsWith(QLatin1String("SW")))
            return name;
    return names.value(0);
}

// The members of a WAD's ranges of one kind, by name (the last of a name).
QHash<QString, int> Members(const WadFile& wad, const WadLayout& layout, EntryKind kind)
{
    // The keys are upper case, so a name looked up in this table must be upper case too; the
    // callers use the keys of another such table.
    QHash<QString, int> members;
    for (int i = 0; i < wad.count(); ++i) {
        if (layout.kinds.at(i) == kind)
            members.insert(wad.entry(i).name.toUpper(), i);
    }
    return members;
}

// Looks for an outer start marker alone, so a range with nothing in it still counts as being
// there.
bool HasRange(const WadFile& wad, RangeKind kind)
{
    for (const WadEntry& entry : wad.entries()) {
        bool start = false;
        bool nested = false;
        if (MarkerRange(entry.name, &start, &nested) == kind && start && !nested)
            return true;
    }
    return false;
}

// The views a sprite lump gives: its sprite name, frame letter and
// rotation, twice for a mirrored lump (TROOA2A8). Rotation 0 is kept as
// itself: a frame takes one lump for all views or one for each.
QList<std::pair<QString, QChar>> Views(const QString& lump, QChar* frameOf = nullptr)
{
    QList<std::pair<QString, QChar>> views;
    // Characters 4 and 5 are the frame and rotation, 6 and 7 the mirrored pair. TROOA1 stops after
    // one view, TROOA2A8 gives TROOA with 2 and TROOA with 8, and a name of fewer than 6
    // characters gives none.
    for (int at : {4, 6}) {
        if (lump.size() < at + 2)
            break;
        views.append({lump.left(4) + lump.at(at), lump.at(at + 1)});
    }
    if (frameOf && !views.isEmpty())
        *frameOf = views.first().first.at(4);
    return views;
}

// Holds the two WADs and their layouts for one run of the checks. It keeps references to the WAD,
// its layout and the findings, so these must outlive it. The checks return nothing and append what
// they find.
class Engine
{
public:
    Engine(const WadFile& wad, const WadLayout& layout, const WadFile* main, EngineTarget target,
           CheckFindings& findings)
        : wad_(wad), layout_(layout), main_(main), vanilla_(target == EngineTarget::Vanilla),
          findings_(findings)
    {
        // The main WAD's maps and ranges: its other entries are not read.
        if (main_)
            mainLayout_ = ClassifyWad(*main_, ClassifyDepth::Names);
    }

    void run()
    {
        // These three take a null main WAD as well, so they come before the test for one.
        CheckTextures(wad_, main_, findings_);
        findings_.faults += UnknownMapReferences(wad_, layout_, main_);
        findings_.warnings += FirstTextureUses(wad_, layout_, main_);
        // The checks after this line use main_ without asking again, so none of them may move
        // above it. An IWAD is a whole game by itself and is not laid over another.
        if (!main_ || wad_.type() == WadType::Iwad)
            return;
        ranges();
        sprites();
        gameTextures();
        mainListsWithOwnPatchNames();
        ownTextures();
    }

private:
    // Under -file a vanilla engine takes the PWAD's sprite and flat ranges for
    // the game's whole ones.
    void ranges()
    {
        // Other engines merge the WAD's sprites and flats with the game's, so a range that holds a
        // few of them is no fault there.
        if (!vanilla_)
            return;
        const struct
        {
            RangeKind range;
            EntryKind kind;
            const char* markers;
            const char* what;
        } kinds[] = {
            {RangeKind::Sprites, EntryKind::Sprite, "S_START..S_END", "sprite"},
            {RangeKind::Flats, EntryKind::Flat, "F_START..F_END", "flat"},
        };
        for (const auto& kind : kinds) {
            // Without an outer start marker the WAD puts no range in place of the game's, so it
            // cannot lack anything.
            if (!HasRange(wad_, kind.range))
                continue;
            const QHash<QString, int> own = Members(wad_, layout_, kind.kind);
            QStringList lacking;
            const QHash<QString, int> game = Members(*main_, mainLayout_, kind.kind);
            for (auto it = game.cbegin(); it != game.cend(); ++it) {
                // A flat has to be there under its own name; a sprite may also be covered by its
                // views under other lump names.
                if (!own.contains(it.key()) && !viewsGiven(it.key(), own, kind.kind))
                    lacking << it.key();
            }
            if (lacking.isEmpty())
                continue;
            findings_.faults
                << QStringLiteral("%1: the range lacks %2 of the main WAD's %3 %4s (%5); a "
                                  "vanilla engine loading the WAD with -file takes its range "
                                  "for the game's whole one and stops (%6). Build it with "
                                  "-engine vanilla, or complete it with -app (Sprites+Flats)")
                       .arg(QLatin1String(kind.markers), QString::number(lacking.size()),
                            QString::number(game.size()), QLatin1String(kind.what),
                            Some(lacking),
                            kind.kind == EntryKind::Sprite
                                ? QStringLiteral("\"R_InitSprites: Sprite ... is missing "
                                                 "rotations\"")
                                : QStringLiteral("or draws the game's floors wrong"));
        }
    }

    // A sprite lump of the main WAD whose views the WAD gives under other
    // names (TROOA2 and TROOA8 for TROOA2A8) is not lacking.
    bool viewsGiven(const QString& lump, const QHash<QString, int>& own, EntryKind kind) const
    {
        // Flats have no views, so for them the name alone decides.
        if (kind != EntryKind::Sprite)
            return false;
        // The WAD's views are collected at the first sprite asked about and kept for the rest of
        // the loop in ranges(). That holds because each sprite call passes the same table; a call
        // with another one would get the old answer. The set is mutable because this method is
        // const.
        if (ownViews_.isEmpty()) {
            for (auto it = own.cbegin(); it != own.cend(); ++it)
                for (const auto& view : Views(it.key()))
                    ownViews_.insert(view.first + view.second);
        }
        // One view that is not there is enough to fail: TROOA2A8 is covered by TROOA2 together
        // with TROOA8, but not by TROOA2 alone.
        for (const auto& view : Views(lump)) {
            if (!ownViews_.contains(view.first + view.second))
                return false;
        }
        return true;
    }

    // The sprites as the engine installs them: the WAD's range alone under a
    // vanilla -file, else the main WAD's with the WAD's views in place of
    // theirs. Only the game's sprite names are installed; a frame needs its
    // eight views or one lump for all, no view twice, and the frames of a
    // sprite run from A without a gap.
    void sprites()
    {
        // Builds the list of lumps the engine would install, sorts them by sprite, frame and view,
        // and then checks each of the game's sprites that the WAD has a lump for.
        const QHash<QString, int> own = Members(wad_, layout_, EntryKind::Sprite);
        if (own.isEmpty())
            return;
        const QHash<QString, int> game = Members(*main_, mainLayout_, EntryKind::Sprite);
        // A main WAD without sprites says nothing of the game's sprite names.
        if (game.isEmpty())
            return;
        // A sprite's name is the first four characters of its lumps, so TROOA1 and TROOB1 both
        // give TROO.
        QSet<QString> gameNames;
        for (auto it = game.cbegin(); it != game.cend(); ++it)
            gameNames.insert(it.key().left(4));
        QSet<QString> ownNames;
        QSet<QString> ownViews;
        for (auto it = own.cbegin(); it != own.cend(); ++it) {
            ownNames.insert(it.key().left(4));
            for (const auto& view : Views(it.key()))
                ownViews.insert(view.first + view.second);
        }
        // The WAD's lumps are in from the start. The game's are added below, unless a vanilla
        // engine takes the WAD's S_START range in place of them.
        QStringList installed = own.keys();
        if (!(vanilla_ && HasRange(wad_, RangeKind::Sprites))) {
            for (auto it = game.cbegin(); it != game.cend(); ++it) {
                // A frame is either one lump for all views or a lump for each, so a lump of the
                // game also gives way when the WAD uses the other form: POSSA0 in the WAD removes
                // the game's POSSA1, and POSSA1 in the WAD removes a POSSA0 of the game. Leaving
                // both in would make checkFrames report a rotation 0 clash.
                bool shadowed = own.contains(it.key());
                for (const auto& view : Views(it.key()))
                    shadowed = shadowed || ownViews.contains(view.first + view.second) ||
                               (view.second == QLatin1Char('0') && hasRotations(ownViews, view.first)) ||
                               ownViews.contains(view.first + QLatin1Char('0'));
                if (!shadowed)
                    installed << it.key();
            }
        }
        // sprite name -> frame -> views (rotation digits), with their lumps
        QMap<QString, QMap<QChar, QMultiMap<QChar, QString>>> frames;
        // The inner multimap keeps two lumps for one view side by side, which is how checkFrames
        // can find doubles. A mirrored lump is entered once for each of its views.
        for (const QString& lump : installed)
            for (const auto& view : Views(lump))
                frames[view.first.left(4)][view.first.at(4)].insert(view.second, lump);
        QStringList newNames;
        for (auto sprite = frames.cbegin(); sprite != frames.cend(); ++sprite) {
            // A sprite name the game does not know is never installed, so its frames are not
            // checked; the name goes into the one warning at the end.
            if (!gameNames.contains(sprite.key())) {
                if (ownNames.contains(sprite.key()))
                    newNames << sprite.key();
                continue;
            }
            if (!ownNames.contains(sprite.key()))
                continue; // the game's own, as it is
            // A fault the game's own sprite has is not the WAD's.
            QMap<QChar, QMultiMap<QChar, QString>> alone;
            // The same sprite is built from the game's lumps alone, as the measure for which
            // faults were there before the WAD.
            for (auto it = game.cbegin(); it != game.cend(); ++it)
                if (it.key().startsWith(sprite.key()))
                    for (const auto& view : Views(it.key()))
                        alone[view.first.at(4)].insert(view.second, it.key());
            // Faults are compared by their whole text. If the game's frame lacks view 8 and the
            // WAD leaves it lacking 7 and 8, the texts differ and the fault is reported; an equal
            // text is dropped. Changing the wording in checkFrames is harmless, as both sides come
            // from it.
            const QStringList before = checkFrames(sprite.key(), alone);
            for (const QString& fault : checkFrames(sprite.key(), sprite.value()))
                if (!before.contains(fault))
                    findings_.faults << fault;
        }
        if (!newNames.isEmpty())
            findings_.warnings << QStringLiteral("S_START..S_END: sprite name%1 %2 %3 none of "
                                                 "the game's: the engines never show %4 unless "
                                                 "a DeHackEd patch or a port's definitions name "
                                                 "%4")
                                      .arg(newNames.size() == 1 ? QString() : QStringLiteral("s"),
                                           Some(newNames),
                                           newNames.size() == 1 ? QStringLiteral("is")
                                                                : QStringLiteral("are"),
                                           newNames.size() == 1 ? QStringLiteral("it")
                                                                : QStringLiteral("them"));
    }

    // Here frame is the sprite name with its frame letter, such as TROOA, and the set holds that
    // plus one rotation digit, such as TROOA3.
    static bool hasRotations(const QSet<QString>& views, const QString& frame)
    {
        for (char r = '1'; r <= '8'; ++r)
            if (views.contains(frame + QLatin1Char(r)))
                return true;
        return false;
    }

    // Gives the faults of one sprite as texts and leaves the findings alone, so that sprites() can
    // run it on the game's lumps and on the installed ones and compare.
    static QStringList checkFrames(const QString& sprite,
                                   const QMap<QChar, QMultiMap<QChar, QString>>& frames)
    {
        QStringList faults;
        // lastKey() below needs a map that is not empty.
        if (frames.isEmpty())
            return faults;
        const QChar last = frames.lastKey();
        for (char16_t f = u'A'; f <= last.unicode(); ++f) {
            const QChar frame(f);
            if (!frames.contains(frame)) {
                faults << QStringLiteral("sprite %1: frame %2 has no lump while later "
                                                   "frames have; the engines stop "
                                                   "(\"R_InitSprites: No patches found for %1 "
                                                   "frame %2\")")
                                        .arg(sprite, frame);
                continue;
            }
            // value() returns a copy; binding it to a const reference keeps it alive to the end of
            // this round.
            const QMultiMap<QChar, QString>& views = frames.value(frame);
            const bool all = views.contains(QLatin1Char('0'));
            QStringList missing;
            QStringList twice;
            for (char r = '1'; r <= '8'; ++r) {
                const int lumps = static_cast<int>(views.count(QLatin1Char(r)));
                // A rotation 0 lump serves all eight views, so with one there no single view
                // counts as missing.
                if (lumps == 0 && !all)
                    missing << QString(QLatin1Char(r));
                if (lumps > 1)
                    twice << QStringLiteral("%1 (%2)").arg(QLatin1Char(r)).arg(
                        views.values(QLatin1Char(r)).join(QLatin1String(", ")));
            }
            // More entries than those of rotation 0 means that single views stand beside it: lumps
            // for 0 and 1 make a size of 2 against a count of 1.
            if (all && views.size() > views.count(QLatin1Char('0')))
                faults << QStringLiteral("sprite %1 frame %2 has a lump for all views "
                                                   "(%3) and lumps for single views: the "
                                                   "engines stop (\"R_InitSprites: Sprite %1 "
                                                   "frame %2 has rotations and a rot=0 lump\")")
                                        .arg(sprite, frame, views.values(QLatin1Char('0')).first());
            else if (!missing.isEmpty())
                faults << QStringLiteral("sprite %1 frame %2 lacks the view%3 %4: the "
                                                   "engines stop (\"R_InitSprites: Sprite %1 "
                                                   "frame %2 is missing rotations\")")
                                        .arg(sprite, frame,
                                             missing.size() == 1 ? QString() : QStringLiteral("s"),
                                             missing.join(QLatin1String(", ")));
            // Tested apart from the branches above, because a frame can lack one view and have two
            // lumps for another; both are then reported.
            if (!twice.isEmpty())
                faults << QStringLiteral("sprite %1 frame %2 has two lumps for the "
                                                   "view %3: the engines stop (\"R_InitSprites: "
                                                   "Sprite %1 : %2 : ... has two lumps mapped to "
                                                   "it\")")
                                        .arg(sprite, frame, twice.join(QLatin1String("; ")));
        }
        return faults;
    }

    // The texture lists the engine takes: each from the WAD when it has it,
    // else the main WAD's.
    QSet<QString> effectiveTextures(bool* own) const
    {
        // Each list is chosen by itself: a WAD with TEXTURE1 alone leaves the main WAD's TEXTURE2
        // in force, so the names in that one stay known. The flag own becomes true when at least
        // one list is the WAD's.
        QSet<QString> names;
        *own = false;
        for (const QString& list : {QStringLiteral("TEXTURE1"), QStringLiteral("TEXTURE2")}) {
            const WadFile* from = wad_.lastIndexOf(list) >= 0 ? &wad_ : main_;
            *own = *own || from == &wad_;
            const std::optional<QByteArray> data = from->find(list);
            QString error;
            // Just the texture names are wanted, so -1 is passed in place of a number of patches.
            // A list that is absent or does not decode adds no names.
            const std::optional<QList<TextureLumpEntry>> textures =
                data ? DecodeTextureLump(*data, -1, &error) : std::nullopt;
            if (textures)
                for (const TextureLumpEntry& texture : *textures)
                    names.insert(texture.name.toUpper());
        }
        return names;
    }

    // A WAD with texture lists of its own hides the main WAD's: the game's
    // switches and skies, and the textures of each level the WAD does not
    // replace, must be in them.
    void gameTextures()
    {
        bool own = false;
        const QSet<QString> known = effectiveTextures(&own);
        // With neither list in the WAD the game's own lists stay in force, and nothing of the
        // game's can have been hidden.
        if (!own)
            return;
        // The names in the main WAD's own lists, against which the lists in force are measured.
        QSet<QString> gameSet;
        for (const QString& list : {QStringLiteral("TEXTURE1"), QStringLiteral("TEXTURE2")}) {
            const std::optional<QByteArray> data = main_->find(list);
            QString error;
            const std::optional<QList<TextureLumpEntry>> textures =
                data ? DecodeTextureLump(*data, -1, &error) : std::nullopt;
            if (textures)
                for (const TextureLumpEntry& texture : *textures)
                    gameSet.insert(texture.name.toUpper());
        }
        // Matches names that begin with SW1 or SW2, and SKY1 to SKY4. A name is taken from the
        // game's own lists before it is tested, so a game without SKY4 does not make the WAD lack
        // it.
        static const QRegularExpression needed(QStringLiteral("^(SW[12].*|SKY[1-4])$"));
        QStringList game;
        for (const QString& name : std::as_const(gameSet))
            if (needed.match(name).hasMatch() && !known.contains(name))
                game << name;
        if (!game.isEmpty())
            findings_.faults << QStringLiteral("TEXTURE1/TEXTURE2: %1 of the game's switch and "
                                               "sky textures are in none of the WAD's texture "
                                               "lists (%2), which hide the main WAD's: the "
                                               "engines stop (\"R_TextureNumForName: %3 not "
                                               "found\")")
                                    .arg(QString::number(game.size()), Some(game),
                                         FirstStopping(game));
        // A level the WAD brings itself replaces the main WAD's level of that name, so the old
        // walls are never loaded and are not searched.
        QSet<QString> ownLevels;
        for (int i = 0; i < wad_.count(); ++i)
            if (layout_.kinds.at(i) == EntryKind::MapMarker)
                ownLevels.insert(wad_.entry(i).name.toUpper());
        // The game's textures the WAD's lists lack; what the game's own lists
        // lack is the game's own fault. Only a level that names one of them
        // matters: when there is none, no level is read.
        QSet<quint64> lacking;
        // The names become 64-bit keys because the loop below tests three names for each sidedef,
        // and comparing numbers there saves making a string for each. A name that gives no key is
        // left out.
        for (const QString& name : std::as_const(gameSet))
            if (!known.contains(name))
                if (const std::optional<quint64> key = NameKey(name))
                    lacking.insert(*key);
        QMap<QString, QStringList> usedBy; // texture -> the main WAD's levels
        for (int i = 0; i < main_->count() && !lacking.isEmpty(); ++i) {
            if (mainLayout_.mapOf.at(i) < 0 ||
                main_->entry(i).name.toUpper() != QLatin1String("SIDEDEFS"))
                continue;
            const QString level = main_->entry(mainLayout_.mapOf.at(i)).name.toUpper();
            if (ownLevels.contains(level))
                continue;
            const QByteArray data = main_->data(i);
            // A set for each SIDEDEFS entry, so that a texture on many walls of a level adds that
            // level once.
            QSet<quint64> names;
            // A sidedef is 30 bytes: two offsets of 2 bytes, the upper, lower and middle texture
            // names of 8 bytes at 4, 12 and 20, and the sector number at 28. The second record
            // starts at 30, so its upper name is at 34. An incomplete record at the end is not
            // read.
            for (qsizetype at = 0; at + 30 <= data.size(); at += 30)
                for (int field : {4, 12, 20})
                    if (const quint64 key = NameFieldKey(data, at + field); lacking.contains(key))
                        names.insert(key);
            for (const quint64 key : std::as_const(names))
                usedBy[NameOfKey(key)] << level;
        }
        if (usedBy.isEmpty())
            return;
        // Textures can share a level, so the lists are united before counting: one texture used in
        // MAP01 and another in MAP01 and MAP02 make two levels, not three.
        QSet<QString> levels;
        for (const QStringList& users : std::as_const(usedBy))
            levels.unite(QSet<QString>(users.cbegin(), users.cend()));
        // The map is ordered, so this is the first texture by name; it serves as the example in
        // the message, together with the levels that use it.
        const QString first = usedBy.firstKey();
        findings_.faults << QStringLiteral("TEXTURE1/TEXTURE2: %1 textures that the main WAD's "
                                           "levels use (%2) are in none of the WAD's texture "
                                           "lists, which hide the main WAD's: the engines stop "
                                           "when they load one of those %3 levels "
                                           "(\"R_TextureNumForName: %4 not found\" for %5)")
                                .arg(QString::number(usedBy.size()), Some(usedBy.keys()),
                                     QString::number(levels.size()), first,
                                     Some(usedBy.value(first)));
    }

    // A WAD with PNAMES but without one of the main WAD's texture lists:
    // the engine reads the main WAD's list with the WAD's PNAMES.
    void mainListsWithOwnPatchNames()
    {
        // Both PNAMES are needed: the WAD's is what the engine will read the numbers with, and the
        // main WAD's tells which patches the numbers were made for.
        const int own = wad_.lastIndexOf(QStringLiteral("PNAMES"));
        const std::optional<QByteArray> gameNames = main_->find(QStringLiteral("PNAMES"));
        if (own < 0 || !gameNames)
            return;
        QString error;
        const std::optional<QStringList> ours = DecodePatchNames(wad_.data(own), &error);
        const std::optional<QStringList> theirs = DecodePatchNames(*gameNames, &error);
        if (!ours || !theirs)
            return;
        for (const QString& list : {QStringLiteral("TEXTURE1"), QStringLiteral("TEXTURE2")}) {
            const std::optional<QByteArray> data = main_->find(list);
            // A list that the WAD has too is hidden by the WAD's own and never meets the wrong
            // PNAMES.
            if (wad_.lastIndexOf(list) >= 0 || !data)
                continue;
            // Decoded with -1 and not with the size of a PNAMES, because numbers past the end of
            // the WAD's are what the loop below looks for.
            const std::optional<QList<TextureLumpEntry>> textures =
                DecodeTextureLump(*data, -1, &error);
            if (!textures)
                continue;
            QStringList past;
            QStringList other;
            int highest = -1;
            for (const TextureLumpEntry& texture : *textures) {
                // A texture goes into one of the two lists at most, decided by its first patch
                // that is wrong. If the WAD's PNAMES has 300 names, patch number 320 puts the
                // texture into past, and number 12 puts it into other when the two PNAMES have
                // different names at 12.
                for (const TexturePatch& patch : texture.patches) {
                    if (patch.patch < 0 || patch.patch >= ours->size()) {
                        past << texture.name;
                        highest = std::max(highest, patch.patch);
                        break;
                    }
                    // A number beyond the main WAD's own PNAMES has no name there to compare with,
                    // and at() must not be asked for it.
                    if (patch.patch < theirs->size() &&
                        ours->at(patch.patch).toUpper() != theirs->at(patch.patch).toUpper()) {
                        other << texture.name;
                        break;
                    }
                }
            }
            if (!past.isEmpty())
                findings_.faults
                    << QStringLiteral("%1: the main WAD's %2 is read with this PNAMES of %3 "
                                      "names, and %4 of its textures (%5) name patch numbers past "
                                      "its end (up to %6): the engines stop (\"W_CacheLumpNum: "
                                      "... >= numlumps\") or crash. PNAMES must keep the main "
                                      "WAD's names and numbers, the new ones after them")
                           .arg(Label(wad_, own), list, QString::number(ours->size()),
                                QString::number(past.size()), Some(past),
                                QString::number(highest));
            if (!other.isEmpty())
                findings_.warnings
                    << QStringLiteral("%1: the main WAD's %2 is read with this PNAMES, which "
                                      "numbers its patches otherwise: %3 of its textures (%4) "
                                      "are drawn with other patches")
                           .arg(Label(wad_, own), list, QString::number(other.size()),
                                Some(other));
        }
    }

    // The WAD's own textures, those that differ from the main WAD's of
    // their name: columns no patch covers, widths a vanilla engine tiles
    // wrong.
    void ownTextures()
    {
        // The WAD's PNAMES goes before the main WAD's, as it does in the engine, so the patch
        // numbers below mean what they will mean in the game.
        const std::optional<QByteArray> ownNames = wad_.find(QStringLiteral("PNAMES"));
        const std::optional<QByteArray> names =
            ownNames ? ownNames : main_->find(QStringLiteral("PNAMES"));
        QString error;
        const std::optional<QStringList> pnames =
            names ? DecodePatchNames(*names, &error) : std::nullopt;
        if (!pnames)
            return;
        const QHash<QString, QString> game = mainDefinitions();
        for (const QString& list : {QStringLiteral("TEXTURE1"), QStringLiteral("TEXTURE2")}) {
            const int index = wad_.lastIndexOf(list);
            const std::optional<QList<TextureLumpEntry>> textures =
                index < 0 ? std::nullopt
                          : DecodeTextureLump(wad_.data(index), int(pnames->size()), &error);
            if (!textures)
                continue;
            for (const TextureLumpEntry& texture : *textures) {
                // A texture taken over unchanged from the game is passed by. For a name the game
                // does not have, value() gives an empty string, which no text from Resolved
                // equals, so a new texture is examined.
                if (game.value(texture.name.toUpper()) == Resolved(texture, *pnames))
                    continue;
                QList<PatchColumns> columns;
                bool found = true; // a missing patch is a fault of its own
                for (const TexturePatch& patch : texture.patches) {
                    const int width = patchWidth(pnames->at(patch.patch));
                    // One patch of unknown width makes the gaps uncertain, so the column test is
                    // dropped for the whole texture. The test for powers of two further down needs
                    // no patches and still runs.
                    found = found && width > 0;
                    columns.append({patch.x, width});
                }
                const QList<ColumnSpan> gaps =
                    found ? UncoveredColumns(texture.width, columns) : QList<ColumnSpan>();
                if (!gaps.isEmpty())
                    findings_.warnings << QStringLiteral("%1: %2").arg(
                        list, UncoveredColumnsText(texture.name, gaps));
                // A power of two has a single bit set, so combining it with the number just below
                // gives 0: 64 & 63 is 0, while 24 & 23 is 16 and brings the warning.
                if (vanilla_ && texture.width > 0 && (texture.width & (texture.width - 1)) != 0)
                    findings_.warnings
                        << QStringLiteral("%1: texture %2 is %3 wide: a vanilla engine tiles "
                                          "only widths that are powers of two and draws it "
                                          "wrong on a wall")
                               .arg(list, texture.name, QString::number(texture.width));
            }
        }
    }

    // Writes a texture as text for comparing. Patches stand by name and not by number, so the same
    // texture compares equal under two PNAMES in different order. A texture of 64 by 128 with
    // patch WALL at 0, 0 gives "64 128 WALL 0 0". The order of the patches counts, as later ones
    // are drawn over earlier ones.
    static QString Resolved(const TextureLumpEntry& texture, const QStringList& pnames)
    {
        QString text = QStringLiteral("%1 %2").arg(texture.width).arg(texture.height);
        for (const TexturePatch& patch : texture.patches)
            text += QStringLiteral(" %1 %2 %3")
                        .arg(pnames.value(patch.patch).toUpper())
                        .arg(patch.x)
                        .arg(patch.y);
        return text;
    }

    // Gives the text from Resolved for each texture of the main WAD, by upper-case name. Without a
    // readable PNAMES there the table is empty, and ownTextures then examines each texture in the
    // WAD's lists.
    QHash<QString, QString> mainDefinitions() const
    {
        QHash<QString, QString> definitions;
        QString error;
        const std::optional<QByteArray> names = main_->find(QStringLiteral("PNAMES"));
        const std::optional<QStringList> pnames =
            names ? DecodePatchNames(*names, &error) : std::nullopt;
        if (!pnames)
            return definitions;
        for (const QString& list : {QStringLiteral("TEXTURE1"), QStringLiteral("TEXTURE2")}) {
            const std::optional<QByteArray> data = main_->find(list);
            const std::optional<QList<TextureLumpEntry>> textures =
                data ? DecodeTextureLump(*data, int(pnames->size()), &error) : std::nullopt;
            if (textures)
                for (const TextureLumpEntry& texture : *textures)
                    definitions.insert(texture.name.toUpper(), Resolved(texture, *pnames));
        }
        return definitions;
    }

    // The width of a patch from its picture header, the WAD's before the
    // main WAD's; 0 when neither has it.
    int patchWidth(const QString& name)
    {
        const QString key = name.toUpper();
        // Widths are remembered because many textures share a patch. A width of 0 is remembered as
        // well, so a patch that was not found is not searched for again.
        if (const auto found = widths_.constFind(key); found != widths_.cend())
            return *found;
        std::optional<QByteArray> data = wad_.find(key);
        if (!data)
            data = main_->find(key);
        int width = 0;
        // A picture begins with its width in two bytes, low byte first: 0x40 0x01 is 64 + 256 =
        // 320. The casts to uint8_t keep a byte above 127 from turning negative.
        if (data && data->size() >= 2)
            width = static_cast<uint8_t>(data->at(0)) | (static_cast<uint8_t>(data->at(1)) << 8);
        widths_.insert(key, width);
        return width;
    }

    const WadFile& wad_;
    const WadLayout& layout_;
    // May be null; run() stops before the checks that need it.
    const WadFile* main_;
    // Stays as constructed when there is no main WAD. Its kinds and mapOf are indexed by the entry
    // numbers of main_, never by those of wad_.
    WadLayout mainLayout_;
    // Decides whether the WAD's sprite and flat ranges replace the game's or are merged with them,
    // and whether texture widths are tested for powers of two.
    const bool vanilla_;
    CheckFindings& findings_;
    // The WAD's sprite views as one string each, such as TROOA2; filled by viewsGiven when it
    // first needs them.
    mutable QSet<QString> ownViews_;
    QHash<QString, int> widths_;
};

} // namespace

// The Engine lives for one statement; the findings it writes to are a local of this function and
// so outlive it.
CheckFindings EngineChecks(const WadFile& wad, const WadLayout& layout, const WadFile* main,
                           EngineTarget engine)
{
    CheckFindings findings;
    Engine(wad, layout, main, engine, findings).run();
    return findings;
}

} // namespace winzarv
