#pragma once
// Colours that stay readable on the desktop's theme. The windows keep their
// own fixed colours in a light palette; in a dark one (light text on a dark
// window) they take the palette's colours, and a colour of their own (the red
// caption of a cleared lock) is lightened until it reads on the background.

#include <QColor>
#include <QPalette>

namespace winzarv {

// The contrast ratio of two colours, 1 to 21, from their relative luminance
// (sRGB, as the Web Content Accessibility Guidelines define both).
double ContrastRatio(const QColor& first, const QColor& second);

// A palette whose window is darker than its text.
bool IsDarkPalette(const QPalette& palette);

// `wanted`, mixed step by step toward `towards` until its contrast on
// `background` is at least `ratio` (or it has become `towards`).
QColor ReadableOn(const QColor& wanted, const QColor& background, double ratio,
                  const QColor& towards);

// Contrast wanted of text and of the captions of inactive panels.
constexpr double TextContrast = 4.5;
constexpr double InactiveContrast = 3.0;

} // namespace winzarv
