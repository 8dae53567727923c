/*
 * Plans the new directory of a WAD without writing anything: each planner walks one WAD's entries
 * in order and tells a PlanBuilder to keep, copy or add entries. Merging walks the base, swaps in
 * the source's lumps and levels where the old ones stand, and puts new ones at the end of the
 * matching range, after the last level or at the end of the directory. Completion walks the PWAD
 * and fills its sprite and flat ranges from the main WAD. Sets of used names tie the steps
 * together, so that what was placed during the walk isn't added again later.
 */
#include "inplace/WadMerge.h"

#include "inplace/TextureMerge.h"
#include "inplace/WadSections.h"

#include <QSet>
#include <utility>

namespace winzarv {

namespace {

constexpr std::array<RangeKind, 3> kRanges = {RangeKind::Sprites, RangeKind::Patches,
                                              RangeKind::Flats};

QString RangeTitle(RangeKind kind)
{
    switch (kind) {
    case RangeKind::Sprites:
        return QStringLiteral("Sprites");
    case RangeKind::Patches:
        return QStringLiteral("Patches");
    case RangeKind::Flats:
        return QStringLiteral("Flats");
    case RangeKind::None:
        break;
    }
    return QStringLiteral("Lumps");
}

// Sprite lump names: four characters of the sprite, then one or two pairs of
// frame letter and rotation digit; rotation 0 stands for all eight views.
// The engines refuse two lumps for one view of a frame, and a frame given
// both with and without rotations, so sprites are merged view by view.
QSet<QString> SpriteViews(const QString& name)
{
    // TROOA2A8 gives TROOA2 and TROOA8, and TROOA0 gives TROOA1 to TROOA8. A name shorter than six
    // characters gives no views and so never conflicts with another.
    QSet<QString> views;
    for (int at : {4, 6}) {
        if (name.size() < at + 2)
            break;
        const QString frame = name.left(4).toUpper() + name[at].toUpper();
        const QChar rotation = name[at + 1];
        if (rotation == QLatin1Char('0')) {
            for (char r = '1'; r <= '8'; ++r)
                views.insert(frame + QLatin1Char(r));
        } else {
            views.insert(frame + rotation);
        }
    }
    return views;
}

QSet<QString> SpriteViews(const NamedEntries& sprites)
{
    QSet<QString> views;
    for (const QString& name : sprites.order)
        views.unite(SpriteViews(name));
    return views;
}

struct Counts
{
    int replaced = 0;
    int added = 0;
    int dropped = 0;
};

// Builds the merged directory in one pass over the base followed by the leftovers. It keeps
// references to both WADs and to the texture merge, so these must outlive it, and Run is meant to
// be called once because the used sets and counts are not reset.
class MergePlanner
{
public:
    MergePlanner(const WadFile& base, const WadFile& source, const TextureMerge& textures,
                 WadPlan* plan)
        : base_(base), source_(source), textures_(textures), plan_(plan), builder_(plan),
          b_(AnalyzeSections(base)), s_(AnalyzeSections(source))
    {
        // Only plain lumps and level markers are collected by name. Lumps inside a level travel
        // with their marker, since names such as THINGS recur in every level and can't be matched
        // on their own.
        for (int i = 0; i < source.count(); ++i) {
            const QString name = source.entry(i).name;
            if (s_.roles[i] == EntryRole::Plain)
                plain_.add(name, i);
            else if (s_.roles[i] == EntryRole::LevelMarker)
                levels_.add(name, i);
        }
        for (RangeKind kind : kRanges)
            members_[int(kind)] = RangeMembers(source, s_, kind);
        sourceViews_ = SpriteViews(members_[int(RangeKind::Sprites)]);
    }

