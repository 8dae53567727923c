#pragma once
// The one fixed-pitch font of the program: the section lists, the
// identification boxes and the texture composer's lists line up their
// columns with it. Whether a font is fixed-pitch is measured from the glyphs
// it draws, not taken from what the font database says of it: some monospace
// families (Noto Sans Mono among them) are not marked fixed-pitch there.

#include <QFont>

namespace winzarv {

// True when narrow and wide letters take the same room in `font`.
bool DrawsFixedPitch(const QFont& font);

// The system's fixed-pitch font at the given size, or the first installed
// monospace family that draws fixed-pitch when the system's does not.
QFont FixedPitchFont(int pointSize = 9);

} // namespace winzarv
