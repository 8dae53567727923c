#pragma once
// What the build and the engines make of a texture, from the widths of the
// patch pictures found for it: the checks the texture composer runs before
// it saves, in the words of the tool's own.

#include "shared/textures/TextureSet.h"

#include <functional>
#include <optional>
#include <QStringList>

namespace winzarv {

// The width of a patch's picture; nullopt when the patch is found nowhere
// (neither among the data directory's patches nor in the game's WAD).
using PatchWidthLookup = std::function<std::optional<int>(const QString& name)>;

// One line per patch of the texture that is found nowhere: zarvon -make
// refuses such a texture.
QStringList MissingPatchFaults(const SetTexture& texture, const PatchWidthLookup& width);
// The texture's columns no patch covers, which the engines draw as streaks
// of other memory: one line, or none (also when a patch is missing).
QStringList UncoveredColumnWarnings(const SetTexture& texture, const PatchWidthLookup& width);

} // namespace winzarv