    void Run()
    {
        for (int i = 0; i < base_.count();)
            i = Step(i);
        AppendWhatIsLeft();
        Summarize();
    }

private:
    // Emits the base entry at `i` (or its whole level) and returns the index
    // of the next one.
    int Step(int i)
    {
        const QString name = base_.entry(i).name.toUpper();
        const RangeKind kind = b_.rangeOf[i];
        switch (b_.roles[i]) {
        case EntryRole::LevelMarker:
            return StepLevel(i);
        case EntryRole::RangeMember:
            // A base sprite with a name of its own is dropped when it shares a view with any
            // source sprite: a TROOA0 in the source removes TROOA1 and TROOA2A8 of the base. A
            // sprite of the same name is replaced in its slot instead.
            if (kind == RangeKind::Sprites && !sourceViews_.isEmpty() &&
                !members_[int(kind)].has(name) && SpriteViews(name).intersects(sourceViews_))
                ++rangeCounts_[int(kind)].dropped; // a view the source gives anew
            else
                Replace(i, members_[int(kind)], &usedMembers_[int(kind)], &rangeCounts_[int(kind)]);
            break;
        case EntryRole::RangeEnd:
            // New members go in just before the last end marker, so they lie inside the range.
            // Doing this at an earlier span would add names that a later span still holds and
            // would replace.
            if (b_.spansOf(kind).last().end == i)
                AddUnused(members_[int(kind)], &usedMembers_[int(kind)], &rangeCounts_[int(kind)]);
            builder_.keep(base_, i);
            break;
        case EntryRole::TextureList:
        case EntryRole::PatchNames:
            if (textures_.active) {
                builder_.addData(base_.entry(i).name, textures_.dataFor(name));
                // Noted so that AppendWhatIsLeft adds only the lists for which the base had no
                // entry.
                texturesWritten_.insert(name);
            } else {
                builder_.keep(base_, i);
            }
            break;
        case EntryRole::Plain:
        case EntryRole::LevelData:
            Replace(i, plain_, &usedPlain_, &plainCounts_);
            break;
        case EntryRole::RangeStart:
        case EntryRole::RangeMarker:
            builder_.keep(base_, i);
            break;
        }
        return i + 1;
    }

    // Handles a level as one block, from its marker up to levelEnd, and returns the index after
    // it. A replaced level takes over all the source's lumps, so its length may differ from the
    // old one.
    int StepLevel(int marker)
    {
        const int end = b_.levelEnd(marker);
        const QString name = base_.entry(marker).name.toUpper();
        // Only the first base level of a name is replaced; further ones of that name are kept as
        // they are.
        if (levels_.has(name) && !usedLevels_.contains(name)) {
            CopyLevel(levels_.indexOf(name));
            usedLevels_.insert(name);
            replacedLevels_.append(name);
        } else {
            for (int i = marker; i < end; ++i)
                builder_.keep(base_, i);
        }
        // The source's new levels follow the last level of the base. If the base has no level,
        // this is never reached and AppendWhatIsLeft adds them.
        if (end - 1 == b_.lastLevelEnd)
            AddUnusedLevels();
        return end;
    }

    // Every base entry of a matching name gets the source's lump, but the name is counted once.
    // Marking it in `used` keeps AddUnused from adding it a second time.
    void Replace(int i, const NamedEntries& incoming, QSet<QString>* used, Counts* counts)
    {
        const QString name = base_.entry(i).name.toUpper();
        if (!incoming.has(name)) {
            builder_.keep(base_, i);
            return;
        }
        builder_.copy(source_, incoming.indexOf(name));
        if (!used->contains(name))
            ++counts->replaced;
        used->insert(name);
    }

    // Adds in the source's order and marks each name, so a second call with the same set adds
    // nothing.
    void AddUnused(const NamedEntries& incoming, QSet<QString>* used, Counts* counts)
    {
        for (const QString& name : incoming.order) {
            if (used->contains(name))
                continue;
            builder_.copy(source_, incoming.indexOf(name));
            used->insert(name);
            ++counts->added;
        }
    }

