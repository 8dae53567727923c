/*
 * Measures colours by relative luminance and shifts one toward another until the contrast
 * suffices.
 */
#include "platform/ui/ThemeColours.h"

#include <algorithm>
#include <cmath>

namespace winzarv {

namespace {

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

QColor Mix(const QColor& from, const QColor& to, double share)
{
    const auto channel = [share](int a, int b) {
        return int(std::lround(a + (b - a) * share));
    };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

} // namespace

double ContrastRatio(const QColor& first, const QColor& second)
{
    const double a = Luminance(first);
    const double b = Luminance(second);
    // Dividing the brighter by the darker makes the order of the arguments irrelevant: black and
    // white give 1.05 / 0.05 = 21, equal colours 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool IsDarkPalette(const QPalette& palette)
{
    return Luminance(palette.color(QPalette::Window)) <
           Luminance(palette.color(QPalette::WindowText));
}

QColor ReadableOn(const QColor& wanted, const QColor& background, double ratio,
                  const QColor& towards)
{
    // Goes in steps of 5 percent from the wanted colour (share 0) to `towards` (share 1), so the
    // first match is the one nearest to what was wanted.
    for (int step = 0; step <= 20; ++step) {
        const QColor candidate = Mix(wanted, towards, step / 20.0);
        if (ContrastRatio(candidate, background) >= ratio)
            return candidate;
    }
    // Reached when even `towards` falls short, so the ratio is not guaranteed.
    return towards;
}

} // namespace winzarv
