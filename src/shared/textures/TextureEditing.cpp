/*
 * Works out the edits and reports of a texture composer: finds the patch under a pixel, returns
 * altered copies of a texture, turns patches into text and back, and tells names, status and use.
 * Nothing passed in is changed and no result is kept between calls, so the caller stores what it
 * gets. The order of texture.patches carries meaning: PatchAt takes a later patch as lying in
 * front, and SameComposition counts another order as a change.
 */
#include "shared/textures/TextureEditing.h"

#include <algorithm>
#include <QRect>
#include <QSet>

namespace winzarv {

// Scans from the last patch down, so the front one wins. sizes runs parallel to patches; value(i)
// gives an empty size past its end, and a patch without a size is never hit.
int PatchAt(const SetTexture& texture, const QList<QSize>& sizes, QPoint pixel)
{
    for (int i = int(texture.patches.size()) - 1; i >= 0; --i) {
        const QSize size = sizes.value(i);
        if (size.isEmpty())
            continue;
        const SetPatch& patch = texture.patches.at(i);
        if (QRect(QPoint(patch.x, patch.y), size).contains(pixel))
            return i;
    }
    return -1;
}

int PatchAt(const SetTexture& texture, const QList<QSize>& sizes, QPoint pixel,
            const std::function<bool(int patch, QPoint at)>& opaque)
{
    // Remembers the front patch whose rectangle holds the pixel; it is the answer when opaque says
    // no to each of them, so a see-through spot still finds a patch.
    int covering = -1;
    for (int i = int(texture.patches.size()) - 1; i >= 0; --i) {
        const QSize size = sizes.value(i);
        const SetPatch& patch = texture.patches.at(i);
        const QPoint corner(patch.x, patch.y);
        if (size.isEmpty() || !QRect(corner, size).contains(pixel))
            continue;
        // opaque gets the pixel within the patch's picture: pixel (70, 20) on a patch at (64, 0)
        // asks for (6, 20).
        if (opaque(i, pixel - corner))
            return i;
        if (covering < 0)
            covering = i;
    }
    return covering;
}

SetTexture MovedPatches(const SetTexture& texture, const QList<int>& indices, QPoint delta)
{
    SetTexture moved = texture;
    for (const int i : indices) {
        if (i < 0 || i >= moved.patches.size())
            continue;
        SetPatch& patch = moved.patches[i];
        // Each patch is clamped by itself, so a group pushed against the limit loses its spacing.
        // An index listed twice moves its patch twice.
        patch.x = std::clamp(patch.x + delta.x(), MinPatchOffset, MaxPatchOffset);
        patch.y = std::clamp(patch.y + delta.y(), MinPatchOffset, MaxPatchOffset);
    }
    return moved;
}

int Snapped(int value, int step)
{
    if (step <= 0)
        return value;
    // Rounded half away from the grid line below, for negative values too.
    const int below = (value >= 0 ? value / step : -((-value + step - 1) / step)) * step;
    // With step 8, 12 has below 8 and goes to 16; -5 has below -8 and goes there, as 3 is less
    // than 4; -4 goes to 0.
    return value - below >= (step + 1) / 2 ? below + step : below;
}

SetTexture ReorderedPatch(const SetTexture& texture, int from, int to)
{
    const int count = int(texture.patches.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return texture;
    SetTexture reordered = texture;
    // move takes the patch out and puts it back at index to: A B C with 0 to 2 becomes B C A.
    reordered.patches.move(from, to);
    return reordered;
}

SetTexture WithoutPatches(const SetTexture& texture, const QList<int>& indices)
{
    QList<int> sorted = indices;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    SetTexture without = texture;
    // Removing from the highest index down keeps the lower ones valid: 1, 3 and 1 on A B C D drop
    // D, then B. Without unique above, the second 1 would drop C too.
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it)
        if (*it >= 0 && *it < without.patches.size())
            without.patches.removeAt(*it);
    return without;
}

QString PatchesToText(const QList<SetPatch>& patches)
{
    QString text;
    for (const SetPatch& patch : patches)
        text += QStringLiteral("*\t%1\t%2\t%3\r\n").arg(patch.name).arg(patch.x).arg(patch.y);
    return text;
}

QList<SetPatch> PatchesFromText(const QString& text)
{
    // Each line read as the tool reads a patch line, after a texture line of
    // its own: a line it refuses, or that is no patch line, gives nothing.
    QList<SetPatch> patches;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A character beyond Latin-1 is read as DEL, which no name and no
        // number holds and a comment may.
        for (QChar& c : line)
            if (c.unicode() > 255)
                c = QChar(0x7F);
        QStringList faults;
        // The CLIP line gives the patch a texture to follow. Without the DEL put in above,
        // toLatin1 would write "?", which FitsEntryName accepts.
        const TextureSet read = TextureSet::parse("CLIP 1 1\n" + line.toLatin1(), &faults);
        if (!faults.isEmpty() || read.textures.size() != 1 ||
            read.textures.first().patches.size() != 1)
            continue;
        const SetPatch& decoded = read.textures.first().patches.first();
        if (!FitsEntryName(decoded.name) || decoded.x < MinPatchOffset ||
            decoded.x > MaxPatchOffset || decoded.y < MinPatchOffset || decoded.y > MaxPatchOffset)
            continue;
        SetPatch patch;
        patch.name = decoded.name;
        patch.x = decoded.x;
        patch.y = decoded.y;
        patches.append(patch);
    }
    return patches;
}

