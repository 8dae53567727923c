#pragma once
// What the two halves of the texture composer's window share: the texts of
// its lists and messages.

#include <QString>
#include <QStringList>

namespace winzarv::composer {

inline QString WithoutExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? fileName.left(dot) : fileName;
}

// Faults (or names) one per line, at most ten of them; the rest are counted.
inline QString ListedFaults(const QStringList& faults)
{
    constexpr qsizetype Shown = 10;
    QString text = faults.mid(0, Shown).join(QLatin1Char('\n'));
    if (faults.size() > Shown)
        text += QStringLiteral("\nand %1 more").arg(faults.size() - Shown);
    return text;
}

} // namespace winzarv::composer
