/*
 * Looks up the patches of a texture by upper-case name through the caller's width function and
 * turns what is missing, or what the widths leave bare, into message lines.
 */
#include "shared/textures/TextureChecks.h"

#include "wad/TextureComposition.h"

#include <QSet>

namespace winzarv {

QStringList MissingPatchFaults(const SetTexture& texture, const PatchWidthLookup& width)
{
    QStringList faults;
    QSet<QString> told;
    for (const SetPatch& patch : texture.patches) {
        const QString name = patch.name.toUpper();
        // told holds upper-case names, so wall1 and WALL1, both missing, give one line.
        if (width(name) || told.contains(name))
            continue;
        told.insert(name);
        faults << QStringLiteral("texture %1 uses patch %2, which is in neither patches/ nor the "
                                 "game's WAD")
                      .arg(texture.name, name);
    }
    return faults;
}

QStringList UncoveredColumnWarnings(const SetTexture& texture, const PatchWidthLookup& width)
{
    QList<PatchColumns> columns;
    for (const SetPatch& patch : texture.patches) {
        const std::optional<int> found = width(patch.name.toUpper());
        // Without this width the gaps cannot be known; MissingPatchFaults is the check that names
        // the missing patch.
        if (!found)
            return {};
        columns.append({patch.x, *found});
    }
    const QList<ColumnSpan> gaps = UncoveredColumns(texture.width, columns);
    if (gaps.isEmpty())
        return {};
    return {UncoveredColumnsText(texture.name, gaps)};
}

} // namespace winzarv