    void CopyLevel(int marker)
    {
        for (int i = marker; i < s_.levelEnd(marker); ++i)
            builder_.copy(source_, i);
    }

    void AddUnusedLevels()
    {
        for (const QString& name : levels_.order) {
            if (usedLevels_.contains(name))
                continue;
            CopyLevel(levels_.indexOf(name));
            usedLevels_.insert(name);
            addedLevels_.append(name);
        }
    }

    // What the base has no place for goes to the end of the directory.
    void AppendWhatIsLeft()
    {
        // Plain lumps have no section in the base to join, so all the new ones are added here,
        // after the whole walk.
        AddUnused(plain_, &usedPlain_, &plainCounts_);
        if (textures_.active) {
            for (const QString& name : {QStringLiteral("PNAMES"), QStringLiteral("TEXTURE1"),
                                        QStringLiteral("TEXTURE2")}) {
                const bool wanted = name == QLatin1String("PNAMES") ||
                                    (name == QLatin1String("TEXTURE1") ? textures_.hasTexture1
                                                                       : textures_.hasTexture2);
                // PNAMES is always needed when the merge is active, as the rebuilt texture lists
                // index into it.
                if (wanted && !texturesWritten_.contains(name))
                    builder_.addData(name, textures_.dataFor(name));
            }
        }
        // Does nothing when StepLevel has already added them, because usedLevels_ then holds every
        // name.
        AddUnusedLevels();
        for (RangeKind kind : kRanges) {
            const QList<RangeSpan>& spans = s_.spansOf(kind);
            // A range the base has was filled at its last end marker. Only a range that exists in
            // the source alone is created here.
            if (!b_.spansOf(kind).isEmpty() || spans.isEmpty() ||
                members_[int(kind)].order.isEmpty())
                continue;
            // The markers take the names of the source's first span. Members from all its spans go
            // between this one pair.
            builder_.addMarker(source_.entry(spans.first().start).name);
            AddUnused(members_[int(kind)], &usedMembers_[int(kind)], &rangeCounts_[int(kind)]);
            builder_.addMarker(source_.entry(spans.first().end).name);
        }
    }

    void Summarize()
    {
        if (!replacedLevels_.isEmpty())
            plan_->output << QStringLiteral("Levels replaced: %1").arg(replacedLevels_.join(' '));
        if (!addedLevels_.isEmpty())
            plan_->output << QStringLiteral("Levels added: %1").arg(addedLevels_.join(' '));
        AddCounts(QStringLiteral("Lumps"), plainCounts_);
        for (RangeKind kind : kRanges)
            AddCounts(RangeTitle(kind), rangeCounts_[int(kind)]);
        if (textures_.active)
            plan_->output << QStringLiteral("Textures: %1 replaced, %2 added; PNAMES: %3 patch "
                                            "names added")
                                 .arg(QString::number(textures_.replaced),
                                      QString::number(textures_.added),
                                      QString::number(textures_.patchNamesAdded));
    }

    void AddCounts(const QString& title, const Counts& counts)
    {
        if (counts.replaced > 0 || counts.added > 0)
            plan_->output << QStringLiteral("%1: %2 replaced, %3 added")
                                 .arg(title, QString::number(counts.replaced),
                                      QString::number(counts.added));
        if (counts.dropped > 0)
            plan_->output << QStringLiteral("%1: %2 left out, their views given anew")
                                 .arg(title, QString::number(counts.dropped));
    }