bool FitsEntryName(const QString& name)
{
    if (name.isEmpty() || name.size() > 8)
        return false;
    // A space would split the name into two words, and "#" would cut off the rest of its line as a
    // comment when the definition is read back.
    for (const QChar c : name)
        if (c.unicode() <= 32 || c.unicode() == 127 || c.unicode() > 255 || c == QLatin1Char('#') ||
            c == QLatin1Char(';'))
            return false;
    return true;
}

bool FitsTextureName(const QString& name)
{
    // A texture line is known by its leading ASCII letter, so 1WALL would be ignored there though
    // it fits as an entry name. FitsEntryName goes first because at(0) needs a name that is not
    // empty.
    return FitsEntryName(name) && name.at(0).unicode() < 128 && name.at(0).isLetter();
}

QString UniqueTextureName(const QString& base, const QStringList& taken)
{
    QSet<QString> used;
    for (const QString& name : taken)
        used.insert(name.toUpper());
    const QString name = base.left(8);
    if (!used.contains(name.toUpper()))
        return name;
    for (int n = 2; n < 100000000; ++n) {
        const QString number = QString::number(n);
        // The number replaces the end of a long name to stay within 8: STARTAN3 tries STARTAN2
        // first, and STARTA10 once n is 10. The loop ends before 9 digits, which would not fit.
        const QString candidate = name.left(8 - int(number.size())) + number;
        if (!used.contains(candidate.toUpper()))
            return candidate;
    }
    return name;
}

QList<int> SortedTextureOrder(const QList<SetTexture>& textures)
{
    QList<int> order;
    for (int i = 0; i < textures.size(); ++i)
        order.append(i);
    // order holds old indices, so WALL, BRICK gives 1, 0; the stable sort keeps textures of equal
    // name in list order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return textures.at(a).name.toUpper() < textures.at(b).name.toUpper();
    });
    return order;
}

bool MatchesFilter(const QString& text, const QString& filter)
{
    for (const QString& word : filter.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!text.contains(word, Qt::CaseInsensitive))
            return false;
    return true;
}

bool SameComposition(const SetTexture& a, const SetTexture& b)
{
    if (a.name.compare(b.name, Qt::CaseInsensitive) != 0 || a.width != b.width ||
        a.height != b.height || a.patches.size() != b.patches.size())
        return false;
    for (qsizetype i = 0; i < a.patches.size(); ++i) {
        const SetPatch& p = a.patches.at(i);
        const SetPatch& q = b.patches.at(i);
        if (p.name.compare(q.name, Qt::CaseInsensitive) != 0 || p.x != q.x || p.y != q.y)
            return false;
    }
    return true;
}

TextureStatus StatusOf(const SetTexture& texture, const SetTexture* saved, const SetTexture* game)
{
    // The saved copy is asked first: a texture edited back to the game's form reads Changed until
    // it is saved.
    if (!saved)
        return TextureStatus::Added;
    if (!SameComposition(texture, *saved))
        return TextureStatus::Changed;
    if (!game)
        return TextureStatus::New;
    return SameComposition(texture, *game) ? TextureStatus::Game : TextureStatus::Replaces;
}

