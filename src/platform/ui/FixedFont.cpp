/*
 * Finds a font whose glyphs really share one width by measuring each candidate, starting with the
 * system's fixed font and falling back to named families, then to the installed ones.
 */
#include "platform/ui/FixedFont.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

namespace winzarv {

bool DrawsFixedPitch(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const qreal narrow = metrics.horizontalAdvance(QStringLiteral("iiii"));
    const qreal wide = metrics.horizontalAdvance(QStringLiteral("WWWW"));
    // Four letters widen any difference in width; the 0.5 tolerance absorbs fractional rounding,
    // and a font that gives the letters no width fails.
    return narrow > 0 && qAbs(narrow - wide) < 0.5;
}

QFont FixedPitchFont(int pointSize)
{
    QFont system = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    system.setPointSize(pointSize);
    if (DrawsFixedPitch(system))
        return system;

    QStringList families{QStringLiteral("monospace"), QStringLiteral("DejaVu Sans Mono"),
                         QStringLiteral("Noto Sans Mono"), QStringLiteral("Liberation Mono"),
                         QStringLiteral("Courier New"), QStringLiteral("Courier")};
    families += QFontDatabase::families();
    for (const QString& family : families) {
        QFont candidate(family, pointSize);
        candidate.setStyleHint(QFont::Monospace, QFont::PreferMatch);
        candidate.setFixedPitch(true);
        if (DrawsFixedPitch(candidate))
            return candidate;
    }
    // No family passed: the system's font is returned although its columns may not line up.
    return system;
}

} // namespace winzarv