    const WadFile& base_;
    const WadFile& source_;
    const TextureMerge& textures_;
    WadPlan* plan_;
    PlanBuilder builder_;
    WadSections b_;
    WadSections s_;
    NamedEntries plain_;
    NamedEntries levels_;
    // Indexed by int(RangeKind), with room for None next to the three ranges.
    std::array<NamedEntries, 4> members_;
    QSet<QString> sourceViews_;
    QSet<QString> usedPlain_;
    QSet<QString> usedLevels_;
    std::array<QSet<QString>, 4> usedMembers_;
    QSet<QString> texturesWritten_;
    Counts plainCounts_;
    std::array<Counts, 4> rangeCounts_;
    QStringList replacedLevels_;
    QStringList addedLevels_;
};

// Fills a PWAD's ranges from the main WAD, with the PWAD's own lumps taking precedence. New
// sprites go before the last sprite end marker, while the first flat range is laid out anew; all
// other entries keep their order. A range the PWAD lacks is not created, only mentioned in the
// output.
class CompletionPlanner
{
public:
    CompletionPlanner(const WadFile& pwad, const WadFile& main, WadPlan* plan)
        : pwad_(pwad), main_(main), plan_(plan), builder_(plan), p_(AnalyzeSections(pwad)),
          m_(AnalyzeSections(main)), pwadSprites_(RangeMembers(pwad, p_, RangeKind::Sprites)),
          pwadFlats_(RangeMembers(pwad, p_, RangeKind::Flats)),
          mainSprites_(RangeMembers(main, m_, RangeKind::Sprites)),
          mainFlats_(RangeMembers(main, m_, RangeKind::Flats)),
          pwadViews_(SpriteViews(pwadSprites_))
    {
    }

    void Run()
    {
        const QList<RangeSpan>& flatSpans = p_.spansOf(RangeKind::Flats);
        const QList<RangeSpan>& spriteSpans = p_.spansOf(RangeKind::Sprites);
        for (int i = 0; i < pwad_.count(); ++i) {
            // The whole inside of the range is written by CompleteFlats. It returns the index
            // before the end marker, so the loop's increment lands on the marker, which is then
            // kept like any other entry.
            if (!flatSpans.isEmpty() && i == flatSpans.first().start) {
                i = CompleteFlats(flatSpans.first());
                continue;
            }
            if (!spriteSpans.isEmpty() && i == spriteSpans.last().end)
                AddSprites();
            builder_.keep(pwad_, i);
        }
        if (spriteSpans.isEmpty())
            plan_->output << QStringLiteral("The PWAD has no sprite range: no sprites added");
        if (flatSpans.isEmpty())
            plan_->output << QStringLiteral("The PWAD has no flat range: no flats added");
        plan_->output << QStringLiteral("Sprites added: %1; flats added: %2")
                             .arg(QString::number(spritesAdded_), QString::number(flatsAdded_));
    }

private:
    void AddSprites()
    {
        for (const QString& name : mainSprites_.order) {
            // One shared view is enough to leave a main sprite out: if the PWAD has TROOA1, a
            // TROOA0 of the main WAD is skipped. The main sprites are compared with the PWAD's own
            // views only, not with each other.
            if (pwadSprites_.has(name) || SpriteViews(name).intersects(pwadViews_))
                continue;
            builder_.copy(main_, mainSprites_.indexOf(name));
            ++spritesAdded_;
        }
    }

    // The first flat range in the main WAD's order; returns the index of its
    // end marker, kept by the caller's next step.
    int CompleteFlats(const RangeSpan& span)
    {
        builder_.keep(pwad_, span.start);
        QSet<int> placed;
        for (const QString& name : mainFlats_.order) {
            const int own = pwadFlats_.indexOf(name);
            if (own > span.start && own < span.end) {
                builder_.keep(pwad_, own);
                placed.insert(own);
            } else if (own < 0) {
                // Copied only when the PWAD has no flat of that name at all. One in another of its
                // flat spans is neither copied nor moved, as the main loop keeps it where it is.
                builder_.copy(main_, mainFlats_.indexOf(name));
                ++flatsAdded_;
            }
        }
        // What the main WAD has no name for follows in the PWAD's own order, so no entry of the
        // range is lost.
        for (int i = span.start + 1; i < span.end; ++i)
            if (!placed.contains(i))
                builder_.keep(pwad_, i);
        return span.end - 1;
    }