QString StatusText(TextureStatus status)
{
    switch (status) {
    case TextureStatus::Game:
        return QStringLiteral("the game's texture");
    case TextureStatus::New:
        return QStringLiteral("a new texture");
    case TextureStatus::Replaces:
        return QStringLiteral("replaces the game's texture");
    case TextureStatus::Changed:
        return QStringLiteral("changed, not saved yet");
    case TextureStatus::Added:
        return QStringLiteral("added, not saved yet");
    }
    return QString();
}

QStringList TexturesUsingPatch(const QList<SetTexture>& textures, const QString& patch)
{
    QStringList names;
    for (const SetTexture& texture : textures)
        for (const SetPatch& used : texture.patches)
            if (used.name.compare(patch, Qt::CaseInsensitive) == 0) {
                if (!names.contains(texture.name))
                    names.append(texture.name);
                break;
            }
    return names;
}

QStringList UnusedPatches(const QStringList& patches, const QList<QList<SetTexture>>& lists)
{
    QSet<QString> used;
    for (const QList<SetTexture>& list : lists)
        for (const SetTexture& texture : list)
            for (const SetPatch& patch : texture.patches)
                used.insert(patch.name.toUpper());
    QStringList unused;
    for (const QString& patch : patches)
        if (!used.contains(patch.toUpper()))
            unused.append(patch);
    return unused;
}

QStringList UnusedTextures(const QList<SetTexture>& textures, const QSet<QString>& shown)
{
    // The animated walls of DOOM and DOOM II (the engine's table of first
    // and last frames), and HERETIC's, by the stem their frames share.
    static const QStringList animated{
        QStringLiteral("BLODGR"),  QStringLiteral("SLADRIP"), QStringLiteral("BLODRIP"),
        QStringLiteral("FIREWAL"), QStringLiteral("GSTFONT"), QStringLiteral("FIRELAV"),
        QStringLiteral("FIREMAG"), QStringLiteral("FIREBLU"), QStringLiteral("ROCKRED"),
        QStringLiteral("BFALL"),   QStringLiteral("SFALL"),   QStringLiteral("WFALL"),
        QStringLiteral("DBRAIN"),  QStringLiteral("LAVAFL"),  QStringLiteral("WATRWAL")};
    QStringList unused;
    // Starts at 1 because the engines take texture number 0 as no texture. shown must hold
    // upper-case names, or the lookups miss.
    for (int i = 1; i < textures.size(); ++i) {
        const QString name = textures.at(i).name.toUpper();
        if (shown.contains(name))
            continue;
        // The engine picks the sky by level, so SKY1 need not stand on a wall to be used.
        if (name.size() == 4 && name.startsWith(QLatin1String("SKY")))
            continue;
        if (name.startsWith(QLatin1String("SW1")) || name.startsWith(QLatin1String("SW2"))) {
            // A switch flips between its two pictures, so SW1BRN1 on a wall keeps SW2BRN1 in use
            // as well.
            const QString other =
                (name.at(2) == QLatin1Char('1') ? QStringLiteral("SW2") : QStringLiteral("SW1")) +
                name.mid(3);
            if (shown.contains(other))
                continue;
        }
        bool frame = false;
        for (const QString& stem : animated)
            frame = frame || name.startsWith(stem);
        if (!frame)
            unused.append(textures.at(i).name);
    }
    return unused;
}

QStringList VanillaSizeWarnings(int width, int height)
{
    QStringList warnings;
    // A power of two has one bit set: 64 & 63 is 0, while 96 & 95 is 64. For 96 the loop below
    // then ends at 64.
    if (width > 0 && (width & (width - 1)) != 0) {
        int below = 1;
        while (below * 2 <= width)
            below *= 2;
        warnings.append(QStringLiteral("width %1 is not a power of two: vanilla engines tile it "
                                       "every %2 columns")
                            .arg(width)
                            .arg(below));
    }
    if (height > 128)
        warnings.append(QStringLiteral("height %1 is above 128: vanilla engines draw its rows "
                                       "past 128 as the top ones again")
                            .arg(height));
    return warnings;
}

} // namespace winzarv
