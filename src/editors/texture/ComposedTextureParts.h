#pragma once
// What the files of the composed texture share: the bounds of its drawing
// area.

namespace winzarv {

// The room the drawing area keeps for a texture of the common sizes.
inline constexpr int MaxHeight = 128;
inline constexpr int MaxWidthExponent = 9;
inline constexpr int MaxZoom = 8;
// The room around the texture for the parts of patches outside it: what the
// farthest patch needs, in steps of 16 pixels, within these bounds.
inline constexpr int MarginStep = 16;
inline constexpr int MaxMargin = 1024;
// The largest texture drawn whole; a file may name larger ones (up to 32767),
// which are drawn cut to this.
inline constexpr int MaxDrawn = 4096;

} // namespace winzarv