    const WadFile& pwad_;
    const WadFile& main_;
    WadPlan* plan_;
    PlanBuilder builder_;
    WadSections p_;
    WadSections m_;
    NamedEntries pwadSprites_;
    NamedEntries pwadFlats_;
    NamedEntries mainSprites_;
    NamedEntries mainFlats_;
    QSet<QString> pwadViews_;
    int spritesAdded_ = 0;
    int flatsAdded_ = 0;
};

} // namespace

bool PlanMerge(const WadFile& base, const WadFile& source, const QString& sourceName, WadPlan* plan,
               QString* error)
{
    TextureMerge textures;
    // The texture lists come first because they can fail; no entry is planned until they have been
    // read. `textures` has to live until Run returns, since the planner holds a reference to it.
    if (!MergeTextureLists(base, source, sourceName, &textures, &plan->warnings, error))
        return false;
    plan->type = base.type();
    MergePlanner planner(base, source, textures, plan);
    planner.Run();
    return true;
}

void PlanCompletion(const WadFile& pwad, const WadFile& main, WadPlan* plan)
{
    plan->type = pwad.type();
    CompletionPlanner planner(pwad, main, plan);
    planner.Run();
}

// Plans a PWAD whose texture lists also hold the main WAD's textures, with its sprite and flat
// ranges completed when `ranges` is set. The entries are planned in `completed` first and then
// carried over with the lists exchanged.
bool PlanEngineCompletion(const WadFile& pwad, const WadFile& main, bool ranges, WadPlan* plan,
                          QString* error)
{
    TextureMerge textures;
    // The main WAD is the base here, so its patch names keep their indices and the PWAD's
    // definitions override or extend its textures.
    if (!MergeTextureLists(main, pwad, QStringLiteral("the PWAD"), &textures, &plan->warnings,
                           error))
        return false;
    WadPlan completed;
    completed.type = pwad.type();
    if (ranges) {
        PlanCompletion(pwad, main, &completed);
    } else {
        PlanBuilder builder(&completed);
        for (int i = 0; i < pwad.count(); ++i)
            builder.keep(pwad, i);
    }
    *plan = WadPlan();
    plan->type = completed.type;
    plan->output = completed.output;
    plan->warnings += completed.warnings;
    // Taken over in the same order, so the block numbers in the copied entries stay right; the
    // list blocks are appended behind them. With three blocks here, the first list gets number 3.
    plan->blocks = completed.blocks;
    const auto isList = [](const QString& name) {
        return name == QLatin1String("TEXTURE1") || name == QLatin1String("TEXTURE2") ||
               name == QLatin1String("PNAMES");
    };
    bool listsWritten = false;
    for (const PlannedEntry& entry : std::as_const(completed.entries)) {
        if (!textures.active || !isList(entry.name.toUpper())) {
            plan->entries.append(entry);
            continue;
        }
        // The merged lists stand where the PWAD's first one stood.
        if (std::exchange(listsWritten, true))
            continue;
        QStringList lists;
        if (textures.hasTexture1)
            lists << QStringLiteral("TEXTURE1");
        if (textures.hasTexture2)
            lists << QStringLiteral("TEXTURE2");
        lists << QStringLiteral("PNAMES");
        for (const QString& name : lists) {
            const QByteArray data = textures.dataFor(name);
            plan->blocks.append(data);
            // The offset of 0 is a filler: an entry with a block number gets its real offset when
            // the plan is laid out in the file.
            plan->entries.append(
                PlannedEntry{name, 0, data.size(), static_cast<int>(plan->blocks.size()) - 1});
        }
    }
    if (textures.active)
        plan->output << QStringLiteral("Textures: %1 of the PWAD's replace the main WAD's, %2 "
                                       "added; PNAMES: %3 patch names after the main WAD's")
                            .arg(QString::number(textures.replaced),
                                 QString::number(textures.added),
                                 QString::number(textures.patchNamesAdded));
    plan->changed = true;
    return true;
}

} // namespace winzarv
