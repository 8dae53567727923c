#pragma once
// WAD files the tests read back. Header only, on the WAD library: a test
// includes it by its relative path.

#include "wad/WadFile.h"

#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace winzarv::test {

// The WAD at `path`; nullopt when it does not read, the reason in the test's
// log.
inline std::optional<WadFile> ReadWad(const QString& path)
{
    QString error;
    std::optional<WadFile> wad = WadFile::fromFile(path, &error);
    if (!wad)
        qWarning("%s: %s", qPrintable(path), qPrintable(error));
    return wad;
}

// The names of a WAD's entries in directory order.
inline QStringList EntryNames(const WadFile& wad)
{
    QStringList names;
    for (const WadEntry& entry : wad.entries())
        names << entry.name;
    return names;
}

// The same of a WAD file; "<error>" and the reason when it does not read.
inline QStringList EntryNames(const QString& path)
{
    QString error;
    const std::optional<WadFile> wad = WadFile::fromFile(path, &error);
    if (!wad)
        return {QStringLiteral("<error>"), error};
    return EntryNames(*wad);
}

// The 8-character name field at `at` of an entry's data (a sidedef's
// texture, a sector's flat): up to its first NUL, upper-cased as the game
// reads it.
inline QString NameAt(const QByteArray& data, qsizetype at)
{
    QByteArray name = data.mid(at, 8);
    const qsizetype nul = name.indexOf('\0');
    if (nul >= 0)
        name.truncate(nul);
    return QString::fromLatin1(name).toUpper();
}

} // namespace winzarv::test
